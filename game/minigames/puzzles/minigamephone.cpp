#include "game/minigames/puzzles/minigamephone.h"

#include "game/minigames/puzzles/puzzlesupport.h"
#include "gui/include/guievents.h"
#include "gui/sources/guiwidgetutil.h"

#include <algorithm>
#include <string>

MiniGamePhone::MiniGamePhone(GUIWindow* parent) : MiniGame("phone", parent) {
    AttachFormByName("minigames\\location_2\\phone");
    for (int digit = 0; digit < 10; ++digit) {
        GUIWindow* key = RequireChild(std::to_string(digit));
        m_digit_keys.push_back(key);
        if (!key)
            continue;
        key->SetProperty("click_sound", "audio\\game\\button01");
        BindClick(key, this, &MiniGamePhone::OnDigit);
    }
    m_number_field = RequireChild("input_field");
    m_number = ReadCodeSetting("phone_number", PHONE_DEFAULT_NUMBER, PHONE_DIGITS);
    AssignSound(m_wrong_sound, WRONG_CODE_SOUND);
}

MiniGamePhone::~MiniGamePhone() {
    ReleaseSound(m_wrong_sound);
}

void MiniGamePhone::Show() {
    m_value = 0;
    if (m_number_field)
        m_number_field->SetProperty("text", "0");
    MiniGame::Show();
    GetMiniGameHost()->SetExitMode(false, "", cDelegatePtr());
}

void MiniGamePhone::OnDigit(uintptr_t sender) {
    const auto key = std::find(m_digit_keys.begin(), m_digit_keys.end(), reinterpret_cast<GUIWindow*>(sender));
    if (key == m_digit_keys.end())
        return;
    // A key after a full field starts a new number with its digit.
    if (std::to_string(m_value).size() >= PHONE_DIGITS)
        m_value = 0;
    m_value = m_value * 10 + int(key - m_digit_keys.begin());
    if (m_number_field)
        m_number_field->SetProperty("text", std::to_string(m_value));
    if (m_value == m_number)
        Finish(MINI_GAME_WIN);
    else if (std::to_string(m_value).size() >= PHONE_DIGITS)
        PlaySound(m_wrong_sound);
}
