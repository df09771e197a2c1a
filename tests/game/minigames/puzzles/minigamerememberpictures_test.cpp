/*
 * Tests a memory game that deals three pictures from a pool of icon numbers, hides them under a
 * cover and wants the matching icons clicked. The tests follow m_phase: 1 is a deal beginning, 2
 * has the pictures chosen, 4 takes answers and 5 is the wait before the win. A good deal leaves
 * its icons solved and out of the pool, while a wrong click puts all three back. RunToPhase moves
 * the game on, and ClickIcon answers.
 */
#include "game/minigames/puzzles/minigamerememberpictures.h"

#include "board_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

const char* const FORM = "minigames\\location_8\\remember_pictures\\remember_pictures";

} // namespace

// Icons in rows of four, 40 units wide; the cover lifts and closes in half a second.
class RememberPicturesTest : public BoardTest {
protected:
    // Each icon has a lit and a dark element on the same spot; icon 5 is in the second row and
    // second column, at x 160, y 160. The cover spans x 500 to 700 and so lies over all three
    // pictures, the last of which ends at 700.
    void Make(int icons = REMEMBER_PICTURE_COUNT, bool with_cover = true) {
        BeginForm(FORM);
        Element("background", MovingRectangle(0, 0, 1024, 768));
        for (int n = 0; n < icons; ++n) {
            const float x = 100.0f + 60.0f * float(n % 4);
            const float y = 100.0f + 60.0f * float(n / 4);
            for (const char* state : {"_on", "_off"})
                Element("icon_" + std::to_string(n) + state, MovingRectangle(x, y, x + 40, y + 40));
        }
        if (with_cover)
            Element("cover", MovingRectangle(500, 500, 700, 600, 11, cVector3(0, 10, 0)),
                    R"(<state name="up" frames="0 10" speed="0.5"/>)");
        for (int i = 0; i < 3; ++i)
            Element("picture_" + std::to_string(i),
                    MovingRectangle(500.0f + 70.0f * float(i), 500, 560.0f + 70.0f * float(i), 560));
        Create("remember_pictures");
        remember = static_cast<MiniGameRememberPictures*>(game);
    }
    // Frames until the game reaches the phase; false when it does not within limit frames.
    bool RunToPhase(int phase, int limit = 200) {
        // The phase is tested before each frame, so no frame runs if it is already reached. The
        // default limit of 200 frames is ten seconds at 0.05 s a frame.
        for (int i = 0; i < limit && remember->m_phase != phase; ++i)
            At(0, 0, false);
        return remember->m_phase == phase;
    }
    void ClickIcon(int n) {
        const cVector3 centre = CentreOf("icon_" + std::to_string(n) + "_off");
        Click(centre.x, centre.y);
    }
    // An icon number that is neither shown in this deal nor solved.
    int WrongIcon() {
        // Returns -1 when every icon is shown or solved; such a number has no element to click, so
        // callers need an icon to be left over.
        for (int n = 0; n < int(remember->m_icons.size()); ++n)
            if (!remember->m_icons[n].solved &&
                std::find(remember->m_shown.begin(), remember->m_shown.end(), n) == remember->m_shown.end())
                return n;
        return -1;
    }
    MiniGameRememberPictures* remember = nullptr;
};

TEST_F(RememberPicturesTest, ADealShowsThreePicturesFromThePool) {
    Make();
    Start();
    ASSERT_TRUE(RunToPhase(2));
    ASSERT_EQ(remember->m_shown.size(), 3u);
    // Sixteen icons less the three dealt; a dealt number leaves the pool, so it cannot be drawn
    // twice.
    EXPECT_EQ(remember->m_pool.size(), 13u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(std::count(remember->m_pool.begin(), remember->m_pool.end(), remember->m_shown[i]), 0);
        // The picture's stage time selects the image, so it equals the icon number.
        EXPECT_EQ(Model("picture_" + std::to_string(i))->m_shader.m_stage_time[0], float(remember->m_shown[i]));
    }
    // Seeded: the same seed deals the same three.
    const std::vector<int> first = remember->m_shown;
    SetRandomSeed(0);
    // The game is closed and started again so that the second deal draws from a full pool; the
    // seed alone would not give the same three from a pool of 13.
    remember->Finish(MINI_GAME_CLOSE);
    RunUntilDone(1);
    Start();
    ASSERT_TRUE(RunToPhase(2));
    EXPECT_EQ(remember->m_shown, first);
}

TEST_F(RememberPicturesTest, ClicksCountOnlyWhileAnswering) {
    Make();
    Start();
    ASSERT_TRUE(RunToPhase(2));
    ClickIcon(remember->m_shown[0]);
    EXPECT_EQ(remember->m_correct, 0);
    // An open icon is still dark and can be answered; the click during phase 2 must leave it so.
    EXPECT_TRUE(remember->m_icons[remember->m_shown[0]].open);
    ASSERT_TRUE(RunToPhase(4));
    ClickIcon(remember->m_shown[0]);
    EXPECT_EQ(remember->m_correct, 1);
    EXPECT_FALSE(remember->m_icons[remember->m_shown[0]].open);
    // The same icon again: it is lit, not open, and counts no more.
    ClickIcon(remember->m_shown[0]);
    EXPECT_EQ(remember->m_correct, 1);
}

TEST_F(RememberPicturesTest, AWrongClickReturnsTheDealToThePoolAndDealsAnew) {
    Make();
    Start();
    ASSERT_TRUE(RunToPhase(4));
    // A copy, because the wrong click below starts a new deal that fills m_shown with other
    // numbers.
    const std::vector<int> shown = remember->m_shown;
    ClickIcon(shown[0]);
    ClickIcon(WrongIcon());
    EXPECT_EQ(remember->m_phase, 1); // the next deal began in the frame after the wrong click
    // The three go back, making 16 again, and the new deal takes three, which leaves 13. A pool of
    // 10 would mean that the failed deal was lost.
    EXPECT_EQ(remember->m_pool.size(), 13u);
    EXPECT_TRUE(remember->m_icons[shown[0]].open); // lit in the failed deal, dark again
    EXPECT_FALSE(remember->m_icons[shown[0]].solved);
}

// Five deals of three solve 15 of the 16 icons. The one left over is never asked for: the game
// lights it itself and then waits before it wins.
TEST_F(RememberPicturesTest, FiveGoodDealsLightTheLastIconAndWinOnce) {
    Make();
    Start();
    for (int deal = 0; deal < 5; ++deal) {
        ASSERT_TRUE(RunToPhase(4)) << deal;
        const std::vector<int> shown = remember->m_shown;
        for (int n : {shown[2], shown[0], shown[1]}) // any order
            ClickIcon(n);
        for (int n : shown)
            EXPECT_TRUE(remember->m_icons[n].solved) << deal;
    }
    ASSERT_TRUE(RunToPhase(5, 5));
    ASSERT_EQ(remember->m_pool.size(), 1u);
    EXPECT_FALSE(remember->m_icons[remember->m_pool[0]].open);
    const int frames = RunUntilDone(100);
    // At 0.05 s a frame, 38 to 42 frames are about two seconds between the last icon and the end.
    EXPECT_GE(frames, 38);
    EXPECT_LE(frames, 42);
    EXPECT_EQ(remember->m_result, MINI_GAME_WIN);
    EXPECT_EQ(host.stores, 1);
    for (const auto& icon : remember->m_icons)
        EXPECT_TRUE(icon.on->m_visible);
}

// Ten icons give three deals of three and again one left over, so the number of deals follows from
// the form and not from the constant.
TEST_F(RememberPicturesTest, ThePoolComesFromTheIconsTheFormHas) {
    Make(10);
    Start();
    EXPECT_EQ(remember->m_pool.size(), 10u);
    for (int deal = 0; deal < 3; ++deal) {
        ASSERT_TRUE(RunToPhase(4)) << deal;
        // The loop runs over a copy, since the last click of a deal can lead to changes in m_shown
        // while the loop still walks it.
        for (int n : std::vector<int>(remember->m_shown))
            ClickIcon(n);
    }
    ASSERT_TRUE(RunToPhase(5, 5));
    RunUntilDone(100);
    EXPECT_EQ(remember->m_result, MINI_GAME_WIN);
}

TEST_F(RememberPicturesTest, AFormWithoutTheCoverDoesNotStart) {
    Make(REMEMBER_PICTURE_COUNT, false);
    remember->Show();
    EXPECT_EQ(remember->m_result, "");
    EXPECT_NE(remember->m_state, FORM_STATE_APPEAR);
}
