// GetHintGame: one search window of the i-spy hint game. A picture full of objects, of which as many as
// the panel has item slots are chosen to find and named in those slots. It tests the player's clicks,
// counts finds and misclicks, plays the effects and sounds, fades in and out with a diagonal sweep, and
// raises EVENT_CLOSE when all its objects are found and EVENT_REDUCE_TIMER on a series of three misclicks.
#pragma once
#include "gui/include/guiformwindow.h"

#include <memory>
#include <string>
#include <vector>

class cSoundResource;
class GUIParticleEffect;
class HintDialog;
class ParticleResource;

class GetHintGame : public GUIFormWindow {
public:
    static constexpr int STATE_OPENING = 0;
    static constexpr int STATE_CLOSING = 1;
    static constexpr int STATE_RUNNING = 2;
    static constexpr int STATE_HIDDEN = 3;
    static constexpr float FADE_TIME = 2.0f;
    // Raised when the window closes by itself, and on the third misclick of a series.
    static constexpr const char* EVENT_CLOSE = "on_close";
    static constexpr const char* EVENT_REDUCE_TIMER = "on_reduce_timer";

    // Named "GetHintGame" under "user", with the form of that name; the slots are the panel form's
    // "get_hint_item_0N" children; the targets are drawn from the "item" children.
    GetHintGame(const std::string& name, GUIWindow* panel_form);
    ~GetHintGame() override;

    // The objects to find among the children, the panel's slots and the targets drawn for them; the
    // constructor's choice, run again when the elements have changed.
    void FindElements();
    bool Update() override;
    bool ProcessInput(const cVector3& point, bool button) override;
    // 4 asks the window to run its own closing; the others are the form window's.
    void SetState(int32_t state) override;
    void Show() override;
    // Invisible at once.
    void Hide() override;

    // Targets not yet found and faded.
    int ItemsCount() const;
    // The text-table section of a search window's object names.
    static std::string TextSection(const std::string& name);

    ParticleResource* m_effect_particles = nullptr; // one reference held
    ParticleResource* m_slot_particles = nullptr;   // one reference held
    std::vector<std::unique_ptr<GUIParticleEffect>> m_effects;
    cSoundResource* m_sound_found = nullptr;
    cSoundResource* m_sound_miss = nullptr;
    GUIWindow* m_panel_form = nullptr; // not owned
    float m_timer = 0.0f;
    float m_miss_timer = 0.0f;
    int m_found_count = 0;
    int m_miss_count = 0;
    std::string m_text_section;
    cDelegatePtr* m_on_close = nullptr;        // the event slot
    cDelegatePtr* m_on_reduce_timer = nullptr; // the event slot
    int m_game_state = STATE_HIDDEN;
    std::unique_ptr<HintDialog> m_phrases;
    bool m_fade_background = false;
    std::vector<GUIWindow*> m_slots;
    std::vector<GUIWindow*> m_targets;
    std::vector<GUIWindow*> m_objects;
    std::vector<float> m_target_fade;
    std::vector<bool> m_found;

private:
    void UpdateEffects();
    void UpdateTutorial();
    // The sweep: objects before the line at s (opening) gain alpha, objects beyond it (closing) lose it;
    // true when every object has reached its end.
    bool Sweep(float s, float dt, bool opening);
    void SetAlpha(GUIWindow* window, float alpha);
    void GetItemsCount(uintptr_t value);
};
