// The real program on the sample game under Xvfb, quit at awkward moments: a close request under the logo
// ends the program, and a quit right after a find keeps everything the find brings for the next run.
#include "e2e_points.h"
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>

namespace {

using namespace e2e;

class Quitting : public SampleGamePlay {
protected:
    void TearDown() override {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            WaitForExit(m_pid, seconds(20));
        }
    }
    pid_t m_pid = -1;
};

TEST_F(Quitting, ACloseRequestUnderTheLogoEndsTheProgram) {
    // The logo lasts seconds only: the program is held still as soon as its log tells that the logo is
    // shown, so that the request is queued while the screen still shows the logo (or the black before it)
    // and is the first thing the program reads when it goes on. A start whose logo had gone by then does
    // not count and is tried again.
    for (int start = 0; start < 3; ++start) {
        m_pid = StartGame(HomeLaunch());
        ASSERT_GT(m_pid, 0);
        ASSERT_TRUE(WaitForLog("Logo window shown: ")) << Log();
        kill(m_pid, SIGSTOP);
        const bool past_the_logo = ShowsAfterTheLogo(Shot(X(), "held"));
        if (!past_the_logo)
            X().Tool("xdotool key alt+F4");
        kill(m_pid, SIGCONT);
        if (!past_the_logo) {
            EXPECT_EQ(WaitForExit(m_pid, seconds(20)), 0) << "the request under the logo was dropped";
            m_pid = -1;
            return;
        }
        kill(m_pid, SIGTERM);
        ASSERT_EQ(WaitForExit(m_pid, seconds(20)), 0);
        m_pid = -1;
        SetLogsAside();
    }
    FAIL() << "the logo had gone each time the program was held; last screenshot: " << LastShot();
}

TEST_F(Quitting, AQuitRightAfterAFindKeepsWhatTheFindBrings) {
    const XServer& x = X();
    m_pid = StartGame(HomeLaunch());
    ASSERT_GT(m_pid, 0);
    ASSERT_TRUE(StartNewGame(x, "Player")) << Log();
    EXPECT_TRUE(PassTheStudyIntro(x));
    // The cup fades out, then goes to the inventory and brings a third hint; the game is left before, with
    // the close request right after the click and "yes" as soon as the question shows.
    const Find& cup = FINDS[1];
    Click(x, cup.x, cup.y);
    x.Tool("xdotool key alt+F4");
    ASSERT_TRUE(WaitForScreen(x, "the question before leaving", ShowsDialog));
    int code = -1;
    EXPECT_TRUE(ClickUntil(x, DIALOG_LEFT_BUTTON_X, DIALOG_BUTTON_Y, "the program to end", [&] {
        code = WaitForExit(m_pid, milliseconds(1));
        return code != -1;
    }));
    ASSERT_EQ(code, 0);

    // The next run continues the game: the cup and its card arrive, bringing the third hint and no other.
    SetLogsAside();
    m_pid = StartGame(HomeLaunch());
    ASSERT_GT(m_pid, 0);
    ASSERT_TRUE(WaitForMenu(x));
    ASSERT_TRUE(EnterLevel(x, "location_1")) << Log(); // the player is current already
    ASSERT_TRUE(WaitForScreen(x, "the third hint", [](const fs::path& shot) { return HintShown(shot, 2); })) << Log();
    WaitForStill(x);
    const fs::path shot = Shot(x, "after_restart");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(HintShown(shot, i)) << i;
    EXPECT_FALSE(HintShown(shot, 3));
}

} // namespace
