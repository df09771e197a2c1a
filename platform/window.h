// The window layer: window classes and windows on SDL2, the message queue the main loop drains, and
// the message sources that fill it (SDL events in a real run, a script in tests).
#pragma once

#include "platform/win32.h"

#include <cstdint>
#include <deque>
#include <string>

struct SDL_Window;

// Where window messages come from. Poll returns one message when one is ready; Wait blocks until one
// may be ready.
class cMessageSource {
public:
    virtual ~cMessageSource() = default;
    virtual bool Poll(MSG& message) = 0;
    virtual void Wait() = 0;
};

// SDL events turned into window messages: focus -> WM_ACTIVATEAPP, window close and quit requests ->
// WM_SYSCOMMAND SC_CLOSE, Alt+F4 -> WM_SYSKEYDOWN, keys -> WM_KEYDOWN with virtual-key codes, text
// input -> WM_CHAR per UTF-16 unit, size changes -> WM_WINDOWPOSCHANGING, entering the window ->
// WM_SETCURSOR, restore -> SC_RESTORE.
class cSdlMessageSource : public cMessageSource {
public:
    bool Poll(MSG& message) override;
    void Wait() override;

private:
    void Translate(const union SDL_Event& event);
    std::deque<MSG> m_pending;
};

// A scripted source for tests: messages and idle turns in order. An idle turn makes one Poll report
// nothing; a tick step sets the manual tick clock. When the script is used up, WM_QUIT is returned.
class cScriptedMessageSource : public cMessageSource {
public:
    void PushMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void PushIdle(int turns = 1);
    void PushTick(uint32_t tick);
    bool Poll(MSG& message) override;
    void Wait() override;
    bool IsDone() const { return m_steps.empty(); }
    int WaitCount() const { return m_waits; }

private:
    enum class StepKind { Message, Idle, Tick };
    struct Step {
        StepKind kind;
        MSG message;
        uint32_t tick;
    };
    void ApplyTicks();
    std::deque<Step> m_steps;
    int m_waits = 0;
};

// Selects the source of window messages (null restores the SDL source).
void SetMessageSource(cMessageSource* source);

// Window classes and windows.
bool RegisterWindowClass(const char* class_name, WNDPROC proc, HICON icon);
HWND CreatePlatformWindow(uint32_t ex_style, const char* class_name, const char* title, uint32_t style, HWND parent);
void ShowPlatformWindow(HWND window, int show_command);
void DestroyPlatformWindow(HWND window);
// The window's title (UTF-8); false for a null window.
bool SetWindowTextA(HWND window, const char* text);
SDL_Window* PlatformWindowSdl(HWND window);
// The window the message source's messages are addressed to (the last one created).
HWND MainPlatformWindow();

// Style and placement. SetWindowPos sends WM_WINDOWPOSCHANGING to the window procedure first and
// applies what it leaves; HWND_TOPMOST with the popup style alone switches to full screen.
void SetWindowStyle(HWND window, uint32_t style);
uint32_t GetWindowStyle(HWND window);
uint32_t GetWindowExStyle(HWND window);
bool SetWindowPos(HWND window, HWND insert_after, int x, int y, int cx, int cy, UINT flags);
// SDL sizes the client area directly, so the outer frame equals the client rectangle.
bool AdjustWindowRectEx(RECT* rect, uint32_t style, bool menu, uint32_t ex_style);
// The window's client size as the system has it.
void GetClientSize(HWND window, int* width, int* height);
bool IsFullscreen(HWND window);
void SetFocus(HWND window);
void SetCursor(HCURSOR cursor);

// The message queue.
bool PeekMessage(MSG& message);
// Retrieves the next message (waiting for one); false for WM_QUIT.
bool GetMessage(MSG& message);
void TranslateMessage(const MSG& message);
LRESULT DispatchMessage(const MSG& message);
void WaitMessage();
void PostQuitMessage(int exit_code);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The last platform error code (errno-style), for log entries.
uint32_t GetLastError();
void SetLastError(uint32_t code);
