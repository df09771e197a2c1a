// MiniGamePhone ("phone"): a telephone keypad of ten digits and a number field. The game is won on the key
// that completes the expected number; seven digits that are not it buzz. No skip.
#pragma once

#include "game/minigames/minigame.h"

#include <vector>

class cSoundResource;

// The number when the configuration sets no "phone_number".
constexpr int PHONE_DEFAULT_NUMBER = 8120943;
// Digits the field holds; the key after a full field starts a new number.
constexpr size_t PHONE_DIGITS = 7;

class MiniGamePhone : public MiniGame {
public:
    explicit MiniGamePhone(GUIWindow* parent);
    ~MiniGamePhone() override;

    // The field shows "0", then the game starts without a skip.
    void Show() override;
    // GUI_EVENT_CLICK of a digit key (the sender): appended while the field has room, wins on the number and
    // buzzes on seven other digits; the key after seven digits begins the next number.
    void OnDigit(uintptr_t sender);

    std::vector<GUIWindow*> m_digit_keys;
    GUIWindow* m_number_field = nullptr;
    int m_value = 0;
    int m_number = PHONE_DEFAULT_NUMBER;
    cSoundResource* m_wrong_sound = nullptr;
};
