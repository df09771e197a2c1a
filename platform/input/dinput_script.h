// A scripted input backend for tests: keys, buttons, movement and the cursor are set by the test;
// reads can be made to fail as when the window is not in the foreground. Presses and releases between two
// reads are latched as the real devices latch them.
#pragma once

#include "platform/input/dinput.h"

class cScriptedInput : public cInputBackend {
public:
    void PressKey(uint8_t dik);
    void ReleaseKey(uint8_t dik);
    // Buttons 0 left, 1 right, 2 middle, 3 fourth; changes set the mouse notification.
    void PressButton(int button);
    void ReleaseButton(int button);
    void MoveMouse(LONG dx, LONG dy, LONG dz = 0);
    void SetCursor(int x, int y) { m_cursor = POINT{x, y}; }
    // Out of the foreground, acquisition fails and reads report lost input.
    void SetForeground(bool foreground) { m_foreground = foreground; }
    void SetCapsLock(bool on) { m_caps_lock = on; }
    void SetNumLock(bool on) { m_num_lock = on; }
    int ReadCount() const { return m_reads; }

    bool IsForeground(HWND window) override;
    bool ReadKeyboard(BYTE keys[256]) override;
    bool ReadMouse(DIMOUSESTATE* state) override;
    bool GetCursorClientPos(HWND window, POINT* point) override;
    void SetMouseNotification(cEvent* event) override { m_notification = event; }
    bool IsCapsLockOn() override { return m_caps_lock; }
    bool IsNumLockOn() override { return m_num_lock; }
    cInputLatch* KeyboardLatch() override { return &m_key_latch; }
    cInputLatch* MouseLatch() override { return &m_button_latch; }

private:
    void Notify();
    cInputLatch m_key_latch;
    cInputLatch m_button_latch;
    BYTE m_keys[256] = {};
    BYTE m_buttons[4] = {};
    LONG m_motion[3] = {};
    POINT m_cursor;
    bool m_foreground = true;
    bool m_caps_lock = false;
    bool m_num_lock = false;
    int m_reads = 0;
    cEvent* m_notification = nullptr;
};
