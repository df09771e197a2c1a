// The real program on the sample game under Xvfb, in the garden hall: the tooltip of the torn photograph's
// piece by the right edge stays on the screen, and that piece can be taken before the other one.
#include "e2e_support.h"

#include "game/Sources/profile/playerprofile.h"
#include "game/Sources/profile/profilesystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using namespace e2e;

using Point = ScreenPoint;
constexpr Point PHOTO_RIGHT{904, 330};

// The player "Player", current, whose game stands at the start of the second level.
void SeedPlayerInTheSecondLevel() {
    ProfileSystem* system = ProfileSystem::Instance() ? ProfileSystem::Instance() : ProfileSystem::CreateInstance();
    system->Init(new GameProfileFormat(ProgramPath(UserFolder())));
    ProfileList* list = system->GetProfileList();
    PlayerProfile* profile = list->AddProfile(u"Player");
    ASSERT_NE(profile, nullptr);
    ASSERT_TRUE(list->SetCurrentProfile(u"Player"));
    profile->ResetForNewGame();
    profile->m_current_location = "location_2";
    ASSERT_TRUE(profile->Save());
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

} // namespace

TEST(HallPieces, TheRightPieceComesFirstAndItsTooltipStaysOnTheScreen) {
    if (!HaveXTools())
        GTEST_SKIP() << "Xvfb, xdotool and imagemagick are needed";
    ASSERT_TRUE(fs::exists(fs::path(QV_BIN_DIR) / "data" / "levels")) << "the sample data is not built";
    fs::remove_all(UserFolder());
    SeedPlayerInTheSecondLevel();
    XServer x;
    ASSERT_TRUE(x.m_ready);
    UseXServer(x);

    const pid_t pid = StartProgram(HomeLaunch());
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitForMenu(x));
    ASSERT_TRUE(EnterLevel(x, "location_2")) << Log();
    Click(x, 900, 650); // the hall's opening phrase
    Settle(x, milliseconds(500));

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

    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, WAIT_LIMIT), 0);
}
