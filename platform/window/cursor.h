// The program's cursors, drawn into small RGBA pictures with hot spots at start-up (the program file
// carries no cursor resources), looked up by their resource ids.
#pragma once

#include "platform/window/win32.h"

#include <cstdint>
#include <vector>

// Resource ids of the program's cursors.
constexpr int CURSOR_ARROW = 113;
constexpr int CURSOR_DIALOG = 114;
constexpr int CURSOR_CLOCK = 115;
constexpr int CURSOR_LENS = 116;
constexpr int CURSOR_EMPTY = 117;

// One cursor picture: width x height pixels, 4 bytes each (R, G, B, A), rows from the top.
struct cCursorPicture {
    int width = 0;
    int height = 0;
    int hot_x = 0;
    int hot_y = 0;
    std::vector<uint8_t> pixels;
};

// The picture of a program cursor; an empty picture for an id the program does not have.
cCursorPicture DrawProgramCursor(int id);
// A system cursor made from the picture of that id; null for an unknown id or without a video system.
HCURSOR LoadProgramCursor(int id);
// Frees a cursor made by LoadProgramCursor; null does nothing.
void DestroyCursor(HCURSOR cursor);
