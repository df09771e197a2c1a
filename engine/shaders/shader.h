// Shader: the usable form of a shader description. It owns the description, fetches the texture of
// every stage from the texture cache into one list per stage (one entry per animation frame) and applies
// a description with those textures to the render system before a model instance is drawn.
#pragma once

#include "engine/shaders/shaderdescriptor.h"

#include <memory>
#include <string>
#include <vector>

// Applying a shader unbinds the device's texture stages above its own, up to this count.
constexpr int SHADER_DEVICE_STAGES = 8;
// A texture list holds at most this many frames, whatever count a description gives.
constexpr uint32_t SHADER_MAX_LIST_FRAMES = 65536;

class Shader {
public:
    // Takes ownership of the description and builds the texture lists.
    explicit Shader(ShaderDescriptor* description);
    // The font shader: one clamped stage without mip maps, alpha blended when there is an opacity image.
    Shader(const std::string& diffuse, const std::string& opacity);
    virtual ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Blending, then every stage of the description with the texture its frame index selects (a stage
    // without one is unbound), then the stages above the description's unbound.
    void Apply(const ShaderDescriptor& description) const;
    // A new copy of the own description, without its texture references.
    ShaderDescriptor* CloneDescriptor() const;

    const ShaderDescriptor& GetDescriptor() const { return *m_descriptor; }
    // The texture entry a stage shows at a frame, or null.
    TextureEntry* GetTexture(uint32_t stage, uint32_t frame) const;

    std::vector<std::vector<TextureEntry*>> m_texture_lists; // not owned: held by the stages' references
    std::unique_ptr<ShaderDescriptor> m_descriptor;
    uint32_t m_build_cursor = 0;

private:
    void BuildLists();
    void BuildStage(ShaderStage& stage);
};
