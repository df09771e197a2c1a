// HeroPortrait: the hero's portrait on the panel: the eyes that blink and the lips that move on their
// timers, and the two overlays that play their animation once when the journal takes something new.
#pragma once
#include <array>

class GUIFormWindow;
class GUIWindow;
class ModelInstance;

class HeroPortrait {
public:
    // Finds the overlays and models on the panel's form; the news overlays hidden, their models on "anim".
    explicit HeroPortrait(GUIFormWindow& form);

    // The journal took something new: the next frame plays the news.
    void SetNews() { m_news = true; }
    void ClearNews() { m_news = false; }
    bool HasNews() const { return m_news; }
    // The news overlays made transparent, as a loaded game starts.
    void FadeOverlays() const;
    // Frame: the news played, the overlays hidden when their animation is over, the eyes and lips toggled.
    void Update(float dt);

private:
    GUIFormWindow& m_form;
    GUIWindow* m_hero_eyes = nullptr;
    GUIWindow* m_hero_lips = nullptr;
    float m_eyes_timer = 1.0f;
    float m_lips_timer = 1.0f;
    bool m_news = false;
    std::array<ModelInstance*, 2> m_hero_models{};
    std::array<GUIWindow*, 2> m_hero_overlays{};
};
