// MiniGameSwitches ("switches"): a row of switches, all on, each with a red lamp. One lamp at a time lights
// at random; clicking the switch of the lit lamp switches it off for good. The lamps move on faster the
// fewer switches are left, and the game is won when all are off. The skip stays offered.
#pragma once

#include "game/minigames/minigame.h"

#include <vector>

class cSoundResource;

class MiniGameSwitches : public MiniGame {
public:
    explicit MiniGameSwitches(GUIWindow* parent);
    ~MiniGameSwitches() override;

    // Every switch on, every lamp off; the first lamp lights in the first working frame.
    void Show() override;
    // Moves the lamp on when its time is up; wins once no switch is left on.
    bool IsWorkingDone(float dt) override;
    // A press on the switch of the lit lamp switches it off.
    bool ProcessInput(const cVector3& point, bool button) override;

    // Seconds a lamp stays lit with remaining of count switches still on.
    static float LampTime(size_t remaining, size_t count);

    // Off switch i is hidden while switch i is on; its model, where the on switch is drawn, takes the press.
    std::vector<GUIWindow*> m_off_switches;
    std::vector<GUIWindow*> m_red_lamps;
    std::vector<GUIWindow*> m_on_switches;
    // Indices of the switches still on.
    std::vector<int> m_remaining;
    // The switch whose lamp is lit, or was lit last.
    int m_current = 0;
    cSoundResource* m_switch_sound = nullptr;
    float m_lamp_timer = 0.0f;
};
