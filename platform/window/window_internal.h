// Shared between the files of the window layer: the SDL source the queue starts with, and the steps of
// dispatching that need the window itself.
#pragma once

#include "platform/window/window.h"

// The SDL message source, the queue's source unless a test selects another.
cMessageSource& SdlMessageSource();
// Calls the window's procedure (DefWindowProc without one).
LRESULT SendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A size change made from outside, its size packed by the SDL source: the procedure may turn it back.
LRESULT DispatchOutsideResize(HWND window, LPARAM packed_size);
