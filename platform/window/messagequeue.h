// The message queue the main loop drains, filled from one message source: SDL events in a real run
// (window_sdl.cpp), a script in tests (window_script.h).
#pragma once

#include "platform/window/win32.h"

// Where window messages come from. Poll returns one message when one is ready; Wait blocks until one
// may be ready.
class cMessageSource {
public:
    virtual ~cMessageSource() = default;
    virtual bool Poll(MSG& message) = 0;
    virtual void Wait() = 0;
};

// Selects the source of window messages (null restores the SDL source).
void SetMessageSource(cMessageSource* source);

bool PeekMessage(MSG& message);
// Retrieves the next message (waiting for one); false for WM_QUIT.
bool GetMessage(MSG& message);
void TranslateMessage(const MSG& message);
LRESULT DispatchMessage(const MSG& message);
void WaitMessage();
void PostQuitMessage(int exit_code);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
