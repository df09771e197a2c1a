// The real program on the sample game under Xvfb: a pointer moved and clicked in one go, as a touchpad tap
// or a fast player does, works the button it lands on.
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>

using namespace e2e;

class QuickClick : public SampleGamePlay {};

TEST_F(QuickClick, AClickInTheInstantThePointerArrivesWorksTheMenuButton) {
    const XServer& x = X();
    const pid_t pid = StartGame(HomeLaunch());
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitForMenu(x));
    ASSERT_TRUE(EnterFirstName(x, "Ann"));
    WaitForStill(x);

    // From the name dialog's button straight onto "New game", pressed as the pointer arrives: one click,
    // in the same instant as the move, is what is tested.
    x.Tool("xdotool mousemove " + std::to_string(MENU_NEW_GAME_X) + " " + std::to_string(MENU_NEW_GAME_Y) + " click 1");
    EXPECT_TRUE(WaitForLog("Location loaded: location_1\\location_1")) << "the click was lost";
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, seconds(20)), 0);
}
