/*
 * Registers the two particle resource types and fills them on load. A particle resource reads its
 * whole source into memory and builds a hidden template system from it. A particles resource reads
 * no data of its own: it fetches the particle and the shader that share its name and puts that
 * shader on the template's batch, so the binding changes the shared template itself.
 */
#include "engine/particle/particleresource.h"

#include "engine/core/files/memorystream.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/model/modelinstance.h"
#include "engine/particle/particlesystem.h"
#include "engine/shaders/shaderresource.h"

namespace {

// Null until installed; Load then passes a null camera.
ParticleCameraSource g_camera_source = nullptr;

} // namespace

void SetParticleCameraSource(ParticleCameraSource source) {
    g_camera_source = source;
}

void ParticleResource::RegisterType() {
    cResourceManager* manager = cResourceManager::Instance();
    if (!manager)
        return;
    manager->RegisterType(TYPE_NAME, &ParticleResource::Create);
    manager->RegisterExtension("psf", TYPE_NAME);
}

ParticleResource::ParticleResource(const std::string& name, const cResourceSource& source)
    : cTypedResource(name, source) {}

bool ParticleResource::Load() {
    cMemoryStream data;
    if (!m_source.ReadAll(data) || data.GetSize() == 0)
        return false;
    // Loading again replaces the earlier template; deleting null on the first load does nothing.
    delete m_template;
    m_template = new ParticleSystem();
    m_template->Load(data, PARTICLE_TEMPLATE_NAME, g_camera_source ? g_camera_source() : nullptr, m_name);
    // A template is never drawn; its copies are.
    ModelInstance* instance = m_template->GetInstance();
    // The instance is null when the template's own Load refused the data, because no batch was
    // made.
    if (instance && instance->IsVisible())
        instance->SetVisible(false);
    return true;
}

bool ParticleResource::Unload() {
    delete m_template;
    m_template = nullptr;
    return true;
}

void ParticleResource::LoadDescription(const cXmlNode&) {}

ParticleResource::~ParticleResource() {
    delete m_template;
}

void ParticlesResource::RegisterType() {
    if (cResourceManager* manager = cResourceManager::Instance())
        manager->RegisterType(TYPE_NAME, &ParticlesResource::Create);
}

ParticlesResource::ParticlesResource(const std::string& name, const cResourceSource& source)
    : cTypedResource(name, source) {}

bool ParticlesResource::Load() {
    cResourceManager* manager = cResourceManager::Instance();
    // This reference is needed just until the handle is made and is given back below.
    ShaderResource* shader = manager->GetShader(m_name);
    ReleaseResourceRef(m_particle);
    m_particle = manager->GetParticle(m_name);
    // The particle may be missing or hold no template, for instance when its source had no data.
    if (m_particle && m_particle->m_template)
        m_particle->m_template->SetShader(MakeShaderHandle(shader));
    // The binding holds its own reference.
    ReleaseResourceRef(shader);
    return true;
}

bool ParticlesResource::Unload() {
    ReleaseResourceRef(m_particle);
    m_particle = nullptr;
    return true;
}

void ParticlesResource::LoadDescription(const cXmlNode&) {}

ParticlesResource::~ParticlesResource() {
    ReleaseResourceRef(m_particle);
}

void AssignParticleCStr(ParticleResource*& pointer, const char* name) {
    AssignResourceCStr(pointer, name);
}

ParticleResource* cResourceManager::GetParticle(const std::string& name) {
    return Get<ParticleResource>(name);
}

ParticlesResource* cResourceManager::GetParticles(const std::string& name) {
    return Get<ParticlesResource>(name);
}
