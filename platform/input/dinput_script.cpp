/*
 * Test calls set held keys, buttons and summed movement, and record presses and releases in a
 * latch; the reads copy that state out, and the device then applies the latch. Button and movement
 * calls also set the notification event if there is one, while key calls don't.
 */
#include "platform/input/dinput_script.h"

#include "platform/system/sync.h"

void cScriptedInput::PressKey(uint8_t dik) {
    m_keys[dik] = 0x80;
    m_key_latch.Record(dik, true);
}

void cScriptedInput::ReleaseKey(uint8_t dik) {
    m_keys[dik] = 0;
    m_key_latch.Record(dik, false);
}

void cScriptedInput::PressButton(int button) {
    if (button < 0 || button >= 4)
        return;
    m_buttons[button] = 0x80;
    m_button_latch.Record(button, true);
    Notify();
}

void cScriptedInput::ReleaseButton(int button) {
    if (button < 0 || button >= 4)
        return;
    m_buttons[button] = 0;
    m_button_latch.Record(button, false);
    Notify();
}

void cScriptedInput::MoveMouse(LONG dx, LONG dy, LONG dz) {
    // Movement adds up until a read takes it: moves of 3 and 2 are read as 5, then 0.
    m_motion[0] += dx;
    m_motion[1] += dy;
    m_motion[2] += dz;
    Notify();
}

void cScriptedInput::Notify() {
    if (m_notification)
        m_notification->Set();
}

bool cScriptedInput::IsForeground(HWND) {
    return m_foreground;
}

bool cScriptedInput::ReadKeyboard(BYTE keys[256]) {
    ++m_reads;
    if (!m_foreground)
        return false;
    for (int i = 0; i < 256; ++i)
        keys[i] = m_keys[i];
    return true;
}

bool cScriptedInput::ReadMouse(DIMOUSESTATE* state) {
    // Failed reads count too, and they leave the movement for a later read.
    ++m_reads;
    if (!m_foreground)
        return false;
    state->lX = m_motion[0];
    state->lY = m_motion[1];
    state->lZ = m_motion[2];
    m_motion[0] = m_motion[1] = m_motion[2] = 0;
    for (int i = 0; i < 4; ++i)
        state->rgbButtons[i] = m_buttons[i];
    return true;
}

bool cScriptedInput::GetCursorClientPos(HWND, POINT* point) {
    *point = m_cursor;
    return true;
}
