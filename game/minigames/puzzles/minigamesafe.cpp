/*
 * Builds a number from key clicks and compares it with the combination as an integer. The digit
 * and clear handlers change m_value and then call UpdateDisplay, so the display follows the value;
 * enter reads the value alone.
 */
#include "game/minigames/puzzles/minigamesafe.h"

#include "game/minigames/puzzles/puzzlesupport.h"
#include "gui/include/guievents.h"

#include <algorithm>
#include <string>

MiniGameSafe::MiniGameSafe(GUIWindow* parent) : MiniGame("safe", parent) {
    AttachFormByName("minigames\\location_4\\safe");
    // Missing keys are stored as null too, so a key's index in the list remains its digit.
    for (int digit = 0; digit < 10; ++digit) {
        GUIWindow* key = RequireChild("safe_" + std::to_string(digit));
        m_digit_keys.push_back(key);
        if (!key)
            continue;
        key->SetProperty("click_sound", "");
        BindClick(key, this, &MiniGameSafe::OnDigit);
    }
    if ((m_enter_key = RequireChild("safe_enter")))
        BindClick(m_enter_key, this, &MiniGameSafe::OnEnter);
    if ((m_clear_key = RequireChild("safe_c")))
        BindClick(m_clear_key, this, &MiniGameSafe::OnClear);
    for (int place = 0; place < SAFE_DISPLAY_COUNT; ++place)
        m_displays.push_back(RequireChild("safe_display_" + std::to_string(place)));
    m_combination = ReadCodeSetting("safe_combination", SAFE_DEFAULT_COMBINATION, SAFE_DISPLAY_COUNT);
}

void MiniGameSafe::Show() {
    m_value = 0;
    UpdateDisplay(0);
    MiniGame::Show();
    GetMiniGameHost()->SetExitMode(false, "CANCEL_MINI_GAME", cDelegatePtr());
}

// Appends by shifting one decimal place: 6, 0, 3, 8 gives 6, 60, 603, 6038. Leading zeros leave
// the value at 0 and use up no place. The length limit keeps the value at 999999 or less, well
// within an int.
void MiniGameSafe::OnDigit(uintptr_t sender) {
    if (std::to_string(m_value).size() >= SAFE_DISPLAY_COUNT)
        return;
    const auto key = std::find(m_digit_keys.begin(), m_digit_keys.end(), reinterpret_cast<GUIWindow*>(sender));
    if (key == m_digit_keys.end())
        return;
    m_value = m_value * 10 + int(key - m_digit_keys.begin());
    UpdateDisplay(m_value);
}

void MiniGameSafe::OnClear(uintptr_t) {
    m_value = 0;
    UpdateDisplay(0);
}

// A wrong number stays in m_value, so further digits are appended to it until clear is pressed.
void MiniGameSafe::OnEnter(uintptr_t) {
    if (m_value == m_combination)
        Finish(MINI_GAME_WIN);
}

void MiniGameSafe::UpdateDisplay(int value) {
    std::string digits = std::to_string(value);
    if (digits.size() > SAFE_DISPLAY_COUNT)
        digits = digits.substr(digits.size() - SAFE_DISPLAY_COUNT);
    for (size_t place = 0; place < m_displays.size(); ++place) {
        if (!m_displays[place])
            continue;
        // Reads the string from its end: for 6038, place 0 gets 8 and place 3 gets 6. Zero still
        // shows one digit.
        const std::string text = place < digits.size() ? std::string(1, digits[digits.size() - 1 - place]) : "";
        m_displays[place]->SetProperty("text", text);
    }
}
