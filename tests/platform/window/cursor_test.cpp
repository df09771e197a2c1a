#include "platform/window/cursor.h"

#include "platform/window/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

int OpaquePixels(const cCursorPicture& picture) {
    int count = 0;
    for (size_t i = 3; i < picture.pixels.size(); i += 4)
        count += picture.pixels[i] != 0;
    return count;
}

TEST(ProgramCursors, EveryIdHasAPictureWithItsHotSpotInside) {
    for (int id : {CURSOR_ARROW, CURSOR_DIALOG, CURSOR_CLOCK, CURSOR_LENS, CURSOR_EMPTY}) {
        const cCursorPicture picture = DrawProgramCursor(id);
        ASSERT_GT(picture.width, 0) << id;
        EXPECT_EQ(picture.pixels.size(), static_cast<size_t>(picture.width * picture.height * 4)) << id;
        EXPECT_TRUE(picture.hot_x >= 0 && picture.hot_x < picture.width) << id;
        EXPECT_TRUE(picture.hot_y >= 0 && picture.hot_y < picture.height) << id;
        if (id == CURSOR_EMPTY)
            EXPECT_EQ(OpaquePixels(picture), 0);
        else
            EXPECT_GT(OpaquePixels(picture), 40) << id;
    }
    // The arrow's tip is its hot spot.
    const cCursorPicture arrow = DrawProgramCursor(CURSOR_ARROW);
    EXPECT_EQ(arrow.pixels[3], 255);
    EXPECT_TRUE(DrawProgramCursor(1).pixels.empty());
    EXPECT_EQ(LoadProgramCursor(1), nullptr);
}

// A null cursor hides the system cursor over the window; a real one shows it again.
TEST(ProgramCursors, NullCursorHidesTheSystemCursor) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SetCursor(nullptr);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    // The offscreen driver has no cursors: SDL refuses a handle it did not make, which still shows.
    static int stand_in = 0;
    SetCursor(&stand_in);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    // Without cursor support in the video driver a load fails cleanly.
    HCURSOR lens = LoadProgramCursor(CURSOR_LENS);
    DestroyCursor(lens);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Shows and hides need not pair up: the last one holds, and a cursor set while hidden stays hidden.
TEST(ProgramCursors, ShowCursorHoldsItsLastCall) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    static int stand_in = 0;
    ShowCursor(false);
    ShowCursor(false);
    EXPECT_FALSE(IsCursorShown());
    SetCursor(&stand_in);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    ShowCursor(true);
    EXPECT_TRUE(IsCursorShown());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
