/*
 * Paints cursors pixel by pixel into a byte buffer and turns the result into an SDL cursor.
 * DrawProgramCursor picks the shapes for an id and draws them through a cCanvas, where later
 * shapes replace earlier ones, so drawing order decides what is visible. LoadProgramCursor wraps
 * that picture in a temporary SDL surface to create the cursor, which the caller later gives to
 * DestroyCursor.
 */
#include "platform/window/cursor.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int SIZE = 32;

struct cRgba {
    uint8_t r, g, b, a;
};
constexpr cRgba CLEAR{0, 0, 0, 0};
constexpr cRgba BLACK{0, 0, 0, 255};
constexpr cRgba WHITE{255, 255, 255, 255};
constexpr cRgba GLASS{170, 210, 240, 160};
constexpr cRgba BROWN{110, 70, 30, 255};

class cCanvas {
public:
    // Sizes the picture and zeroes its 4096 bytes, so undrawn pixels stay fully transparent. The
    // canvas keeps a reference, so the picture must outlive it.
    cCanvas(cCursorPicture& picture, int hot_x, int hot_y) : m_picture(picture) {
        picture.width = picture.height = SIZE;
        picture.hot_x = hot_x;
        picture.hot_y = hot_y;
        picture.pixels.assign(SIZE * SIZE * 4, 0);
    }
    void Plot(int x, int y, cRgba c) {
        if (x < 0 || y < 0 || x >= SIZE || y >= SIZE)
            return;
        // Pixel (2, 1) lands at byte (1 * 32 + 2) * 4 = 136. The colour replaces what was there,
        // alpha included; nothing is blended.
        uint8_t* p = &m_picture.pixels[(static_cast<size_t>(y) * SIZE + x) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
    // Every pixel whose centre lies inside the ring r0 <= distance <= r1 around (cx, cy).
    void Ring(float cx, float cy, float r0, float r1, cRgba c) {
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x) {
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                if (d >= r0 && d <= r1)
                    Plot(x, y, c);
            }
    }
    // A line of the given half width from (x0, y0) to (x1, y1).
    void Line(float x0, float y0, float x1, float y1, float half_width, cRgba c) {
        const float dx = x1 - x0, dy = y1 - y0;
        const float length2 = dx * dx + dy * dy;
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x) {
                const float px = x + 0.5f - x0, py = y + 0.5f - y0;
                // Projects the pixel centre onto the line and clamps to its ends, which rounds
                // them off; a zero-length line becomes a dot. For the hand (16,16) to (16,6),
                // pixel (16,10) gives t = 55 / 100 = 0.55 and a distance of 0.5, so it is drawn.
                const float t = length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0f, 1.0f) : 0.0f;
                if (std::hypot(px - t * dx, py - t * dy) <= half_width)
                    Plot(x, y, c);
            }
    }
    // The classic arrow: a white wedge with a black outline, its tip at (0, 0).
    void Arrow() {
        for (int y = 0; y < 19; ++y)
            for (int x = 0; x <= y && x < 13; ++x) {
                // From row 13 the wedge narrows again: row 13 keeps columns 0 to 6, row 18 only 0
                // and 1.
                const bool tail = y >= 13 && x > 19 - y;
                if (tail)
                    continue;
                const bool edge = x == 0 || x == y || y == 18 || (y >= 13 && x == 19 - y) || x == 12;
                Plot(x, y, edge ? BLACK : WHITE);
            }
    }

private:
    cCursorPicture& m_picture;
};

} // namespace

cCursorPicture DrawProgramCursor(int id) {
    cCursorPicture picture;
    switch (id) {
    case CURSOR_ARROW: {
        cCanvas canvas(picture, 0, 0);
        canvas.Arrow();
        break;
    }
    case CURSOR_DIALOG: {
        // The arrow with a speech balloon beside it.
        cCanvas canvas(picture, 0, 0);
        canvas.Arrow();
        for (int y = 4; y <= 13; ++y)
            for (int x = 16; x <= 30; ++x)
                canvas.Plot(x, y, (y == 4 || y == 13 || x == 16 || x == 30) ? BLACK : WHITE);
        canvas.Line(19.0f, 13.5f, 17.0f, 17.0f, 1.0f, BLACK);
        break;
    }
    case CURSOR_CLOCK: {
        cCanvas canvas(picture, 16, 16);
        canvas.Ring(16, 16, 0, 13, WHITE);
        // Overlaps the white disc between radius 12 and 13, so no gap shows at the rim.
        canvas.Ring(16, 16, 12, 14.5f, BLACK);
        canvas.Line(16, 16, 16, 6, 1.0f, BLACK);
        canvas.Line(16, 16, 23, 16, 1.0f, BLACK);
        break;
    }
    case CURSOR_LENS: {
        // The hot spot is the centre of the glass.
        cCanvas canvas(picture, 12, 12);
        // The handle goes first because its rounded end reaches into the glass; the disc and rim
        // then cover it.
        canvas.Line(19, 19, 29, 29, 2.5f, BROWN);
        canvas.Ring(12, 12, 0, 9, GLASS);
        canvas.Ring(12, 12, 9, 11.5f, BLACK);
        break;
    }
    case CURSOR_EMPTY: {
        cCanvas canvas(picture, 0, 0);
        // The picture is transparent but not empty, so LoadProgramCursor makes an invisible cursor
        // instead of returning null.
        canvas.Plot(0, 0, CLEAR);
        break;
    }
    default:
        break;
    }
    return picture;
}

HCURSOR LoadProgramCursor(int id) {
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return nullptr;
    cCursorPicture picture = DrawProgramCursor(id);
    if (picture.pixels.empty())
        return nullptr;
    // The surface borrows the picture's pixels, so the picture must live until the surface is
    // freed. RGBA32 means R, G, B, A in byte order on any machine.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(picture.pixels.data(), picture.width, picture.height, 32,
                                                              picture.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return nullptr;
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, picture.hot_x, picture.hot_y);
    SDL_FreeSurface(surface);
    return cursor;
}

void DestroyCursor(HCURSOR cursor) {
    // SDL frees its cursors when video shuts down, so a later call must not touch the handle.
    if (cursor && SDL_WasInit(SDL_INIT_VIDEO))
        SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor));
}
