// The main menu's sub-screens and the in-game menu in the real program: players are created, renamed and
// deleted on the players screen and stay so after a restart with their saved games; the options set the
// music volume and full screen, which the configuration keeps across a restart; the game menu opens from
// the panel and its OK and cancel close it and give the input back to the game.
#include "e2e_points.h"
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <regex>
#include <string>
#include <thread>

namespace {

using namespace e2e;

// Window pixels (y down) of the main menu's buttons and of the sub-screens' controls.
constexpr int MENU_X = 512, MENU_PROFILES_Y = 340, MENU_OPTIONS_Y = 410, MENU_RECORDS_Y = 480, MENU_HELP_Y = 550;
constexpr int SCREEN_BUTTON_Y = 596;
constexpr int PLAYERS_BUTTON_X = 674, PLAYERS_NEW_Y = 234, PLAYERS_RENAME_Y = 288, PLAYERS_DELETE_Y = 342;
constexpr int PLAYERS_BACK_Y = 596;
constexpr int OPTIONS_MUSIC_Y = 346, OPTIONS_BOX_X = 282, OPTIONS_BOX_Y = 418;
constexpr int OPTIONS_OK_X = 327, OPTIONS_BUTTON_Y = 596;
constexpr int GAME_MENU_OK_X = 327, GAME_MENU_CANCEL_X = 697, GAME_MENU_BUTTON_Y = 618;
constexpr int GAME_MENU_EXIT_Y = 564, GAME_MENU_HELP_Y = 510, GAME_MENU_HELP_OK_Y = 564;

// The name on a row of the players' list (the names' glyphs take the clicks).
int PlayersRowY(int row) {
    return 232 + 46 * row;
}

fs::path ProfileFile(const std::string& digits) {
    return UserFolder() / "usersdata" / "profiles" / (digits + ".prf");
}

// A name as the profile list stores it: UTF-16 units, little-endian.
std::string Wide(const std::string& name) {
    std::string units;
    for (const char c : name)
        units += std::string{c, '\0'};
    return units;
}

std::string ConfigValue(const std::string& key) {
    const std::string text = ReadWholeFile(UserFolder() / "qvlmar.xml");
    std::smatch found;
    if (std::regex_search(text, found, std::regex("id=\"" + key + "\" value=\"([^\"]*)\"")))
        return found[1];
    return "";
}

// Holds the left button there until a slider has paged to the cursor.
void Hold(const XServer& x, int px, int py) {
    x.Tool("xdotool mousemove " + std::to_string(px) + " " + std::to_string(py));
    WaitForStill(x);
    const std::string before = ScreenBytes(x);
    x.Tool("xdotool mousedown 1");
    EXPECT_TRUE(WaitForChangeThenStill(x, before));
    x.Tool("xdotool mouseup 1");
    WaitForStill(x);
}

void TypeName(const XServer& x, const std::string& name, int erase) {
    EXPECT_TRUE(WaitForScreen(x, "the name dialog", ShowsDialog));
    WaitForStill(x);
    x.Tool("xdotool mousemove " + std::to_string(DIALOG_NAME_X) + " " + std::to_string(DIALOG_NAME_Y));
    if (erase > 0)
        x.Tool("xdotool key --delay 60 --repeat " + std::to_string(erase) + " BackSpace");
    x.Tool("xdotool type --delay 80 '" + name + "'");
    WaitForStill(x);
    EXPECT_TRUE(ClickAndSettle(x, DIALOG_LEFT_BUTTON_X, DIALOG_BUTTON_Y));
}

void Quit(pid_t pid) {
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, WAIT_LIMIT), 0);
}

} // namespace

class MenuScreens : public SampleGamePlay {};

TEST_F(MenuScreens, PlayersAreCreatedRenamedAndDeletedAndStaySoAfterARestart) {
    const XServer& x = X();

    // Ann plays the first location, then leaves through the game menu: her game is saved.
    pid_t pid = StartGame(HomeLaunch());
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(StartNewGame(x, "Ann")) << Log();
    EXPECT_TRUE(ClickAndSettle(x, PANEL_MENU));
    // The fade to the menu; a click that came while the game menu still opened is repeated.
    EXPECT_TRUE(ClickUntilShown(x, MENU_X, GAME_MENU_EXIT_Y, "the game menu closed",
                                [&] { return !ShowsGameMenu(Shot(x, "waiting")); }));
    EXPECT_TRUE(WaitForScreen(x, "the main menu", ShowsMainMenu));
    WaitForStill(x);
    ASSERT_TRUE(WaitForSave(ProfileFile("65110110"), [](const std::string& profile) {
        return profile.find("location_1") != std::string::npos;
    }));

    // Bob and Cid are created; Cid, the current player, becomes Dan; Bob is chosen and deleted.
    EXPECT_TRUE(ClickAndSettle(x, MENU_X, MENU_PROFILES_Y));
    const fs::path players = Shot(x, "players");
    EXPECT_TRUE(ShowsBoard(players, 230, 160)) << "the players screen is shown";
    for (const char* name : {"Bob", "Cid"}) {
        Click(x, PLAYERS_BUTTON_X, PLAYERS_NEW_Y);
        TypeName(x, name, 0);
    }
    EXPECT_TRUE(WaitForSave(ProfileFile("67105100")));
    Shot(x, "players_three");
    Click(x, PLAYERS_BUTTON_X, PLAYERS_RENAME_Y);
    TypeName(x, "Dan", 3);
    EXPECT_TRUE(WaitForSave(ProfileFile("6897110")));
    Click(x, 280, PlayersRowY(1));
    EXPECT_TRUE(ClickAndSettle(x, PLAYERS_BUTTON_X, PLAYERS_DELETE_Y));
    EXPECT_TRUE(ShowsDialog(Shot(x, "delete_question")));
    EXPECT_TRUE(ClickAndSettle(x, DIALOG_LEFT_BUTTON_X, DIALOG_BUTTON_Y));
    Shot(x, "players_after");
    EXPECT_TRUE(ClickAndSettle(x, PLAYERS_BUTTON_X, PLAYERS_BACK_Y));
    EXPECT_FALSE(ShowsBoard(Shot(x, "menu_again"), 230, 160)) << "back closes the players screen";
    Quit(pid);

    pid = StartGame(HomeLaunch());
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitForMenu(x));
    EXPECT_TRUE(ClickAndSettle(x, MENU_X, MENU_PROFILES_Y));
    Shot(x, "players_restarted");
    Quit(pid);
    const std::string list = ReadWholeFile(UserFolder() / "usersdata" / "profiles.pmf");
    EXPECT_NE(list.find(Wide("Ann")), std::string::npos);
    EXPECT_NE(list.find(Wide("Dan")), std::string::npos);
    EXPECT_EQ(list.find(Wide("Bob")), std::string::npos);
    EXPECT_EQ(list.find(Wide("Cid")), std::string::npos);
    EXPECT_NE(ReadWholeFile(ProfileFile("65110110")).find("location_1"), std::string::npos) << "Ann's game";
    EXPECT_TRUE(fs::exists(ProfileFile("6897110")));
    EXPECT_FALSE(fs::exists(ProfileFile("6611198")));
    EXPECT_FALSE(fs::exists(ProfileFile("67105100")));
    EXPECT_EQ(Log().find("): Error"), std::string::npos) << Log();
}

TEST_F(MenuScreens, TheGameMenuGivesTheInputBackAndTheOptionsSetMusicAndFullScreenForGood) {
    const XServer& x = X();

    // In the game: the panel's button opens the game menu; cancel, then OK close it.
    pid_t pid = StartGame(HomeLaunch());
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(StartNewGame(x, "Ann")) << Log();
    for (const int button : {GAME_MENU_CANCEL_X, GAME_MENU_OK_X}) {
        EXPECT_TRUE(ClickAndSettle(x, PANEL_MENU));
        EXPECT_TRUE(ShowsGameMenu(Shot(x, "game_menu"))) << "the game menu is shown";
        EXPECT_TRUE(ClickAndSettle(x, button, GAME_MENU_BUTTON_Y));
        EXPECT_FALSE(ShowsGameMenu(Shot(x, "game_menu_closed"))) << button;
    }
    // The menu's help opens the help board over it; its button closes the board, the menu's cancel the menu.
    EXPECT_TRUE(ClickAndSettle(x, PANEL_MENU));
    const fs::path menu = Shot(x, "game_menu_help_before");
    EXPECT_TRUE(ClickAndSettle(x, MENU_X, GAME_MENU_HELP_Y));
    const fs::path help = Shot(x, "game_menu_help");
    EXPECT_NE(Pixel(help, MENU_X, 300), Pixel(menu, MENU_X, 300)) << "the help board is shown";
    EXPECT_TRUE(ClickAndSettle(x, MENU_X, GAME_MENU_HELP_OK_Y));
    EXPECT_EQ(Pixel(Shot(x, "game_menu_help_closed"), MENU_X, 300), Pixel(menu, MENU_X, 300));
    EXPECT_TRUE(ClickAndSettle(x, GAME_MENU_CANCEL_X, GAME_MENU_BUTTON_Y));
    // The game takes clicks again: the key on the floor.
    Click(x, 900, 650);
    Click(x, FINDS[0].x, FINDS[0].y);
    EXPECT_TRUE(WaitForLog("Click: key")) << Log();
    EXPECT_TRUE(ClickAndSettle(x, PANEL_MENU));
    // The fade to the menu; a click that came while the game menu still opened is repeated.
    EXPECT_TRUE(ClickUntilShown(x, MENU_X, GAME_MENU_EXIT_Y, "the game menu closed",
                                [&] { return !ShowsGameMenu(Shot(x, "waiting")); }));
    EXPECT_TRUE(WaitForScreen(x, "the main menu", ShowsMainMenu));
    WaitForStill(x);

    // The records and the help open from the menu and close with their one button.
    for (const int menu_y : {MENU_RECORDS_Y, MENU_HELP_Y}) {
        EXPECT_TRUE(ClickAndSettle(x, MENU_X, menu_y));
        EXPECT_TRUE(ShowsBoard(Shot(x, menu_y == MENU_HELP_Y ? "help" : "records"), 230, 160)) << menu_y;
        EXPECT_TRUE(ClickAndSettle(x, MENU_X, SCREEN_BUTTON_Y));
        EXPECT_FALSE(ShowsBoard(Shot(x, "menu"), 230, 160)) << menu_y;
    }

    // In the menu's options: the music track a quarter of the way along, the full-screen box off, OK.
    EXPECT_TRUE(ClickAndSettle(x, MENU_X, MENU_OPTIONS_Y));
    EXPECT_TRUE(ShowsBoard(Shot(x, "options"), 230, 160)) << "the options are shown";
    Hold(x, 400, OPTIONS_MUSIC_Y);
    Click(x, OPTIONS_BOX_X, OPTIONS_BOX_Y);
    Shot(x, "options_set");
    EXPECT_TRUE(ClickAndSettle(x, OPTIONS_OK_X, OPTIONS_BUTTON_Y)); // the display is recreated
    // A window on a screen of the game's own size: the screen's corner is no longer the game's.
    EXPECT_TRUE(
        WaitForScreen(x, "the game in a window", [](const fs::path& shot) { return Pixel(shot, 3, 3) == "0,0,0"; }));
    WaitForStill(x);
    EXPECT_EQ(Pixel(Shot(x, "windowed"), 3, 3), "0,0,0");
    Quit(pid);
    const float music = std::stof("0" + ConfigValue("music_volume"));
    EXPECT_GT(music, 0.15f) << ConfigValue("music_volume");
    EXPECT_LT(music, 0.35f) << ConfigValue("music_volume");
    EXPECT_EQ(ConfigValue("video_fullscreen"), "false");

    // A second run reads them and writes them back unchanged.
    pid = StartGame(HomeLaunch());
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitForMenu(x));
    EXPECT_EQ(Pixel(Shot(x, "restarted"), 3, 3), "0,0,0") << "the program starts in a window";
    Quit(pid);
    EXPECT_EQ(ConfigValue("video_fullscreen"), "false");
    EXPECT_EQ(std::stof("0" + ConfigValue("music_volume")), music);
    EXPECT_EQ(Log().find("): Error"), std::string::npos) << Log();
}
