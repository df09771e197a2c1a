// The SDL backend of the input devices: SDL's keyboard state by scancode, its mouse buttons, and the
// relative movement and wheel collected from the mouse events as SDL queues them. Key and button events
// are latched between two reads, so that a tap inside one frame is not lost.
#include "platform/input/dinput.h"

#include "platform/system/sync.h"
#include "platform/window/window.h"

#include <SDL.h>

#include <atomic>

namespace {

struct ScancodeEntry {
    SDL_Scancode scancode;
    uint8_t dik;
};

// Two scancodes may share a code, as BACKSLASH and NONUSHASH do, but a scancode should be listed
// once: in DikTable a later entry overwrites an earlier one. A scancode left out maps to 0 and its
// key is never reported.
constexpr ScancodeEntry SCANCODES[] = {
    {SDL_SCANCODE_ESCAPE, DIK_ESCAPE},
    {SDL_SCANCODE_1, DIK_1},
    {SDL_SCANCODE_2, DIK_2},
    {SDL_SCANCODE_3, DIK_3},
    {SDL_SCANCODE_4, DIK_4},
    {SDL_SCANCODE_5, DIK_5},
    {SDL_SCANCODE_6, DIK_6},
    {SDL_SCANCODE_7, DIK_7},
    {SDL_SCANCODE_8, DIK_8},
    {SDL_SCANCODE_9, DIK_9},
    {SDL_SCANCODE_0, DIK_0},
    {SDL_SCANCODE_MINUS, DIK_MINUS},
    {SDL_SCANCODE_EQUALS, DIK_EQUALS},
    {SDL_SCANCODE_BACKSPACE, DIK_BACK},
    {SDL_SCANCODE_TAB, DIK_TAB},
    {SDL_SCANCODE_Q, DIK_Q},
    {SDL_SCANCODE_W, DIK_W},
    {SDL_SCANCODE_E, DIK_E},
    {SDL_SCANCODE_R, DIK_R},
    {SDL_SCANCODE_T, DIK_T},
    {SDL_SCANCODE_Y, DIK_Y},
    {SDL_SCANCODE_U, DIK_U},
    {SDL_SCANCODE_I, DIK_I},
    {SDL_SCANCODE_O, DIK_O},
    {SDL_SCANCODE_P, DIK_P},
    {SDL_SCANCODE_LEFTBRACKET, DIK_LBRACKET},
    {SDL_SCANCODE_RIGHTBRACKET, DIK_RBRACKET},
    {SDL_SCANCODE_RETURN, DIK_RETURN},
    {SDL_SCANCODE_LCTRL, DIK_LCONTROL},
    {SDL_SCANCODE_A, DIK_A},
    {SDL_SCANCODE_S, DIK_S},
    {SDL_SCANCODE_D, DIK_D},
    {SDL_SCANCODE_F, DIK_F},
    {SDL_SCANCODE_G, DIK_G},
    {SDL_SCANCODE_H, DIK_H},
    {SDL_SCANCODE_J, DIK_J},
    {SDL_SCANCODE_K, DIK_K},
    {SDL_SCANCODE_L, DIK_L},
    {SDL_SCANCODE_SEMICOLON, DIK_SEMICOLON},
    {SDL_SCANCODE_APOSTROPHE, DIK_APOSTROPHE},
    {SDL_SCANCODE_GRAVE, DIK_GRAVE},
    {SDL_SCANCODE_LSHIFT, DIK_LSHIFT},
    {SDL_SCANCODE_BACKSLASH, DIK_BACKSLASH},
    {SDL_SCANCODE_NONUSHASH, DIK_BACKSLASH},
    {SDL_SCANCODE_Z, DIK_Z},
    {SDL_SCANCODE_X, DIK_X},
    {SDL_SCANCODE_C, DIK_C},
    {SDL_SCANCODE_V, DIK_V},
    {SDL_SCANCODE_B, DIK_B},
    {SDL_SCANCODE_N, DIK_N},
    {SDL_SCANCODE_M, DIK_M},
    {SDL_SCANCODE_COMMA, DIK_COMMA},
    {SDL_SCANCODE_PERIOD, DIK_PERIOD},
    {SDL_SCANCODE_SLASH, DIK_SLASH},
    {SDL_SCANCODE_RSHIFT, DIK_RSHIFT},
    {SDL_SCANCODE_KP_MULTIPLY, DIK_MULTIPLY},
    {SDL_SCANCODE_LALT, DIK_LMENU},
    {SDL_SCANCODE_SPACE, DIK_SPACE},
    {SDL_SCANCODE_CAPSLOCK, DIK_CAPITAL},
    {SDL_SCANCODE_F1, DIK_F1},
    {SDL_SCANCODE_F2, DIK_F2},
    {SDL_SCANCODE_F3, DIK_F3},
    {SDL_SCANCODE_F4, DIK_F4},
    {SDL_SCANCODE_F5, DIK_F5},
    {SDL_SCANCODE_F6, DIK_F6},
    {SDL_SCANCODE_F7, DIK_F7},
    {SDL_SCANCODE_F8, DIK_F8},
    {SDL_SCANCODE_F9, DIK_F9},
    {SDL_SCANCODE_F10, DIK_F10},
    {SDL_SCANCODE_F11, DIK_F11},
    {SDL_SCANCODE_F12, DIK_F12},
    {SDL_SCANCODE_F13, DIK_F13},
    {SDL_SCANCODE_F14, DIK_F14},
    {SDL_SCANCODE_F15, DIK_F15},
    {SDL_SCANCODE_NUMLOCKCLEAR, DIK_NUMLOCK},
    {SDL_SCANCODE_SCROLLLOCK, DIK_SCROLL},
    {SDL_SCANCODE_KP_7, DIK_NUMPAD7},
    {SDL_SCANCODE_KP_8, DIK_NUMPAD8},
    {SDL_SCANCODE_KP_9, DIK_NUMPAD9},
    {SDL_SCANCODE_KP_MINUS, DIK_SUBTRACT},
    {SDL_SCANCODE_KP_4, DIK_NUMPAD4},
    {SDL_SCANCODE_KP_5, DIK_NUMPAD5},
    {SDL_SCANCODE_KP_6, DIK_NUMPAD6},
    {SDL_SCANCODE_KP_PLUS, DIK_ADD},
    {SDL_SCANCODE_KP_1, DIK_NUMPAD1},
    {SDL_SCANCODE_KP_2, DIK_NUMPAD2},
    {SDL_SCANCODE_KP_3, DIK_NUMPAD3},
    {SDL_SCANCODE_KP_0, DIK_NUMPAD0},
    {SDL_SCANCODE_KP_PERIOD, DIK_DECIMAL},
    {SDL_SCANCODE_NONUSBACKSLASH, DIK_OEM_102},
    {SDL_SCANCODE_KP_EQUALS, DIK_NUMPADEQUALS},
    {SDL_SCANCODE_KP_ENTER, DIK_NUMPADENTER},
    {SDL_SCANCODE_RCTRL, DIK_RCONTROL},
    {SDL_SCANCODE_MUTE, DIK_MUTE},
    {SDL_SCANCODE_VOLUMEDOWN, DIK_VOLUMEDOWN},
    {SDL_SCANCODE_VOLUMEUP, DIK_VOLUMEUP},
    {SDL_SCANCODE_KP_DIVIDE, DIK_DIVIDE},
    {SDL_SCANCODE_PRINTSCREEN, DIK_SYSRQ},
    {SDL_SCANCODE_RALT, DIK_RMENU},
    {SDL_SCANCODE_PAUSE, DIK_PAUSE},
    {SDL_SCANCODE_HOME, DIK_HOME},
    {SDL_SCANCODE_UP, DIK_UP},
    {SDL_SCANCODE_PAGEUP, DIK_PRIOR},
    {SDL_SCANCODE_LEFT, DIK_LEFT},
    {SDL_SCANCODE_RIGHT, DIK_RIGHT},
    {SDL_SCANCODE_END, DIK_END},
    {SDL_SCANCODE_DOWN, DIK_DOWN},
    {SDL_SCANCODE_PAGEDOWN, DIK_NEXT},
    {SDL_SCANCODE_INSERT, DIK_INSERT},
    {SDL_SCANCODE_DELETE, DIK_DELETE},
    {SDL_SCANCODE_LGUI, DIK_LWIN},
    {SDL_SCANCODE_RGUI, DIK_RWIN},
    {SDL_SCANCODE_APPLICATION, DIK_APPS},
};

// Spreads the list over an array indexed by scancode, so a lookup needs no search. Entries start
// at 0, which stands for no key code; no DIK code has that value.
struct DikTable {
    uint8_t dik[SDL_NUM_SCANCODES] = {};
    constexpr DikTable() {
        for (const ScancodeEntry& entry : SCANCODES)
            dik[entry.scancode] = entry.dik;
    }
};
constexpr DikTable DIK_TABLE;

// DirectInput reports one wheel notch as 120 units.
constexpr LONG WHEEL_UNITS = 120;

// The DirectInput button of an SDL mouse button (left, right, middle, fourth); -1 for the others.
int DirectInputButton(Uint8 button) {
    // -1 is out of range for cInputLatch::Record, so the event watch can pass the result on
    // unchecked. The order puts right before middle, unlike SDL's own numbering, where middle is 2
    // and right is 3.
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    case SDL_BUTTON_X1:
        return 3;
    default:
        return -1;
    }
}

// Combines two sources: reads ask SDL for what is down at this moment, and Watch collects movement
// and changes from the events in between. Watch runs on the pumping thread, so what it shares with
// the readers is atomic or guarded by a latch's mutex.
class cSdlInput final : public cInputBackend {
public:
    bool IsForeground(HWND window) override {
        SDL_Window* sdl = PlatformWindowSdl(window);
        if (!sdl)
            return false;
        const Uint32 flags = SDL_GetWindowFlags(sdl);
        // A hidden or minimized window is refused even if it still carries a focus flag.
        if (flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED))
            return false;
        // Either focus is enough: a window under the mouse may read without having the keyboard
        // focus.
        return (flags & (SDL_WINDOW_INPUT_FOCUS | SDL_WINDOW_MOUSE_FOCUS)) != 0;
    }

    bool ReadKeyboard(BYTE keys[256]) override {
        EnsureWatch();
        // Cleared first, because the loop below only sets keys; that also lets two scancodes with
        // one code combine, with either of them giving 0x80.
        for (int i = 0; i < 256; ++i)
            keys[i] = 0;
        int count = 0;
        const Uint8* state = SDL_GetKeyboardState(&count);
        // Bounded by SDL's count and by the table size; scancodes without a code are skipped, so
        // keys[0] stays 0.
        for (int scancode = 0; state && scancode < count && scancode < SDL_NUM_SCANCODES; ++scancode)
            if (state[scancode] && DIK_TABLE.dik[scancode])
                keys[DIK_TABLE.dik[scancode]] = 0x80;
        return true;
    }

    bool ReadMouse(DIMOUSESTATE* state) override {
        EnsureWatch();
        const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
        state->rgbButtons[0] = (buttons & SDL_BUTTON_LMASK) ? 0x80 : 0;
        state->rgbButtons[1] = (buttons & SDL_BUTTON_RMASK) ? 0x80 : 0;
        state->rgbButtons[2] = (buttons & SDL_BUTTON_MMASK) ? 0x80 : 0;
        state->rgbButtons[3] = (buttons & SDL_BUTTON_X1MASK) ? 0x80 : 0;
        // The exchange takes the sum and zeroes it in one step, so movement that Watch adds
        // meanwhile lands in this read or the next and isn't lost between a load and a store.
        state->lX = m_dx.exchange(0);
        state->lY = m_dy.exchange(0);
        state->lZ = m_dz.exchange(0);
        return true;
    }

    bool GetCursorClientPos(HWND window, POINT* point) override {
        SDL_Window* sdl = PlatformWindowSdl(window);
        // Mouse and window queries need SDL's video part running; on failure the point is left
        // untouched.
        if (!sdl || !SDL_WasInit(SDL_INIT_VIDEO))
            return false;
        int x = 0, y = 0;
        if (SDL_GetMouseFocus() == sdl) {
            SDL_GetMouseState(&x, &y);
        } else {
            // Outside the window: desktop position less the window's, so it may be negative or too large.
            int left = 0, top = 0;
            SDL_GetGlobalMouseState(&x, &y);
            SDL_GetWindowPosition(sdl, &left, &top);
            // A pointer at desktop x 100 and a window at 300 give -200.
            x -= left;
            y -= top;
        }
        // Both branches arrive here with window-relative coordinates, which this call converts in
        // place for the given window.
        WindowToClient(window, &x, &y);
        point->x = x;
        point->y = y;
        return true;
    }

    void SetMouseNotification(cEvent* event) override {
        EnsureWatch();
        m_notification.store(event);
    }

    bool IsCapsLockOn() override { return (SDL_GetModState() & KMOD_CAPS) != 0; }
    bool IsNumLockOn() override { return (SDL_GetModState() & KMOD_NUM) != 0; }
    cInputLatch* KeyboardLatch() override {
        // Asking for the latch enters the watch as well, so changes are recorded from then on if
        // SDL's events are running.
        EnsureWatch();
        return &m_key_latch;
    }
    cInputLatch* MouseLatch() override {
        EnsureWatch();
        return &m_button_latch;
    }

private:
    // Quitting SDL's events drops every watch, and a watch added before they start is not kept: the watch
    // is entered again, once, whenever the events run.
    void EnsureWatch() {
        if (!SDL_WasInit(SDL_INIT_EVENTS))
            return;
        // Removing comes first because SDL would keep a second copy of the same watch: with two, a
        // movement of 5 would be counted as 10. Removing one that isn't there does nothing.
        SDL_DelEventWatch(&cSdlInput::Watch, this);
        SDL_AddEventWatch(&cSdlInput::Watch, this);
    }

    // Runs for every event SDL queues, on the thread that pumps the events.
    static int Watch(void* self_pointer, SDL_Event* event) {
        auto* self = static_cast<cSdlInput*>(self_pointer);
        bool changed = false;
        switch (event->type) {
        case SDL_MOUSEMOTION:
            self->m_dx.fetch_add(event->motion.xrel);
            self->m_dy.fetch_add(event->motion.yrel);
            changed = true;
            break;
        case SDL_MOUSEWHEEL: {
            // SDL negates y under flipped (natural) scrolling; this undoes it. One flipped notch
            // with y = -1 becomes 1 and adds 120.
            const LONG notches = event->wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event->wheel.y : event->wheel.y;
            self->m_dz.fetch_add(notches * WHEEL_UNITS);
            changed = true;
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // A button that DirectInputButton doesn't know gives -1, which Record ignores, yet the
            // notification below is still set.
            self->m_button_latch.Record(DirectInputButton(event->button.button), event->type == SDL_MOUSEBUTTONDOWN);
            changed = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat sends more key-down events while a key is held; they aren't changes, so
            // they are skipped. Key events leave changed false and so never set the mouse
            // notification.
            if (const uint8_t dik = DikFromSdlScancode(event->key.keysym.scancode); dik && !event->key.repeat)
                self->m_key_latch.Record(dik, event->type == SDL_KEYDOWN);
            break;
        default:
            break;
        }
        if (changed)
            if (cEvent* notification = self->m_notification.load())
                notification->Set();
        // SDL ignores what a watch returns; the event stays in the queue either way.
        return 1;
    }

    cInputLatch m_key_latch;
    cInputLatch m_button_latch;
    std::atomic<LONG> m_dx{0}, m_dy{0}, m_dz{0};
    std::atomic<cEvent*> m_notification{nullptr};
};

} // namespace

uint8_t DikFromSdlScancode(int scancode) {
    // The result 0 covers both an index outside the table and a scancode with no entry.
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES)
        return 0;
    return DIK_TABLE.dik[scancode];
}

cInputBackend* SdlInputBackend() {
    // Watch is registered with this object's address, so never deleting it keeps that address
    // valid even while other statics are destroyed at exit.
    static cSdlInput* backend = new cSdlInput(); // lives to the end of the process, like SDL's own state
    return backend;
}
