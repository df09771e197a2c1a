/*
 * Fetches the textures of a description's stages once, when the shader is built, and later sets
 * blending, textures, filters and texture transforms on the render system. The stages hold the
 * texture references, while the lists hold plain pointers into them, so the own description must
 * live as long as the lists are used.
 */
#include "engine/shaders/shader.h"

#include "engine/core/maths/matrix4.h"
#include "engine/render/graphicssystem.h"
#include "engine/texture/texturemanager.h"

#include <algorithm>

Shader::Shader(ShaderDescriptor* description) : m_descriptor(description ? description : new ShaderDescriptor()) {
    BuildLists();
}

Shader::Shader(const std::string& diffuse, const std::string& opacity) : m_descriptor(new ShaderDescriptor()) {
    if (!opacity.empty()) {
        m_descriptor->SetFlags(SHADER_FLAG_ALPHA_BLEND);
        m_descriptor->SetBlend(0, 4);
        m_descriptor->SetBlend(1, 5);
    }
    if (!diffuse.empty())
        m_descriptor->AddStage(0, SSAT_NONE, 1, 1, 1, 0.0f, diffuse, opacity, false);
    BuildLists();
}

Shader::~Shader() = default;

void Shader::BuildLists() {
    m_texture_lists.assign(m_descriptor->m_stage_count, {});
    m_build_cursor = 0;
    for (uint32_t i = 0; i < m_descriptor->m_stage_count; ++i)
        BuildStage(m_descriptor->m_stages[i]);
}

void Shader::BuildStage(ShaderStage& stage) {
    // The cursor moves on even for a stage that gets no texture, so list i keeps belonging to
    // stage i.
    std::vector<TextureEntry*>& list = m_texture_lists[m_build_cursor++];
    // An animated stage gets one entry per frame, up to the limit, and any other stage just one.
    // The entries stay null if the method returns early.
    list.assign(stage.IsRotatory() ? std::min(stage.m_frame_count, SHADER_MAX_LIST_FRAMES) : 1, nullptr);
    if (stage.m_flags & SHADER_STAGE_NO_TEXTURE)
        return;
    TextureManager* textures = TextureManager::Instance();
    if (!textures)
        return;
    stage.m_texture =
        textures->GetTexture(stage.m_diffuse, stage.m_opacity, (stage.m_flags & SHADER_STAGE_MIPMAP) != 0);
    // Every frame starts out with the stage's one texture.
    for (TextureEntry*& entry : list)
        entry = stage.m_texture.Get();
}

TextureEntry* Shader::GetTexture(uint32_t stage, uint32_t frame) const {
    if (stage >= m_texture_lists.size() || frame >= m_texture_lists[stage].size())
        return nullptr;
    return m_texture_lists[stage][frame];
}

// The states come from the description passed in, but the textures come from this shader's own
// lists. A stage or frame beyond those lists gives null and is unbound.
void Shader::Apply(const ShaderDescriptor& description) const {
    GraphicsSystem* graphics = GraphicsSystem::Existing();
    RenderSystem* rs = graphics ? graphics->m_render_system.Get() : nullptr;
    if (!rs)
        return;
    if (description.m_flags & SHADER_FLAG_ALPHA_BLEND) {
        rs->SetAlphaBlend(true);
        rs->SetBlend(description.m_source_blend, description.m_destination_blend);
    } else {
        rs->SetAlphaBlend(false);
    }
    const uint32_t count = std::min(description.m_stage_count, SHADER_MAX_STAGES);
    for (uint32_t i = 0; i < count; ++i) {
        const ShaderStage& stage = description.m_stages[i];
        // A stage without a texture draws untextured, not with whatever the device last had on it.
        // Without a draw nothing reads the binding before the next draw's shader sets it again, so a
        // texture is neither built nor bound for a draw that sets states only.
        TextureEntry* entry = GetTexture(i, stage.m_frame_index);
        if (!entry || !entry->m_texture)
            rs->UnbindTexture(static_cast<int>(i));
        else if (!rs->m_states_only)
            entry->m_texture->Set(i);
        rs->SetFilter(i, (stage.m_flags & SHADER_STAGE_MIPMAP) ? 2 : 1);
        rs->SetAddressU(i, stage.m_wrap_u != 0);
        rs->SetAddressV(i, stage.m_wrap_v != 0);
        cMatrix4 transform;
        transform.At(0, 0) = stage.m_scale_u;
        transform.At(1, 1) = stage.m_scale_v;
        // For two-component coordinates Direct3D takes the shift from the third row, not the
        // fourth. With scale 2 and offset 0.25, a u of 0.5 becomes 1.25.
        transform.At(2, 0) = stage.m_offset_u;
        transform.At(2, 1) = stage.m_offset_v;
        rs->SetTextureTransform(i, transform);
    }
    // Otherwise textures left by an earlier shader with more stages would stay bound.
    for (int i = static_cast<int>(count); i < SHADER_DEVICE_STAGES; ++i)
        rs->UnbindTexture(i);
}

ShaderDescriptor* Shader::CloneDescriptor() const {
    return new ShaderDescriptor(*m_descriptor);
}
