#include "engine/shaders/shaderresource.h"

#include "engine/core/files/memorystream.h"
#include "engine/core/log/logger.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/particle/particlesystem.h"
#include "engine/shaders/shader.h"
#include "engine/shaders/shaderdescriptor.h"
#include "engine/texture/texture2d_d3d7.h"
#include "engine/texture/textureresource.h"

namespace {

// Particle templates take the shader of a name; the handle keeps its own reference. The templates' common
// shader is optional, so its absence is not logged.
ShaderHandle ParticleShader(const std::string& name) {
    cResourceManager* manager = cResourceManager::Instance();
    ShaderResource* resource = nullptr;
    if (manager)
        resource =
            name == PARTICLE_TEMPLATE_NAME ? manager->GetIfPresent<ShaderResource>(name) : manager->GetShader(name);
    const ShaderHandle handle = MakeShaderHandle(resource);
    ReleaseResourceRef(resource);
    return handle;
}

// A stage's picture that no texture resource has gives a white texture; the entry names the shader, as the
// scene or form that uses it names the shader and not the picture.
void ReportMissingPictures(const ShaderDescriptor& descriptor, const std::string& shader) {
    if (!TextureImages().acquire)
        return;
    const cResourceMap& textures = TextureResource::Registry();
    for (uint32_t i = 0; i < descriptor.m_stage_count; ++i) {
        const ShaderStage& stage = descriptor.m_stages[i];
        if ((stage.m_flags & SHADER_STAGE_NO_TEXTURE) || stage.m_diffuse.empty() || textures.count(stage.m_diffuse))
            continue;
        QV_LOG_ERROR("shader %s names the picture %s, which is not found", shader.c_str(), stage.m_diffuse.c_str());
    }
}

} // namespace

void ShaderResource::RegisterType() {
    if (cResourceManager* manager = cResourceManager::Instance())
        manager->RegisterType(TYPE_NAME, &ShaderResource::Create);
    SetParticleShaderLookup(&ParticleShader);
}

ShaderResource::ShaderResource(const std::string& name, const cResourceSource& source) : cTypedResource(name, source) {}

bool ShaderResource::Load() {
    cMemoryStream data;
    if (m_source.ReadAll(data) && data.GetSize() > 0) {
        m_described_in_xml = false;
        delete m_shader;
        m_shader = nullptr;
        if (!m_descriptor)
            m_descriptor = new ShaderDescriptor();
        m_descriptor->Read(data, m_name);
    }
    if (!m_descriptor)
        return false;
    delete m_shader;
    ReportMissingPictures(*m_descriptor, m_name);
    m_shader = new Shader(new ShaderDescriptor(*m_descriptor));
    return true;
}

bool ShaderResource::Unload() {
    delete m_shader;
    m_shader = nullptr;
    if (!m_described_in_xml) {
        delete m_descriptor;
        m_descriptor = nullptr;
    }
    return true;
}

void ShaderResource::WriteData(cStream& out) {
    if (!m_described_in_xml || !m_descriptor) {
        cResource::WriteData(out);
        return;
    }
    // The QVSRF writer puts its header at the start of its stream.
    cMemoryStream file;
    m_descriptor->Write(file);
    file.Seek(0, SEEK_ORIGIN_BEGIN);
    out.CopyFrom(file, file.GetSize());
}

void ShaderResource::LoadDescription(const cXmlNode& element) {
    delete m_descriptor;
    m_descriptor = new ShaderDescriptor(ShaderDescriptor::FromXml(element));
    m_described_in_xml = true;
}

ShaderResource::~ShaderResource() {
    delete m_shader;
    delete m_descriptor;
}

ShaderHandle MakeShaderHandle(ShaderResource* resource) {
    ShaderHandle handle(resource, nullptr);
    if (handle.m_resource)
        handle.m_shader = resource->m_shader;
    return handle;
}

void AssignShaderCStr(ShaderResource*& pointer, const char* name) {
    AssignResourceCStr(pointer, name);
}

ShaderResource* cResourceManager::GetShader(const std::string& name) {
    return Get<ShaderResource>(name);
}
