// The real program on the sample game under Xvfb: a player who leaves an i-spy search for the main menu and
// continues finds the panel as it was before the search, and a new search runs as the first did.
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

using namespace e2e;

namespace {

// Window pixels (y down) of the panel's lens and menu buttons, the game menu's "exit to menu", the journal
// button and the small map's marker of the first location.
constexpr int LENS_X = 124, LENS_Y = 717;
constexpr int PANEL_MENU_X = 910, PANEL_MENU_Y = 732;
constexpr int GAME_MENU_EXIT_X = 512, GAME_MENU_EXIT_Y = 564;
constexpr int JOURNAL_X = 27, JOURNAL_Y = 715;
constexpr int GATE_MARKER_X = 278, GATE_MARKER_Y = 227;

size_t Count(const std::string& text, const std::string& line) {
    size_t count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++count;
    return count;
}

// The lens offers the searches (the offer after those the log holds); the hero's phrase on the map is
// clicked away and the first marker opens a search. False when nothing is offered.
bool OpenSearch(const XServer& x) {
    const size_t before = Count(Log(), "I-spy search offered: ");
    for (int i = 0; i < 5 && Count(Log(), "I-spy search offered: ") == before; ++i) {
        Click(x, LENS_X, LENS_Y);
        std::this_thread::sleep_for(milliseconds(1500));
    }
    if (Count(Log(), "I-spy search offered: ") == before)
        return false;
    std::this_thread::sleep_for(milliseconds(1500));
    Click(x, 900, 650);
    std::this_thread::sleep_for(milliseconds(800));
    Click(x, GATE_MARKER_X, GATE_MARKER_Y);
    std::this_thread::sleep_for(milliseconds(2500)); // the picture sweeps in
    return true;
}

// The journal's red book on the panel, which the search mode hides.
bool JournalShown(const fs::path& shot) {
    const std::string rgb = Pixel(shot, JOURNAL_X, JOURNAL_Y);
    return Channel(rgb, 0) > 120 && Channel(rgb, 1) < 80 && Channel(rgb, 2) < 80;
}

} // namespace

TEST(SearchLeft, ContinuingAfterLeavingASearchStartsWithoutIt) {
    if (!HaveXTools())
        GTEST_SKIP() << "Xvfb, xdotool and imagemagick are needed";
    ASSERT_TRUE(fs::exists(fs::path(QV_BIN_DIR) / "data" / "get_hint")) << "the sample data is not built";
    XServer x;
    ASSERT_TRUE(x.m_ready);
    UseXServer(x);
    const pid_t pid = StartProgram(HomeLaunch());
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(StartNewGame(x, "Player")) << Log();
    PassTheStudyIntro(x);
    EXPECT_TRUE(JournalShown(Shot(x, "before_search")));

    // The key ends the first help; the book gives the lens.
    Click(x, 360, 577);
    std::this_thread::sleep_for(milliseconds(1200));
    Click(x, 412, 417);
    std::this_thread::sleep_for(milliseconds(1500));
    ASSERT_TRUE(OpenSearch(x)) << Log();
    ClickAwayTutorialSteps(x);
    EXPECT_FALSE(JournalShown(Shot(x, "search")));

    // Out to the main menu through the game menu, and back.
    Click(x, PANEL_MENU_X, PANEL_MENU_Y);
    std::this_thread::sleep_for(milliseconds(800));
    Click(x, GAME_MENU_EXIT_X, GAME_MENU_EXIT_Y);
    std::this_thread::sleep_for(milliseconds(3000)); // the fade to the menu
    Click(x, MENU_NEW_GAME_X, MENU_NEW_GAME_Y);
    ASSERT_TRUE(WaitUntil([] { return Count(Log(), "Location loaded: location_1\\location_1") == 2; }, seconds(30)))
        << Log();
    std::this_thread::sleep_for(milliseconds(1500)); // the loading cover fades out
    EXPECT_TRUE(JournalShown(Shot(x, "continued"))) << "the panel is still in search mode";

    // A new search opens and runs.
    ASSERT_TRUE(OpenSearch(x)) << Log();
    std::this_thread::sleep_for(milliseconds(1000));
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "the program has ended";
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, seconds(20)), 0);
    EXPECT_EQ(Log().find("): Error"), std::string::npos) << Log();
}
