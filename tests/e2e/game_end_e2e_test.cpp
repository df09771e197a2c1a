// The real program on the sample game under Xvfb: a player resumed in the attic with the ring opens the
// chest and takes the crown, which ends the game with the credits. The saved game then starts anew: after a
// restart the menu's first button begins the first level, not the finished attic.
#include "e2e_points.h"
#include "e2e_profile.h"
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

using namespace e2e;

// Starts the program and continues the current player's game from the menu once it shows; false when the
// level does not load.
bool Continue(const XServer& x, pid_t& pid, const std::string& level) {
    SetLogsAside();
    pid = StartGame(HomeLaunch());
    return pid > 0 && WaitForMenu(x) && EnterLevel(x, level);
}

} // namespace

class GameEndE2E : public SampleGamePlay {};

TEST_F(GameEndE2E, AFinishedGameStartsAnewAfterTheCredits) {
    const XServer& x = X();

    // A first run makes the player; its saved game is moved to the attic with the ring in the inventory.
    const pid_t first = StartGame(HomeLaunch());
    ASSERT_GT(first, 0);
    const bool started = StartNewGame(x, "Player");
    kill(first, SIGTERM);
    ASSERT_EQ(WaitForExit(first, seconds(20)), 0);
    ASSERT_TRUE(started) << Log();
    ASSERT_TRUE(MoveSavedGameToTheAttic(PlayerFile()));
    {
        PlayerProfile profile;
        ASSERT_TRUE(ReadSavedProfile(PlayerFile(), profile));
        profile.AddItem("ring", 1);
        WriteSavedProfile(PlayerFile(), profile);
    }

    pid_t pid = -1;
    ASSERT_TRUE(Continue(x, pid, "location_3")) << Log();
    // The opening phrase is read on; the ring from the slot opens the chest, and the crown fades in.
    EXPECT_TRUE(ReadThePhrase(x, EMPTY_FLOOR.x, EMPTY_FLOOR.y));
    ASSERT_TRUE(ClickUntil(x, FIRST_SLOT, "the ring in the hand", [] { return LogHas("Hand: ring"); })) << Log();
    ASSERT_TRUE(ClickToTake(x, CHEST, "chest")) << Log();
    WaitForStill(x);
    ASSERT_TRUE(ClickToTake(x, CROWN, "crown")) << Log();
    // A closing strip comes before the credits.
    ASSERT_TRUE(ClickThroughStage(x, "gui\\comics\\comics_end", "Stage window shown: gui\\credits\\credits")) << Log();

    // The saved game no longer stands in the attic, nor keeps the crown.
    kill(pid, SIGTERM);
    ASSERT_EQ(WaitForExit(pid, seconds(20)), 0);
    PlayerProfile saved;
    ASSERT_TRUE(ReadSavedProfile(PlayerFile(), saved));
    EXPECT_EQ(saved.m_current_location, "");
    EXPECT_TRUE(saved.m_locations.empty());
    EXPECT_TRUE(saved.m_progress.m_items.empty());

    // The next game begins at the first level.
    ASSERT_TRUE(Continue(x, pid, "location_1")) << Log();
    EXPECT_FALSE(LogHas("Location loaded: location_3\\location_3"));
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, seconds(20)), 0);
}
