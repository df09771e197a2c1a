/*
 * Runs the program's single main window: it takes a named lock so that a second copy stops early,
 * creates the window, pumps its messages and drives the frame passes. Init has to succeed before
 * Run, and SetFramePasses supplies the two functions that Run calls when no message is waiting.
 * Window messages arrive through StaticWindowProc and change the state the loop reads: the active
 * flag, the recorded keys and the wanted window rectangle. Keys gathered between two active frames
 * are seen by both passes and then cleared.
 */
#include "gui/sources/application.h"

#include "engine/core/log/logger.h"
#include "platform/system/clock.h"
#include "platform/system/namedmutex.h"
#include "platform/window/icon.h"
#include "platform/window/window.h"

#include <string>

namespace {
cApplication* g_application = nullptr;
// Longest time step in seconds passed to the update pass: after a stall of 2500 ms the pass gets
// 0.1, not 2.5.
constexpr float MAX_FRAME_DT = 0.1f;
} // namespace

cApplication* cApplication::Instance() {
    return GetSingleton(g_application);
}
cApplication* cApplication::CreateInstance() {
    return CreateSingleton(g_application);
}

cApplication::cApplication() = default;

cApplication::~cApplication() {
    DestroyIcon(m_icon);
    m_icon = nullptr;
    if (m_mutex != INVALID_HANDLE_VALUE)
        CloseNamedMutex(m_mutex);
    m_mutex = INVALID_HANDLE_VALUE;
    m_close_handler.Reset();
    m_focus_handler.Reset();
    // Cleared only when it points at this object, so destroying another instance leaves the
    // registered one in place.
    if (g_application == this)
        g_application = nullptr;
}

void cApplication::SetFramePasses(UpdatePass update, RenderPass render) {
    m_update_pass = update;
    m_render_pass = render;
}

// The three last-key fields take the newest event even when the list is full; events beyond
// APPLICATION_MAX_FRAME_KEYS are missing from the list only.
void cApplication::RecordKey(bool is_char, uint16_t code) {
    m_key_pressed = true;
    m_key_is_char = is_char;
    m_key_char = code;
    if (m_keys.size() < APPLICATION_MAX_FRAME_KEYS)
        m_keys.push_back(cKeyEvent{is_char, code});
}

// The last code and its kind keep their values, so they mean something only while m_key_pressed is
// true.
void cApplication::ClearKeys() {
    m_key_pressed = false;
    m_keys.clear();
}

// The handle is kept until destruction, which holds the name for the life of the program. A
// repeated call reuses it and answers from the m_other_instance found the first time.
bool cApplication::TakeInstanceMutex(const char* class_name) {
    if (m_mutex == INVALID_HANDLE_VALUE)
        m_mutex = CreateNamedMutex(std::string(class_name) + APPLICATION_MUTEX_SUFFIX, &m_other_instance);
    if (m_mutex == INVALID_HANDLE_VALUE) {
        // Without a lock a second instance could not be told apart: refuse to start rather than run two.
        QV_LOG_ERROR("Could not take the single-instance lock for %s", class_name);
        return false;
    }
    return !m_other_instance;
}

bool cApplication::Init(const char* class_name, const char* title, const cApplicationParams& params) {
    // The right and bottom members hold a width and a height here, not edges; WM_WINDOWPOSCHANGING
    // relies on that.
    m_window_rect = RECT{1, 1, 1, 1};
    if (!TakeInstanceMutex(class_name))
        return false;

    m_icon = LoadProgramIcon();
    ClearKeys();
    if (!RegisterWindowClass(class_name, &cApplication::StaticWindowProc, m_icon)) {
        QV_LOG_ERROR("Class registering failed. HR: %x", GetLastError());
        return false;
    }

    m_instance = params.instance;
    m_parent = params.parent;
    const uint32_t ex_style = m_parent ? WS_EX_TOOLWINDOW : WS_EX_APPWINDOW;
    const uint32_t style = m_parent ? WS_CHILD : (WS_POPUP | WS_MINIMIZE);

    m_hwnd = CreatePlatformWindow(ex_style, class_name, title, style, m_parent);
    if (!m_hwnd) {
        QV_LOG_ERROR("Creation window failed. HR: %x (%s)", GetLastError(), WindowCreationError());
        return false;
    }
    // The window system SDL took when none was named, so that a window shown to nobody is told apart.
    QV_LOG_MESSAGE("Window system: %s", WindowSystemName());
    SetWindowIcon(m_hwnd, m_icon);
    ShowPlatformWindow(m_hwnd, params.show_command);
    return true;
}

int cApplication::Run() {
    m_active = true;
    // A quit requested before the loop starts ends the program without a single frame.
    if (m_quit)
        return 0;

    MSG message;
    WPARAM last_wparam = 0;
    while (!m_quit) {
        // Messages go first: a frame runs only once the queue is empty.
        if (PeekMessage(message)) {
            const bool more = GetMessage(message);
            last_wparam = message.wParam;
            if (!more)
                break;
            TranslateMessage(message);
            DispatchMessage(message);
        } else if (m_active) {
            const uint32_t now = GetTickCount();
            // Without this the first step would be measured from a tick value that no frame had
            // set.
            if (m_first_frame) {
                m_first_frame = false;
                m_last_tick = now;
            }
            // For example, from 0xFFFFFFF0 to 0x10 gives 0x20, a step of 32 ms.
            const uint32_t elapsed = now - m_last_tick; // unsigned: a wrap of the counter stays small
            float dt = static_cast<float>(elapsed) / 1000.0f;
            if (dt >= MAX_FRAME_DT)
                dt = MAX_FRAME_DT;
            m_last_tick = now;
            // A false result ends the loop, but the render pass below still runs once more.
            if (m_update_pass && !m_update_pass(dt))
                m_quit = true;
            if (m_render_pass)
                m_render_pass();
            ClearKeys();
        } else {
            // While inactive the loop sleeps until a message comes, then draws without updating.
            // The last tick stays old meanwhile, so the first active step is limited by
            // MAX_FRAME_DT.
            WaitMessage();
            if (m_render_pass)
                m_render_pass();
        }
    }
    // After WM_QUIT this is the code given to PostQuitMessage, 0 from WM_DESTROY.
    return static_cast<int>(last_wparam);
}

void cApplication::InvokeCloseHandler() {
    // The argument tells the handler whether quitting was already under way (1) or not (0).
    InvokeDelegate(m_close_handler, m_quit ? 1 : 0);
}

LRESULT cApplication::StaticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return Instance()->WindowProc(window, message, wParam, lParam);
}

LRESULT cApplication::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_PAINT:
        return 0;
    case WM_ACTIVATEAPP:
        // Raised only on the change from active to inactive, and before m_active is updated, so
        // the handler still finds it true.
        if (m_active && wParam != TRUE)
            InvokeDelegate(m_focus_handler, 0);
        m_active = (wParam == TRUE);
        return 0;
    case WM_SETCURSOR:
        SetCursor(m_cursor);
        return 0;
    case WM_WINDOWPOSCHANGING: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        // A change that keeps the size or already asks for the stored one passes; any other is
        // replaced by the stored position and size.
        if (!pos || (pos->cx == m_window_rect.right && pos->cy == m_window_rect.bottom) || (pos->flags & SWP_NOSIZE))
            return 0;
        pos->x = m_window_rect.left;
        pos->y = m_window_rect.top;
        pos->cx = m_window_rect.right;
        pos->cy = m_window_rect.bottom;
        pos->flags = SWP_FRAMECHANGED;
        return 0;
    }
    // Codes below 32, such as Enter (13), are dropped by WM_CHAR and so are recorded only here, as
    // keys.
    case WM_KEYDOWN:
        RecordKey(false, static_cast<uint16_t>(wParam & 0xFFFF));
        return 0;
    case WM_CHAR:
        // The layer delivers the typed character itself, already through the keyboard layout.
        if (wParam >= 32)
            RecordKey(true, static_cast<uint16_t>(wParam & 0xFFFF));
        return 0;
    case WM_SYSKEYDOWN:
        if ((lParam & KF_ALT_DOWN) && wParam == VK_F4) {
            InvokeCloseHandler();
            return 0;
        }
        RecordKey(false, static_cast<uint16_t>(wParam & 0xFFFF));
        return DefWindowProc(window, message, wParam, lParam);
    case WM_SYSCOMMAND:
        // Not forwarded to DefWindowProc, which would destroy the window; closing is left to the
        // handler.
        if (wParam == SC_CLOSE) {
            InvokeCloseHandler();
            return 0;
        }
        if (wParam == SC_RESTORE) {
            DefWindowProc(window, message, wParam, lParam);
            SetFocus(window);
            return 0;
        }
        if (wParam == SC_SCREENSAVE)
            return 0;
        return DefWindowProc(window, message, wParam, lParam);
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

bool cApplication::SetWindowMode(int x, int y, int width, int height, bool fullscreen) {
    if (fullscreen) {
        // Stored before SetWindowPos, because the WM_WINDOWPOSCHANGING it raises compares the new
        // size with this rectangle.
        m_window_rect = RECT{0, 0, width, height};
        SetWindowStyle(m_hwnd, WS_POPUP);
        SetWindowPos(m_hwnd, HWND_TOPMOST, 0, 0, width, height, SWP_SHOWWINDOW);
    } else if (m_parent) {
        SetWindowPos(m_hwnd, nullptr, 0, 0, width, height, SWP_SHOWWINDOW | SWP_NOZORDER);
    } else {
        // The style has to be set first, since the frame calculation below reads it back from the
        // window.
        SetWindowStyle(m_hwnd, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
        // The frame is grown at the origin: the result does not depend on the position, and a position
        // near the end of the int range cannot overflow.
        RECT frame{0, 0, width, height};
        AdjustWindowRectEx(&frame, GetWindowStyle(m_hwnd), false, GetWindowExStyle(m_hwnd));
        // Outer size, frame included: if the frame adds 16 by 39, a client area of 1024 by 768 is
        // stored as 1040 by 807.
        m_window_rect = RECT{x, y, frame.right - frame.left, frame.bottom - frame.top};
        SetWindowPos(m_hwnd, nullptr, x, y, m_window_rect.right, m_window_rect.bottom, SWP_SHOWWINDOW | SWP_NOZORDER);
    }
    m_client_rect = RECT{0, 0, width, height};
    m_fullscreen = fullscreen;
    return true;
}
