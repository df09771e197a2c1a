// The real program on the sample game under Xvfb: an item taken from a slot far along the inventory hangs
// just below and to the right of the pointer, wherever the pointer goes.
#include "e2e_points.h"
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

namespace {

using namespace e2e;

// Pixels that differ between the two screenshots within the square of that size centred on the point.
int ChangedPixels(const fs::path& a, const fs::path& b, ScreenPoint centre, int size) {
    const std::string crop = std::to_string(size) + "x" + std::to_string(size) + "+" +
                             std::to_string(centre.x - size / 2) + "+" + std::to_string(centre.y - size / 2);
    const std::string out = Run("compare -metric AE -fuzz 10% '" + a.string() + "[" + crop + "]' '" + b.string() + "[" +
                                crop + "]' null: 2>&1");
    return std::atoi(out.c_str());
}

} // namespace

class ItemInHandE2E : public SampleGamePlay {};

TEST_F(ItemInHandE2E, TheItemFromTheSixthSlotHangsBesideThePointer) {
    const XServer& x = X();

    const pid_t pid = StartGame(HomeLaunch());
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(StartNewGame(x, "Player")) << Log();
    EXPECT_TRUE(PassTheStudyIntro(x));
    // The six finds fill the first six slots in the order they are taken; the flights land and the hero's
    // phrases end.
    for (const Find& find : FINDS)
        ASSERT_TRUE(ClickToTake(x, find.x, find.y, find.name)) << Log();
    WaitForStill(x);

    // The pointer rests on the bare wall, first with the hand empty, then holding the sixth slot's item.
    const ScreenPoint pointer{560, 210};
    const ScreenPoint below_right{pointer.x + 40, pointer.y + 40};
    x.Tool("xdotool mousemove " + std::to_string(pointer.x) + " " + std::to_string(pointer.y));
    WaitForStill(x);
    const fs::path empty = Shot(x, "hand_empty");
    const std::string hand = std::string("Hand: ") + FINDS[5].name;
    ASSERT_TRUE(ClickUntil(x, FIRST_SLOT.x + SLOT_STEP * 5, FIRST_SLOT.y, "the sixth slot's item in the hand", [&] {
        return LogHas(hand);
    })) << Log();
    x.Tool("xdotool mousemove " + std::to_string(pointer.x) + " " + std::to_string(pointer.y));
    WaitForStill(x);
    const fs::path held = Shot(x, "hand_held");
    EXPECT_GT(ChangedPixels(empty, held, below_right, 24), 200) << "the item is not drawn beside the pointer";

    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, seconds(20)), 0);
}
