#include "game/minigames/puzzles/minigamecircles.h"

#include "engine/model/modelinstance.h"
#include "puzzle_fixture.h"

#include <cmath>

namespace {

const cVector3 CENTRE(500, 400, 0);

cVector3 OnPicture(float radius, float turn) {
    const float angle = turn * 6.2831855f;
    return CENTRE + cVector3(radius * std::sin(angle), radius * std::cos(angle), 0);
}

} // namespace

TEST(MiniGameCirclesRulesTest, HomeRangesOfAHundredFrameTurn) {
    const struct {
        float time, end;
        bool home;
    } cases[] = {
        {0, 100, true},       {0.4f, 100, true},  {0.41f, 100, false}, {50, 100, false},
        {99.39f, 100, false}, {99.4f, 100, true}, {100, 100, true},    {0, 0, false}, // no frames: never home
    };
    for (const auto& c : cases)
        EXPECT_EQ(MiniGameCircles::IsHome(c.time, c.end), c.home) << c.time << " of " << c.end;
}

TEST(MiniGameCirclesRulesTest, ClockwiseLowersTheTurn) {
    const struct {
        float value, turn, result;
    } cases[] = {{50, 0.1f, 35}, {5, 0.1f, 90}, {95, -0.1f, 10}, {20, -0.2f, 50}};
    for (const auto& c : cases)
        EXPECT_NEAR(MiniGameCircles::TurnValue(c.value, c.turn), c.result, 1e-4f) << c.value << " " << c.turn;
}

class MiniGameCirclesTest : public PuzzleTest {
protected:
    // Four nested rings about one centre, the smallest first.
    MiniGameCircles* Load(int rings = 4) {
        BeginForm("minigames\\location_8\\circles\\circles");
        const std::string main = R"(<state name="main" frames="0 100"/>)";
        for (int i = 1; i <= rings; ++i) {
            const float half = 40.0f * float(i);
            Element("window", "circle_" + std::to_string(i),
                    Rectangle(CENTRE.x - half, CENTRE.y - half, CENTRE.x + half, CENTRE.y + half), main);
        }
        return static_cast<MiniGameCircles*>(Create("circles"));
    }
    float Turn(int ring) { return game->FindChild("circle_" + std::to_string(ring))->m_visual.m_main->m_player.m_time; }
    // Presses ring k straight above the centre (inside it, outside the smaller ones), drags clockwise by
    // the fraction of a turn far from the centre, holds the end a frame longer and releases.
    void Turn(int ring, float turn) {
        const cVector3 press = CENTRE + cVector3(0, 40.0f * float(ring) - 20.0f, 0);
        At(press.x, press.y, false);
        At(press.x, press.y, true);
        for (int i = 1; i <= 10; ++i) {
            const cVector3 point = OnPicture(350, turn * float(i) / 10.0f);
            At(point.x, point.y, true);
        }
        const cVector3 end = OnPicture(350, turn);
        At(end.x, end.y, true);
        At(end.x, end.y, false);
    }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.05f)
            At(0, 0, false);
    }
};

TEST_F(MiniGameCirclesTest, RingsTurnedHomeSnapAndWinTwoSecondsLater) {
    Load();
    Start();
    EXPECT_TRUE(host.exit_on) << "the skip stays offered";
    for (int ring = 1; ring <= 4; ++ring) {
        EXPECT_GE(Turn(ring), 20.0f);
        EXPECT_LE(Turn(ring), 80.0f);
    }
    for (int ring = 1; ring <= 4; ++ring) {
        const float before = Turn(ring);
        // Home lies at 0 to 0.4: aim at 0.2.
        Turn(ring, (before - 0.2f) / 150.0f);
        if (ring < 4) {
            EXPECT_NEAR(Turn(ring), 0.2f, 0.15f) << ring;
        }
    }
    EXPECT_TRUE(static_cast<MiniGameCircles*>(game)->m_solved);
    for (int ring = 1; ring <= 4; ++ring)
        EXPECT_EQ(Turn(ring), 0.0f) << "snapped home";
    // Solved, the rings no longer turn. The win comes two seconds after the last ring came home, which
    // was at most the frames of one drag ago.
    Turn(2, 0.1f);
    EXPECT_EQ(Turn(2), 0.0f);
    Run(0.5f);
    EXPECT_EQ(game->GetResult(), "wait");
    Run(1.0f);
    EXPECT_EQ(host.values["circles"], "win");
}

TEST_F(MiniGameCirclesTest, AFormWithoutTheFourthRingDoesNotStart) {
    Load(3);
    game->Show();
    EXPECT_EQ(game->GetResult(), "");
}
