// The window layer: window classes and windows on SDL2 (window_sdl.cpp), with the message queue the
// main loop drains (messagequeue.h) and the SDL message source that fills it in a real run.
#pragma once

#include "platform/window/messagequeue.h"
#include "platform/window/win32.h"

#include <cstdint>
#include <deque>
#include <string>

struct SDL_Window;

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
    bool m_quit_posted = false;
};

// Window classes and windows.
bool RegisterWindowClass(const char* class_name, WNDPROC proc, HICON icon);
HWND CreatePlatformWindow(uint32_t ex_style, const char* class_name, const char* title, uint32_t style, HWND parent);
// The window system's own words for the last window that could not be made.
const char* WindowCreationError();
// The window system the windows are made on ("x11", "wayland", "offscreen"), or "none".
const char* WindowSystemName();
void ShowPlatformWindow(HWND window, int show_command);
void DestroyPlatformWindow(HWND window);
// The window's title (UTF-8); false for a null window.
bool SetWindowTextA(HWND window, const char* text);
SDL_Window* PlatformWindowSdl(HWND window);
// SDL's offscreen driver gives a window its GL surface once, at the size the window is created with, and
// keeps it when the window is resized. Under that driver a window whose size has changed since is made
// again at its size (the same title, position and flags); call it before a GL context is made on the
// window. The window's SDL window, new or not.
SDL_Window* FitPlatformWindowSurface(HWND window);
// The window the message source's messages are addressed to (the last one created).
HWND MainPlatformWindow();

// Style and placement. SetWindowPos sends WM_WINDOWPOSCHANGING to the window procedure first and
// applies what it leaves; HWND_TOPMOST with the popup style alone switches to full screen. Full screen is
// the desktop's own: the display keeps its mode, the window covers it and keeps the size it asked for as
// its client area, whose picture is scaled onto the display between bars.
void SetWindowStyle(HWND window, uint32_t style);
uint32_t GetWindowStyle(HWND window);
uint32_t GetWindowExStyle(HWND window);
bool SetWindowPos(HWND window, HWND insert_after, int x, int y, int cx, int cy, UINT flags);
// SDL sizes the client area directly, so the outer frame equals the client rectangle.
bool AdjustWindowRectEx(RECT* rect, uint32_t style, bool menu, uint32_t ex_style);
// The window's client size: as the system has it, or in full screen the size the window asked for.
void GetClientSize(HWND window, int* width, int* height);
bool IsFullscreen(HWND window);

// Where a picture of width x height stands when scaled as large as it fits into an area, centred, with
// bars on the two sides it does not fill.
struct LetterboxRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
LetterboxRect FitLetterbox(int area_width, int area_height, int width, int height);
// A position in the window's pixels becomes one in its client area (in full screen, through the letterbox).
void WindowToClient(HWND window, int* x, int* y);
void SetFocus(HWND window);
void SetCursor(HCURSOR cursor);
// The cursor position in screen pixels: its place in the main window's client area plus the window's
// place on the desktop (none without a real window). False when the position cannot be read.
bool GetCursorPos(POINT* point);
// Shows or hides the system cursor over the window. The last call holds (no display counter), so shows
// and hides need not pair up; a cursor set while hidden stays hidden.
void ShowCursor(bool show);
bool IsCursorShown();

// The last platform error code (errno-style), for log entries.
uint32_t GetLastError();
void SetLastError(uint32_t code);
