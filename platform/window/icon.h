// The program's icon, drawn into an image at start-up (the program file carries no icon resources).
#pragma once

#include "platform/window/win32.h"

HICON LoadProgramIcon();
void SetWindowIcon(HWND window, HICON icon);
void DestroyIcon(HICON icon);
