// Full screen under a display larger than the game's mode: the display keeps its mode, the picture fills it
// between two black bars, and a click on the scaled picture reaches the thing drawn under it.
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <thread>
#include <utility>

namespace {

using namespace e2e;

// The 1024x768 picture scaled onto a 1920x1080 display: 1440x1080, between bars 240 pixels wide.
constexpr double SCALE = 1080.0 / 768.0;
constexpr int BAR = 240;
int ScreenX(int x) {
    return BAR + static_cast<int>(x * SCALE);
}
int ScreenY(int y) {
    return static_cast<int>(y * SCALE);
}

} // namespace

class FullScreen : public SampleGamePlay {
protected:
    FullScreen() : SampleGamePlay("1920x1080") {}
};

TEST_F(FullScreen, ScaledPictureFillsTheDisplayBetweenBarsAndClicksMapBack) {
    const XServer& x = X();

    ProgramLaunch launch = HomeLaunch();
    const pid_t pid = StartGame(launch);
    ASSERT_GT(pid, 0);
    // Past the logo, the menu asks for a first name; then a new game.
    ASSERT_TRUE(WaitForMenu(x));
    // Game pixels scaled onto the display.
    const auto click = [&](int px, int py) { Click(x, ScreenX(px), ScreenY(py)); };
    const auto dialog = [](const fs::path& shot) {
        const std::string rgb = Pixel(shot, ScreenX(600), ScreenY(492));
        return Channel(rgb, 2) >= 55 && Channel(rgb, 0) <= 40 && Channel(rgb, 1) <= 45;
    };
    ASSERT_TRUE(WaitForScreen(x, "the enter-name dialog", dialog));
    x.Tool("xdotool type --delay 80 Player");
    WaitForStill(x);
    click(DIALOG_LEFT_BUTTON_X, DIALOG_BUTTON_Y);
    ASSERT_TRUE(WaitForScreen(x, "the enter-name dialog closed", [&](const fs::path& shot) { return !dialog(shot); }));
    click(MENU_NEW_GAME_X, MENU_NEW_GAME_Y);
    ASSERT_TRUE(WaitForLog("Location loaded: location_1\\location_1")) << Log();
    // The loading cover fades out: the key shows.
    EXPECT_TRUE(WaitForScreen(x, "the brass key", [](const fs::path& shot) {
        return Channel(Pixel(shot, ScreenX(370), ScreenY(578)), 0) > 200;
    }));
    WaitForStill(x);

    EXPECT_NE(x.Tool("xdpyinfo 2>/dev/null | grep dimensions").find("1920x1080"), std::string::npos)
        << "the display's mode changed";
    const fs::path shot = Shot(x, "fullscreen");
    for (const auto& [px, py] : {std::pair{5, 5}, {BAR - 3, 540}, {1920 - BAR + 2, 540}, {1914, 1074}})
        EXPECT_EQ(Pixel(shot, px, py), "0,0,0") << px << "," << py << " lies on a bar";
    // The study's wall and floor, and the brass key, where the scaled picture puts them.
    const std::string wall = Pixel(shot, ScreenX(600), ScreenY(250));
    const std::string floor = Pixel(shot, ScreenX(60), ScreenY(720));
    const std::string key = Pixel(shot, ScreenX(370), ScreenY(578));
    EXPECT_GT(Channel(wall, 2), Channel(wall, 1)) << wall;
    EXPECT_GT(Channel(floor, 0), Channel(floor, 2)) << floor;
    EXPECT_GT(Channel(key, 0), 200) << key;
    // The picture reaches the bars: its first and last columns are the scene's, not black.
    EXPECT_NE(Pixel(shot, BAR + 2, ScreenY(720)), "0,0,0");
    EXPECT_NE(Pixel(shot, 1920 - BAR - 3, ScreenY(720)), "0,0,0");

    // The opening dialog and the pointer at the inventory.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(ClickAndSettle(x, ScreenX(900), ScreenY(650)));
    EXPECT_TRUE(ClickUntil(x, ScreenX(360), ScreenY(577), "the click on key", [] { return Clicked("key"); })) << Log();

    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, WAIT_LIMIT), 0);
}
