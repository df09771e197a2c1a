// Win32-style names for the window layer: handles, rectangles, messages, commands, styles and
// virtual-key codes, with the values the engine's window procedure and key handling use.
#pragma once

#include <cstdint>

// Defines the vocabulary the window layer shares with its callers: handle types, plain structures,
// result codes and numeric constants, with no state of its own. A window handle is a pointer to a
// structure whose layout is left open here, so users can pass and compare handles but not look
// inside. The constants meet in MSG: a WM_ value in message says how wParam and lParam are to be
// read, for example a VK_ code in the wParam of a key message.
struct PlatformWindow;
using HWND = PlatformWindow*;
using HANDLE = void*;
using HICON = void*;
using HCURSOR = void*;
using HINSTANCE = void*;
using UINT = uint32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

// Object-model base types shared by the DirectDraw, DirectInput and DirectSound layers.
using HRESULT = int32_t;
using DWORD = uint32_t;
using WORD = uint16_t;
using ULONG = uint32_t;
using BOOL = int32_t;
using LONG = int32_t;

// The sign bit marks failure, so a positive result such as S_FALSE still counts as success.
constexpr bool FAILED(HRESULT r) {
    return r < 0;
}
constexpr bool SUCCEEDED(HRESULT r) {
    return r >= 0;
}

struct GUID {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    uint8_t data4[8] = {};
    // Compares field by field, all eight bytes of data4 included, so two identifiers match just
    // when their whole 128 bits do.
    bool operator==(const GUID&) const = default;
};

// System results shared with DirectDraw.
constexpr HRESULT S_OK = 0;
// A success with a different answer: SUCCEEDED accepts it, while a comparison with S_OK does not.
constexpr HRESULT S_FALSE = 1;
// The codes from here on have the top bit set; the cast turns 0x80000008 into a negative int32_t,
// which is what FAILED tests.
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80000008u);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80000003u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x80000002u);
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80000001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80000004u);
constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x80000010u);

// The counted-object base of every interface of those layers.
class IUnknown {
public:
    virtual HRESULT QueryInterface(const GUID& iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    // Returns the references left.
    virtual ULONG Release() = 0;

protected:
    // Protected, so a holder of an interface pointer cannot delete it and has to give up its
    // reference through Release.
    virtual ~IUnknown() = default;
};

// A pointer made from an integer cannot be constexpr, hence the inline const here and on the next
// line.
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(~uintptr_t{0});
// A marker to compare with, not a window: all address bits are set and it must not be
// dereferenced.
inline HWND const HWND_TOPMOST = reinterpret_cast<HWND>(~uintptr_t{0});
constexpr WPARAM TRUE = 1;
constexpr WPARAM FALSE = 0;

struct RECT {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct POINT {
    int32_t x = 0;
    int32_t y = 0;
};

// A null hwnd is replaced by the main window when the message is dispatched.
struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// Passed by address in lParam while a window is being placed. The procedure may edit the fields,
// and the caller applies what it finds afterwards, so the structure has to outlive the call.
struct WINDOWPOS {
    HWND hwnd = nullptr;
    HWND hwndInsertAfter = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    int32_t cx = 0;
    int32_t cy = 0;
    UINT flags = 0;
};

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// Messages.
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
// Ends the main loop: GetMessage returns false for this message, though it still fills in the MSG.
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_SETCURSOR = 0x0020;
// lParam has two forms: a packed width and height while the message is queued, and a WINDOWPOS
// address when the window procedure receives it.
constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCOMMAND = 0x0112;

// System commands (WM_SYSCOMMAND wParam).
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_RESTORE = 0xF120;
constexpr WPARAM SC_SCREENSAVE = 0xF140;

// Bit 29 of a key message's lParam: Alt was held.
constexpr LPARAM KF_ALT_DOWN = LPARAM{1} << 29;

// SetWindowPos flags.
constexpr UINT SWP_NOSIZE = 0x0001;
// The flags are single bits to be combined: 0x0001 | 0x0002 = 0x0003 leaves both size and position
// alone.
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;

// Window styles.
constexpr uint32_t WS_POPUP = 0x80000000u;
constexpr uint32_t WS_CHILD = 0x40000000u;
constexpr uint32_t WS_MINIMIZE = 0x20000000u;
// Two bits, 0x00800000 and 0x00400000, so a non-zero result of style & WS_CAPTION means that at
// least one of them is set.
constexpr uint32_t WS_CAPTION = 0x00C00000u;
constexpr uint32_t WS_SYSMENU = 0x00080000u;
constexpr uint32_t WS_MINIMIZEBOX = 0x00020000u;
constexpr uint32_t WS_EX_TOOLWINDOW = 0x00000080u;
constexpr uint32_t WS_EX_APPWINDOW = 0x00040000u;
constexpr int32_t CW_USEDEFAULT = static_cast<int32_t>(0x80000000u);
constexpr int SW_SHOW = 5;
constexpr int SW_SHOWNORMAL = 1;

// Virtual-key codes.
constexpr uint16_t VK_BACK = 0x08;
constexpr uint16_t VK_TAB = 0x09;
constexpr uint16_t VK_CLEAR = 0x0C;
constexpr uint16_t VK_RETURN = 0x0D;
constexpr uint16_t VK_SHIFT = 0x10;
constexpr uint16_t VK_CONTROL = 0x11;
constexpr uint16_t VK_MENU = 0x12;
constexpr uint16_t VK_PAUSE = 0x13;
constexpr uint16_t VK_CAPITAL = 0x14;
constexpr uint16_t VK_ESCAPE = 0x1B;
constexpr uint16_t VK_SPACE = 0x20;
constexpr uint16_t VK_PRIOR = 0x21;
constexpr uint16_t VK_NEXT = 0x22;
constexpr uint16_t VK_END = 0x23;
constexpr uint16_t VK_HOME = 0x24;
constexpr uint16_t VK_LEFT = 0x25;
constexpr uint16_t VK_UP = 0x26;
constexpr uint16_t VK_RIGHT = 0x27;
constexpr uint16_t VK_DOWN = 0x28;
constexpr uint16_t VK_SNAPSHOT = 0x2C;
constexpr uint16_t VK_INSERT = 0x2D;
constexpr uint16_t VK_DELETE = 0x2E;
// '0'..'9' are 0x30..0x39 and 'A'..'Z' are 0x41..0x5A.
constexpr uint16_t VK_LWIN = 0x5B;
constexpr uint16_t VK_RWIN = 0x5C;
constexpr uint16_t VK_APPS = 0x5D;
// The other keypad digits follow in order up to 0x69, so digit 7 is 0x60 + 7 = 0x67.
constexpr uint16_t VK_NUMPAD0 = 0x60;
constexpr uint16_t VK_MULTIPLY = 0x6A;
constexpr uint16_t VK_ADD = 0x6B;
constexpr uint16_t VK_SUBTRACT = 0x6D;
constexpr uint16_t VK_DECIMAL = 0x6E;
constexpr uint16_t VK_DIVIDE = 0x6F;
// Function keys are consecutive up to VK_F24: F5 is 0x70 + 4 = 0x74.
constexpr uint16_t VK_F1 = 0x70;
constexpr uint16_t VK_F4 = 0x73;
constexpr uint16_t VK_F12 = 0x7B;
constexpr uint16_t VK_F13 = 0x7C;
constexpr uint16_t VK_F24 = 0x87;
constexpr uint16_t VK_NUMLOCK = 0x90;
constexpr uint16_t VK_SCROLL = 0x91;
// The sided codes are distinct from VK_SHIFT, VK_CONTROL and VK_MENU, so a test for one form does
// not match the other.
constexpr uint16_t VK_LSHIFT = 0xA0;
constexpr uint16_t VK_RSHIFT = 0xA1;
constexpr uint16_t VK_LCONTROL = 0xA2;
constexpr uint16_t VK_RCONTROL = 0xA3;
constexpr uint16_t VK_LMENU = 0xA4;
constexpr uint16_t VK_RMENU = 0xA5;
constexpr uint16_t VK_OEM_1 = 0xBA;
constexpr uint16_t VK_OEM_PLUS = 0xBB;
constexpr uint16_t VK_OEM_COMMA = 0xBC;
constexpr uint16_t VK_OEM_MINUS = 0xBD;
constexpr uint16_t VK_OEM_PERIOD = 0xBE;
constexpr uint16_t VK_OEM_2 = 0xBF;
constexpr uint16_t VK_OEM_3 = 0xC0;
constexpr uint16_t VK_OEM_4 = 0xDB;
constexpr uint16_t VK_OEM_5 = 0xDC;
constexpr uint16_t VK_OEM_6 = 0xDD;
constexpr uint16_t VK_OEM_7 = 0xDE;
constexpr uint16_t VK_OEM_102 = 0xE2; // the key beside left Shift on 102-key keyboards
