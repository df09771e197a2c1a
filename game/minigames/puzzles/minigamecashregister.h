// MiniGameCashRegister ("cashregister"): ten number keys, five operator keys that only click and a
// five-place display whose places show characters as frames of their texture animation. One second after
// the typed number equals the register's number the game is won; a sixth digit shows "error" and starts
// over with a buzz. No skip.
#pragma once

#include "game/minigames/minigame.h"

#include <string>
#include <vector>

class cSoundResource;

// The number when the configuration sets no "cash_register_number".
constexpr int CASH_REGISTER_DEFAULT_NUMBER = 2813;
constexpr size_t CASH_REGISTER_DISPLAY_COUNT = 5;
// Seconds between the right number and the win; the keys are locked meanwhile.
constexpr float CASH_REGISTER_WIN_DELAY = 1.0f;

class MiniGameCashRegister : public MiniGame {
public:
    explicit MiniGameCashRegister(GUIWindow* parent);
    ~MiniGameCashRegister() override;

    // The value 0, the display all zeros, keys accepted from the first working frame; no skip.
    void Show() override;
    // Counts the delay down and wins once it has run out after the right number.
    bool IsWorkingDone(float dt) override;
    // GUI_EVENT_CLICK of a number key (the sender), while the keys are not locked.
    void OnKey(uintptr_t sender);
    // The last five characters of the text, right-aligned over zeros ("" shows "0").
    void UpdateDisplay(const std::string& text);
    // The texture frame of a display character: digits 0 to 9, "e" 10, "r" 11, "o" 12, others 0.
    static int CharacterFrame(char character);

    std::vector<GUIWindow*> m_number_keys;
    std::vector<GUIWindow*> m_displays;
    int m_value = 0;
    float m_delay = 0.0f;
    int m_number = CASH_REGISTER_DEFAULT_NUMBER;
    cSoundResource* m_wrong_sound = nullptr;
};
