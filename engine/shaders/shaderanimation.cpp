/*
 * Drives the texture animation of one shader binding. SetShader copies the shader's description,
 * restarts the stage clocks and then either listens for frames or, when no stage is animated, runs
 * a single Update. Update moves each animated stage's clock in m_stage_time and turns it into a
 * texture offset or a frame index, written into the copy. Apply hands that copy to the shader, so
 * bindings that share a shader keep separate clocks.
 */
#include "engine/shaders/shaderanimation.h"

#include "engine/core/maths/mathutil.h"
#include "engine/core/maths/random.h"
#include "engine/core/timermanager.h"
#include "engine/render/graphicssystem.h"
#include "engine/shaders/shader.h"
#include "engine/texture/texture2d.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// t truncated toward zero as a frame number; times below zero or not finite give frame 0.
uint32_t FrameOf(float t) {
    // Written as a negation so that NaN, which fails every comparison, also ends up here.
    if (!(t > 0.0f))
        return 0;
    // This is the largest float below 2^32; converting a float of 2^32 or more to uint32_t is
    // undefined.
    if (t >= 4294967040.0f)
        return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(t);
}

// Wraps a clock that has passed period back by whole periods: a time equal to the period stays, as the
// stepwise subtraction leaves it. A clock run below zero (a negative speed) wraps up into the period.
float WrapClock(float t, float period) {
    // A NaN left in the clock would survive every later addition.
    if (!std::isfinite(t))
        return 0.0f;
    if (t > period) {
        t = std::fmod(t, period);
        // A whole multiple ends on the period, not on 0: with period 8, a time of 16 gives 8.
        if (t == 0.0f)
            t = period;
    } else if (t < 0.0f) {
        t = std::fmod(t, period);
        // std::fmod keeps the sign of t: with period 8, -1 stays -1 and becomes 7.
        if (t < 0.0f)
            t += period;
    }
    return t;
}

// The clock counts cells, row by row. With 4 columns and 2 rows, t = 5.5 is frame 5: column 1, row
// 1, so the offsets are 0.25 and -0.5.
void AdvanceNet(ShaderStage& stage, float& t, float dt) {
    const uint32_t columns = stage.m_net_width;
    const uint32_t rows = stage.m_net_height;
    // A grid without cells has no frame to show.
    if (columns == 0 || rows == 0) {
        stage.m_frame_index = 0;
        return;
    }
    t = WrapClock(t + stage.m_speed * dt, static_cast<float>(columns * rows));
    const uint32_t frame = FrameOf(t);
    const uint32_t column = frame % columns;
    const uint32_t row = frame / columns;
    const float cell_u = 1.0f / static_cast<float>(columns);
    const float cell_v = 1.0f / static_cast<float>(rows);
    stage.m_offset_u = static_cast<float>(column) * cell_u;
    stage.m_offset_v = -(static_cast<float>(row) * cell_v);
    stage.m_frame_index = 0;
}

void AdvanceSequence(ShaderStage& stage, float& t, float dt, const Texture2D* texture) {
    const float speed = stage.m_speed;
    const bool moving = std::fabs(speed) > MATH_EPSILON;
    // The clock moves before the texture is checked, so the sequence keeps its time while there is
    // no usable texture.
    if (moving) {
        t += dt;
        // A random start can lie several passes ahead, since Restart scales it by the frame count;
        // fmod brings it back in one step.
        if (speed < t)
            t = std::fmod(t, speed);
        if (!std::isfinite(t))
            t = 0.0f;
    }
    stage.m_frame_index = 0;
    // Frames need a texture at least one frame wide.
    if (!texture || stage.m_net_width == 0 || texture->m_surface_width < stage.m_net_width ||
        texture->m_surface_height == 0)
        return;
    // Without a speed the clock stands still and is itself read as the frame number, which also
    // avoids dividing by zero.
    const uint32_t frame =
        std::fabs(speed) < MATH_EPSILON ? FrameOf(t) : FrameOf(static_cast<float>(stage.m_frame_count) * t / speed);
    // At least 1, because the check above rejects a texture narrower than one frame.
    const uint32_t per_row = texture->m_surface_width / stage.m_net_width;
    const uint32_t column = frame % per_row;
    const uint32_t row = frame / per_row;
    stage.m_offset_u = static_cast<float>(stage.m_net_width * column) / static_cast<float>(texture->m_surface_width);
    stage.m_offset_v = -(static_cast<float>(stage.m_net_height * row) / static_cast<float>(texture->m_surface_height));
}

void AdvanceRotatory(ShaderStage& stage, float& t, float dt) {
    const uint32_t frames = stage.m_frame_count;
    if (frames == 0) {
        stage.m_frame_index = 0;
        return;
    }
    t = WrapClock(t + stage.m_speed * dt, static_cast<float>(frames));
    uint32_t frame = FrameOf(t);
    // WrapClock can return the period itself: with 4 frames, t = 4 gives frame 4, which must
    // become 0 to stay inside the texture list.
    if (frame >= frames)
        frame %= frames;
    stage.m_frame_index = frame;
}

uint32_t StageCount(const ShaderDescriptor& descriptor) {
    return std::min<uint32_t>(descriptor.m_stage_count, SHADER_MAX_STAGES);
}

// A stage whose update moves with the time.
bool IsAnimated(const ShaderStage& stage) {
    return stage.m_animation_type == SSAT_NET || stage.m_animation_type == SSAT_SEQUENCE || stage.IsRotatory();
}

} // namespace

ShaderAnimation::~ShaderAnimation() = default;

void ShaderAnimation::OnFrame() {
    if (!m_handle.m_shader || !m_descriptor)
        return;
    cTimerManager* timers = cTimerManager::Instance();
    // Without a timer manager the stages are still written, but no clock advances.
    Update(timers ? timers->m_frame_time : 0.0f);
}

void ShaderAnimation::SetShader(const ShaderHandle& handle) {
    m_descriptor.reset();
    m_handle = handle;
    // The copy stays null here, which makes Restart and Update return at once and Apply unbind the
    // textures.
    if (!m_handle.m_shader) {
        SetListening(false);
        return;
    }
    m_descriptor.reset(m_handle.m_shader->CloneDescriptor());
    // Needs the new copy, whose flags and frame counts decide the starting times.
    Restart();
    const bool animated = std::any_of(m_descriptor->m_stages, m_descriptor->m_stages + StageCount(*m_descriptor),
                                      [](const ShaderStage& stage) { return IsAnimated(stage); });
    SetListening(animated);
    // Stages without an animation come out of every update alike, whatever the time.
    if (!animated)
        Update(0.0f);
}

void ShaderAnimation::Restart() {
    if (!m_descriptor)
        return;
    for (uint32_t i = 0; i < m_descriptor->m_stage_count && i < SHADER_MAX_STAGES; ++i) {
        const ShaderStage& stage = m_descriptor->m_stages[i];
        if (stage.m_flags & SHADER_STAGE_RANDOM_START) {
            // A random value of 16384 gives r = 0.5, so a stage of 8 frames starts at 4.
            const float r = static_cast<float>(Random()) / 32768.0f;
            m_stage_time[i] = r * static_cast<float>(stage.m_frame_count);
        } else {
            m_stage_time[i] = 0.0f;
        }
    }
}

void ShaderAnimation::Update(float dt) {
    if (!m_descriptor)
        return;
    for (uint32_t i = 0; i < m_descriptor->m_stage_count && i < SHADER_MAX_STAGES; ++i) {
        ShaderStage& stage = m_descriptor->m_stages[i];
        float& t = m_stage_time[i];
        switch (stage.m_animation_type) {
        case SSAT_NET:
            AdvanceNet(stage, t, dt);
            break;
        case SSAT_SEQUENCE: {
            // Only a sequence looks at its texture, as its frame size is given in texels; any
            // missing link leaves the offsets as they were.
            const TextureEntry* entry = m_handle.m_shader ? m_handle.m_shader->GetTexture(i, 0) : nullptr;
            Texture2D* texture = entry ? entry->m_texture.Get() : nullptr;
            if (texture)
                texture->Build(); // the frames are cut from its size
            AdvanceSequence(stage, t, dt, texture);
            break;
        }
        case SSAT_ROTATORY_DIFFUSE_MAP:
        case SSAT_ROTATORY_OPACITY_MAP:
        case SSAT_ROTATORY_DIFFUSE_AND_OPACITY_MAPS:
            AdvanceRotatory(stage, t, dt);
            break;
        default:
            stage.m_frame_index = 0;
            break;
        }
    }
}

void ShaderAnimation::Apply() {
    if (m_handle.m_shader && m_descriptor) {
        m_handle.m_shader->Apply(*m_descriptor);
        return;
    }
    // With no shader to apply, textures bound by an earlier draw would otherwise stay in place.
    GraphicsSystem* graphics = GraphicsSystem::Existing();
    if (!graphics || !graphics->m_render_system)
        return;
    for (int i = 0; i < SHADER_DEVICE_STAGES; ++i)
        graphics->m_render_system->UnbindTexture(i);
}
