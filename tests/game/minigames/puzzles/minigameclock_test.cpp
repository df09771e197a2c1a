#include "game/minigames/puzzles/minigameclock.h"

#include "game/minigames/puzzles/puzzlesupport.h"
#include "puzzle_fixture.h"

#include <cmath>

namespace {

const cVector3 DIAL(500, 400, 0);

// A point at the distance from the dial's centre, turned by the fraction of a turn clockwise from twelve.
cVector3 OnDial(float radius, float turn) {
    const float angle = turn * 6.2831855f;
    return DIAL + cVector3(radius * std::sin(angle), radius * std::cos(angle), 0);
}

} // namespace

TEST(DragTurnTest, FractionOfATurnAroundTheCentre) {
    const struct {
        cVector3 last, point;
        float turn;
    } cases[] = {
        {{0, 1, 0}, {1, 0, 0}, 0.25f},   // a quarter clockwise (y upward)
        {{0, 1, 0}, {-1, 0, 0}, -0.25f}, // a quarter counter-clockwise
        {{0, 1, 0}, {0, -1, 0}, -0.25f}, // half a turn counts as a quarter
        {{0, 1, 0}, {0, 2, 0}, 0.0f},    //
        {{0, 1, 0}, {1, 1, 0}, 0.125f},  //
    };
    for (const auto& c : cases)
        EXPECT_NEAR(DragTurn(cVector3(), c.last, c.point), c.turn, 1e-5f) << c.point.x << "," << c.point.y;
}

TEST(MiniGameClockRulesTest, ValuesTurnOneAndAHalfTimesTheDragAndWrapAtOneHundred) {
    const struct {
        float value, turn, result;
    } cases[] = {
        {0, 0.1f, 15}, {0, -0.1f, 85}, {99, 0.01f, 0.5f}, {10, -0.05f, 2.5f}, {50, 0.25f, 87.5f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(MiniGameClock::TurnValue(c.value, c.turn), c.result, 1e-4f) << c.value << " " << c.turn;
}

TEST(MiniGameClockRulesTest, SolvedAtSevenOClock) {
    const struct {
        float minute, hour;
        bool solved;
    } cases[] = {
        {0, 57, true},     {0.5f, 56.8f, true}, {99.5f, 59, true}, {100, 58, true},
        {0.6f, 57, false}, {99.4f, 57, false},  {0, 56.7f, false}, {0, 59.1f, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MiniGameClock::IsSolved(c.minute, c.hour), c.solved) << c.minute << " " << c.hour;
}

// Of two hands under the pointer: the nearer by angle, the hour hand where they lie together, and the
// minute hand beyond the hour hand's tip (reach 100).
TEST(MiniGameClockRulesTest, TheHandNearestThePointerIsTakenAndTheHourHandWhereBothLie) {
    const struct {
        float turn, distance, minute, hour;
        bool hour_hand;
    } cases[] = {
        {0.0f, 50, 0, 0, true},         {0.0f, 99, 0, 0, true},     {0.0f, 101, 0, 0, false},  {0.99f, 50, 0, 0, true},
        {0.01f, 50, 99.5f, 0.5f, true}, {0.08f, 20, 8, 0, false},   {0.01f, 20, 8, 0, true},   {0.5f, 50, 0, 50, true},
        {0.5f, 50, 50, 40, false},      {0.995f, 30, 1, 95, false}, {0.975f, 30, 1, 97, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MiniGameClock::TakesHourHand(c.turn, c.distance, 100, c.minute, c.hour), c.hour_hand)
            << c.turn << " " << c.distance << " " << c.minute << " " << c.hour;
}

class MiniGameClockTest : public PuzzleTest {
protected:
    // Both hands turn about the dial's centre; the hour hand is the wider one.
    MiniGameClock* Load(bool with_hour_hand = true) {
        BeginForm("minigames\\location_4\\clock");
        Element("window", "dial", Rectangle(300, 200, 700, 600));
        const std::string move = R"(<state name="move" frames="0 100"/>)";
        Element("window", "minute_hand", Rectangle(490, 50, 510, 750), move);
        if (with_hour_hand)
            Element("window", "hour_hand", Rectangle(400, 390, 600, 410), move);
        return static_cast<MiniGameClock*>(Create("clock"));
    }
    // Both hands standing at twelve, one over the other: the hour hand reaches 100 (and half its width)
    // from the centre, the minute hand 300.
    MiniGameClock* LoadTogether() {
        BeginForm("minigames\\location_4\\clock");
        Element("window", "dial", Rectangle(100, 0, 900, 800));
        const std::string move = R"(<state name="move" frames="0 100"/>)";
        Element("window", "hour_hand", Rectangle(490, 300, 510, 500), move);
        Element("window", "minute_hand", Rectangle(495, 100, 505, 700), move);
        return static_cast<MiniGameClock*>(Create("clock"));
    }
    MiniGameClock* Clock() { return static_cast<MiniGameClock*>(game); }
    // Presses on the dial at a turn from twelve, drags around it to another in steps, and releases. The
    // input reaches the game with the cursor of the frame before, so the end is held one frame longer.
    void Drag(float radius, float from, float to, int steps = 10) {
        const cVector3 start = OnDial(radius, from);
        At(start.x, start.y, false);
        At(start.x, start.y, true);
        for (int i = 1; i <= steps; ++i) {
            const cVector3 point = OnDial(radius, from + (to - from) * float(i) / float(steps));
            At(point.x, point.y, true);
        }
        const cVector3 end = OnDial(radius, to);
        At(end.x, end.y, true);
        At(end.x, end.y, false);
    }
};

// Points are whole pixels: a value comes within a few tenths of what the drag aims at.
TEST_F(MiniGameClockTest, HandsDraggedToSevenOClockWin) {
    Load();
    Start();
    EXPECT_FALSE(host.exit_on) << "the clock offers no skip";
    // The minute hand a little back past twelve: still twelve.
    Drag(340, 0.0f, -0.002f, 1);
    EXPECT_NEAR(Clock()->m_minute, 99.7f, 0.1f);
    EXPECT_EQ(Clock()->m_dragged, nullptr);
    // The hour hand, pressed off the minute hand, to five o'clock and on to seven.
    Drag(90, 0.25f, 0.5f);
    EXPECT_NEAR(Clock()->m_hour, 37.5f, 0.5f);
    EXPECT_NEAR(Clock()->m_hour_hand->m_visual.m_main->m_player.m_time, Clock()->m_hour, 1e-4f);
    EXPECT_EQ(game->GetResult(), "wait");
    Drag(90, 0.25f, 0.39f);
    EXPECT_EQ(host.values["clock"], "win") << Clock()->m_hour << " " << Clock()->m_minute;
}

TEST_F(MiniGameClockTest, WhereTheHandsLieTogetherThePressTakesTheHourHandUpToItsTip) {
    LoadTogether();
    Start();
    Drag(60, 0.0f, 0.1f);
    EXPECT_NEAR(Clock()->m_hour, 15.0f, 0.5f) << "the press on both took the hour hand";
    EXPECT_EQ(Clock()->m_minute, 0.0f);
    Start();
    Drag(200, 0.0f, 0.1f);
    EXPECT_NEAR(Clock()->m_minute, 15.0f, 0.5f) << "beyond the hour hand's tip the minute hand is taken";
    EXPECT_NEAR(Clock()->m_hour, 15.0f, 0.5f);
}

TEST_F(MiniGameClockTest, HandsKeepTheirValuesWhenShownAgain) {
    Load();
    Start();
    Drag(90, 0.25f, 0.35f);
    Click(50, 50); // outside: closed
    EXPECT_EQ(game->GetResult(), "close");
    Start();
    EXPECT_NEAR(Clock()->m_hour, 15.0f, 0.5f);
    EXPECT_EQ(Clock()->m_minute, 0.0f);
}

TEST_F(MiniGameClockTest, AFormWithoutHourHandDoesNotStart) {
    Load(false);
    game->Show();
    EXPECT_EQ(game->GetResult(), "");
}
