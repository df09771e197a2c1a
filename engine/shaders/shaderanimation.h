// ShaderAnimation: the binding of one model instance to a shader: the handle, the instance's own copy of
// the shader's description and the clock of each stage's texture animation. It advances once per
// render pass as a frame listener and writes, per stage, either a cell of an animated texture (as the
// texture offset) or the frame index into the stage's texture list.
#pragma once

#include "engine/render/framelistener.h"
#include "engine/shaders/shaderdescriptor.h"
#include "engine/shaders/shaderhandle.h"

#include <memory>

class ShaderAnimation : public FrameListener {
public:
    ShaderAnimation() : FrameListener(false) {}
    ~ShaderAnimation() override;

    // Advances by the frame time when a shader is bound.
    void OnFrame() override;

    // Binds the handle's shader: a fresh description copy and the stage clocks restarted. Only a shader
    // with an animated stage listens for frames: the other stages are set once, as every frame would set
    // them.
    void SetShader(const ShaderHandle& handle);
    // Every stage clock to its start: 0, or a random phase of the frame count.
    void Restart();
    // Advances the stage clocks by dt seconds and writes the frame index or the texture offset.
    void Update(float dt);
    // Applies the copy with the bound shader's textures; unbound: texture stages 0 to 7 are unbound.
    void Apply();

    ShaderHandle m_handle;
    std::unique_ptr<ShaderDescriptor> m_descriptor;
    float m_stage_time[SHADER_MAX_STAGES] = {0.0f, 0.0f}; // sequence: seconds; other types: frames
};
