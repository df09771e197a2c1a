// DirectInput 7 object model over SDL2: the DirectInput object, keyboard and mouse devices with the
// predefined keyboard and mouse data formats, acquisition under the foreground cooperative level, and
// device states (key bytes indexed by DIK scan codes, mouse buttons and relative axes). Where the states
// come from is a backend: SDL's keyboard and mouse in a real run, a script in tests (dinput_script.h).
// The cursor position of the window system is read through the same backend.
#pragma once

#include "platform/window/win32.h"

#include <cstdint>
#include <mutex>

class cEvent;

using BYTE = uint8_t;

constexpr DWORD DIRECTINPUT_VERSION = 0x0700;

// Results.
constexpr HRESULT DI_OK = S_OK;
constexpr HRESULT DI_NOEFFECT = S_FALSE;
constexpr HRESULT DIERR_INVALIDPARAM = E_INVALIDARG;
constexpr HRESULT DIERR_NOINTERFACE = E_NOINTERFACE;
constexpr HRESULT DIERR_GENERIC = E_FAIL;
constexpr HRESULT DIERR_INPUTLOST = static_cast<HRESULT>(0x800D0001u);
constexpr HRESULT DIERR_NOTACQUIRED = static_cast<HRESULT>(0x800D0002u);
constexpr HRESULT DIERR_OTHERAPPHASPRIO = static_cast<HRESULT>(0x800D0003u);
constexpr HRESULT DIERR_ACQUIRED = static_cast<HRESULT>(0x800D0004u);
constexpr HRESULT DIERR_DEVICENOTREG = static_cast<HRESULT>(0x800D0005u);
constexpr HRESULT DIERR_OLDDIRECTINPUTVERSION = static_cast<HRESULT>(0x800D0006u);

// Cooperative levels.
constexpr DWORD DISCL_EXCLUSIVE = 0x1;
constexpr DWORD DISCL_NONEXCLUSIVE = 0x2;
constexpr DWORD DISCL_FOREGROUND = 0x4;
constexpr DWORD DISCL_BACKGROUND = 0x8;

// Devices and interfaces.
extern const GUID GUID_SysKeyboard;
extern const GUID GUID_SysMouse;
extern const GUID IID_IDirectInputA;
extern const GUID IID_IDirectInput7A;
extern const GUID IID_IDirectInputDeviceA;
extern const GUID IID_IDirectInputDevice7A;

// The predefined data formats: which state record GetDeviceState fills, and its size.
struct DIDATAFORMAT {
    DWORD dwSize;
    DWORD dwDataSize;
};
extern const DIDATAFORMAT c_dfDIKeyboard; // 256 key bytes
extern const DIDATAFORMAT c_dfDIMouse;    // DIMOUSESTATE
extern const DIDATAFORMAT c_dfDIJoystick; // DIJOYSTATE

// Relative movement since the last read (the wheel in units of 120 per notch) and buttons, 0x80 when down.
struct DIMOUSESTATE {
    LONG lX = 0;
    LONG lY = 0;
    LONG lZ = 0;
    BYTE rgbButtons[4] = {};
};
static_assert(sizeof(DIMOUSESTATE) == 16);

struct DIJOYSTATE {
    LONG lX = 0, lY = 0, lZ = 0;
    LONG lRx = 0, lRy = 0, lRz = 0;
    LONG rglSlider[2] = {};
    DWORD rgdwPOV[4] = {};
    BYTE rgbButtons[32] = {};
};
static_assert(sizeof(DIJOYSTATE) == 80);

class IDirectInputDevice7A : public IUnknown {
public:
    virtual HRESULT SetDataFormat(const DIDATAFORMAT* format) = 0;
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
    // The event is set whenever the device's state changes (mouse only).
    virtual HRESULT SetEventNotification(cEvent* event) = 0;
    virtual HRESULT Acquire() = 0;
    virtual HRESULT Unacquire() = 0;
    virtual HRESULT GetDeviceState(DWORD size, void* data) = 0;
    virtual HRESULT Poll() = 0;
};
using IDirectInputDeviceA = IDirectInputDevice7A;

class IDirectInput7A : public IUnknown {
public:
    virtual HRESULT CreateDevice(const GUID& device, IDirectInputDeviceA** created, IUnknown* outer) = 0;
};
using IDirectInputA = IDirectInput7A;

HRESULT DirectInputCreateA(HINSTANCE instance, DWORD version, IDirectInputA** created, IUnknown* outer);

// The window system's cursor position in client coordinates of a window (not clamped to it).
bool GetCursorClientPos(HWND window, POINT* point);

// DirectInput key codes: scan codes of the standard keyboard, 0x80 added for extended keys.
enum : uint8_t {
    DIK_ESCAPE = 0x01,
    DIK_1 = 0x02,
    DIK_2 = 0x03,
    DIK_3 = 0x04,
    DIK_4 = 0x05,
    DIK_5 = 0x06,
    DIK_6 = 0x07,
    DIK_7 = 0x08,
    DIK_8 = 0x09,
    DIK_9 = 0x0A,
    DIK_0 = 0x0B,
    DIK_MINUS = 0x0C,
    DIK_EQUALS = 0x0D,
    DIK_BACK = 0x0E,
    DIK_TAB = 0x0F,
    DIK_Q = 0x10,
    DIK_W = 0x11,
    DIK_E = 0x12,
    DIK_R = 0x13,
    DIK_T = 0x14,
    DIK_Y = 0x15,
    DIK_U = 0x16,
    DIK_I = 0x17,
    DIK_O = 0x18,
    DIK_P = 0x19,
    DIK_LBRACKET = 0x1A,
    DIK_RBRACKET = 0x1B,
    DIK_RETURN = 0x1C,
    DIK_LCONTROL = 0x1D,
    DIK_A = 0x1E,
    DIK_S = 0x1F,
    DIK_D = 0x20,
    DIK_F = 0x21,
    DIK_G = 0x22,
    DIK_H = 0x23,
    DIK_J = 0x24,
    DIK_K = 0x25,
    DIK_L = 0x26,
    DIK_SEMICOLON = 0x27,
    DIK_APOSTROPHE = 0x28,
    DIK_GRAVE = 0x29,
    DIK_LSHIFT = 0x2A,
    DIK_BACKSLASH = 0x2B,
    DIK_Z = 0x2C,
    DIK_X = 0x2D,
    DIK_C = 0x2E,
    DIK_V = 0x2F,
    DIK_B = 0x30,
    DIK_N = 0x31,
    DIK_M = 0x32,
    DIK_COMMA = 0x33,
    DIK_PERIOD = 0x34,
    DIK_SLASH = 0x35,
    DIK_RSHIFT = 0x36,
    DIK_MULTIPLY = 0x37,
    DIK_LMENU = 0x38,
    DIK_SPACE = 0x39,
    DIK_CAPITAL = 0x3A,
    DIK_F1 = 0x3B,
    DIK_F2 = 0x3C,
    DIK_F3 = 0x3D,
    DIK_F4 = 0x3E,
    DIK_F5 = 0x3F,
    DIK_F6 = 0x40,
    DIK_F7 = 0x41,
    DIK_F8 = 0x42,
    DIK_F9 = 0x43,
    DIK_F10 = 0x44,
    DIK_NUMLOCK = 0x45,
    DIK_SCROLL = 0x46,
    DIK_NUMPAD7 = 0x47,
    DIK_NUMPAD8 = 0x48,
    DIK_NUMPAD9 = 0x49,
    DIK_SUBTRACT = 0x4A,
    DIK_NUMPAD4 = 0x4B,
    DIK_NUMPAD5 = 0x4C,
    DIK_NUMPAD6 = 0x4D,
    DIK_ADD = 0x4E,
    DIK_NUMPAD1 = 0x4F,
    DIK_NUMPAD2 = 0x50,
    DIK_NUMPAD3 = 0x51,
    DIK_NUMPAD0 = 0x52,
    DIK_DECIMAL = 0x53,
    DIK_OEM_102 = 0x56,
    DIK_F11 = 0x57,
    DIK_F12 = 0x58,
    DIK_F13 = 0x64,
    DIK_F14 = 0x65,
    DIK_F15 = 0x66,
    DIK_NUMPADEQUALS = 0x8D,
    DIK_NUMPADENTER = 0x9C,
    DIK_RCONTROL = 0x9D,
    DIK_MUTE = 0xA0,
    DIK_VOLUMEDOWN = 0xAE,
    DIK_VOLUMEUP = 0xB0,
    DIK_DIVIDE = 0xB5,
    DIK_SYSRQ = 0xB7,
    DIK_RMENU = 0xB8,
    DIK_PAUSE = 0xC5,
    DIK_HOME = 0xC7,
    DIK_UP = 0xC8,
    DIK_PRIOR = 0xC9,
    DIK_LEFT = 0xCB,
    DIK_RIGHT = 0xCD,
    DIK_END = 0xCF,
    DIK_DOWN = 0xD0,
    DIK_NEXT = 0xD1,
    DIK_INSERT = 0xD2,
    DIK_DELETE = 0xD3,
    DIK_LWIN = 0xDB,
    DIK_RWIN = 0xDC,
    DIK_APPS = 0xDD,
};

// The DIK code of an SDL scancode; 0 for keys without one.
uint8_t DikFromSdlScancode(int scancode);

// The presses and releases of keys or buttons between two reads of a device, so that a tap shorter than
// a frame is still seen: a read reports at most one change of each key or button, and the changes left
// over come in the next reads (a press and release within one frame read as down, then up). A key without
// changes left reads as the device has it now. Recorded from the thread that pumps the events.
class cInputLatch {
public:
    // Changes kept per key beyond the one a read reports; older pairs of a faster drumming are dropped.
    static constexpr int MAX_PENDING = 8;

    // The key or button went down (true) or up; the state it already has changes nothing.
    void Record(int index, bool down);
    // The states to report, 0x80 or 0, for the first count indices; now is the device's state.
    void Read(const BYTE* now, BYTE* reported, int count);
    // Drops the changes not yet reported (the device lost its input).
    void Forget();

private:
    static constexpr int SIZE = 256;
    std::mutex m_mutex;
    BYTE m_recorded[SIZE] = {}; // the last recorded state, 0 or 1
    BYTE m_reported[SIZE] = {}; // the state of the last read, 0 or 1
    BYTE m_pending[SIZE] = {};  // changes recorded and not yet reported
};

// Where device states come from. Reads return false when the device lost its input.
class cInputBackend {
public:
    virtual ~cInputBackend() = default;
    // The foreground rule: may a device bound to this window read now?
    virtual bool IsForeground(HWND window) = 0;
    virtual bool ReadKeyboard(BYTE keys[256]) = 0;
    // Buttons now and the movement since the previous read.
    virtual bool ReadMouse(DIMOUSESTATE* state) = 0;
    virtual bool GetCursorClientPos(HWND window, POINT* point) = 0;
    // The event to set when the mouse state changes; null to stop.
    virtual void SetMouseNotification(cEvent* event) = 0;
    virtual bool IsCapsLockOn() { return false; }
    virtual bool IsNumLockOn() { return false; }
    // The key and button changes between two device state reads, which the devices report in order;
    // the reads above give the state of this moment. Null: the backend latches nothing.
    virtual cInputLatch* KeyboardLatch() { return nullptr; }
    virtual cInputLatch* MouseLatch() { return nullptr; }
};

// Selects the backend of devices created from now on (null restores SDL's).
void SetInputBackend(cInputBackend* backend);
cInputBackend* CurrentInputBackend();
cInputBackend* SdlInputBackend();
