// The real program on the sample game under Xvfb: a player who leaves an i-spy search for the main menu and
// continues finds the panel as it was before the search, and a new search runs as the first did.
#include "e2e_points.h"
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>

using namespace e2e;

namespace {

// The red of the journal's book on the panel, which the search mode hides.
constexpr ScreenPoint JOURNAL_BOOK{27, 715};

bool JournalShown(const fs::path& shot) {
    const std::string rgb = Pixel(shot, JOURNAL_BOOK.x, JOURNAL_BOOK.y);
    return Channel(rgb, 0) > 120 && Channel(rgb, 1) < 80 && Channel(rgb, 2) < 80;
}

// The lens offers the searches (an offer after those the log holds), and the panel goes into the search
// mode; the hero's phrase on the map is clicked away and the first marker opens a search. False when
// nothing is offered or the panel stays as it was.
testing::AssertionResult OpenSearch(const XServer& x) {
    const size_t before = LogCount("I-spy search offered: ");
    if (auto offered =
            ClickUntil(x, LENS, "a search offered", [&] { return LogCount("I-spy search offered: ") > before; });
        !offered)
        return offered;
    if (auto mode =
            WaitForScreen(x, "the panel in the search mode", [](const fs::path& shot) { return !JournalShown(shot); });
        !mode)
        return mode;
    WaitForStill(x);
    EXPECT_TRUE(ClickAndSettle(x, EMPTY_FLOOR));
    EXPECT_TRUE(ClickAndSettle(x, GATE_MARKER)); // the picture sweeps in
    return testing::AssertionSuccess();
}

class SearchLeft : public SampleGamePlay {};

} // namespace

TEST_F(SearchLeft, ContinuingAfterLeavingASearchStartsWithoutIt) {
    const XServer& x = X();
    const pid_t pid = StartGame(HomeLaunch());
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(StartNewGame(x, "Player")) << Log();
    EXPECT_TRUE(PassTheStudyIntro(x));
    EXPECT_TRUE(JournalShown(Shot(x, "before_search")));

    // The key ends the first help; the book gives the lens.
    ASSERT_TRUE(ClickToTake(x, FINDS[0].x, FINDS[0].y, FINDS[0].name)) << Log();
    ASSERT_TRUE(ClickToTake(x, FINDS[2].x, FINDS[2].y, FINDS[2].name)) << Log();
    ASSERT_TRUE(OpenSearch(x)) << Log();
    ClickAwayTutorialSteps(x);
    EXPECT_FALSE(JournalShown(Shot(x, "search")));

    // Out to the main menu through the game menu, and back.
    ASSERT_TRUE(ClickUntil(x, PANEL_MENU, "the game menu", [&] { return ShowsGameMenu(Shot(x, "game_menu")); }));
    WaitForStill(x);
    ASSERT_TRUE(ClickUntil(x, GAME_MENU_EXIT, "the game menu closed",
                           [&] { return !ShowsGameMenu(Shot(x, "game_menu_closed")); }));
    ASSERT_TRUE(WaitForScreen(x, "the main menu", ShowsMainMenu));
    WaitForStill(x);
    ASSERT_TRUE(EnterLevel(x, "location_1")) << Log();
    EXPECT_TRUE(JournalShown(Shot(x, "continued"))) << "the panel is still in search mode";

    // A new search opens and runs.
    ASSERT_TRUE(OpenSearch(x)) << Log();
    WaitForStill(x);
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "the program has ended";
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, seconds(20)), 0);
    EXPECT_EQ(Log().find("): Error"), std::string::npos) << Log();
}
