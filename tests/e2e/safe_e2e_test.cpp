// The real program on the sample game under Xvfb: a game saved in the attic resumes there; the painting's
// close-up shows the label with the safe's number, and the player types it on the wall safe's keypad,
// which opens the safe. The player's profile keeps the opened safe at exit.
#include "e2e_points.h"
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <thread>

namespace {

using namespace e2e;

// The paper of the label in the painting's close-up, in window pixels (y down).
using Point = ScreenPoint;
constexpr Point LABEL_PAPER{606, 540};

} // namespace

class SafeE2E : public SampleGamePlay {};

TEST_F(SafeE2E, TheNumberOnThePaintingOpensTheAtticSafe) {
    const XServer& x = X();

    pid_t pid = -1;
    ASSERT_TRUE(ResumeInTheAttic(x, HomeLaunch(), pid)) << Log();
    const fs::path profile = PlayerFile();
    const auto click = [&](Point point) { Click(x, point.x, point.y); };
    click(EMPTY_FLOOR); // the opening phrase
    click(EMPTY_FLOOR);

    // The painting's close-up holds the label with the number.
    ASSERT_TRUE(TakeAndSettle(x, PAINTING.x, PAINTING.y, "painting")) << Log();
    const fs::path painting = Shot(x, "painting");
    const std::string paper = Pixel(painting, LABEL_PAPER.x, LABEL_PAPER.y);
    EXPECT_GT(Channel(paper, 0), 200) << paper;
    EXPECT_GT(Channel(paper, 2), 170) << paper;
    ASSERT_TRUE(TakeAndSettle(x, CLOSE_UP_BACK.x, CLOSE_UP_BACK.y, "back")) << Log();

    ASSERT_TRUE(TakeAndSettle(x, SAFE.x, SAFE.y, "safe")) << Log(); // the safe appears
    const fs::path open = Shot(x, "safe");
    const std::string door = Pixel(open, SAFE_DOOR.x, SAFE_DOOR.y);
    EXPECT_EQ(door, "76,90,102") << "the safe's steel door";
    // Each key is clicked until the safe's display shows it (the last opens the safe).
    for (char key : std::string("6038E"))
        ASSERT_TRUE(TypeKey(x, SafeKey(key), SAFE_DISPLAY, std::string("the key ") + key)) << Log();
    // The safe disappears, the wall safe opens and its card flies out.
    EXPECT_TRUE(WaitForScreen(x, "the safe gone and the wall safe open", [&](const fs::path& shot) {
        return Pixel(shot, SAFE_DOOR.x, SAFE_DOOR.y) != door && WallSafeOpen(shot);
    }));
    WaitForStill(x);

    const fs::path after = Shot(x, "safe_opened");
    EXPECT_NE(Pixel(after, SAFE_DOOR.x, SAFE_DOOR.y), door) << "the safe is still shown";
    EXPECT_TRUE(WallSafeOpen(after)) << "the wall safe stands open";

    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, WAIT_LIMIT), 0);
    const std::string saved = ReadWholeFile(profile);
    EXPECT_NE(saved.find(Le32(4) + "safe" + std::string("\x00", 1)), std::string::npos) << "the safe is disabled";
}
