// The real program on the sample game under Xvfb: the telephone on the study's window sill opens the
// phone, the player reads the hero's phrase, dials its number with the keyboard's main row, its keypad and
// the phone's own keys, and the won game takes the token away, which the player's profile keeps at exit.
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using namespace e2e;

// The width of the dialled number in the phone's field: the span of its light pixels, as ImageMagick's trim
// gives it ("WxH+X+Y"); 0 when there are none.
int NumberWidth(const fs::path& shot) {
    const std::string box =
        Run("convert '" + shot.string() + "' -crop 290x50+370+152 +repage -threshold 80% -format '%@' info:");
    return box.rfind("0x0", 0) == 0 ? 0 : std::atoi(box.c_str());
}

} // namespace

class MiniGameE2E : public SampleGamePlay {};

TEST_F(MiniGameE2E, ThePhoneDialledInTheStudyTakesItsTokenAway) {
    const XServer& x = X();

    ProgramLaunch launch = HomeLaunch();
    const pid_t pid = StartGame(launch);
    ASSERT_GT(pid, 0);
    // Past the logo, the menu asks for a first name; then a new game.
    ASSERT_TRUE(StartNewGame(x, "Player")) << Log();

    // The opening dialog and the inventory pointer are clicked away; the telephone stands on the window
    // sill.
    EXPECT_TRUE(PassTheStudyIntro(x));
    ASSERT_TRUE(TakeAndSettle(x, 135, 275, "telephone")) << Log(); // the phone appears
    EXPECT_TRUE(ReadThePhrase(x, 900, 650)); // the hero's phrase on where the number is, once it shows
    const fs::path open = Shot(x, "phone");
    EXPECT_EQ(Pixel(open, 510, 210), "122,31,31") << "the phone's red body"; // between the keys
    // The first digits from the keyboard, the number in the field growing with them.
    const int zero = NumberWidth(open);
    EXPECT_GT(zero, 0) << "no 0 in the number field";
    int dialled = 0;
    x.Tool("xdotool mousemove 1000 380");
    x.Tool("xdotool key --delay 100 8 1 2");
    EXPECT_TRUE(WaitForScreen(x, "812 dialled from the main row", [&](const fs::path& shot) {
        dialled = NumberWidth(shot);
        return dialled > 2 * zero;
    }));
    const int main_row = dialled;
    x.Tool("xdotool key --delay 100 KP_0 KP_9");
    EXPECT_TRUE(WaitForScreen(x, "81209 dialled from the keypad", [&](const fs::path& shot) {
        dialled = NumberWidth(shot);
        return dialled > main_row + zero;
    }));
    // The last digits clicked, each until the number on the phone shows it.
    for (char digit : std::string("43"))
        ASSERT_TRUE(TypeKey(x, PhoneKey(digit), PHONE_DISPLAY, std::string("the digit ") + digit)) << Log();
    // The phone disappears, the script goes on.
    EXPECT_TRUE(
        WaitForScreen(x, "the phone gone", [](const fs::path& shot) { return Pixel(shot, 510, 210) != "122,31,31"; }));
    WaitForStill(x);

    const fs::path after = Shot(x, "after");
    EXPECT_NE(Pixel(after, 510, 210), "122,31,31") << "the phone is still open";
    EXPECT_NE(Pixel(after, 135, 275), Pixel(open, 135, 275)) << "the telephone is still there";

    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, WAIT_LIMIT), 0);

    // The study's saved state has the telephone disabled with no opacity left, and the clock as it was.
    const std::string profile = ReadWholeFile(UserFolder() / "usersdata" / "profiles" / "8010897121101114.prf");
    ASSERT_FALSE(profile.empty());
    EXPECT_NE(profile.find(Le32(9) + "telephone" + std::string("\x00\x01", 2) + Le32(0) + Le32(0)), std::string::npos);
    EXPECT_NE(profile.find(Le32(10) + "hall_clock" + std::string("\x01\x01", 2)), std::string::npos);
}
