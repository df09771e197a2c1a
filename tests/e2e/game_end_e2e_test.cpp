// The real program on the sample game under Xvfb: a player resumed in the attic with the ring opens the
// chest and takes the crown, which ends the game with the credits. The saved game then starts anew: after a
// restart the menu's first button begins the first level, not the finished attic.
#include "e2e_support.h"

#include "engine/core/memorystream.h"
#include "game/Sources/profile/playerfile.h"
#include "game/Sources/profile/playerprofile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <thread>

namespace {

using namespace e2e;

// Window pixels (y down), as the sample's models place them.
constexpr ScreenPoint EMPTY_FLOOR{900, 650};
constexpr ScreenPoint FIRST_SLOT{182, 718};
constexpr ScreenPoint CHEST{500, 558};
constexpr ScreenPoint CROWN{500, 474};

bool ReadProfile(const fs::path& file, PlayerProfile& profile) {
    const std::string bytes = ReadWholeFile(file);
    cMemoryStream stream;
    stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.Seek(0, SEEK_ORIGIN_BEGIN);
    return ReadPlayerFileHeader(stream, "ZKPRF", PROFILE_VERSION) && profile.Read(stream);
}

bool WriteProfile(const fs::path& file, PlayerProfile& profile) {
    cMemoryStream stream;
    WritePlayerFileHeader("ZKPRF", PROFILE_VERSION, stream);
    profile.Write(stream);
    WriteWholeFile(file, std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize()));
    return true;
}

// Clicks until the log has the entry: the game takes no click while a thing fades or flies.
bool ClickUntilLogged(const XServer& x, ScreenPoint point, const std::string& entry) {
    for (int i = 0; i < 8 && !LogHas(entry); ++i) {
        Click(x, point.x, point.y);
        WaitUntil([&] { return LogHas(entry); }, seconds(1));
    }
    return LogHas(entry);
}

// Starts the program and continues the current player's game from the menu; false when the level does not
// load.
bool Continue(const XServer& x, pid_t& pid, const std::string& level) {
    fs::remove(UserFolder() / "qvlmar.html");
    pid = StartProgram(HomeLaunch());
    if (pid <= 0)
        return false;
    std::this_thread::sleep_for(LOGO_TIME);
    Click(x, MENU_NEW_GAME_X, MENU_NEW_GAME_Y);
    return WaitUntil([&] { return LogHas("Location loaded: " + level + "\\" + level); }, seconds(30));
}

} // namespace

TEST(GameEndE2E, AFinishedGameStartsAnewAfterTheCredits) {
    E2E_NEEDS_X_AND_THE_SAMPLE_GAME();
    XServer x;
    ASSERT_TRUE(x.m_ready);
    UseXServer(x);

    // A first run makes the player; its saved game is moved to the attic with the ring in the inventory.
    const pid_t first = StartProgram(HomeLaunch());
    ASSERT_GT(first, 0);
    const bool started = StartNewGame(x, "Player");
    kill(first, SIGTERM);
    ASSERT_EQ(WaitForExit(first, seconds(20)), 0);
    ASSERT_TRUE(started) << Log();
    ASSERT_TRUE(MoveSavedGameToTheAttic(PlayerFile()));
    {
        PlayerProfile profile;
        ASSERT_TRUE(ReadProfile(PlayerFile(), profile));
        profile.AddItem("ring", 1);
        ASSERT_TRUE(WriteProfile(PlayerFile(), profile));
    }

    pid_t pid = -1;
    ASSERT_TRUE(Continue(x, pid, "location_3")) << Log();
    std::this_thread::sleep_for(milliseconds(1500)); // the loading cover fades out
    for (int i = 0; i < 2; ++i) {                    // the opening phrase
        Click(x, EMPTY_FLOOR.x, EMPTY_FLOOR.y);
        std::this_thread::sleep_for(milliseconds(600));
    }
    ASSERT_TRUE(ClickUntilLogged(x, FIRST_SLOT, "Hand: ring")) << Log();
    ASSERT_TRUE(ClickUntilLogged(x, CHEST, "Click: chest<BR>")) << Log();
    std::this_thread::sleep_for(milliseconds(1500)); // the crown fades in
    ASSERT_TRUE(ClickUntilLogged(x, CROWN, "Click: crown<BR>")) << Log();
    // A closing strip comes before the credits.
    ASSERT_TRUE(ClickThroughStage(x, "gui\\comics\\comics_end", "Stage window shown: gui\\credits\\credits")) << Log();

    // The saved game no longer stands in the attic, nor keeps the crown.
    kill(pid, SIGTERM);
    ASSERT_EQ(WaitForExit(pid, seconds(20)), 0);
    PlayerProfile saved;
    ASSERT_TRUE(ReadProfile(PlayerFile(), saved));
    EXPECT_EQ(saved.m_current_location, "");
    EXPECT_TRUE(saved.m_locations.empty());
    EXPECT_TRUE(saved.m_progress.m_items.empty());

    // The next game begins at the first level.
    ASSERT_TRUE(Continue(x, pid, "location_1")) << Log();
    EXPECT_FALSE(LogHas("Location loaded: location_3\\location_3"));
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, seconds(20)), 0);
}
