/*
 * Builds a number digit by digit and ends the game as soon as it equals the expected one. Buttons
 * and keyboard meet in OnDigit: ProcessInput turns key messages into digits and passes the
 * matching button as the sender. The sender's place in m_digit_keys is the digit, and m_value
 * alone decides, the field only showing it.
 */
#include "game/minigames/puzzles/minigamephone.h"

#include "game/minigames/puzzles/puzzlesupport.h"
#include "gui/include/guievents.h"
#include "gui/sources/application.h"
#include "gui/sources/guiwidgetutil.h"
#include "platform/window/win32.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {
const char* const KEY_SOUND = "audio\\game\\button01";
} // namespace

MiniGamePhone::MiniGamePhone(GUIWindow* parent) : MiniGame("phone", parent) {
    AttachFormByName("minigames\\location_2\\phone");
    for (int digit = 0; digit < 10; ++digit) {
        GUIWindow* key = RequireChild(std::to_string(digit));
        // A missing key is stored as null too, so that index and digit stay equal.
        m_digit_keys.push_back(key);
        if (!key)
            continue;
        key->SetProperty("click_sound", KEY_SOUND);
        BindClick(key, this, &MiniGamePhone::OnDigit);
    }
    m_number_field = RequireChild("input_field");
    m_number = ReadCodeSetting("phone_number", PHONE_DEFAULT_NUMBER, PHONE_DIGITS);
    AssignSound(m_wrong_sound, WRONG_CODE_SOUND);
    AssignSound(m_key_sound, KEY_SOUND);
}

MiniGamePhone::~MiniGamePhone() {
    ReleaseSound(m_wrong_sound);
    ReleaseSound(m_key_sound);
}

int MiniGamePhone::DigitOfKey(bool is_char, uint16_t code) {
    // One press can arrive as both a key message and a character message, so characters are
    // skipped to dial it once; character codes 0x60 to 0x69 would also pass for keypad digits.
    if (is_char)
        return -1;
    if (code >= '0' && code <= '9')
        return code - '0';
    if (code >= VK_NUMPAD0 && code <= VK_NUMPAD0 + 9)
        return code - VK_NUMPAD0;
    return -1;
}

bool MiniGamePhone::ProcessInput(const cVector3& point, bool button) {
    // The keys answer as the keypad's buttons do: past the input guard and while the game works.
    const bool guarded = m_input_guard > 0;
    const GUIWindowGuard alive(this);
    const bool taken = MiniGame::ProcessInput(point, button);
    const cApplication* application = cApplication::Instance();
    // Alive comes first: the base's input may have destroyed this window, and then no member may
    // be read.
    if (!alive.Alive() || guarded || m_state != FORM_STATE_WORKING || !application)
        return taken;
    const std::vector<cKeyEvent> keys = application->m_keys;
    for (const cKeyEvent& key : keys) {
        const int digit = DigitOfKey(key.is_char, key.code);
        if (digit < 0 || !m_digit_keys[digit] || m_result != MINI_GAME_WAIT)
            continue;
        PlaySound(m_key_sound);
        OnDigit(reinterpret_cast<uintptr_t>(m_digit_keys[digit]));
    }
    return taken;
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
    // Leading zeros vanish: 0, 0, 5 gives 5, which counts as one digit. After 1234567 an 8 starts
    // again at 8, and seven digits always fit an int.
    m_value = m_value * 10 + int(key - m_digit_keys.begin());
    if (m_number_field)
        m_number_field->SetProperty("text", std::to_string(m_value));
    if (m_value == m_number)
        Finish(MINI_GAME_WIN);
    else if (std::to_string(m_value).size() >= PHONE_DIGITS)
        PlaySound(m_wrong_sound);
}
