// The real program on the sample game under Xvfb: it starts on the logo, reaches the main menu, which asks
// for a first name and creates that profile, shows the credits by the hidden way, starts the game through
// the loading cover, and asks before
// it closes: Alt+F4 in the menu and in the game shows the yes/no box, "no" plays on, "yes" exits with the
// configuration and the profile saved.
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

using namespace e2e;

TEST(MainMenu, LogoMenuFirstNameGameAndTheExitQuestion) {
    if (!HaveXTools())
        GTEST_SKIP() << "Xvfb, xdotool and imagemagick are needed";
    ASSERT_TRUE(fs::exists(fs::path(QV_BIN_DIR) / "data" / "gui" / "windows" / "main_menu")) << "no sample data";
    XServer x;
    ASSERT_TRUE(x.m_ready);
    UseXServer(x);

    ProgramLaunch launch = HomeLaunch();
    const pid_t pid = StartProgram(launch);
    ASSERT_GT(pid, 0);

    // The logo: its white screen around the emblem.
    ASSERT_TRUE(WaitForLog("Logo window shown: ")) << Log();
    EXPECT_TRUE(
        WaitForScreen(x, "the logo", [](const fs::path& shot) { return Pixel(shot, 40, 40) == "255,255,255"; }));

    // The menu asks for the first player's name.
    ASSERT_TRUE(WaitForMenu(x));
    EXPECT_TRUE(ShowsDialog(Shot(x, "name")));
    ASSERT_TRUE(EnterFirstName(x, "Ann"));
    const fs::path profile = UserFolder() / "usersdata" / "profiles" / "65110110.prf";
    EXPECT_TRUE(WaitForSave(profile));
    Settle(x, milliseconds(500));
    EXPECT_FALSE(ShowsDialog(Shot(x, "menu")));

    // The hidden way to the credits: the labels "New game", "Options" and "Leave" in turn, three times.
    const std::string wall = Pixel(Shot(x, "before_credits"), 40, 40);
    for (int pass = 0; pass < 3; ++pass)
        for (const int y : {269, 409, 619}) {
            x.Tool("xdotool mousemove 440 " + std::to_string(y)); // the labels' boxes fit their texts
            Settle(x, milliseconds(200));
        }
    Settle(x, milliseconds(1000));
    const std::string night = Pixel(Shot(x, "credits"), 40, 40);
    EXPECT_NE(night, wall);
    EXPECT_LT(Channel(night, 2), 40) << night; // the credits' starry night is darker than the menu's wall
    Settle(x, milliseconds(6500));             // the lines, then the prompt
    x.Tool("xdotool mousemove 900 700");
    Click(x, 900, 700);
    Settle(x, milliseconds(800));
    EXPECT_EQ(Pixel(Shot(x, "after_credits"), 40, 40), wall);

    // Alt+F4 in the menu asks; "no" keeps the program running.
    x.Tool("xdotool key alt+F4");
    Settle(x, milliseconds(700));
    EXPECT_TRUE(ShowsDialog(Shot(x, "menu_question")));
    Click(x, DIALOG_RIGHT_BUTTON_X, DIALOG_BUTTON_Y);
    Settle(x, milliseconds(500));
    EXPECT_FALSE(ShowsDialog(Shot(x, "menu_again")));
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "the program has ended";

    // The game starts behind the loading cover.
    Click(x, MENU_NEW_GAME_X, MENU_NEW_GAME_Y);
    ASSERT_TRUE(WaitForLog("Location loaded: location_1\\location_1")) << Log();
    Settle(x, milliseconds(1500));

    // Alt+F4 in the game asks as well: "no" plays on, "yes" leaves.
    x.Tool("xdotool key alt+F4");
    Settle(x, milliseconds(700));
    EXPECT_TRUE(ShowsDialog(Shot(x, "game_question")));
    Click(x, DIALOG_RIGHT_BUTTON_X, DIALOG_BUTTON_Y);
    Settle(x, milliseconds(500));
    EXPECT_FALSE(ShowsDialog(Shot(x, "game_again")));
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "the program has ended";
    fs::remove(UserFolder() / "qvlmar.xml");
    x.Tool("xdotool key alt+F4");
    Settle(x, milliseconds(700));
    Click(x, DIALOG_LEFT_BUTTON_X, DIALOG_BUTTON_Y);
    EXPECT_EQ(WaitForExit(pid, WAIT_LIMIT), 0);

    EXPECT_TRUE(fs::exists(UserFolder() / "qvlmar.xml")) << "the configuration is written at exit";
    EXPECT_NE(ReadWholeFile(profile).find("location_1"), std::string::npos) << "the game is saved at exit";
}
