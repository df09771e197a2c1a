// The real program on the sample game under Xvfb: a pointer moved and clicked in one go, as a touchpad tap
// or a fast player does, works the button it lands on.
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

using namespace e2e;

TEST(QuickClick, AClickInTheInstantThePointerArrivesWorksTheMenuButton) {
    if (!HaveXTools())
        GTEST_SKIP() << "Xvfb, xdotool and imagemagick are needed";
    ASSERT_TRUE(fs::exists(fs::path(QV_BIN_DIR) / "data" / "gui" / "windows" / "main_menu")) << "no sample data";
    XServer x;
    ASSERT_TRUE(x.m_ready);
    UseXServer(x);
    const pid_t pid = StartProgram(HomeLaunch());
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitUntil([] { return LogHas("Logo window shown: "); }, seconds(20))) << Log();
    std::this_thread::sleep_for(LOGO_TIME);
    EnterFirstName(x, "Ann");
    std::this_thread::sleep_for(milliseconds(800));

    // From the name dialog's button straight onto "New game", pressed as the pointer arrives.
    x.Tool("xdotool mousemove " + std::to_string(MENU_NEW_GAME_X) + " " + std::to_string(MENU_NEW_GAME_Y) + " click 1");
    EXPECT_TRUE(WaitUntil([] { return LogHas("Location loaded: location_1\\location_1"); }, seconds(20)))
        << "the click was lost";
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, seconds(20)), 0);
}
