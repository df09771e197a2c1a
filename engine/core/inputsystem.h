// cInputSystem: the keyboard and the mouse buttons read through DirectInput once per frame, with the
// state of this frame and of the previous one for every device slot, and the cursor position in client
// coordinates of the application window. A key or button went down in this frame when its current byte
// is non-zero and differs from its previous byte; it went up when its current byte is 0 and its previous
// byte is not.
//
// Slots: 0 keyboard (bytes by DIK code, 0x80 while down); 1 modifiers (0 Enter, 1 Alt, 2 Ctrl, 3 Shift,
// 255 any key; 0 or 1); 2 mouse (0 left, 1 right, 2 middle, 3 fourth button; 0 or 1); 3 to 6 joysticks.
#pragma once

#include "engine/core/singleton.h"
#include "platform/input/dinput.h"
#include "platform/system/sync.h"

#include <array>
#include <cstdint>

constexpr int INPUT_SLOT_COUNT = 7;
constexpr int INPUT_KEYBOARD = 0;
constexpr int INPUT_MODIFIERS = 1;
constexpr int INPUT_MOUSE = 2;
constexpr int INPUT_FIRST_JOYSTICK = 3;

constexpr int MODIFIER_ENTER = 0;
constexpr int MODIFIER_ALT = 1;
constexpr int MODIFIER_CTRL = 2;
constexpr int MODIFIER_SHIFT = 3;
constexpr int MODIFIER_ANY_KEY = 255;

constexpr int MOUSE_LEFT = 0;
constexpr int MOUSE_RIGHT = 1;
constexpr int MOUSE_MIDDLE = 2;

struct cInputState {
    std::array<uint8_t, 256> current{};
    std::array<uint8_t, 256> previous{};
    bool changed = false;
    int32_t last_index = 0;
};

class cInputSystem : public cSingletonBase {
public:
    static cInputSystem* Instance();
    static cInputSystem* CreateInstance();

    cInputSystem();
    ~cInputSystem() override;

    // Creates DirectInput and the keyboard and mouse devices on the application window.
    bool Init();
    // The per-frame poll; false when a device could not be read (its state then reads as released).
    bool Update();

    // Readers' helpers over the state bytes.
    bool IsDown(int slot, int index) const { return m_states[slot].current[index] != 0; }
    bool WentDown(int slot, int index) const {
        return m_states[slot].current[index] != 0 && m_states[slot].current[index] != m_states[slot].previous[index];
    }
    bool WentUp(int slot, int index) const {
        return m_states[slot].current[index] == 0 && m_states[slot].previous[index] != 0;
    }
    float CursorX() const { return m_positions[INPUT_MOUSE][0]; }
    float CursorY() const { return m_positions[INPUT_MOUSE][1]; }

    // Signalled by DirectInput when the mouse state changes (auto-reset).
    cEvent m_event{false, false};
    IDirectInput7A* m_direct_input = nullptr;
    // Slot 0 the keyboard, slot 1 the keyboard again (modifiers), slot 2 the mouse, 3 to 6 never made.
    std::array<IDirectInputDevice7A*, INPUT_SLOT_COUNT> m_devices{};
    std::array<cInputState, INPUT_SLOT_COUNT> m_states{};
    // Relative movement of the frame per slot (x, y, z).
    std::array<std::array<float, 3>, INPUT_SLOT_COUNT> m_axes{};
    // Positions per slot; slot 2 is the cursor in client coordinates of the application window.
    std::array<std::array<float, 2>, INPUT_SLOT_COUNT> m_positions{};
    // Some slot changed in this frame.
    bool m_any_change = false;

private:
    bool ReadDevice(IDirectInputDevice7A* device, DWORD size, void* data);
    bool UpdateKeyboard();
    bool UpdateMouse();
    void UpdateJoysticks();
    void UpdateCursor();
    // After a failed read: released in both frames, so no edge follows from it.
    void Release(int slot);
    HWND m_window = nullptr;
};

// The character a key message produces (its scan code through the keyboard layout and state), or the
// typed character a text-input message carries; 0 when none.
uint16_t KeyToUnicode(uint32_t lParam);
