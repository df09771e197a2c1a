// The real program on the sample game under Xvfb: a puzzle closed by a click on the panel's cap, over the
// slot that holds an item, leaves the item in its slot, so that the next click on a thing in the room is
// taken; once the puzzle is gone the slot gives its item again.
#include "e2e_points.h"
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

using namespace e2e;

namespace {

// The music box on top of the bookshelf, which lies outside the puzzle's board, and a free spot beside
// the board.
constexpr ScreenPoint MUSIC_BOX{898, 37};
constexpr ScreenPoint BESIDE_THE_BOARD{60, 100};

bool InHand(const std::string& item) {
    return LogHas("Hand: " + item + "<BR>");
}

} // namespace

class PuzzleClosed : public SampleGamePlay {};

TEST_F(PuzzleClosed, AClickOnTheCapOverAnItemClosesThePuzzleAndTheNextClickOpensItAgain) {
    const XServer& x = X();
    const pid_t pid = StartGame(HomeLaunch());
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(StartNewGame(x, "Player")) << Log();
    ASSERT_TRUE(PassTheStudyIntro(x)) << Log();
    // The cup flies into the first slot.
    ASSERT_TRUE(TakeAndSettle(x, 285, 315, "cup")) << Log();

    ASSERT_TRUE(TakeAndSettle(x, MUSIC_BOX, "music_box")) << Log();
    // The first clicks read the hero's phrases, the next one closes the puzzle; all land on the cap over
    // the cup's slot.
    ASSERT_TRUE(ClickUntil(x, FIRST_SLOT, "the music box closed", [] { return LogHas("Mini-game ended: close"); }))
        << Log();
    WaitForStill(x);
    EXPECT_FALSE(InHand("cup")) << "the click on the cap took the cup";

    Click(x, MUSIC_BOX);
    ASSERT_TRUE(WaitFor(
        "the music box opened by one click", [] { return LogCount("Click: music_box<BR>") == 2; }, seconds(20)))
        << Log();
    ASSERT_TRUE(ClickUntil(x, BESIDE_THE_BOARD, "the music box closed again", [] {
        return LogCount("Mini-game ended: close") == 2;
    })) << Log();
    WaitForStill(x);
    // With the cap gone the slot gives the cup.
    EXPECT_TRUE(ClickUntil(x, FIRST_SLOT, "the cup in the hand", [] { return InHand("cup"); })) << Log();

    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, WAIT_LIMIT), 0);
}
