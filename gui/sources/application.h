// cApplication: the program's one top-level window. It makes the program single-instance, creates the
// window, switches it between full screen and windowed placement, runs the message loop that drives
// the frames, and turns the window messages that matter into state: the active flag, the last typed
// key, the cursor to show, and the close and focus callbacks.
//
// Layer: the engine core, although the file stands among the GUI's sources; the core and the renderer
// use it, and it may include only the core and the platform.
#pragma once

#include "engine/core/delegate.h"
#include "engine/core/singleton.h"
#include "platform/window/win32.h"

#include <cstdint>
#include <vector>

// A key message: a typed character, or a key-down's virtual-key code.
struct cKeyEvent {
    bool is_char = false;
    uint16_t code = 0;
};

// Keys a frame keeps at most; a flood beyond it is dropped.
constexpr size_t APPLICATION_MAX_FRAME_KEYS = 256;

struct cApplicationParams {
    HINSTANCE instance = nullptr;
    int show_command = SW_SHOWNORMAL;
    HWND parent = nullptr;
};

class cApplication : public cSingletonBase {
public:
    static cApplication* Instance();
    static cApplication* CreateInstance();

    cApplication();
    ~cApplication() override;

    // Takes the single-instance mutex named after the class; false when another instance holds it, or
    // (with an error entry) when no lock can be taken.
    // Init takes it too; the entry function takes it first, so that a second instance touches nothing.
    bool TakeInstanceMutex(const char* class_name);
    // Another instance held the mutex when it was taken.
    bool OtherInstanceRuns() const { return m_other_instance; }
    // Single-instance test, icon, window class and window; false when another instance runs or the
    // window cannot be made.
    bool Init(const char* class_name, const char* title, const cApplicationParams& params);
    // The message loop; returns the wParam of the last message retrieved.
    int Run();
    // Style and placement for full screen or a window whose client area is exactly width x height.
    bool SetWindowMode(int x, int y, int width, int height, bool fullscreen);

    static LRESULT StaticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // The per-frame passes the loop runs (the engine's update and render).
    using UpdatePass = bool (*)(float dt);
    using RenderPass = void (*)();
    void SetFramePasses(UpdatePass update, RenderPass render);

    // A key message: the last key's fields, and the frame's queue.
    void RecordKey(bool is_char, uint16_t code);
    // The end of a frame: no key pressed, the queue empty.
    void ClearKeys();

    bool m_quit = false;
    bool m_active = false;
    HWND m_hwnd = nullptr;
    HWND m_parent = nullptr;
    HANDLE m_mutex = INVALID_HANDLE_VALUE;
    HICON m_icon = nullptr;
    HINSTANCE m_instance = nullptr;
    HCURSOR m_cursor = nullptr;
    RECT m_client_rect{};
    bool m_key_is_char = false;
    bool m_key_pressed = false;
    uint16_t m_key_char = 0;
    // Every key recorded since the end of the last frame, in order, so that fast typing loses nothing.
    std::vector<cKeyEvent> m_keys;
    bool m_fullscreen = false;
    RECT m_window_rect{};
    cDelegatePtr m_focus_handler;
    cDelegatePtr m_close_handler;

private:
    void InvokeCloseHandler();

    bool m_other_instance = false;
    UpdatePass m_update_pass = nullptr;
    RenderPass m_render_pass = nullptr;
    uint32_t m_last_tick = 0;
    bool m_first_frame = true;
};

// The window's name for the single-instance mutex is the class name followed by this suffix.
constexpr const char* APPLICATION_MUTEX_SUFFIX = "ej_akymqwl";
