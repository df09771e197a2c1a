/*
 * Implements windows, their placement, the cursor and the real message source on SDL2. One shared
 * state holds the registered classes, the owned windows and the source. Poll and Wait translate
 * SDL events into a pending list that is handed out one message at a time, while placement calls
 * run the window procedure at once and then apply its answer to SDL. A class must be registered
 * before a window of it is created, and the newest window is the one events are addressed to.
 */
#include "platform/window/window.h"

#include "platform/window/window_internal.h"

#include "platform/input/dinput.h"
#include "platform/system/clock.h"
#include "platform/system/termination.h"
#include "platform/window/keys.h"

#include <SDL.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Each one sits behind a unique_ptr in the window list, so its address, which is the HWND, stays
// valid when the list grows. Freeing it does not free sdl_window; DestroyPlatformWindow does that
// first.
struct PlatformWindow {
    SDL_Window* sdl_window = nullptr;
    WNDPROC proc = nullptr;
    uint32_t style = 0;
    uint32_t ex_style = 0;
    HWND parent = nullptr;
    // Written at the end of SetWindowPos. While it is set, the client size comes from the two
    // fields below instead of from SDL.
    bool fullscreen = false;
    // The client size asked for in full screen.
    int fullscreen_width = 0;
    int fullscreen_height = 0;
    // The size the SDL window was created with.
    int created_width = 1;
    // Both start at 1 to match the 1 x 1 window CreatePlatformWindow makes, so
    // FitPlatformWindowSurface can tell that the size has changed since.
    int created_height = 1;
};

namespace {

struct WindowClass {
    WNDPROC proc = nullptr;
    HICON icon = nullptr;
};

struct WindowState {
    std::map<std::string, WindowClass> classes;
    // Order matters: the last entry is the main window.
    std::vector<std::unique_ptr<PlatformWindow>> windows;
    cSdlMessageSource sdl_source;
};

WindowState g_window;
// One value per thread, so a failure on one thread does not overwrite the code another is about to
// read.
thread_local uint32_t g_last_error = 0;
// What the window system said when the last window could not be made.
std::string g_creation_error;

// WM_WINDOWPOSCHANGING travels through the queue with its size packed into lParam; the window
// procedure receives a WINDOWPOS.
LPARAM PackSize(int32_t cx, int32_t cy) {
    // Height goes in the upper 32 bits, width in the lower: 800 x 600 becomes 0x0000025800000320.
    // The casts through uint32_t keep a negative width from spreading its sign bits over the
    // height. LPARAM must be 64 bits wide to hold both.
    return static_cast<LPARAM>((static_cast<uint64_t>(static_cast<uint32_t>(cy)) << 32) | static_cast<uint32_t>(cx));
}
void UnpackSize(LPARAM packed, int32_t& cx, int32_t& cy) {
    const auto bits = static_cast<uint64_t>(packed);
    cx = static_cast<int32_t>(bits & 0xFFFFFFFFu);
    cy = static_cast<int32_t>(bits >> 32);
}

bool EnsureVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    // With this hint off, closing the last window gives just its close event. SDL would otherwise
    // add SDL_QUIT, and one click would queue SC_CLOSE twice.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    // Termination signals are the program's own (platform/system/termination.h), never a close request.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// Holds the character locale at "C" while SDL pumps events. SDL's X11 backend looks up the text of a key
// event it handles without its input context (every key release) in the process's character locale, takes
// any byte above 0x7F for Latin-1 and re-encodes it into a buffer too small for the result of UTF-8 text,
// then reads past that buffer. A UTF-8 character locale (the language's) gives such text for any key bound
// to a letter outside Latin-1, as after a layout switch or a remapped key. In "C" that text is Latin-1 or
// empty; typed text comes through the input context in UTF-8 either way.
class cEventPumpLocale {
public:
    cEventPumpLocale() {
        const char* current = std::setlocale(LC_CTYPE, nullptr);
        if (current && std::strcmp(current, "C") != 0) {
            // Copied, because the string setlocale returned may be overwritten by the next call to
            // it. An empty m_held tells the destructor there is nothing to restore.
            m_held = current;
            std::setlocale(LC_CTYPE, "C");
        }
    }
    ~cEventPumpLocale() {
        if (!m_held.empty())
            std::setlocale(LC_CTYPE, m_held.c_str());
    }
    cEventPumpLocale(const cEventPumpLocale&) = delete;
    cEventPumpLocale& operator=(const cEventPumpLocale&) = delete;

private:
    std::string m_held;
};

// Decodes UTF-8 and queues a WM_CHAR for each UTF-16 unit. The lead byte gives the first bits and
// the number of bytes to follow: C3 A9 starts with 3 and one more byte, and (3 << 6) | 0x29 =
// 0xE9.
void AppendUtf16Chars(const char* utf8, HWND window, std::deque<MSG>& out) {
    const auto* s = reinterpret_cast<const unsigned char*>(utf8);
    while (*s) {
        uint32_t cp = 0;
        int extra = 0;
        if (*s < 0x80) {
            cp = *s;
        } else if ((*s & 0xE0) == 0xC0) {
            cp = *s & 0x1F;
            extra = 1;
        } else if ((*s & 0xF0) == 0xE0) {
            cp = *s & 0x0F;
            extra = 2;
        } else if ((*s & 0xF8) == 0xF0) {
            cp = *s & 0x07;
            extra = 3;
        } else {
            // A byte that cannot start a character is skipped without a message.
            ++s;
            continue;
        }
        ++s;
        // Stops at the first byte that is not a continuation byte. The terminating zero is not
        // one, so a sequence cut short cannot carry the loop past the end of the text.
        for (int i = 0; i < extra && (*s & 0xC0) == 0x80; ++i, ++s)
            cp = (cp << 6) | (*s & 0x3F);
        auto push = [&](uint32_t unit) { out.push_back(MSG{window, WM_CHAR, unit, static_cast<LPARAM>(unit)}); };
        // Code points above 0xFFFF need a surrogate pair: 0x1F600 leaves 0xF600, which gives
        // 0xD83D and then 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            push(0xD800 + (cp >> 10));
            push(0xDC00 + (cp & 0x3FF));
        } else {
            push(cp);
        }
    }
}

} // namespace

// Runs the procedure directly, past the queue, so its result and its edits to a structure behind
// lParam are there on return.
LRESULT SendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!window || !window->proc)
        return DefWindowProc(window, message, wParam, lParam);
    return window->proc(window, message, wParam, lParam);
}

// --- the SDL message source ---

cMessageSource& SdlMessageSource() {
    return g_window.sdl_source;
}

// Appends what one event amounts to: nothing for an event or key without a counterpart, several
// messages for longer text. Messages go to the main window, whichever SDL window the event names.
void cSdlMessageSource::Translate(const SDL_Event& event) {
    HWND window = MainPlatformWindow();
    switch (event.type) {
    case SDL_QUIT:
        // Sent as a command so that the window procedure can refuse it. Left to DefWindowProc, it
        // becomes WM_CLOSE and then the window's destruction.
        m_pending.push_back(MSG{window, WM_SYSCOMMAND, SC_CLOSE, 0});
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            m_pending.push_back(MSG{window, WM_SYSCOMMAND, SC_CLOSE, 0});
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            m_pending.push_back(MSG{window, WM_ACTIVATEAPP, TRUE, 0});
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        // Minimizing counts as losing focus, so the procedure can receive FALSE twice in a row.
        case SDL_WINDOWEVENT_MINIMIZED:
            m_pending.push_back(MSG{window, WM_ACTIVATEAPP, FALSE, 0});
            break;
        case SDL_WINDOWEVENT_RESTORED:
            m_pending.push_back(MSG{window, WM_SYSCOMMAND, SC_RESTORE, 0});
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // In full screen the window covers the display while its client area keeps its size.
            if (IsFullscreen(window))
                break;
            // The size travels by value, since a local WINDOWPOS would be gone by the time the
            // queue is dispatched.
            m_pending.push_back(MSG{window, WM_WINDOWPOSCHANGING, 0, PackSize(event.window.data1, event.window.data2)});
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            m_pending.push_back(MSG{window, WM_PAINT, 0, 0});
            break;
        case SDL_WINDOWEVENT_ENTER:
            m_pending.push_back(MSG{window, WM_SETCURSOR, 0, 0});
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN: {
        const uint16_t vk = VirtualKeyFromSdl(event.key.keysym.sym, event.key.keysym.scancode);
        if (vk == 0)
            break;
        // Bits 16-23 carry the keyboard scan code, bit 24 marks an extended key.
        const uint8_t dik = DikFromSdlScancode(event.key.keysym.scancode);
        // The low 1 is the repeat count. Shifting 0x80 by 17 moves bit 7 to bit 24: a code of 0xC8
        // gives 0x480000 + 0x1000000 + 1 = 0x01480001.
        LPARAM lParam = 1 | (static_cast<LPARAM>(dik & 0x7F) << 16) | (static_cast<LPARAM>(dik & 0x80) << 17);
        const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
        if (alt)
            lParam |= KF_ALT_DOWN;
        // Applies to whatever key is pressed with Alt held, not just to F4.
        m_pending.push_back(MSG{window, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, lParam});
        break;
    }
    case SDL_TEXTINPUT:
        AppendUtf16Chars(event.text.text, window, m_pending);
        break;
    default:
        break;
    }
}

bool cSdlMessageSource::Poll(MSG& message) {
    // Termination goes ahead of pending messages, but is reported once; later calls return to
    // ordinary events.
    if (TerminationRequested() && !m_quit_posted) {
        m_quit_posted = true;
        message = MSG{MainPlatformWindow(), WM_QUIT, 0, 0};
        return true;
    }
    SDL_Event event;
    const cEventPumpLocale locale;
    // Takes events until one yields a message and leaves the rest with SDL. The check for video
    // comes before SDL_PollEvent because the loop may run before a window has started SDL.
    while (m_pending.empty() && SDL_WasInit(SDL_INIT_VIDEO) && SDL_PollEvent(&event))
        Translate(event);
    if (m_pending.empty())
        return false;
    message = m_pending.front();
    m_pending.pop_front();
    return true;
}

void cSdlMessageSource::Wait() {
    if (!m_pending.empty())
        return;
    // Without video no event can arrive, so a short sleep keeps a GetMessage loop from spinning.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        SleepMilliseconds(10);
        return;
    }
    // Blocks until an event that becomes a message arrives, looking for a termination signal meanwhile.
    SDL_Event event;
    const cEventPumpLocale locale;
    // The timeout bounds how long a termination request goes unnoticed to about 100 ms. Translated
    // messages stay in m_pending for the next Poll.
    while (m_pending.empty() && !TerminationRequested())
        if (SDL_WaitEventTimeout(&event, 100))
            Translate(event);
}

// --- windows ---

bool RegisterWindowClass(const char* class_name, WNDPROC proc, HICON icon) {
    if (!class_name || !*class_name || !proc) {
        SetLastError(87);
        return false;
    }
    // Registering a name again replaces its entry. Windows made earlier keep the procedure they
    // copied at creation.
    g_window.classes[class_name] = WindowClass{proc, icon};
    return true;
}

HWND CreatePlatformWindow(uint32_t ex_style, const char* class_name, const char* title, uint32_t style, HWND parent) {
    const auto found = g_window.classes.find(class_name ? class_name : "");
    if (found == g_window.classes.end()) {
        SetLastError(1407);
        return nullptr;
    }
    auto window = std::make_unique<PlatformWindow>();
    window->proc = found->second.proc;
    window->style = style;
    window->ex_style = ex_style;
    window->parent = parent;

    if (EnsureVideo()) {
        // The window starts hidden at 1 x 1; size, place and visibility come from later calls. The
        // GL attributes below have to be set before SDL_CreateWindow, which chooses the window's
        // pixel format by them.
        const Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
        // The device may draw straight into the window: as deep a depth buffer as its own back buffers.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window->sdl_window = SDL_CreateWindow(title, 1, 1, 1, 1, flags);
        // Where no GL window can be made, a plain one still gives the program a window and its
        // events.
        if (!window->sdl_window)
            window->sdl_window = SDL_CreateWindow(title, 1, 1, 1, 1, SDL_WINDOW_HIDDEN);
        if (window->sdl_window) {
            SDL_SetWindowBordered(window->sdl_window, (style & WS_CAPTION) ? SDL_TRUE : SDL_FALSE);
            SDL_DisableScreenSaver();
            // SDL sends SDL_TEXTINPUT, the origin of WM_CHAR, just while text input is on.
            SDL_StartTextInput();
        }
    }
    // Reached when video did not start as well as when no window could be made. The new record is
    // freed on return and the main window stays what it was.
    if (!window->sdl_window) {
        // Copied at once, because later SDL calls can replace the error text.
        g_creation_error = SDL_GetError();
        SetLastError(1400);
        return nullptr;
    }
    g_window.windows.push_back(std::move(window));
    return g_window.windows.back().get();
}

void ShowPlatformWindow(HWND window, int) {
    if (window && window->sdl_window)
        SDL_ShowWindow(window->sdl_window);
}

void DestroyPlatformWindow(HWND window) {
    // Looks the handle up by address without dereferencing it, so null or an already destroyed
    // window is ignored.
    const auto it = std::find_if(g_window.windows.begin(), g_window.windows.end(),
                                 [&](const auto& w) { return w.get() == window; });
    if (it == g_window.windows.end())
        return;
    // Sent while the SDL window still exists, so the procedure can use it. The procedure must not
    // create or destroy windows here, as the iterator into the list is used again below.
    SendToWindow(window, WM_DESTROY, 0, 0);
    if (window->sdl_window)
        SDL_DestroyWindow(window->sdl_window);
    // Frees the record, so the handle is dead from here on. If it was the main window, the one
    // created before it takes over.
    g_window.windows.erase(it);
}

const char* WindowCreationError() {
    return g_creation_error.empty() ? "no cause given" : g_creation_error.c_str();
}

const char* WindowSystemName() {
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    return driver ? driver : "none";
}

SDL_Window* PlatformWindowSdl(HWND window) {
    return window ? window->sdl_window : nullptr;
}

SDL_Window* FitPlatformWindowSurface(HWND window) {
    SDL_Window* old = PlatformWindowSdl(window);
    const char* driver = SDL_GetCurrentVideoDriver();
    // A non-null SDL window also proves that window is not null, which the accesses below rely on.
    if (!old || !driver || std::strcmp(driver, "offscreen") != 0)
        return old;
    int width = 0, height = 0, x = 0, y = 0;
    SDL_GetWindowSize(old, &width, &height);
    if (width == window->created_width && height == window->created_height)
        return old;
    SDL_GetWindowPosition(old, &x, &y);
    // SDL_GetWindowFlags also reports passing state such as input focus; the mask keeps the flags
    // that describe how to create the window.
    const Uint32 kept =
        SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* remade = SDL_CreateWindow(SDL_GetWindowTitle(old), x, y, width, height, SDL_GetWindowFlags(old) & kept);
    // The old window is destroyed after its replacement exists, so a failure leaves it usable. The
    // recorded size is then unchanged, and the next call tries again.
    if (!remade)
        return old;
    SDL_DestroyWindow(old);
    window->sdl_window = remade;
    window->created_width = width;
    window->created_height = height;
    return remade;
}

HWND MainPlatformWindow() {
    return g_window.windows.empty() ? nullptr : g_window.windows.back().get();
}

void SetWindowStyle(HWND window, uint32_t style) {
    if (!window)
        return;
    // SetWindowPos reads this stored style to decide on full screen, so a switch has to set the
    // style first.
    window->style = style;
    if (window->sdl_window)
        SDL_SetWindowBordered(window->sdl_window, (style & WS_CAPTION) ? SDL_TRUE : SDL_FALSE);
}

uint32_t GetWindowStyle(HWND window) {
    return window ? window->style : 0;
}
uint32_t GetWindowExStyle(HWND window) {
    return window ? window->ex_style : 0;
}

bool SetWindowPos(HWND window, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
    if (!window)
        return false;
    WINDOWPOS pos{window, insert_after, x, y, cx, cy, flags};
    // The procedure may rewrite pos. Below, size, position and their SWP_NOSIZE and SWP_NOMOVE
    // bits come from pos, while SWP_SHOWWINDOW is read from the caller's flags.
    SendToWindow(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    SDL_Window* sdl = window->sdl_window;
    // An exact comparison: one more style bit besides WS_POPUP keeps the window out of full
    // screen. The style is read after the procedure has run, so a change made there counts.
    const bool fullscreen = insert_after == HWND_TOPMOST && window->style == WS_POPUP;
    if (sdl) {
        if (fullscreen) {
            // The window covers its display at the display's own mode; without a window manager to do
            // it, the window is placed over the display's bounds first.
            SDL_Rect bounds{};
            // SDL gives a negative index when it cannot tell the display; max turns that into the
            // first display.
            if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(sdl)), &bounds) == 0) {
                SDL_SetWindowPosition(sdl, bounds.x, bounds.y);
                SDL_SetWindowSize(sdl, bounds.w, bounds.h);
            }
            if (flags & SWP_SHOWWINDOW)
                SDL_ShowWindow(sdl);
            SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else {
            // Full screen is left first, so that the size and position below act on an ordinary
            // window.
            if (window->fullscreen)
                SDL_SetWindowFullscreen(sdl, 0);
            if (!(pos.flags & SWP_NOSIZE))
                SDL_SetWindowSize(sdl, pos.cx, pos.cy);
            if (!(pos.flags & SWP_NOMOVE))
                SDL_SetWindowPosition(sdl, pos.x, pos.y);
        }
        if (flags & SWP_SHOWWINDOW)
            SDL_ShowWindow(sdl);
    }
    // Set before the size events caused above are polled, so Translate finds the window in full
    // screen and drops them.
    window->fullscreen = fullscreen;
    window->fullscreen_width = pos.cx;
    window->fullscreen_height = pos.cy;
    return true;
}

bool AdjustWindowRectEx(RECT*, uint32_t, bool, uint32_t) {
    return true;
}

void GetClientSize(HWND window, int* width, int* height) {
    int w = 0;
    int h = 0;
    // In full screen SDL would report the display's size, not the size asked for. Without a usable
    // window both results are 0.
    if (window && window->fullscreen) {
        w = window->fullscreen_width;
        h = window->fullscreen_height;
    } else if (window && window->sdl_window) {
        SDL_GetWindowSize(window->sdl_window, &w, &h);
    }
    if (width)
        *width = w;
    if (height)
        *height = h;
}

bool IsFullscreen(HWND window) {
    return window && window->fullscreen;
}

LetterboxRect FitLetterbox(int area_width, int area_height, int width, int height) {
    // With no usable picture size the whole area is returned, negative sides as 0, and the
    // divisions below cannot meet a zero.
    if (area_width <= 0 || area_height <= 0 || width <= 0 || height <= 0)
        return {0, 0, std::max(0, area_width), std::max(0, area_height)};
    LetterboxRect rect;
    // The side that fits first sets the scale; products in 64 bits stay exact.
    if (static_cast<int64_t>(area_width) * height <= static_cast<int64_t>(area_height) * width) {
        // Width decides: 640 x 480 in 1280 x 1024 compares 614400 with 655360, so the picture is
        // 1280 x 960 with bars of 32 above and below.
        rect.width = area_width;
        rect.height = static_cast<int>(static_cast<int64_t>(area_width) * height / width);
    } else {
        // Height decides: 640 x 480 in 1920 x 1080 compares 921600 with 691200, so the picture is
        // 1440 x 1080 with bars of 240 at the sides.
        rect.height = area_height;
        rect.width = static_cast<int>(static_cast<int64_t>(area_height) * width / height);
    }
    rect.x = (area_width - rect.width) / 2;
    rect.y = (area_height - rect.height) / 2;
    return rect;
}

void WindowToClient(HWND window, int* x, int* y) {
    // Outside full screen the two coordinate systems are the same, so the position is left as it
    // is.
    if (!window || !window->fullscreen || !window->sdl_window || !x || !y)
        return;
    int area_width = 0, area_height = 0;
    SDL_GetWindowSize(window->sdl_window, &area_width, &area_height);
    // With a 640 x 480 client in 1920 x 1080, x = 960 becomes (960 - 240) * 640 / 1440 = 320.
    // Rounding down matters on the left bar: 239 gives -0.44 and so -1, where truncation would
    // give 0, a position inside.
    const LetterboxRect rect =
        FitLetterbox(area_width, area_height, window->fullscreen_width, window->fullscreen_height);
    if (rect.width <= 0 || rect.height <= 0)
        return;
    // Positions on the bars map outside the client area, as positions outside a window do.
    *x = static_cast<int>(std::floor(static_cast<double>(*x - rect.x) * window->fullscreen_width / rect.width));
    *y = static_cast<int>(std::floor(static_cast<double>(*y - rect.y) * window->fullscreen_height / rect.height));
}

bool SetWindowTextA(HWND window, const char* text) {
    if (!window || !window->sdl_window)
        return false;
    SDL_SetWindowTitle(window->sdl_window, text ? text : "");
    return true;
}

void SetFocus(HWND window) {
    if (window && window->sdl_window)
        SDL_RaiseWindow(window->sdl_window);
}

namespace {
// Remembers the wish even before video starts; SetCursor applies it later.
bool g_cursor_shown = true;
} // namespace

// A null cursor hides the system cursor over the window.
void SetCursor(HCURSOR cursor) {
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    if (cursor)
        SDL_SetCursor(static_cast<SDL_Cursor*>(cursor));
    // Both conditions must hold: a cursor was given and the last ShowCursor call did not hide it.
    SDL_ShowCursor(cursor && g_cursor_shown ? SDL_ENABLE : SDL_DISABLE);
}

bool GetCursorPos(POINT* point) {
    if (!point)
        return false;
    HWND window = MainPlatformWindow();
    if (!GetCursorClientPos(window, point))
        return false;
    if (SDL_Window* sdl = PlatformWindowSdl(window)) {
        int left = 0, top = 0;
        SDL_GetWindowPosition(sdl, &left, &top);
        point->x += left;
        point->y += top;
    }
    return true;
}

void ShowCursor(bool show) {
    g_cursor_shown = show;
    // Looks at show alone, so showing after SetCursor(null) brings back the cursor SDL last had.
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

bool IsCursorShown() {
    return g_cursor_shown;
}

LRESULT DispatchOutsideResize(HWND window, LPARAM packed_size) {
    WINDOWPOS pos{window, nullptr, 0, 0, 0, 0, 0};
    UnpackSize(packed_size, pos.cx, pos.cy);
    // Kept to compare with after the procedure has had its chance to edit pos.
    const int32_t cx = pos.cx;
    const int32_t cy = pos.cy;
    if (window && window->sdl_window)
        SDL_GetWindowPosition(window->sdl_window, &pos.x, &pos.y);
    const LRESULT result = SendToWindow(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    // SDL already has the outside size, so it is called just when the procedure chose another.
    // That call can raise a further size event, so the procedure must leave a size it has chosen
    // unchanged when it comes back.
    if (window && window->sdl_window && !window->fullscreen && (pos.cx != cx || pos.cy != cy)) {
        SDL_SetWindowSize(window->sdl_window, pos.cx, pos.cy);
        SDL_SetWindowPosition(window->sdl_window, pos.x, pos.y);
    }
    return result;
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_CLOSE:
        DestroyPlatformWindow(window);
        return 0;
    case WM_SYSCOMMAND:
        if (wParam == SC_CLOSE) {
            // Goes back through the window's own procedure, which can handle WM_CLOSE itself. If
            // it does not, the case above destroys the window, so window must not be used after
            // this call.
            SendToWindow(window, WM_CLOSE, 0, 0);
        } else if (wParam == SC_RESTORE) {
            if (window && window->sdl_window)
                SDL_RestoreWindow(window->sdl_window);
        } else if (wParam == SC_MINIMIZE) {
            if (window && window->sdl_window)
                SDL_MinimizeWindow(window->sdl_window);
        }
        // Other commands, SC_SCREENSAVE among them, end here without effect.
        return 0;
    default:
        return 0;
    }
}

uint32_t GetLastError() {
    // Reading does not clear the code, and successful calls here leave it alone, so it means
    // something just after a failure.
    return g_last_error;
}
void SetLastError(uint32_t code) {
    g_last_error = code;
}
