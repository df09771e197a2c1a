#include "game/minigames/puzzles/minigamegridlock.h"

#include "board_fixture.h"

#include <gtest/gtest.h>

namespace {

const char* const FORM = "minigames\\location_12\\gridlock\\gridlock";

} // namespace

TEST(GridlockRules, ReleasedTimeRoundsHalfUp) {
    const struct {
        float t;
        float rounded;
    } cases[] = {{2.5f, 3.0f}, {2.49f, 2.0f}, {0.0f, 0.0f}, {3.0f, 3.0f}, {0.99f, 1.0f}};
    for (const auto& c : cases)
        EXPECT_EQ(MiniGameGridlock::RoundHalfUp(c.t), c.rounded) << c.t;
}

// Board 0 slides right over five steps of 20 (time 0 to 4, one frame a second); board 1 stands upright
// across its way at x 200 and slides down out of it. The background keeps presses inside the game.
class GridlockTest : public BoardTest {
protected:
    void Make(bool with_blocker = true) {
        BeginForm(FORM);
        Element("background", MovingRectangle(0, 0, 1024, 768));
        Element("board_0", MovingRectangle(100, 100, 140, 120, 5, cVector3(20, 0, 0)),
                R"(<state name="main" frames="0 4" speed="4"/>)");
        if (with_blocker)
            Element("board_1", MovingRectangle(200, 90, 220, 130, 3, cVector3(0, -50, 0)),
                    R"(<state name="main" frames="0 2" speed="2"/>)", R"(vert="1" pos="0")");
        Create("gridlock");
        gridlock = static_cast<MiniGameGridlock*>(game);
        Start();
    }
    float TimeOf(int board) { return gridlock->m_boards[board]->m_visual.m_main->m_player.m_time; }
    // Presses at from, moves by (dx, dy) per frame for steps frames, releases. The GUI maps the cursor a
    // frame late, so the board sees one drag step fewer than the frames moved.
    void Drag(cVector3 from, float dx, float dy, int steps) {
        At(from.x, from.y, false);
        At(from.x, from.y, true);
        for (int i = 1; i <= steps; ++i)
            At(from.x + dx * float(i), from.y + dy * float(i), true);
        At(from.x + dx * float(steps), from.y + dy * float(steps), false);
    }
    MiniGameGridlock* gridlock = nullptr;
};

TEST_F(GridlockTest, ABoardStopsBeforeTheOneInItsWay) {
    Make();
    // 20 units per frame at 0.05 s and one frame a second is one step per drag frame (the most allowed).
    Drag(CentreOf("board_0"), 40, 0, 6);
    // At time 3 board 0 (160..200) touches board 1 (200..220): touching blocks, so it stays at 2.
    EXPECT_EQ(TimeOf(0), 2.0f);
    EXPECT_EQ(gridlock->m_result, MINI_GAME_WAIT);
}

TEST_F(GridlockTest, PressOutsideEveryBoardHoldsNothing) {
    Make();
    Drag(cVector3(600, 600, 0), 40, 0, 3);
    EXPECT_EQ(gridlock->m_held, nullptr);
    EXPECT_EQ(TimeOf(0), 0.0f);
    EXPECT_EQ(TimeOf(1), 0.0f);
}

TEST_F(GridlockTest, FreeingBoardZeroWinsTwoSecondsLater) {
    Make();
    // Board 1 down out of the way (the cursor going down raises a vertical board's time), then board 0 out.
    Drag(CentreOf("board_1"), 0, -30, 3);
    EXPECT_EQ(TimeOf(1), 2.0f);
    Drag(CentreOf("board_0"), 40, 0, 6);
    EXPECT_EQ(TimeOf(0), 4.0f);
    EXPECT_TRUE(gridlock->m_solved);
    // Two seconds at 0.05 s a frame from the step that solved it, then the win once.
    const int frames = RunUntilDone(100);
    EXPECT_GE(frames, 36);
    EXPECT_LE(frames, 40);
    EXPECT_EQ(gridlock->m_result, MINI_GAME_WIN);
    EXPECT_EQ(host.values["gridlock"], MINI_GAME_WIN);
    EXPECT_EQ(host.stores, 1);
}

TEST_F(GridlockTest, DraggedPastItsEndBoardZeroStillSolves) {
    Make(false);
    // Far more drag than the track holds: the time stops at the end, where the solve test holds.
    Drag(CentreOf("board_0"), 40, 0, 12);
    EXPECT_EQ(TimeOf(0), 4.0f);
    At(0, 0, false);
    EXPECT_TRUE(gridlock->m_solved);
}

TEST_F(GridlockTest, ReleaseRoundsAndAnUnmovedBoardIsNotRounded) {
    Make(false);
    // Half a step per drag step: three steps give 1.5, which rounds up to 2 on release.
    Drag(CentreOf("board_0"), 10, 0, 4);
    EXPECT_EQ(TimeOf(0), 2.0f);
    // A board that never made a step keeps its time: set a fraction by hand, press and release.
    gridlock->m_boards[0]->m_visual.m_main->m_player.m_time = 1.25f;
    Render();
    Drag(CentreOf("board_0"), 0, 0, 0);
    EXPECT_EQ(TimeOf(0), 1.25f);
}

TEST_F(GridlockTest, ShowPutsBoardsBackAtTheirStartStep) {
    Make();
    Drag(CentreOf("board_1"), 0, -30, 3);
    gridlock->Finish(MINI_GAME_CLOSE);
    RunUntilDone(1);
    Start();
    EXPECT_EQ(TimeOf(1), 0.0f);
    EXPECT_FALSE(gridlock->m_solved);
}

TEST_F(GridlockTest, WithoutBoardsTheGameCanOnlyBeClosed) {
    BeginForm(FORM);
    Element("frame", MovingRectangle(300, 300, 700, 700));
    Create("gridlock");
    gridlock = static_cast<MiniGameGridlock*>(game);
    Start();
    for (int i = 0; i < 60; ++i)
        At(500, 500, false);
    EXPECT_EQ(gridlock->m_result, MINI_GAME_WAIT);
    Click(100, 100);
    EXPECT_EQ(gridlock->m_result, MINI_GAME_CLOSE);
}
