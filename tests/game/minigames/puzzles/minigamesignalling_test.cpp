/*
 * Tests a game of holding out until the clock runs below zero while balls run along a path and are
 * caught by clicks. Ball numbers move between m_free and m_running as balls start, are caught or
 * get through. A ball that gets through, or a coloured one caught outside its zone, adds to
 * m_time_left and so delays the win. The tests set the timers and ball kinds directly, then step
 * single frames and check the change. The rules for drawing a kind and for the clock digits are
 * tested without a form.
 */
#include "game/minigames/puzzles/minigamesignalling.h"

#include "board_fixture.h"

#include <gtest/gtest.h>

namespace {

const char* const FORM = "minigames\\location_7\\signalling\\signalling";

} // namespace

// The draw counts modulo 200: 171 to 185 are red, 186 to 199 blue and the rest plain. So 371 gives
// 171 and is red, while 32767 gives 167 and is plain.
TEST(SignallingRules, KindOfADraw) {
    const struct {
        uint32_t value;
        int kind;
    } cases[] = {{0, SIGNALLING_PLAIN},   {170, SIGNALLING_PLAIN}, {171, SIGNALLING_RED},
                 {185, SIGNALLING_RED},   {186, SIGNALLING_BLUE},  {199, SIGNALLING_BLUE},
                 {200, SIGNALLING_PLAIN}, {371, SIGNALLING_RED},   {32767, SIGNALLING_PLAIN}};
    for (const auto& c : cases)
        EXPECT_EQ(MiniGameSignalling::KindOfDraw(c.value), c.kind) << c.value;
}

// The digits are tens of minutes, minutes, tens of seconds and seconds, with fractions cut off:
// 125.5 is 2 minutes and 5 seconds, and 659 is 10 minutes and 59 seconds.
TEST(SignallingRules, ClockShowsMinutesAndSeconds) {
    const struct {
        float time;
        int digits[4];
    } cases[] = {{20.0f, {0, 0, 2, 0}},
                 {125.5f, {0, 2, 0, 5}},
                 {180.0f, {0, 3, 0, 0}},
                 {0.4f, {0, 0, 0, 0}},
                 {659.0f, {1, 0, 5, 9}}};
    for (const auto& c : cases) {
        int digits[4];
        MiniGameSignalling::ClockDigits(c.time, digits);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(digits[i], c.digits[i]) << c.time << " digit " << i;
    }
}

// Balls run right along y 400 to 420 from x 100, 5 units a frame at 0.05 s (one path frame of 10 units
// every 0.1 s) for 20 s; the red zone lies over the path's first 200 units, the blue one off it.
class SignallingTest : public BoardTest {
protected:
    // A ball and its glow get the same path, so they move together. A shorter path_seconds runs
    // the same 200 path frames faster, which lets a ball arrive within a few frames of the test.
    void Make(int balls, bool with_digits = true, const char* path_seconds = "20") {
        BeginForm(FORM);
        Element("background", MovingRectangle(0, 0, 1024, 768));
        const std::string flowing =
            std::string(R"(<state name="flowing" frames="0 200" speed=")") + path_seconds + R"("/>)";
        for (int n = 0; n < balls; ++n) {
            const std::string name = "ball_" + std::to_string(n);
            Element(name, MovingRectangle(100, 400, 120, 420, 201, cVector3(10, 0, 0)), flowing);
            Element(name + "_glow", MovingRectangle(100, 400, 120, 420, 201, cVector3(10, 0, 0)), flowing);
        }
        // Without digits only number_0 is left out, so a single missing element is what stops the
        // form.
        for (int d = with_digits ? 0 : 1; d < 4; ++d)
            Element("number_" + std::to_string(d), MovingRectangle(10.0f * float(d), 700, 10.0f * float(d) + 8, 710));
        Element("bg_red", MovingRectangle(0, 380, 300, 440));
        Element("bg_blue", MovingRectangle(600, 0, 700, 50));
        Create("signalling");
        signalling = static_cast<MiniGameSignalling*>(game);
    }
    // The glow's place now: where a click catches the ball.
    cVector3 BallAt(int index) { return CentreOf("ball_" + std::to_string(index) + "_glow"); }
    MiniGameSignalling* signalling = nullptr;
};

TEST_F(SignallingTest, ACaughtBallCostsTimeOnlyWhenColouredAndOutsideItsZone) {
    const struct {
        int kind;
        int frames_before; // frames the ball runs before the click: 40 lie over the red zone, 80 past it
        float cost;
    } cases[] = {{SIGNALLING_PLAIN, 80, 0.0f},
                 {SIGNALLING_RED, 10, 0.0f},
                 {SIGNALLING_RED, 80, 5.0f},
                 {SIGNALLING_BLUE, 10, 5.0f},
                 {SIGNALLING_BLUE, 80, 5.0f}};
    Make(1);
    for (const auto& c : cases) {
        Start();
        At(0, 0, false); // the first ball starts
        ASSERT_EQ(signalling->m_running.size(), 1u);
        // Overwrites the drawn kind, so that the case does not depend on chance.
        signalling->m_balls[0].kind = c.kind;
        // Ten frames move the ball 50 units, still over the red zone; 80 frames move it 400 units
        // to x 500, well past the zone's end at 300.
        for (int i = 0; i < c.frames_before; ++i)
            At(0, 0, false);
        const cVector3 ball = BallAt(0);
        // The ball keeps moving 5 units a frame. After two frames its centre is 10 units on and
        // the cursor 8 behind it, still within half the ball's width of 20.
        At(ball.x + 2, ball.y, false);
        signalling->m_start_timer = 100.0f; // no new start in the frame of the catch
        const float before = signalling->m_time_left;
        At(ball.x + 2, ball.y, true);
        EXPECT_TRUE(signalling->m_running.empty()) << c.kind << " " << c.frames_before;
        EXPECT_EQ(signalling->m_free.size(), 1u);
        EXPECT_FALSE(Child("ball_0_glow")->m_visible);
        // The cost is added to the time left, and the frame itself takes off 0.05: a wrong catch
        // changes it by 4.95, a free one by -0.05.
        EXPECT_NEAR(signalling->m_time_left - before, c.cost - 0.05f, 1e-4) << c.kind << " " << c.frames_before;
        signalling->Finish(MINI_GAME_CLOSE);
        RunUntilDone(1);
    }
}

TEST_F(SignallingTest, ABallThatGetsThroughAddsTwoSeconds) {
    Make(1, true, "2");
    Start();
    At(0, 0, false);
    ASSERT_EQ(signalling->m_running.size(), 1u);
    for (int i = 0; i < 100 && !signalling->m_running.empty(); ++i) {
        // Taken anew before each frame, because the frame in which the ball arrives is not known
        // beforehand. In that frame the time changes by 2 - 0.05 = 1.95.
        const float before = signalling->m_time_left;
        At(0, 0, false);
        if (signalling->m_running.empty()) {
            EXPECT_NEAR(signalling->m_time_left - before, 2.0f - 0.05f, 1e-4);
        }
    }
    EXPECT_TRUE(signalling->m_running.empty());
    EXPECT_EQ(signalling->m_running_count, 0);
}

TEST_F(SignallingTest, SevenRunAtMostAndTheNextStartsAtOnceWhenOneIsCaught) {
    Make(8);
    Start();
    // 200 frames are 10 s, half of the 20 s path, so no ball has arrived yet and the eighth is
    // held back by the limit alone.
    for (int i = 0; i < 200; ++i)
        At(0, 0, false);
    EXPECT_EQ(signalling->m_running_count, SIGNALLING_MAX_RUNNING);
    ASSERT_EQ(signalling->m_free.size(), 1u);
    const int newest = signalling->m_running.back();
    const cVector3 ball = BallAt(newest);
    At(ball.x + 2, ball.y, false);
    At(ball.x + 2, ball.y, true);
    // Caught, and in the same frame's work the next ball starts from its path's beginning.
    EXPECT_EQ(signalling->m_running_count, SIGNALLING_MAX_RUNNING);
    EXPECT_EQ(signalling->m_free.size(), 1u);
    // A path time of at most one frame shows that this ball started just now and is not one that
    // was running before.
    EXPECT_LE(Model("ball_" + std::to_string(signalling->m_running.back()) + "_glow")->m_player.m_time, 1.0f);
}

// Two running balls are below the limit of seven, so a start is due again and again; with m_free
// empty it has to be passed over.
TEST_F(SignallingTest, FewerBallsThanMayRunStartNoneWhileNoneIsFree) {
    Make(2);
    Start();
    for (int i = 0; i < 100; ++i)
        At(0, 0, false);
    EXPECT_EQ(signalling->m_running_count, 2);
    EXPECT_TRUE(signalling->m_free.empty());
}

TEST_F(SignallingTest, WonInTheFirstFrameThatStartsBelowZero) {
    Make(1);
    Start();
    // The time is tested before the frame is taken off: the first frame sees 0 and leaves -0.05,
    // and the second sees that and wins. The 30 frames after it must not store the win again.
    signalling->m_time_left = 0.0f;
    At(0, 0, false);
    EXPECT_EQ(signalling->m_result, MINI_GAME_WAIT); // exactly 0 is not yet won
    At(0, 0, false);
    EXPECT_EQ(signalling->m_result, MINI_GAME_WIN);
    for (int i = 0; i < 30; ++i)
        At(0, 0, false);
    EXPECT_EQ(host.stores, 1);
    EXPECT_EQ(host.values["signalling"], MINI_GAME_WIN);
}

TEST_F(SignallingTest, AlarmFollowsTheTimeLeftAndTheClockShowsIt) {
    Make(1);
    Start();
    // The alarm also goes by the time at the start of the frame: 5.02 leaves it off, and the 4.97
    // seen in the next frame turns it on. Raising the time to 65 turns it off again.
    signalling->m_time_left = 5.02f;
    At(0, 0, false);
    EXPECT_FALSE(signalling->m_alarm_on);
    At(0, 0, false);
    EXPECT_TRUE(signalling->m_alarm_on);
    signalling->m_time_left = 65.0f;
    At(0, 0, false);
    EXPECT_FALSE(signalling->m_alarm_on);
    // Seen at the start of the next frame: 1 minute, 0 tens, 4 seconds (64.95).
    At(0, 0, false);
    // The elements are numbered from the right: number_3 shows tens of minutes and number_0 single
    // seconds. The stage time picks the digit's image.
    const char* digits[] = {"number_3", "number_2", "number_1", "number_0"};
    const float shown[] = {0, 1, 0, 4};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Model(digits[i])->m_shader.m_stage_time[0], shown[i]) << digits[i];
}

TEST_F(SignallingTest, AFormWithoutAClockDigitDoesNotStart) {
    Make(7, false);
    signalling->Show();
    EXPECT_EQ(signalling->m_result, "");
    EXPECT_NE(signalling->m_state, FORM_STATE_APPEAR);
}
