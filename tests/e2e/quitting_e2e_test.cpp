// The real program on the sample game under Xvfb, quit at awkward moments: a close request under the logo
// ends the program, and a quit right after a find keeps everything the find brings for the next run.
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace e2e;

// Window pixels (y down) of the first hint button, as the sample's models place it; each next one lies 30
// pixels to the right.
constexpr int FIRST_HINT_X = 859, HINT_Y = 697;
constexpr int CUP_X = 285, CUP_Y = 315;

// A golden hint star in the hint button at that index.
bool HintShown(const fs::path& shot, int index) {
    const std::string rgb = Pixel(shot, FIRST_HINT_X + 30 * index, HINT_Y);
    return Channel(rgb, 0) > 200 && Channel(rgb, 1) > 170 && Channel(rgb, 2) < 140;
}

class Quitting : public ::testing::Test {
protected:
    void SetUp() override {
        E2E_NEEDS_X_AND_THE_SAMPLE_GAME();
        m_x = std::make_unique<XServer>();
        ASSERT_TRUE(m_x->m_ready);
        UseXServer(*m_x);
    }
    void TearDown() override {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            WaitForExit(m_pid, seconds(20));
        }
    }
    std::unique_ptr<XServer> m_x;
    pid_t m_pid = -1;
};

TEST_F(Quitting, ACloseRequestUnderTheLogoEndsTheProgram) {
    m_pid = StartProgram(HomeLaunch());
    ASSERT_GT(m_pid, 0);
    ASSERT_TRUE(WaitUntil([] { return LogHas("Logo window shown: "); }, seconds(20))) << Log();
    std::this_thread::sleep_for(milliseconds(500));
    m_x->Tool("xdotool key alt+F4");
    EXPECT_EQ(WaitForExit(m_pid, seconds(20)), 0) << "the request under the logo was dropped";
    m_pid = -1;
}

TEST_F(Quitting, AQuitRightAfterAFindKeepsWhatTheFindBrings) {
    m_pid = StartProgram(HomeLaunch());
    ASSERT_GT(m_pid, 0);
    ASSERT_TRUE(StartNewGame(*m_x, "Player")) << Log();
    PassTheStudyIntro(*m_x);
    // The cup fades out, then goes to the inventory and brings a third hint; the game is left before.
    Click(*m_x, CUP_X, CUP_Y);
    m_x->Tool("xdotool key alt+F4");
    std::this_thread::sleep_for(milliseconds(700));
    Click(*m_x, DIALOG_LEFT_BUTTON_X, DIALOG_BUTTON_Y);
    ASSERT_EQ(WaitForExit(m_pid, seconds(20)), 0);

    fs::remove(UserFolder() / "qvlmar.html");
    m_pid = StartProgram(HomeLaunch());
    ASSERT_GT(m_pid, 0);
    std::this_thread::sleep_for(LOGO_TIME);
    Click(*m_x, MENU_NEW_GAME_X, MENU_NEW_GAME_Y); // the player is current already
    ASSERT_TRUE(WaitUntil([] { return LogHas("Location loaded: location_1\\location_1"); }, seconds(30))) << Log();
    std::this_thread::sleep_for(milliseconds(4000)); // the cover fades out and the cup and its card arrive
    const fs::path shot = Shot(*m_x, "after_restart");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(HintShown(shot, i)) << i;
    EXPECT_FALSE(HintShown(shot, 3));
}

} // namespace
