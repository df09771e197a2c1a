// The real program on the sample game under Xvfb: it starts on the logo, reaches the main menu, which asks
// for a first name and creates that profile, shows the credits by the hidden way, starts the game through
// the loading cover, and asks before
// it closes: Alt+F4 in the menu and in the game shows the yes/no box, "no" plays on, "yes" exits with the
// configuration and the profile saved.
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>

using namespace e2e;

class MainMenu : public SampleGamePlay {};

// The first frame, the logo's, builds only the textures it draws and leaves out the draws under the logo's white
// screen; the start's other textures are built right after it is presented, and the menu and its name dialog
// show whole after the logo.
TEST_F(MainMenu, TheFirstFrameBuildsWhatItDrawsAndTheRestRightAfterIt) {
    const XServer& x = X();
    const pid_t pid = StartGame();
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitForLog("First frame presented with ")) << Log();
    unsigned built = 0, after = 0, covered = 0;
    const std::string counts = LastLogValue("First frame presented with ");
    ASSERT_EQ(std::sscanf(counts.c_str(),
                          "%u textures built; %u more built after it; %u draws under a cover set their states only",
                          &built, &after, &covered),
              3)
        << counts;
    EXPECT_GE(built, 1u) << "the logo's";
    EXPECT_GE(after, 1u) << "the textures of windows the first frame does not draw wait";
    EXPECT_GE(covered, 1u) << "the menu and the dialog under the logo's white screen";
    const std::string log = Log();
    EXPECT_LT(log.find("Logo window shown: "), log.find("First frame presented with "));

    ASSERT_TRUE(WaitForMenu(x));
    const fs::path menu = Shot(x, "menu_and_name");
    EXPECT_TRUE(ShowsColour(menu, 600, 635, {22, 51, 46})) << "the menu's \"Leave\", out of use below the dialog";
    EXPECT_TRUE(ShowsDialog(menu));
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, WAIT_LIMIT), 0);
}

TEST_F(MainMenu, LogoMenuFirstNameGameAndTheExitQuestion) {
    const XServer& x = X();

    ProgramLaunch launch = HomeLaunch();
    const pid_t pid = StartGame(launch);
    ASSERT_GT(pid, 0);

    // The logo, which lasts seconds only: its log line. Then the menu asks for the first player's name.
    ASSERT_TRUE(WaitForLog("Logo window shown: ")) << Log();
    ASSERT_TRUE(WaitForMenu(x));
    EXPECT_TRUE(ShowsDialog(Shot(x, "name")));
    ASSERT_TRUE(EnterFirstName(x, "Ann"));
    const fs::path profile = UserFolder() / "usersdata" / "profiles" / "65110110.prf";
    EXPECT_TRUE(WaitForSave(profile));
    WaitForStill(x);
    EXPECT_FALSE(ShowsDialog(Shot(x, "menu")));

    // The hidden way to the credits: the labels "New game", "Options" and "Leave" in turn, three times.
    const std::string wall = Pixel(Shot(x, "before_credits"), 40, 40);
    for (int pass = 0; pass < 3; ++pass)
        for (const int y : {269, 409, 619}) {
            x.Tool("xdotool mousemove 440 " + std::to_string(y)); // the labels' boxes fit their texts
            WaitForStill(x);
        }
    // The credits' starry night is darker than the menu's wall.
    EXPECT_TRUE(
        WaitForScreen(x, "the credits", [](const fs::path& shot) { return Channel(Pixel(shot, 40, 40), 2) < 40; }));
    const std::string night = Pixel(Shot(x, "credits"), 40, 40);
    EXPECT_NE(night, wall);
    EXPECT_LT(Channel(night, 2), 40) << night;
    // The lines, then the prompt, after which a click goes back to the menu.
    EXPECT_TRUE(ClickUntil(x, 900, 700, "the menu after the credits",
                           [&] { return Pixel(Shot(x, "after_credits"), 40, 40) == wall; }));
    WaitForStill(x);
    EXPECT_EQ(Pixel(Shot(x, "after_credits"), 40, 40), wall);

    // Alt+F4 in the menu asks; "no" keeps the program running. The answer is clicked once the question
    // has opened.
    const auto ask_and_stay = [&](const std::string& where) {
        x.Tool("xdotool key alt+F4");
        EXPECT_TRUE(WaitForScreen(x, "the question in the " + where, ShowsDialog));
        WaitForStill(x);
        Click(x, DIALOG_RIGHT_BUTTON_X, DIALOG_BUTTON_Y);
        EXPECT_TRUE(
            WaitForScreen(x, "the " + where + " again", [](const fs::path& shot) { return !ShowsDialog(shot); }));
        EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "the program has ended";
    };
    ask_and_stay("menu");

    // The game starts behind the loading cover; Alt+F4 in the game asks as well: "no" plays on, "yes"
    // leaves.
    ASSERT_TRUE(EnterLevel(x, "location_1")) << Log();
    ask_and_stay("game");
    fs::remove(UserFolder() / "qvlmar.xml");
    x.Tool("xdotool key alt+F4");
    ASSERT_TRUE(WaitForScreen(x, "the question to leave", ShowsDialog));
    WaitForStill(x);
    Click(x, DIALOG_LEFT_BUTTON_X, DIALOG_BUTTON_Y);
    EXPECT_EQ(WaitForExit(pid, WAIT_LIMIT), 0);

    EXPECT_TRUE(fs::exists(UserFolder() / "qvlmar.xml")) << "the configuration is written at exit";
    EXPECT_NE(ReadWholeFile(profile).find("location_1"), std::string::npos) << "the game is saved at exit";
}
