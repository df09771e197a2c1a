/*
 * Polls the keyboard, mouse and joysticks into per-slot state and turns key messages into
 * characters. Init must bind the devices to a top-level window before Update has anything to read.
 * Each Update reads the keyboard, derives the modifier slot from it, then reads the mouse, the
 * joysticks and the cursor. A successful read moves the old state to previous, and comparing the
 * two frames yields key and button edges. A failed keyboard or mouse read clears every slot
 * instead.
 */
#include "engine/core/inputsystem.h"

#include "gui/sources/application.h"
#include "platform/input/keyboardlayout.h"
#include "platform/window/window.h"

#include <algorithm>
#include <utility>

namespace {

// Bit 24 of a key message's lParam marks an extended key.
constexpr uint32_t KEY_EXTENDED_BIT = 1u << 24;

cInputSystem* g_input_system = nullptr;

constexpr int READ_ATTEMPTS = 6;
// One entry per slot, in slot order; the constructor copies them into last_index.
constexpr int LAST_INDEX[INPUT_SLOT_COUNT] = {255, 4, 5, 15, 15, 15, 15};

// Takes the pointer by reference so that it ends up null and a second release does nothing.
template <class T> void ReleaseInterface(T*& object) {
    if (object)
        object->Release();
    object = nullptr;
}

// A device from CreateDevice, asked for its version-7 interface.
IDirectInputDevice7A* CreateDevice7(IDirectInput7A* input, const GUID& device) {
    IDirectInputDeviceA* created = nullptr;
    if (FAILED(input->CreateDevice(device, &created, nullptr)) || !created)
        return nullptr;
    // Stays null if the interface is not offered, which callers test. The new interface holds its
    // own reference, so the first one can be released either way.
    IDirectInputDevice7A* device7 = nullptr;
    created->QueryInterface(IID_IDirectInputDevice7A, reinterpret_cast<void**>(&device7));
    created->Release();
    return device7;
}

} // namespace

cInputSystem* cInputSystem::Instance() {
    return GetSingleton(g_input_system);
}
cInputSystem* cInputSystem::CreateInstance() {
    return CreateSingleton(g_input_system);
}

cInputSystem::cInputSystem() {
    for (int slot = 0; slot < INPUT_SLOT_COUNT; ++slot)
        m_states[slot].last_index = LAST_INDEX[slot];
}

cInputSystem::~cInputSystem() {
    // The keyboard sits in two slots with one reference for each, so releasing slot by slot
    // balances the count.
    for (IDirectInputDevice7A*& device : m_devices) {
        if (device)
            device->Unacquire();
        ReleaseInterface(device);
    }
    ReleaseInterface(m_direct_input);
    // Another instance may be the registered one; only this object's own registration is cleared.
    if (g_input_system == this)
        g_input_system = nullptr;
}

bool cInputSystem::Init() {
    cApplication* application = cApplication::Instance();
    HWND window = application->m_hwnd;
    // A child window cannot be the foreground window: bind the devices to its top-level parent.
    while (window && (GetWindowStyle(window) & WS_CHILD))
        window = window == application->m_hwnd ? application->m_parent : nullptr;
    // The walk tries the application window, then its parent; if both are child windows the result
    // is null.
    m_window = window;

    IDirectInputA* created = nullptr;
    if (FAILED(DirectInputCreateA(application->m_instance, DIRECTINPUT_VERSION, &created, nullptr)) || !created)
        return false;
    created->QueryInterface(IID_IDirectInput7A, reinterpret_cast<void**>(&m_direct_input));
    created->Release();
    if (!m_direct_input)
        return false;

    // Foreground access is lost whenever the window goes to the background, which is why
    // ReadDevice acquires again after a failure.
    const DWORD cooperation = DISCL_FOREGROUND | DISCL_NONEXCLUSIVE;
    IDirectInputDevice7A* keyboard = CreateDevice7(m_direct_input, GUID_SysKeyboard);
    if (!keyboard)
        return false;
    // Stored before it is configured, so the destructor releases it even when a later step of Init
    // fails.
    m_devices[INPUT_KEYBOARD] = keyboard;
    if (FAILED(keyboard->SetDataFormat(&c_dfDIKeyboard)) || FAILED(keyboard->SetCooperativeLevel(window, cooperation)))
        return false;
    // The modifiers slot shares the device and needs a reference of its own, since the destructor
    // releases both slots.
    keyboard->AddRef();
    m_devices[INPUT_MODIFIERS] = keyboard;

    IDirectInputDevice7A* mouse = CreateDevice7(m_direct_input, GUID_SysMouse);
    if (!mouse)
        return false;
    m_devices[INPUT_MOUSE] = mouse;
    if (FAILED(mouse->SetDataFormat(&c_dfDIMouse)) || FAILED(mouse->SetCooperativeLevel(window, cooperation)))
        return false;
    // DirectInput accepts the event only while the device is not acquired; the first ReadDevice
    // acquires it.
    mouse->SetEventNotification(&m_event);

    UpdateCursor();
    return true;
}

bool cInputSystem::ReadDevice(IDirectInputDevice7A* device, DWORD size, void* data) {
    HRESULT result = device->GetDeviceState(size, data);
    // Up to seven reads in all: the first, then six attempts. A failed Acquire uses up an attempt
    // without reading.
    for (int attempt = 0; FAILED(result) && attempt < READ_ATTEMPTS; ++attempt) {
        if (FAILED(device->Acquire()))
            continue;
        result = device->GetDeviceState(size, data);
    }
    return SUCCEEDED(result);
}

void cInputSystem::Release(int slot) {
    cInputState& state = m_states[slot];
    state.current.fill(0);
    state.previous.fill(0);
    state.changed = false;
    m_axes[slot] = {0.0f, 0.0f, 0.0f};
}

bool cInputSystem::UpdateKeyboard() {
    IDirectInputDevice7A* keyboard = m_devices[INPUT_KEYBOARD];
    cInputState& keys = m_states[INPUT_KEYBOARD];
    std::array<uint8_t, 256> read{};
    if (!ReadDevice(keyboard, static_cast<DWORD>(read.size()), read.data()))
        return false;
    // Reached only after a good read, so the local array keeps a failed one from leaving
    // half-updated states.
    keys.previous = std::exchange(keys.current, read);
    // Index 255 is left out of the comparison.
    keys.changed = !std::equal(keys.current.begin(), keys.current.begin() + 255, keys.previous.begin());

    cInputState& modifiers = m_states[INPUT_MODIFIERS];
    // After the swap current holds bytes from two frames ago, so every modifier byte must be
    // written again below.
    std::swap(modifiers.current, modifiers.previous);
    auto down = [&](uint8_t a, uint8_t b) -> uint8_t { return keys.current[a] || keys.current[b] ? 1 : 0; };
    modifiers.current[MODIFIER_ENTER] = down(DIK_RETURN, DIK_NUMPADENTER);
    modifiers.current[MODIFIER_ALT] = down(DIK_LMENU, DIK_RMENU);
    modifiers.current[MODIFIER_CTRL] = down(DIK_LCONTROL, DIK_RCONTROL);
    modifiers.current[MODIFIER_SHIFT] = down(DIK_LSHIFT, DIK_RSHIFT);
    modifiers.changed =
        !std::equal(modifiers.current.begin(), modifiers.current.begin() + 4, modifiers.previous.begin());
    // Set after the comparison, which covers only the first four bytes, so this byte does not
    // affect changed.
    modifiers.current[MODIFIER_ANY_KEY] =
        std::any_of(keys.current.begin(), keys.current.end(), [](uint8_t b) { return b != 0; }) ? 1 : 0;
    return true;
}

bool cInputSystem::UpdateMouse() {
    cInputState& mouse = m_states[INPUT_MOUSE];
    // A wait of 0 only polls, and it resets the event. Movement signals it too, so changed does
    // not mean that a button changed.
    mouse.changed = m_event.Wait(0);
    DIMOUSESTATE read;
    if (!ReadDevice(m_devices[INPUT_MOUSE], sizeof read, &read))
        return false;
    std::swap(mouse.current, mouse.previous);
    // DirectInput sets the high bit of a pressed button: 0x80 becomes 1.
    for (int button = 0; button < 4; ++button)
        mouse.current[button] = static_cast<uint8_t>(read.rgbButtons[button] >> 7);
    m_axes[INPUT_MOUSE] = {static_cast<float>(read.lX), static_cast<float>(read.lY), static_cast<float>(read.lZ)};
    return true;
}

void cInputSystem::UpdateJoysticks() {
    // Stops at the first slot without a device, so joysticks have to fill the slots without gaps.
    for (int slot = INPUT_FIRST_JOYSTICK; slot < INPUT_SLOT_COUNT && m_devices[slot]; ++slot) {
        IDirectInputDevice7A* device = m_devices[slot];
        // A lost device is acquired for the next frame and keeps its last state during this one.
        if (FAILED(device->Poll())) {
            device->Acquire();
            continue;
        }
        DIJOYSTATE read;
        if (FAILED(device->GetDeviceState(sizeof read, &read))) {
            device->Acquire();
            continue;
        }
        cInputState& state = m_states[slot];
        m_axes[slot][0] = static_cast<float>(read.lX);
        m_axes[slot][1] = static_cast<float>(read.lY);
        std::swap(state.current, state.previous);
        bool any = false;
        for (int button = 0; button < 32; ++button) {
            state.current[button] = read.rgbButtons[button] & 0x80;
            // Only buttons 0 to 15 count towards byte 255: button 20 sets its own byte but not
            // that one.
            any = any || (button < 16 && state.current[button]);
        }
        state.current[255] = any ? 1 : 0;
    }
}

void cInputSystem::UpdateCursor() {
    POINT point;
    if (!GetCursorClientPos(m_window, &point))
        return;
    float x = static_cast<float>(point.x);
    float y = static_cast<float>(point.y);
    // When the system's client area differs from the one the renderer set (a scaled full screen),
    // the position is scaled into the renderer's.
    const RECT& client = cApplication::Instance()->m_client_rect;
    int width = 0, height = 0;
    if (m_window)
        GetClientSize(m_window, &width, &height);
    const int client_width = client.right - client.left;
    const int client_height = client.bottom - client.top;
    // With a renderer width of 800 and a system width of 1600, x = 400 becomes 200. The checks for
    // positive sizes also prevent a division by zero.
    if (width > 0 && height > 0 && client_width > 0 && client_height > 0 &&
        (width != client_width || height != client_height)) {
        x = x * static_cast<float>(client_width) / static_cast<float>(width);
        y = y * static_cast<float>(client_height) / static_cast<float>(height);
    }
    m_positions[INPUT_MOUSE] = {x, y};
}

bool cInputSystem::Update() {
    // A device that was never made counts as read. A keyboard failure skips the mouse read.
    const bool read = (!m_devices[INPUT_KEYBOARD] || UpdateKeyboard()) && (!m_devices[INPUT_MOUSE] || UpdateMouse());
    if (!read) {
        // Nothing read this frame counts: every state reads as released, so no click is seen twice.
        for (int slot = 0; slot < INPUT_SLOT_COUNT; ++slot)
            Release(slot);
        m_any_change = false;
        return false;
    }
    UpdateJoysticks();
    // Adds up relative movement. For the mouse, UpdateCursor must come afterwards to replace the
    // sum with the real cursor position; the sum stays only when that position is unavailable.
    for (int slot = 0; slot < INPUT_SLOT_COUNT; ++slot)
        if (m_devices[slot]) {
            m_positions[slot][0] += m_axes[slot][0];
            m_positions[slot][1] += m_axes[slot][1];
        }
    UpdateCursor();
    m_any_change = std::any_of(m_states.begin(), m_states.end(), [](const cInputState& s) { return s.changed; });
    return true;
}

uint16_t KeyToUnicode(uint32_t lParam) {
    // Bits 16 to 22 hold the scan code: 0x001E0001 gives 0x1E, while 0x00000041 gives 0 and is
    // returned below as the character 0x41.
    const uint32_t scan = (lParam >> 16) & 0x7F;
    // A text-input message has no scan code: it carries the typed UTF-16 unit itself.
    if (scan == 0)
        return static_cast<uint16_t>(lParam & 0xFFFF);
    const uint32_t vk = MapVirtualKeyA(scan, MAPVK_VSC_TO_VK);
    uint8_t state[256];
    // Fills a local copy, so clearing the Num Lock toggle below does not change the real keyboard
    // state.
    GetKeyboardState(state);
    // The gray navigation keys share their scan codes with the keypad; only the keypad types digits.
    if (lParam & KEY_EXTENDED_BIT)
        state[VK_NUMLOCK] &= ~0x01;
    uint16_t buffer[10];
    const int n = ToUnicode(vk, scan, state, buffer, 10, 0);
    // ToUnicode returns 0 for no character and a negative number for a dead key; both give 0. Of a
    // longer result only the first unit is returned.
    return n < 1 ? 0 : buffer[0];
}
