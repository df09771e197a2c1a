/*
 * Binds the numbered elements of a form into lists that share one index and runs a timed game on
 * them. Show refills the list of remaining indices. IsWorkingDone then counts the lamp's time down
 * and draws the next index from that list, while ProcessInput removes the current index on a hit.
 * Once the list is empty, the next IsWorkingDone reports the win.
 */
#include "game/minigames/puzzles/minigameswitches.h"

#include "engine/core/maths/random.h"
#include "game/minigames/puzzles/puzzlesupport.h"
#include "gui/sources/guiwidgetutil.h"

#include <algorithm>
#include <string>

MiniGameSwitches::MiniGameSwitches(GUIWindow* parent) : MiniGame("switches", parent) {
    AttachFormByName("minigames\\location_15\\switches\\switches");
    for (int i = 0;; ++i) {
        const std::string number = std::to_string(i);
        // The numbers must run from 0 without a gap: with 0, 1 and 3 in the form, only two
        // switches are bound.
        GUIWindow* off = FindChild("switch_off_" + number);
        if (!off)
            break;
        m_off_switches.push_back(off);
        m_on_switches.push_back(RequireChild("switch_on_" + number));
        ShowElement(m_on_switches.back(), false);
        m_red_lamps.push_back(RequireChild("light_red_" + number));
        ShowElement(m_red_lamps.back(), false);
        ShowElement(RequireChild("light_" + number), false);
    }
    AssignSound(m_switch_sound, "audio\\game\\switch");
}

MiniGameSwitches::~MiniGameSwitches() {
    ReleaseSound(m_switch_sound);
}

void MiniGameSwitches::Show() {
    MiniGame::Show();
    m_remaining.clear();
    for (size_t i = 0; i < m_off_switches.size(); ++i) {
        ShowElement(m_off_switches[i], false);
        ShowElement(m_on_switches[i], true);
        ShowElement(m_red_lamps[i], false);
        m_remaining.push_back(int(i));
    }
    m_current = 0;
    m_lamp_timer = 0.0f;
}

// With 10 switches, 10 left give 2 s, 5 give 1.2 s and 1 gives 0.56 s. A zero count would divide
// by zero; the caller asks only while a switch remains.
float MiniGameSwitches::LampTime(size_t remaining, size_t count) {
    return 2.0f * (0.8f * float(remaining) / float(count) + 0.2f);
}

bool MiniGameSwitches::IsWorkingDone(float dt) {
    m_lamp_timer -= dt;
    if (m_lamp_timer < 0.0f && !m_remaining.empty()) {
        // Hidden before the draw, because the draw can pick the same index again and its lamp must
        // then end up lit.
        if (GUIWindow* lamp = m_red_lamps[m_current])
            lamp->SetVisible(false);
        m_current = m_remaining[Random() % m_remaining.size()];
        if (GUIWindow* lamp = m_red_lamps[m_current])
            lamp->SetVisible(true);
        m_lamp_timer = LampTime(m_remaining.size(), m_off_switches.size());
    }
    if (m_remaining.empty())
        Finish(MINI_GAME_WIN);
    return GUIFormWindow::IsWorkingDone(dt);
}

bool MiniGameSwitches::ProcessInput(const cVector3& point, bool button) {
    const bool taken = MiniGame::ProcessInput(point, button);
    // A switch already off is no longer among the remaining: a second press on it does nothing.
    const auto current = std::find(m_remaining.begin(), m_remaining.end(), m_current);
    if (current == m_remaining.end() || !LeftButtonWentDown() || !IsUnderCursor(m_off_switches[m_current]))
        return taken;
    m_off_switches[m_current]->SetVisible(true);
    if (GUIWindow* on = m_on_switches[m_current])
        on->SetVisible(false);
    if (GUIWindow* lamp = m_red_lamps[m_current])
        lamp->SetVisible(false);
    m_remaining.erase(current);
    PlaySound(m_switch_sound);
    // The next IsWorkingDone with a positive dt draws a new lamp instead of waiting out the old
    // one's time.
    m_lamp_timer = 0.0f;
    return taken;
}
