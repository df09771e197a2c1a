// MiniGamePhone ("phone"): a telephone keypad of ten digits and a number field. The game is won on the key
// that completes the expected number; seven digits that are not it buzz. The keyboard's digit keys, on the
// main row and on the keypad, dial as the keypad does. No skip.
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
    // The base's input, then the digit keys pressed in this frame, in order, while the game works.
    bool ProcessInput(const cVector3& point, bool button) override;
    // GUI_EVENT_CLICK of a digit key (the sender): appended while the field has room, wins on the number and
    // buzzes on seven other digits; the key after seven digits begins the next number.
    void OnDigit(uintptr_t sender);
    // The digit a key message stands for (a main-row or keypad digit key), or -1.
    static int DigitOfKey(bool is_char, uint16_t code);

    std::vector<GUIWindow*> m_digit_keys;
    GUIWindow* m_number_field = nullptr;
    int m_value = 0;
    int m_number = PHONE_DEFAULT_NUMBER;
    cSoundResource* m_wrong_sound = nullptr;
    // The keypad's click, for a digit dialled from the keyboard.
    cSoundResource* m_key_sound = nullptr;
};
