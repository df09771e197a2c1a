// The real program on the sample game under Xvfb, in the garden hall. The tooltip of the torn
// photograph's piece by the right edge stays on the screen, and that piece can be taken before the other
// one. Closing the door's letter sets the gem into the door while the hero says what happens; then the
// town map draws the way up, and the attic opens with the hero's phrase that names its six hidden things.
#include "e2e_profile.h"
#include "e2e_support.h"

#include "game/Sources/profile/playerprofile.h"
#include "game/Sources/profile/profilesystem.h"
#include "game/minigames/puzzles/minigamelock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace e2e;

using Point = ScreenPoint;
constexpr Point PHOTO_RIGHT{904, 330};
constexpr Point DOOR{680, 408};
constexpr Point DOOR_GEM{680, 350}; // the socket above the door's knob
constexpr Point BESIDE_LETTER{900, 300};
constexpr Point READ_ON{900, 650};

// The player "Player", current, at the start of the garden hall with those items in the inventory.
void SeedPlayerInTheHall(const std::vector<ItemCount>& items) {
    SeedPlayerAtTheStartOf("location_2", [&](PlayerProfile& profile) { profile.m_progress.m_items = items; });
}

// The box of the white text pixels in a rectangle of the screenshot, as ImageMagick's trim gives it
// ("WxH+X+Y"), or empty when there are none.
std::string WhiteBox(const fs::path& shot, int x, int y, int width, int height) {
    const std::string box =
        Run("convert '" + shot.string() + "' -crop " + std::to_string(width) + "x" + std::to_string(height) + "+" +
            std::to_string(x) + "+" + std::to_string(y) + " +repage -threshold 92% -format '%@' info:");
    return box.rfind("0x0", 0) == 0 ? std::string() : box;
}

// The x of the box's right edge within its rectangle, from "WxH+X+Y".
int RightOf(const std::string& box) {
    const size_t cross = box.find('x');
    const size_t plus = box.find('+');
    if (cross == std::string::npos || plus == std::string::npos)
        return -1;
    return std::stoi(box.substr(0, cross)) + std::stoi(box.substr(plus + 1));
}

// A test in the garden hall: the program started on the player there, the hall's opening phrase read.
class HallPlay : public SampleGamePlay {
protected:
    void Enter(const std::vector<ItemCount>& items) {
        SeedPlayerInTheHall(items);
        m_pid = StartGame(HomeLaunch());
        ASSERT_GT(m_pid, 0);
        ASSERT_TRUE(WaitForMenu(X()));
        ASSERT_TRUE(EnterLevel(X(), "location_2")) << Log();
        EXPECT_TRUE(ClickAndSettle(X(), READ_ON.x, READ_ON.y)); // the hall's opening phrase
    }
    void TearDown() override {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        EXPECT_EQ(WaitForExit(m_pid, WAIT_LIMIT), 0);
    }
    pid_t m_pid = -1;
};
using HallPieces = HallPlay;
using HallStairs = HallPlay;
using HallToolBox = HallPlay;

} // namespace

TEST_F(HallPieces, TheRightPieceComesFirstAndItsTooltipStaysOnTheScreen) {
    ASSERT_NO_FATAL_FAILURE(Enter({}));
    const XServer& x = X();

    // The tooltip of the piece by the right edge ends short of it, with room to spare.
    x.Tool("xdotool mousemove " + std::to_string(PHOTO_RIGHT.x) + " " + std::to_string(PHOTO_RIGHT.y));
    std::string text;
    EXPECT_TRUE(WaitForScreen(x, "the piece's tooltip", [&](const fs::path& shot) {
        text = WhiteBox(shot, 700, PHOTO_RIGHT.y - 32, 324, 15);
        return !text.empty();
    }));
    EXPECT_LT(700 + RightOf(text), 1012) << "the tooltip runs to the right edge: " << text;

    // The right piece is taken first, and the journal pointer follows it.
    ASSERT_TRUE(ClickToTake(x, PHOTO_RIGHT.x, PHOTO_RIGHT.y, "photo_right")) << Log();
    EXPECT_TRUE(WaitForLog("Tutorial pointer: tutjournal_diary")) << Log();
}

TEST_F(HallStairs, TheGemSetsIntoTheDoorTheMapDrawsTheWayAndTheAtticIsIntroduced) {
    ASSERT_NO_FATAL_FAILURE(Enter({ItemCount{"gem", 1}}));
    const XServer& x = X();

    // The gem opens the door's letter; a click beside it closes it.
    ASSERT_TRUE(ClickToTake(x, DOOR.x, DOOR.y, "door")) << Log();
    ASSERT_TRUE(WaitForLog("Mini-game shown: letter")) << Log();
    ASSERT_TRUE(ClickUntil(x, BESIDE_LETTER.x, BESIDE_LETTER.y, "the letter closed", [] {
        return LogHas("Mini-game ended: close");
    })) << Log();

    // The hero says what happens, over the hall with the gem in its socket; the attic waits for that.
    EXPECT_TRUE(WaitForScreen(x, "the hero's word on the door", ShowsBubble));
    WaitForStill(x);
    const fs::path door = Shot(x, "door_gem");
    const std::string gem = Pixel(door, DOOR_GEM.x, DOOR_GEM.y);
    EXPECT_GT(Channel(gem, 1), 180) << "no gem in the door: " << gem;
    EXPECT_FALSE(LogHas("Location loaded: location_3\\location_3")) << "the attic came at once";

    // A click moves on: the town map draws the way up, and the next click brings the attic.
    Click(x, READ_ON.x, READ_ON.y);
    ASSERT_TRUE(ClickThroughStage(x, "gui\\map\\map", "Location loaded: location_3\\location_3")) << Log();
    EXPECT_TRUE(WaitForScreen(x, "the attic's opening phrase", ShowsBubble));
}

namespace {

// The tool box's padlock, a point on each rod that it covers at its start and in the middle of its track,
// and a point of each rod's sign off the red sign's cross.
constexpr Point PADLOCK{548, 462};
constexpr Point LOCK_PHRASE{500, 130};
Point LockRod(int k) {
    return {262 + 150 * k, 400};
}
Point LockSign(int k) {
    return {262 + 150 * k, 149};
}
enum class Sign { NONE, GREEN, RED };
Sign SignOf(int r, int g) {
    return g > 150 && r < 120 ? Sign::GREEN : r > 150 && g < 120 ? Sign::RED : Sign::NONE;
}
Sign SignOf(const fs::path& shot, int k) {
    const std::string rgb = Pixel(shot, LockSign(k).x, LockSign(k).y);
    return SignOf(Channel(rgb, 0), Channel(rgb, 1));
}
// The same, read from the raw bytes of a 1024 x 768 screen (ScreenBytes).
Sign SignOf(const std::string& screen, int k) {
    constexpr size_t WIDTH = 1024, HEIGHT = 768;
    if (screen.size() < WIDTH * HEIGHT * 3)
        return Sign::NONE;
    const size_t at = (static_cast<size_t>(LockSign(k).y) * WIDTH + static_cast<size_t>(LockSign(k).x)) * 3;
    return SignOf(static_cast<unsigned char>(screen[at]), static_cast<unsigned char>(screen[at + 1]));
}
// Rod k's track looks otherwise in two raw screens: the rod has moved.
bool RodMoved(const std::string& a, const std::string& b, int k) {
    constexpr size_t WIDTH = 1024, HEIGHT = 768, TOP = 180, BOTTOM = 590, HALF_WIDTH = 45;
    if (a.size() != b.size() || a.size() < WIDTH * HEIGHT * 3)
        return false;
    const size_t left = static_cast<size_t>(LockSign(k).x) - HALF_WIDTH;
    for (size_t y = TOP; y < BOTTOM; ++y) {
        const size_t at = (y * WIDTH + left) * 3;
        if (a.compare(at, 2 * HALF_WIDTH * 3, b, at, 2 * HALF_WIDTH * 3) != 0)
            return true;
    }
    return false;
}

} // namespace

// The lock of the tool box is opened as a player reads it: a rod that lights green came in order and stays,
// a red one broke the order and all go back; the rods are tried one after the other behind those known.
TEST_F(HallToolBox, TheLockOpensByItsSigns) {
    ASSERT_NO_FATAL_FAILURE(Enter({}));
    const XServer& x = X();
    ASSERT_TRUE(ClickToTake(x, PADLOCK, "padlock")) << Log();
    // The hero on the order and on the colours of the signs.
    ASSERT_TRUE(WaitForScreen(x, "the hero's phrase over the lock", ShowsBubble));
    ASSERT_TRUE(ClickUntil(x, LOCK_PHRASE, "the phrases read", [&] { return !ShowsBubble(Shot(x, "lock")); }));
    x.Tool("xdotool mousemove 1000 700");
    WaitForStill(x);

    // The rod's sign once it has come to the middle. A rod slides for as long as the program takes, and
    // clicks are ignored while one moves. A red sign stands only half a second before the rods go back, so
    // a rod that moved and then stood at its start again with no sign lit, or one whose click put out the
    // green of the known rods, answered red. A click that moved nothing leaves the screen standing still while the
    // program runs, and is given again.
    std::vector<int> known; // the rods in order, standing in the middle
    const auto sign_after_click = [&](int k) {
        Sign sign = Sign::NONE;
        for (int tries = 0; tries < 5 && sign == Sign::NONE; ++tries) {
            const std::string before = ScreenBytes(x);
            std::vector<int> lit; // the known rods whose green shows before the click
            for (int j : known)
                if (j != k && SignOf(before, j) == Sign::GREEN)
                    lit.push_back(j);
            Click(x, LockRod(k));
            x.Tool("xdotool mousemove 1000 700");
            std::string last = before;
            int64_t since = ProgramRunTime();
            bool moved = false;
            WaitFor("the sign of rod " + std::to_string(k + 1) + " or a screen standing still", [&] {
                std::this_thread::sleep_for(milliseconds(200));
                std::string now = ScreenBytes(x);
                sign = SignOf(now, k);
                if (sign != Sign::NONE)
                    return true;
                moved = moved || RodMoved(before, now, k);
                if (std::any_of(lit.begin(), lit.end(), [&](int j) { return SignOf(now, j) == Sign::NONE; })) {
                    sign = Sign::RED;
                    return true;
                }
                const int64_t ran = ProgramRunTime();
                if (Differ(now, last)) {
                    last = std::move(now);
                    since = ran;
                    return false;
                }
                if (ran >= 0 && since >= 0 && ran - since < STILL_RUN_NS)
                    return false;
                if (moved)
                    sign = Sign::RED;
                return true;
            });
        }
        EXPECT_NE(sign, Sign::NONE) << "rod " << k + 1 << " does not answer";
        return sign;
    };
    for (int round = 0; round < 10 && known.size() < 3; ++round) {
        for (int k = 0; k < LOCK_ROD_COUNT && known.size() < 3; ++k) {
            if (std::find(known.begin(), known.end(), k) != known.end())
                continue;
            if (sign_after_click(k) == Sign::GREEN) {
                known.push_back(k);
                continue;
            }
            // Red: every rod goes back; the known ones are clicked again in their order.
            ASSERT_TRUE(WaitForScreen(x, "the rods back", [&](const fs::path& shot) {
                for (int j = 0; j < LOCK_ROD_COUNT; ++j)
                    if (SignOf(shot, j) != Sign::NONE)
                        return false;
                return true;
            }));
            WaitForStill(x);
            for (int j : known)
                ASSERT_EQ(sign_after_click(j), Sign::GREEN) << "rod " << j + 1 << " was in order";
        }
    }
    ASSERT_EQ(known.size(), 3u);
    for (int k = 0; k < LOCK_ROD_COUNT; ++k)
        if (std::find(known.begin(), known.end(), k) == known.end())
            Click(x, LockRod(k));
    EXPECT_TRUE(WaitForLog("Mini-game ended: win")) << Log();
}
