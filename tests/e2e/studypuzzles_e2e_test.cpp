// The real program on the sample game under Xvfb: three of the study's puzzles are opened where they
// stand, their rules read from the hero's phrases, and played by mouse: the box of jigsaw pieces on the
// floor, whose pieces are dragged onto their places (its whole picture is shown large below the frame, and a
// piece dropped on a wrong place goes back), the
// prism on the window sill, whose rays board is walked from its start to its goal, and the stone disc on
// the wall, whose rings are dragged round until the screen shows each quarter of the picture by the corner
// stone of its colour. Each won puzzle takes its object away, which the player's profile keeps at exit. The
// clicks land on the element centres of the built forms, as the program's own readers place them; the rays
// board's arrows, like the disc's rings, are read off the screen.
#include "content/sample_game_fixture.h"
#include "e2e/e2e_support.h"
#include "engine/core/files/fileutil.h"
#include "engine/core/maths/random.h"
#include "engine/core/resources/resourcemanager.h"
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
#include <thread>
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
constexpr Spot STONE_RINGS{434, 268};
// The jigsaw's whole picture below its frame: near its top left and bottom right corners.
constexpr Spot PREVIEW_CORNERS[] = {{390, 410}, {634, 652}};

// The saved record of an object the won puzzle took away: disabled, faded out.
std::string GoneToken(const std::string& name) {
    return Le32(uint32_t(name.size())) + name + std::string("\x00\x01", 2) + Le32(0) + Le32(0);
}

// Presses at from, moves to to with the button held, and lets go, each step held over a few frames.
void Drag(const XServer& x, Spot from, Spot to) {
    x.Tool("xdotool mousemove " + std::to_string(from.x) + " " + std::to_string(from.y));
    WaitForStill(x);
    x.Tool("xdotool mousedown 1");
    WaitForStill(x);
    x.Tool("xdotool mousemove " + std::to_string(to.x) + " " + std::to_string(to.y));
    WaitForStill(x);
    x.Tool("xdotool mouseup 1");
    WaitForStill(x);
}

// The stone disc's rings about the middle of the screen: the radius at which each ring is looked at and
// pressed, and the colours of the picture's quarters clockwise from the top right, as the disc's frame
// shows them in its corners; the arrow and the crescent, and their outline.
constexpr Spot DISC{512, 384};
constexpr double RING_RADII[] = {45.0, 90.0, 150.0, 210.0};
constexpr double DRAG_RADIUS = 320.0; // a wide circle, where a pixel is a small angle
struct Rgb {
    int r;
    int g;
    int b;
};
constexpr Rgb QUARTERS[] = {{181, 85, 46}, {63, 122, 74}, {47, 91, 143}, {217, 177, 59}};
constexpr Rgb MARKS[] = {{243, 234, 214}, {42, 37, 32}};

// The screen point at a radius and an angle in degrees clockwise from the top about the disc's middle.
Spot OnDisc(double radius, double degrees) {
    const double a = degrees * M_PI / 180.0;
    return {int(std::lround(DISC.x + radius * std::sin(a))), int(std::lround(DISC.y - radius * std::cos(a)))};
}

// The quarter (0 to 3) whose colour a raw screen's pixel is nearest, or -1 when a mark is nearer.
int QuarterAt(const std::string& screen, Spot at) {
    const size_t i = (size_t(at.y) * 1024 + size_t(at.x)) * 3;
    if (i + 2 >= screen.size())
        return -1;
    const auto distance = [&](const Rgb& c) {
        const int r = uint8_t(screen[i]) - c.r, g = uint8_t(screen[i + 1]) - c.g, b = uint8_t(screen[i + 2]) - c.b;
        return r * r + g * g + b * b;
    };
    int best = -1, nearest = 1 << 30;
    for (int q = 0; q < 4; ++q)
        if (distance(QUARTERS[q]) < nearest) {
            nearest = distance(QUARTERS[q]);
            best = q;
        }
    for (const Rgb& mark : MARKS)
        if (distance(mark) < nearest)
            return -1;
    return nearest < 40 * 40 ? best : -1;
}

// How far the ring at the radius stands turned clockwise from home, in degrees, from where the player sees
// its red quarter meet the green one and its blue quarter the yellow one; NaN when neither edge is seen
// (the disc is gone).
double RingTurn(const std::string& screen, double radius) {
    constexpr int STEPS = 1440;
    std::vector<int> quarter(STEPS);
    for (int i = 0; i < STEPS; ++i)
        quarter[i] = QuarterAt(screen, OnDisc(radius, i * 360.0 / STEPS));
    // The two edges' turns are averaged about the first, so that a ring half a turn off, whose edges read
    // about +180 and -180, reads half a turn and not home.
    double first = 0.0, sum = 0.0;
    int found = 0;
    for (const auto& [from, home] : {std::pair{0, 90.0}, std::pair{2, 270.0}})
        for (int i = 0; i < STEPS; ++i) {
            if (quarter[i] != from)
                continue;
            int j = 1;
            while (j < 8 && quarter[(i + j) % STEPS] == -1)
                ++j;
            if (quarter[(i + j) % STEPS] != from + 1)
                continue;
            const double edge = (i + j / 2.0) * 360.0 / STEPS;
            const double turn = std::remainder(edge - home, 360.0);
            if (!found)
                first = turn;
            sum += first + std::remainder(turn - first, 360.0);
            ++found;
            break;
        }
    return found ? sum / found : std::nan("");
}

// Turns the ring at the radius as the player does: pressed on it at three o'clock, the cursor drawn a little
// along the ring and out to a wide circle, then round the disc's middle by that many degrees (clockwise when
// positive), and let go once the screen shows the ring where the turn takes it (a ring turns one and a half
// times as far as the cursor). A loaded machine may take the press and the first move in one frame, which
// misses the ring, or the last steps and the release in one, which drops them: a ring that does not follow is
// let go at once, and one that stops short is left to the next round.
void DragRing(const XServer& x, double radius, double degrees) {
    constexpr double START = 90.0; // a whole pixel at every radius, so that the press costs no angle
    constexpr double NUDGE = 6.0;  // a few pixels along the smallest ring
    auto move = [&](Spot at) {
        x.Tool("xdotool mousemove " + std::to_string(at.x) + " " + std::to_string(at.y));
        std::this_thread::sleep_for(milliseconds(40)); // a frame or two for each step
    };
    auto turned_by = [&](double before) { return std::remainder(RingTurn(ScreenBytes(x), radius) - before, 360.0); };
    auto let_go = [&] {
        x.Tool("xdotool mouseup 1");
        x.Tool("xdotool mousemove 1010 60"); // off the disc, so that its picture is seen whole
        WaitForStill(x);
    };
    const double before = RingTurn(ScreenBytes(x), radius);
    move(OnDisc(radius, START));
    WaitForStill(x);
    x.Tool("xdotool mousedown 1");
    WaitForStill(x);
    const double nudge = degrees < 0.0 ? -NUDGE : NUDGE;
    move(OnDisc(radius, START + nudge));
    move(OnDisc(DRAG_RADIUS, START + nudge));
    if (!WaitUntil([&] { return std::abs(turned_by(before)) > NUDGE / 2.0; }, milliseconds(3000))) {
        let_go(); // the press missed the ring
        return;
    }
    const int steps = std::max(1, int(std::ceil(std::abs(degrees - nudge) / 2.0)));
    for (int k = 1; k <= steps; ++k)
        move(OnDisc(DRAG_RADIUS, START + nudge + (degrees - nudge) * k / steps));
    WaitUntil([&] { return std::abs(std::remainder(turned_by(before) - 1.5 * degrees, 360.0)) < 1.0; },
              milliseconds(3000));
    let_go();
}

// A raw screen's pixel as red, green and blue.
Rgb PixelOf(const std::string& screen, Spot at) {
    const size_t i = (size_t(at.y) * 1024 + size_t(at.x)) * 3;
    if (i + 2 >= screen.size())
        return {0, 0, 0};
    return {uint8_t(screen[i]), uint8_t(screen[i + 1]), uint8_t(screen[i + 2])};
}

// What an open tile of the rays board shows about its middle, as the player reads it: the arrow's red head
// on the side it points to (up, left, down or right: 0 to 3) and one to four dots in a row below it, the
// distance; its value is the direction plus four for each dot after the first, -1 when no arrow is seen.
int ArrowAt(const std::string& screen, Spot middle) {
    const auto red = [&](int dx, int dy) {
        const Rgb c = PixelOf(screen, {middle.x + dx, middle.y + dy});
        return c.r > 140 && c.g < 80 && c.b < 80;
    };
    constexpr int AHEAD = 12, ASIDE = 7; // where the head is wide and the shaft is not
    const int steps[4][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
    int direction = -1;
    for (int d = 0; d < 4; ++d) {
        const int ax = steps[d][0] * AHEAD, ay = steps[d][1] * AHEAD;
        const int px = -steps[d][1] * ASIDE, py = steps[d][0] * ASIDE;
        if (red(ax + px, ay + py) && red(ax - px, ay - py))
            direction = d;
    }
    if (direction < 0)
        return -1;
    int dots = 0;
    for (int dx : {-20, -7, 7, 20}) {
        const Rgb c = PixelOf(screen, {middle.x + dx, middle.y + 33});
        dots += c.r < 100 && c.g < 80 && c.b < 60;
    }
    return dots ? direction + 4 * (dots - 1) : -1;
}

// The hero's two phrases as a puzzle opens, each clicked on once it shows; the puzzle waits for them.
void ReadPhrases(const XServer& x) {
    EXPECT_TRUE(e2e::ReadPhrases(x, 900, 650, 2));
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

    // Where the rays board's tiles lie, in tile order (five rows of five, the top row first).
    std::vector<Spot> RaysTiles() {
        auto* game = static_cast<MiniGameGetThroughRays*>(Start("get_through_rays"));
        std::vector<Spot> tiles;
        for (GUIWindow* tile : game->m_tiles)
            tiles.push_back(ScreenOf(tile->m_visual.m_main->m_bounds.m_center));
        delete game;
        return tiles;
    }
};

TEST_F(StudyPuzzlesE2E, TheJigsawTheRaysAndTheStoneDiscAreSolvedWhereTheyStand) {
    E2E_NEEDS_X_AND_THE_SAMPLE_GAME();
    const std::vector<std::pair<Spot, Spot>> drags = PieceDrags();
    ASSERT_EQ(drags.size(), size_t(COLLECT_PIECES - 1));
    const std::vector<Spot> tiles = RaysTiles();
    ASSERT_EQ(tiles.size(), size_t(RAYS_TILE_COUNT));
    SetLogsAside();

    XServer x;
    ASSERT_TRUE(x.m_ready) << x.m_failure;
    UseXServer(x);
    ProgramLaunch launch = HomeLaunch();
    const pid_t pid = StartGame(launch);
    ASSERT_GT(pid, 0);
    // Past the logo, the menu asks for a first name; then a new game.
    ASSERT_TRUE(StartNewGame(x, "Player")) << Log();

    // The opening dialog and the inventory pointer are clicked away; the study is seen with no object under
    // the cursor, so that no tooltip shows.
    EXPECT_TRUE(PassTheStudyIntro(x));
    x.Tool("xdotool mousemove 1000 384");
    WaitForStill(x);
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
    WaitForStill(x); // its first input dispatches pass
    ReadPhrases(x);  // the hero on the picture below the frame and on laying the pieces
    // The whole picture lies large below the frame, brighter than the dark workbench around it (about
    // 38,42,51): its evening sky at the top left, its grass at the bottom right.
    for (const Spot corner : PREVIEW_CORNERS) {
        const std::string colour = pixel(corner);
        EXPECT_GT(Channel(colour, 0) + Channel(colour, 1) + Channel(colour, 2), 170)
            << "no picture of the goal at " << corner.x << "," << corner.y << ": " << colour;
    }
    {
        // A piece dropped on another's place goes back to where it lay: the frame stays empty there.
        const fs::path before = TestHome() / "pieces.png";
        x.Tool("import -window root '" + before.string() + "'");
        const Spot from = drags[0].first;
        const Spot other = drags[1].second;
        Drag(x, from, other);
        x.Tool("xdotool mousemove 1000 384");
        WaitForStill(x);
        EXPECT_EQ(pixel(from), Pixel(before, from.x, from.y)) << "the wrong piece did not go back";
        EXPECT_EQ(pixel(other), Pixel(before, other.x, other.y)) << "the wrong piece stayed in the frame";
    }
    // A drag that did not take leaves its piece where it lay: it is made again.
    for (const auto& [from, to] : drags) {
        const std::string lying = pixel(from);
        for (int tries = 0; tries < 3 && pixel(from) == lying; ++tries)
            Drag(x, from, to);
        EXPECT_NE(pixel(from), lying) << "the piece at " << from.x << "," << from.y << " did not move";
    }
    ASSERT_TRUE(closed()) << "the spare parts game is still open";
    // The script takes no click until the box has faded out.
    x.Tool("xdotool mousemove 1000 384"); // no object under the cursor
    ASSERT_TRUE(settled(spare)) << "the box of jigsaw pieces stays";

    ASSERT_TRUE(ClickToTake(x, prism.x, prism.y, "prism")) << Log();
    ASSERT_TRUE(settled(tiles.front())) << "the rays game does not appear";
    WaitForStill(x);
    ReadPhrases(x); // the hero on the arrows' rule
    x.Tool("xdotool mousemove 1000 384");
    {
        // The arrow of the open tile is read off the screen, the tile it points to clicked, and so on until
        // an arrow points off the board: the goal.
        const size_t wins = LogCount("Mini-game ended: win");
        int at = -1;
        const std::string screen = ScreenBytes(x);
        for (int i = 0; i < RAYS_TILE_COUNT; ++i)
            if (ArrowAt(screen, tiles[i]) >= 0) {
                EXPECT_LT(at, 0) << "two tiles open at the start";
                at = i;
            }
        ASSERT_GE(at, 0) << "no open tile";
        for (int clicks = 0; clicks < RAYS_TILE_COUNT && LogCount("Mini-game ended: win") == wins; ++clicks) {
            const int arrow = ArrowAt(ScreenBytes(x), tiles[at]);
            ASSERT_GE(arrow, 0) << "no arrow on tile " << at;
            const int next = RaysTarget(at, arrow);
            if (next < 0 || next >= RAYS_TILE_COUNT)
                break;
            ASSERT_TRUE(ClickUntilShown(x, tiles[next].x, tiles[next].y, "tile " + std::to_string(next) + " to open",
                                        [&] {
                                            x.Tool("xdotool mousemove 1000 384");
                                            return ArrowAt(ScreenBytes(x), tiles[next]) >= 0;
                                        }))
                << "from tile " << at;
            at = next;
        }
    }
    ASSERT_TRUE(closed()) << "the rays game is still open";
    x.Tool("xdotool mousemove 1000 384"); // no object under the cursor
    ASSERT_TRUE(settled(prism)) << "the prism stays";

    // The stone disc: each ring is turned until its quarters stand by the corner stones of their colours,
    // as the player sees them, and the picture whole wins the disc.
    ASSERT_TRUE(ClickToTake(x, STONE_RINGS.x, STONE_RINGS.y, "stone_rings")) << Log();
    ASSERT_TRUE(settled(OnDisc(RING_RADII[3], 45.0))) << "the stone disc does not appear";
    WaitForStill(x);
    ReadPhrases(x); // the hero on turning the rings and on which way is up
    x.Tool("xdotool mousemove 1010 60");
    WaitForStill(x);
    const size_t wins = LogCount("Mini-game ended: win");
    // A loaded machine can leave a ring short of home; each round reads the rings again and turns what is off.
    const auto won = [&] { return LogCount("Mini-game ended: win") > wins; };
    for (int round = 0; round < 30 && !won(); ++round) {
        const std::string screen = ScreenBytes(x);
        int turned = 0;
        for (double radius : RING_RADII) {
            const double turn = RingTurn(screen, radius);
            if (std::isnan(turn) && won())
                break; // the disc went while it was read
            ASSERT_FALSE(std::isnan(turn)) << "no edge of the ring at " << radius << " is seen";
            if (std::abs(turn) > 0.5) {
                DragRing(x, radius, -turn / 1.5); // a ring turns one and a half times as far as the cursor
                ++turned;
            }
        }
        // Every ring home: the disc is won two seconds later.
        if (!turned && WaitUntil(won, milliseconds(10000)))
            break;
    }
    ASSERT_TRUE(closed()) << "the stone disc is still open";
    x.Tool("xdotool mousemove 1000 384"); // no object under the cursor
    ASSERT_TRUE(settled(STONE_RINGS)) << "the stone disc stays";

    const fs::path after = TestHome() / "after.png";
    x.Tool("import -window root '" + after.string() + "'");
    EXPECT_NE(Pixel(after, spare.x, spare.y), Pixel(study, spare.x, spare.y))
        << "the box of jigsaw pieces is still there";
    EXPECT_NE(Pixel(after, prism.x, prism.y), Pixel(study, prism.x, prism.y)) << "the prism is still there";
    EXPECT_NE(Pixel(after, STONE_RINGS.x, STONE_RINGS.y), Pixel(study, STONE_RINGS.x, STONE_RINGS.y))
        << "the stone disc is still there";

    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, WAIT_LIMIT), 0);

    const std::string profile = ReadWholeFile(UserFolder() / "usersdata" / "profiles" / "8010897121101114.prf");
    ASSERT_FALSE(profile.empty());
    EXPECT_NE(profile.find(GoneToken("spare_parts")), std::string::npos);
    EXPECT_NE(profile.find(GoneToken("prism")), std::string::npos);
    EXPECT_NE(profile.find(GoneToken("stone_rings")), std::string::npos);
    EXPECT_NE(profile.find(Le32(9) + "music_box" + std::string("\x01\x01", 2)), std::string::npos);
    const std::string log = Log();
    EXPECT_EQ(log.find("Error:"), std::string::npos) << log;
}
