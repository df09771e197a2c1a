// The real program on the sample game under Xvfb: the click that follows at once on the one that reads
// the hero's last phrase over a puzzle is the puzzle's own. Here it lands beside the board and closes it.
#include "e2e_points.h"
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

using namespace e2e;

namespace {

// The carved stone disc on the study's wall, whose puzzle opens with two phrases, and a spot beside
// both the puzzle's board and the hero's bubble.
constexpr ScreenPoint STONE_RINGS{434, 268};
constexpr ScreenPoint BESIDE_THE_BOARD{60, 100};

} // namespace

class FirstClick : public SampleGamePlay {};

TEST_F(FirstClick, TheClickRightAfterAPuzzlesLastPhraseIsThePuzzles) {
    const XServer& x = X();
    const pid_t pid = StartProgram(HomeLaunch());
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(StartNewGame(x, "Player")) << Log();
    ASSERT_TRUE(PassTheStudyIntro(x));
    ASSERT_TRUE(ClickToTake(x, STONE_RINGS, "stone_rings")) << Log();
    ASSERT_TRUE(WaitForLog("Mini-game shown: circles")) << Log();
    // The first phrase is read on once it shows; a phrase's click is the bubble's, not the puzzle's.
    ASSERT_TRUE(ReadPhrases(x, BESIDE_THE_BOARD.x, BESIDE_THE_BOARD.y, 1));
    ASSERT_FALSE(LogHas("Mini-game ended")) << Log();
    ASSERT_TRUE(WaitForScreen(x, "the second phrase", ShowsBubble)); // the clicks below are for it

    // The second phrase is read on, and the next click follows it at once, within the few frames that
    // the puzzle ignores after it opens.
    x.Tool("xdotool mousemove " + std::to_string(BESIDE_THE_BOARD.x) + " " + std::to_string(BESIDE_THE_BOARD.y) +
           " sleep 0.2 mousedown 1 sleep 0.03 mouseup 1 sleep 0.12 mousedown 1 sleep 0.03 mouseup 1");
    EXPECT_TRUE(WaitForLog("Mini-game ended: close", seconds(10))) << "the click after the phrases was lost\n" << Log();
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, WAIT_LIMIT), 0);
}
