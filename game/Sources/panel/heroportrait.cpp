/*
 * Animates the hero's portrait from a per-frame Update. A news flag set from outside starts the
 * two overlay animations once, and later frames hide each overlay when its model has stopped. The
 * eyes and lips run on separate countdowns that flip their visibility. Windows and models are
 * looked up once and may be missing.
 */
#include "game/Sources/panel/heroportrait.h"

#include "engine/core/maths/random.h"
#include "engine/model/modelinstance.h"
#include "gui/include/guiformwindow.h"

namespace {

// The "eyes" overlay stays shown this long, then hidden for 5 to 9 whole seconds.
constexpr float EYES_SHOWN = 0.3f;
constexpr float LIPS_SHOWN = 15.0f;
constexpr float LIPS_HIDDEN = 2.0f;

} // namespace

HeroPortrait::HeroPortrait(GUIFormWindow& form)
    : m_form(form), m_hero_eyes(form.FindChild("hero_eyes")), m_hero_lips(form.FindChild("hero_lips")) {
    m_hero_models = {m_form.FindModel("sc_gavro_pennik_0"), m_form.FindModel("w_gavro_pennik_1")};
    for (ModelInstance* model : m_hero_models)
        if (model)
            model->m_player.SetAnimation("anim");
    m_hero_overlays = {m_form.FindChild("gavro_pennik_0"), m_form.FindChild("gavro_pennik_1")};
    for (GUIWindow* overlay : m_hero_overlays)
        if (overlay)
            overlay->SetVisible(false);
}

void HeroPortrait::FadeOverlays() const {
    for (const char* name : {"gavro_pennik_0", "gavro_pennik_1"})
        if (GUIWindow* overlay = m_form.FindChild(name))
            overlay->SetColor(1.0f, 1.0f, 1.0f, 0.0f);
}

void HeroPortrait::Update(float dt) {
    if (m_news) {
        // The portrait plays its two overlays once for the journal's news.
        for (size_t i = 0; i < m_hero_models.size(); ++i) {
            ModelInstance* model = m_hero_models[i];
            if (!model || model->m_player.m_playing)
                continue;
            if (m_hero_overlays[i])
                m_hero_overlays[i]->SetVisible(true);
            model->m_player.m_time = 0.0f;
            model->m_player.Play();
        }
        // Cleared even when a model was still playing, so news that arrives during the animation
        // does not queue a second run.
        m_news = false;
    } else {
        // Runs only on frames without news, so an overlay started this frame is not tested until
        // the next.
        for (size_t i = 0; i < m_hero_models.size(); ++i)
            if (m_hero_overlays[i] && m_hero_overlays[i]->m_effective_visible &&
                !(m_hero_models[i] && m_hero_models[i]->m_player.m_playing))
                m_hero_overlays[i]->SetVisible(false);
    }
    m_eyes_timer -= dt;
    // The countdown is reloaded rather than added to, so a long frame causes one flip, not
    // several.
    if (m_eyes_timer < 0.0f && m_hero_eyes) {
        const bool shown = !m_hero_eyes->m_effective_visible;
        m_hero_eyes->SetVisible(shown);
        m_eyes_timer = shown ? EYES_SHOWN : 5.0f + static_cast<float>(Random() % 5);
    }
    m_lips_timer -= dt;
    if (m_lips_timer < 0.0f && m_hero_lips) {
        const bool shown = !m_hero_lips->m_effective_visible;
        m_hero_lips->SetVisible(shown);
        m_lips_timer = shown ? LIPS_SHOWN : LIPS_HIDDEN;
    }
}
