/*
 * Turns clicks on the number keys into a decimal value, shows that value on the display and ends
 * the game once it matches the configured number. OnKey builds the value and IsWorkingDone reports
 * the win; the two meet in m_value and m_delay, which serves both as the key lock and as the
 * countdown to the win. Keys count only while m_delay is below zero, so IsWorkingDone has to run
 * between Show and the first key.
 */
#include "game/minigames/puzzles/minigamecashregister.h"

#include "game/minigames/puzzles/puzzlesupport.h"
#include "gui/include/guievents.h"
#include "gui/sources/guiwidgetutil.h"

#include <algorithm>

namespace {
const char* const KEY_SOUND = "audio\\game\\button01";
} // namespace

MiniGameCashRegister::MiniGameCashRegister(GUIWindow* parent) : MiniGame("cashregister", parent) {
    AttachFormByName("minigames\\location_5\\cash_register\\cash_register");
    for (int digit = 0; digit < 10; ++digit) {
        // A key that is not found is still stored, as null, so that an index in m_number_keys
        // stays equal to its digit; OnKey relies on this.
        GUIWindow* key = RequireChild(std::to_string(digit));
        m_number_keys.push_back(key);
        if (!key)
            continue;
        key->SetProperty("click_sound", KEY_SOUND);
        BindClick(key, this, &MiniGameCashRegister::OnKey);
    }
    for (const char* name : {"plus", "number", "multiply", "divide", "minus"})
        if (GUIWindow* key = RequireChild(name))
            key->SetProperty("click_sound", KEY_SOUND);
    for (size_t place = 0; place < CASH_REGISTER_DISPLAY_COUNT; ++place)
        m_displays.push_back(RequireChild("number_" + std::to_string(place)));
    m_number = ReadCodeSetting("cash_register_number", CASH_REGISTER_DEFAULT_NUMBER, CASH_REGISTER_DISPLAY_COUNT);
    AssignSound(m_wrong_sound, WRONG_CODE_SOUND);
}

MiniGameCashRegister::~MiniGameCashRegister() {
    ReleaseSound(m_wrong_sound);
}

void MiniGameCashRegister::Show() {
    m_value = 0;
    UpdateDisplay("");
    m_delay = 0.0f;
    MiniGame::Show();
    GetMiniGameHost()->SetExitMode(false, "CANCEL_MINI_GAME", cDelegatePtr());
}

bool MiniGameCashRegister::IsWorkingDone(float dt) {
    m_delay -= dt;
    // The base step is skipped too while the countdown runs.
    if (m_delay > 0.0f)
        return false;
    if (m_value == m_number)
        Finish(MINI_GAME_WIN);
    return GUIFormWindow::IsWorkingDone(dt);
}

void MiniGameCashRegister::OnKey(uintptr_t sender) {
    if (m_delay >= 0.0f)
        return;
    const auto key = std::find(m_number_keys.begin(), m_number_keys.end(), reinterpret_cast<GUIWindow*>(sender));
    if (key == m_number_keys.end())
        return;
    // With 12345 in the value the next key shows "error", is itself dropped, and typing restarts
    // from 0. Zeros typed first take no place, since 0 * 10 + 0 is still one digit. The limit also
    // keeps the value at 99999 or less, far from overflow.
    if (std::to_string(m_value).size() >= CASH_REGISTER_DISPLAY_COUNT) {
        UpdateDisplay("error");
        PlaySound(m_wrong_sound);
        m_value = 0;
        return;
    }
    m_value = m_value * 10 + int(key - m_number_keys.begin());
    if (m_value == m_number)
        m_delay = CASH_REGISTER_WIN_DELAY;
    UpdateDisplay(std::to_string(m_value));
}

int MiniGameCashRegister::CharacterFrame(char character) {
    if (character >= '0' && character <= '9')
        return character - '0';
    switch (character) {
    case 'e':
        return 10;
    case 'r':
        return 11;
    case 'o':
        return 12;
    default:
        return 0;
    }
}

void MiniGameCashRegister::UpdateDisplay(const std::string& text) {
    std::string shown = text.empty() ? "0" : text;
    if (shown.size() > CASH_REGISTER_DISPLAY_COUNT)
        shown = shown.substr(shown.size() - CASH_REGISTER_DISPLAY_COUNT);
    for (size_t place = 0; place < m_displays.size(); ++place) {
        // Place 0 is the rightmost: "28" puts 8 in place 0, 2 in place 1 and 0 in the others.
        const char character = place < shown.size() ? shown[shown.size() - 1 - place] : '0';
        SetWidgetFrame(ElementModel(m_displays[place]), CharacterFrame(character));
    }
}
