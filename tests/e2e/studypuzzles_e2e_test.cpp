// The real program on the sample game under Xvfb: two of the study's puzzles are opened where they stand
// and played by mouse: the box of jigsaw pieces on the floor, whose pieces are dragged onto their places,
// and the prism on the window sill, whose rays board is walked from its start to its goal. Each won puzzle
// takes its object away, which the player's profile keeps at exit. The clicks land on the element centres of the built
// forms, as the program's own readers place them.
#include "content/sample_game_fixture.h"
#include "e2e/e2e_support.h"
#include "engine/core/fileutil.h"
#include "engine/core/random.h"
#include "engine/core/resourcemanager.h"
#include "engine/core/timermanager.h"
#include "engine/model/modelmanager.h"
#include "engine/sound/soundresource.h"
#include "game/minigames/minigamefactory.h"
#include "game/minigames/puzzles/minigamecollectdetails.h"
#include "game/minigames/puzzles/minigamegetthroughrays.h"
#include "gui/sources/gui_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace e2e;

namespace {

// Window pixels (y down) of a GUI point (y up) on the 1024 x 768 screen.
struct Spot {
    int x;
    int y;
};
Spot ScreenOf(const cVector3& point) {
    return {int(std::lround(point.x)), 768 - int(std::lround(point.y))};
}

// The box of jigsaw pieces on the floor and the prism on the window sill, where their pictures are drawn.
constexpr Spot SPARE_PARTS{880, 592};
constexpr Spot PRISM{207, 288};

// The saved record of an object the won puzzle took away: disabled, faded out.
std::string GoneToken(const std::string& name) {
    return Le32(uint32_t(name.size())) + name + std::string("\x00\x01", 2) + Le32(0) + Le32(0);
}

// Presses at from, moves to to with the button held, and lets go, each step held over a few frames.
void Drag(const XServer& x, Spot from, Spot to) {
    x.Tool("xdotool mousemove " + std::to_string(from.x) + " " + std::to_string(from.y));
    Settle(x, milliseconds(200));
    x.Tool("xdotool mousedown 1");
    Settle(x, milliseconds(200));
    x.Tool("xdotool mousemove " + std::to_string(to.x) + " " + std::to_string(to.y));
    Settle(x, milliseconds(200));
    x.Tool("xdotool mouseup 1");
    Settle(x, milliseconds(250));
}

} // namespace

class StudyPuzzlesE2E : public SampleGameTest {
protected:
    // The games are made from the built data, as the program makes them, and run past their appear
    // animation, so that their elements stand where the player sees them.
    MiniGame* Start(const char* key) {
        MiniGame* game = CreateMiniGame(key, user);
        EXPECT_FALSE(game->m_incomplete) << key;
        Render();
        game->Show();
        for (int i = 0; i < 40 && (game->m_state != FORM_STATE_WORKING || game->m_input_guard > 0); ++i)
            At(0, 0);
        EXPECT_EQ(game->m_state, FORM_STATE_WORKING) << key;
        return game;
    }
    void At(int x, int y) {
        Frame(x, y, false);
        Render();
    }
    static cVector3 CentreOf(MiniGame* game, const std::string& name) {
        GUIWindow* element = game->FindChild(name);
        EXPECT_NE(element, nullptr) << name;
        return element && element->m_visual.m_main ? element->m_visual.m_main->m_bounds.m_center : cVector3();
    }

    // Each piece's drag, from its loose place to its home, outward from the centre piece, so that every
    // piece is dropped next to a placed one.
    std::vector<std::pair<Spot, Spot>> PieceDrags() {
        MiniGame* game = Start("collect_details");
        std::vector<int> order;
        for (int i = 0; i < COLLECT_PIECES; ++i)
            if (i != COLLECT_CENTRE)
                order.push_back(i);
        auto ring = [](int i) { return std::max(std::abs(i / COLLECT_GRID - 3), std::abs(i % COLLECT_GRID - 3)); };
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return ring(a) < ring(b); });
        std::vector<std::pair<Spot, Spot>> drags;
        for (int i : order) {
            const std::string cell = std::to_string(i / COLLECT_GRID + 1) + "_" + std::to_string(i % COLLECT_GRID + 1);
            drags.emplace_back(ScreenOf(CentreOf(game, "picture" + cell)), ScreenOf(CentreOf(game, "empty" + cell)));
        }
        delete game;
        return drags;
    }

    // The tiles the arrows lead through, from the start tile to the goal.
    std::vector<Spot> RaysPath() {
        auto* game = static_cast<MiniGameGetThroughRays*>(Start("get_through_rays"));
        std::vector<Spot> path;
        for (int at = RAYS_START_TILE; at != RAYS_GOAL_TILE && path.size() < RAYS_TILE_COUNT;) {
            at = RaysTarget(at, RAYS_BOARD[at]);
            if (at < 0 || at >= RAYS_TILE_COUNT)
                break;
            path.push_back(ScreenOf(game->m_tiles[at]->m_visual.m_main->m_bounds.m_center));
        }
        delete game;
        return path;
    }
};

TEST_F(StudyPuzzlesE2E, TheJigsawAndTheRaysAreSolvedWhereTheyStand) {
    E2E_NEEDS_X_AND_THE_SAMPLE_GAME();
    const std::vector<std::pair<Spot, Spot>> drags = PieceDrags();
    ASSERT_EQ(drags.size(), size_t(COLLECT_PIECES - 1));
    const std::vector<Spot> path = RaysPath();
    ASSERT_FALSE(path.empty());
    fs::remove(UserFolder() / "qvlmar.html");

    XServer x;
    ASSERT_TRUE(x.m_ready);
    UseXServer(x);
    ProgramLaunch launch = HomeLaunch();
    const pid_t pid = StartProgram(launch);
    ASSERT_GT(pid, 0);
    // Past the logo, the menu asks for a first name; then a new game.
    ASSERT_TRUE(StartNewGame(x, "Player")) << Log();

    // The opening dialog and the inventory pointer are clicked away; the study is seen with no object under
    // the cursor, so that no tooltip shows.
    PassTheStudyIntro(x);
    x.Tool("xdotool mousemove 1000 384");
    Settle(x, milliseconds(500));
    const fs::path study = TestHome() / "study.png";
    x.Tool("import -window root '" + study.string() + "'");
    const Spot spare = SPARE_PARTS;
    const Spot prism = PRISM;
    // The probes: a point of the game's board that the study does not show, once it has stopped moving,
    // says a game is ready; the night sky in the window seen again says it has gone.
    const fs::path probe = TestHome() / "probe.png";
    auto pixel = [&](Spot at) {
        x.Tool("import -window root '" + probe.string() + "'");
        return Pixel(probe, at.x, at.y);
    };
    auto settled = [&](Spot at) {
        std::string last;
        return WaitUntil(
            [&] {
                const std::string now = pixel(at);
                const bool still = now == last && now != Pixel(study, at.x, at.y);
                last = now;
                return still;
            },
            WAIT_LIMIT);
    };
    const Spot frame{300, 150}; // the night sky in the window, which both boards cover
    auto closed = [&] { return WaitUntil([&] { return pixel(frame) == Pixel(study, frame.x, frame.y); }, WAIT_LIMIT); };

    ASSERT_TRUE(ClickToTake(x, spare.x, spare.y, "spare_parts")) << Log();
    ASSERT_TRUE(settled(drags.front().first)) << "the spare parts game does not appear";
    Settle(x, milliseconds(1500)); // its first input passes
    for (const auto& [from, to] : drags) {
        Drag(x, from, to);
    }
    ASSERT_TRUE(closed()) << "the spare parts game is still open";
    // The script takes no click until the box has faded out.
    x.Tool("xdotool mousemove 1000 384"); // no object under the cursor
    ASSERT_TRUE(settled(spare)) << "the box of jigsaw pieces stays";

    ASSERT_TRUE(ClickToTake(x, prism.x, prism.y, "prism")) << Log();
    ASSERT_TRUE(settled(path.front())) << "the rays game does not appear";
    Settle(x, milliseconds(1500));
    for (const Spot& tile : path)
        Click(x, tile.x, tile.y);
    ASSERT_TRUE(closed()) << "the rays game is still open";
    x.Tool("xdotool mousemove 1000 384"); // no object under the cursor
    ASSERT_TRUE(settled(prism)) << "the prism stays";

    const fs::path after = TestHome() / "after.png";
    x.Tool("import -window root '" + after.string() + "'");
    EXPECT_NE(Pixel(after, spare.x, spare.y), Pixel(study, spare.x, spare.y))
        << "the box of jigsaw pieces is still there";
    EXPECT_NE(Pixel(after, prism.x, prism.y), Pixel(study, prism.x, prism.y)) << "the prism is still there";

    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, WAIT_LIMIT), 0);

    const std::string profile = ReadWholeFile(UserFolder() / "usersdata" / "profiles" / "8010897121101114.prf");
    ASSERT_FALSE(profile.empty());
    EXPECT_NE(profile.find(GoneToken("spare_parts")), std::string::npos);
    EXPECT_NE(profile.find(GoneToken("prism")), std::string::npos);
    EXPECT_NE(profile.find(Le32(9) + "music_box" + std::string("\x01\x01", 2)), std::string::npos);
    const std::string log = Log();
    EXPECT_EQ(log.find("Error:"), std::string::npos) << log;
}
