// MiniGameSafe ("safe"): a keypad of ten digits, clear and enter, and a six-place display. Enter opens
// the safe when the typed number equals the combination. No skip.
#pragma once

#include "game/minigames/minigame.h"

#include <vector>

// The combination when the configuration sets no "safe_combination".
constexpr int SAFE_DEFAULT_COMBINATION = 6038;
constexpr int SAFE_DISPLAY_COUNT = 6;

class MiniGameSafe : public MiniGame {
public:
    explicit MiniGameSafe(GUIWindow* parent);

    // Clears the value and the display, then starts without a skip.
    void Show() override;

    // GUI_EVENT_CLICK of a digit key (the sender); a seventh digit is ignored.
    void OnDigit(uintptr_t sender);
    void OnClear(uintptr_t sender);
    // Wins when the value is the combination; otherwise nothing changes.
    void OnEnter(uintptr_t sender);
    // Display 0 shows the units, display 1 the tens, ...; the places above the number are empty.
    void UpdateDisplay(int value);

    std::vector<GUIWindow*> m_digit_keys;
    std::vector<GUIWindow*> m_displays;
    GUIWindow* m_enter_key = nullptr;
    GUIWindow* m_clear_key = nullptr;
    int m_value = 0;
    int m_combination = SAFE_DEFAULT_COMBINATION;
};
