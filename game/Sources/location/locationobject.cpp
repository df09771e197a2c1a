/*
 * Runs the fade, picking, overlay and character animation of one scene object. The state and the
 * fade value are shared by nearly all of it: the show and hide methods set them, UpdateFade moves
 * them on each frame, and ApplyVisibility turns the state into what is drawn, so it has to follow
 * a change between hidden and any other state. A started fade sets the result to "wait", and
 * UpdateFade clears it at the end, which lets a waiting script go on. Hover and click flags are
 * rebuilt by each update of an item and read by the overlay and by the click command.
 */
#include "game/Sources/location/locationobject.h"

#include "engine/core/inputsystem.h"
#include "engine/core/log/logger.h"
#include "engine/core/maths/random.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/model/modelinstance.h"
#include "engine/shaders/shaderresource.h"
#include "game/Sources/profile/locationstate.h"
#include "game/Sources/texts/characterdatabase.h"
#include "gui/include/guimodelutil.h"
#include "gui/include/guisystem.h"

#include <algorithm>

void EnsureBounds(ModelInstance& model) {
    // A minimum above the maximum marks a box that was never built. A built box is left alone,
    // which keeps this cheap enough to call every frame.
    const BoundingBox& box = model.m_bounds;
    if (box.m_local_min.x > box.m_local_max.x)
        model.UpdateBoundingBox();
}

LocationObject::LocationObject(ModelInstance* model, int kind, const std::string& name, const std::u16string& tooltip)
    : m_model(model), m_kind(kind), m_name(name), m_tooltip_text(tooltip) {
    if (CharacterDatabase* characters = CharacterDatabase::Instance())
        m_character = characters->Find(m_name);
    if (!m_character || !m_model || m_character->m_animations.empty())
        return;
    const std::string& first = m_character->m_animations.front().m_name;
    // When the model lacks the first animation, no shaders are fetched either, and
    // UpdateCharacterTexture then has nothing to bind.
    if (!m_model->m_player.m_animations.count(first))
        return;
    m_model->m_player.SetAnimation(first);
    m_model->m_player.Play();
    for (size_t i = 0; i < m_character->m_textures.size(); ++i) {
        const std::string& shader_name = m_character->m_textures[i].m_shader;
        ShaderResource* shader = cResourceManager::Instance()->GetShader(shader_name);
        if (!shader) {
            QV_LOG_ERROR("character %s: shader %s not found", m_name.c_str(), shader_name.c_str());
            continue;
        }
        // The texture's index is kept because a missing shader is skipped, so positions in this
        // list and in the record can differ. The destructor gives back one reference per entry.
        m_character_shaders.push_back({i, shader});
    }
}

LocationObject::~LocationObject() {
    for (const CharacterShader& entry : m_character_shaders)
        ReleaseResource(entry.shader);
}

void LocationObject::Update(float dt) {
    Update(dt, CursorPickRay(), LeftButtonWentDown());
}

void LocationObject::Update(float dt, const Ray& pick, bool button_went_down) {
    // The overlay comes first because it reads the hover flag of the previous update, which the
    // next line clears.
    UpdateOverlay(dt);
    m_hovered = false;
    if (m_kind != KIND_ITEM)
        return;
    // A click lasts for one update only, so a script has to read it before the next one.
    m_clicked = false;
    if (m_character) {
        UpdateCharacterAnimation();
        UpdateCharacterTexture();
    }
    UpdateFade(dt);
    if (m_model)
        EnsureBounds(*m_model);
    if (m_model && ModelInstance::IntersectRay(*m_model, pick, nullptr)) {
        // An item that is still fading can be clicked but does not count as hovered, so its
        // overlay stays dark.
        if (m_state == STATE_SHOWN)
            m_hovered = true;
        if (button_went_down)
            m_clicked = true;
    }
}

void LocationObject::UpdateOverlay(float dt) {
    if (!m_overlay)
        return;
    // Hovering lights the overlay at once; otherwise it loses 3 per second, so a full one drops to
    // 0.7 after 0.1 seconds and is gone after a third of a second.
    float alpha = m_hovered && m_enabled ? 1.0f : m_overlay->m_colour.a - 3.0f * dt;
    m_overlay->m_colour.a = std::clamp(alpha, 0.0f, 1.0f);
}

// Every animation rolls its chance in the record's order; the last success plays, or the first animation
// when none succeeded.
void LocationObject::UpdateCharacterAnimation() {
    if (!m_model || m_model->m_player.m_playing || m_character->m_animations.empty())
        return;
    bool chosen = false;
    // The loop does not stop at a success, so later entries take precedence. With chances of 50
    // and 50 the second plays half the time, and the first gets the rest, partly through the
    // fallback below.
    for (const CharacterAnimation& animation : m_character->m_animations) {
        if (RandomPercent(static_cast<uint32_t>(animation.m_probability))) {
            m_model->m_player.SetAnimation(animation.m_name);
            m_model->m_player.Play();
            chosen = true;
        }
    }
    if (!chosen) {
        m_model->m_player.SetAnimation(m_character->m_animations.front().m_name);
        m_model->m_player.Play();
    }
}

// The texture whose running sum of frame counts first exceeds the model's absolute frame is bound, at the frame
// within it; a texture without a shader keeps the binding as it is.
void LocationObject::UpdateCharacterTexture() {
    if (!m_model || m_character_shaders.empty())
        return;
    // The absolute frame: the current animation's first frame plus the frames played within it.
    const AnimationPlayer& player = m_model->m_player;
    // With a first frame of 8 and a time of 4.6 the frame is 12. For textures of 10 and 5 frames
    // the sums are 10 and 15, so the second is bound at its frame 2. Past the last sum nothing
    // changes.
    const uint32_t frame = player.m_first + static_cast<uint32_t>(std::max(0.0f, player.m_time));
    int64_t before = 0;
    for (size_t i = 0; i < m_character->m_textures.size(); ++i) {
        const int64_t sum = before + m_character->m_textures[i].m_frame_count;
        if (sum > frame) {
            for (const CharacterShader& entry : m_character_shaders) {
                if (entry.texture != i)
                    continue;
                m_model->SetShader(MakeShaderHandle(entry.shader));
                m_model->m_shader.m_stage_time[0] = static_cast<float>(frame - before);
            }
            return;
        }
        before = sum;
    }
}

void LocationObject::UpdateFade(float dt) {
    if (m_state == STATE_SHOWING) {
        m_fade += dt;
        // The comparison is strict: with steps of 0.5 the fade reaches 1.0 on the second update
        // and ends on the third.
        if (m_fade > 1.0f) {
            m_fade = 1.0f;
            m_state = STATE_SHOWN;
            m_result.clear();
        }
    } else if (m_state == STATE_HIDING) {
        m_fade -= dt;
        if (m_fade < 0.0f) {
            m_fade = 0.0f;
            m_state = STATE_HIDDEN;
            m_result.clear();
            // A model stays drawn while it fades out, so it has to be switched off here. The end
            // of a fade in needs no such call, since that state is already drawn.
            ApplyVisibility();
        }
    } else {
        return;
    }
    SetAlpha(m_model, m_fade);
}

void LocationObject::StartShow() {
    m_result = "wait";
    m_fade = 0.0f;
    m_state = STATE_SHOWING;
    // The state is set before this call, which would otherwise leave a hidden model undrawn. Alpha
    // then starts at 0, even if the object was partly visible.
    ApplyVisibility();
    if (m_model)
        m_model->m_player.m_time = 0.0f;
    SetAlpha(m_model, 0.0f);
}

void LocationObject::StartHide() {
    m_result = "wait";
    // The fade out starts from full alpha, even when it interrupts a fade in.
    m_fade = 1.0f;
    m_state = STATE_HIDING;
    ApplyVisibility();
    SetAlpha(m_model, 1.0f);
}

void LocationObject::SetShown(bool shown) {
    m_state = shown ? STATE_SHOWN : STATE_HIDDEN;
    m_fade = shown ? 1.0f : 0.0f;
    SetAlpha(m_model, m_fade);
    ApplyVisibility();
}

void LocationObject::SetVisible(bool visible) {
    m_visible = visible;
    ApplyVisibility();
}

void LocationObject::SetOverlay(ModelInstance* model) {
    m_overlay = model;
    if (!m_overlay)
        return;
    m_overlay->SetVisible(m_visible);
    SetAlpha(m_overlay, 0.0f);
}

void LocationObject::ApplyVisibility() {
    const bool drawn = m_visible && m_state != STATE_HIDDEN;
    if (m_model)
        m_model->SetVisible(drawn);
    if (m_overlay)
        m_overlay->SetVisible(drawn);
}

void LocationObject::SaveState(ObjectState& state) const {
    state.m_name = m_name;
    state.m_enabled = m_enabled;
    state.m_visible = m_visible;
    state.m_fade = m_fade;
    state.m_state = static_cast<uint32_t>(m_state);
}

void LocationObject::RestoreState(const ObjectState& state) {
    m_enabled = state.m_enabled;
    m_visible = state.m_visible;
    m_fade = state.m_fade;
    // The saved value is unsigned, so one comparison with the highest state covers the range. A
    // saved fade goes on where it stopped: showing at 0.4 needs about 0.6 seconds more.
    m_state = state.m_state <= STATE_SHOWING ? static_cast<int>(state.m_state) : STATE_SHOWN;
    ApplyVisibility();
}

cVector3 LocationObject::GetBoundsCentre() const {
    return m_model ? m_model->m_bounds.m_center : cVector3();
}

void LocationObject::SetAlpha(ModelInstance* model, float alpha) {
    // The whole colour is replaced by white, so a tint set on the model elsewhere is lost.
    if (model)
        model->m_colour = cColor(1.0f, 1.0f, 1.0f, alpha);
}
