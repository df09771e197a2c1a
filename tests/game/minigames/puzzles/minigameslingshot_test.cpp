#include "game/minigames/puzzles/minigameslingshot.h"

#include "board_fixture.h"

#include <gtest/gtest.h>

namespace {

const char* const FORM = "minigames\\location_14\\slingshot\\slingshot";

} // namespace

TEST(SlingshotRules, TheAimTurnsAboutYThenXAtTheSlingshotsPlace) {
    const cMatrix4 straight = MiniGameSlingshot::AimMatrix(0.0f, 0.0f);
    const cVector3 ahead = cMatrix4::TransformPoint(cVector3(0, 0, -100), straight);
    EXPECT_FLOAT_EQ(ahead.x, 515.0f);
    EXPECT_FLOAT_EQ(ahead.y, 225.0f);
    EXPECT_FLOAT_EQ(ahead.z, 500.0f);
    // Turned sideways the point ahead moves off in x, turned up and down in y; the place stays.
    const cMatrix4 turned = MiniGameSlingshot::AimMatrix(0.3f, 0.4f);
    const cVector3 off = cMatrix4::TransformPoint(cVector3(0, 0, -100), turned);
    EXPECT_GT(std::fabs(off.x - 515.0f), 1.0f);
    EXPECT_GT(std::fabs(off.y - 225.0f), 1.0f);
    const cVector3 origin = cMatrix4::TransformPoint(cVector3(0, 0, 0), turned);
    EXPECT_FLOAT_EQ(origin.x, 515.0f);
    EXPECT_FLOAT_EQ(origin.z, 600.0f);
}

// The stone flies from the slingshot (z 600) towards the targets at z 300 over ten frames of "pull", one
// frame a frame; the targets stand straight ahead of it, one over the other.
class SlingshotTest : public BoardTest {
protected:
    void Make(int targets = 2) {
        BeginForm(FORM);
        Element("background", MovingRectangle(0, 0, 1024, 768));
        const std::string arm =
            R"(<state name="push" frames="0 0" speed="0.1"/><state name="pull" frames="0 10" speed="0.5"/>)";
        Element("rubber", MovingRectangle(-20, -5, 20, 5, 11, cVector3(0, 0, 0)), arm);
        Element("slingshot", MovingRectangle(-30, -40, 30, 0));
        Element("stone", MovingRectangle(-10, -10, 10, 10, 11, cVector3(0, 0, -60)), arm);
        const std::string turning = R"(<state name="main" frames="0 1" speed="1"/>)";
        Element("disc_big", MovingRectangle(800, 600, 900, 700), turning);
        for (int n = 0; n < targets; ++n)
            Element("aim_" + std::to_string(n), MovingRectangle(495, 205, 535, 245, 2, cVector3(0, 0, 0), 300),
                    turning);
        Create("slingshot");
        sling = static_cast<MiniGameSlingshot*>(game);
    }
    // Press, hold for frames, release, then frames until the shot is judged.
    void Shoot(int hold = 2) {
        At(500, 400, false); // over the game: a press outside its elements would close it
        At(500, 400, true);
        for (int i = 0; i < hold; ++i)
            At(500, 400, true);
        At(500, 400, false);
        for (int i = 0; i < 20 && sling->m_in_flight; ++i)
            At(500, 400, false);
    }
    MiniGameSlingshot* sling = nullptr;
};

TEST_F(SlingshotTest, TheTargetDepthIsTheNearestTargetCentre) {
    Make();
    EXPECT_FLOAT_EQ(sling->m_target_depth, 300.0f);
    // The rubber is drawn last.
    EXPECT_EQ(sling->m_children.back(), sling->m_rubber);
}

TEST_F(SlingshotTest, EachShotHitsOneStandingTargetAndTheLastWinsHalfASecondLater) {
    Make();
    Start();
    Shoot();
    EXPECT_FALSE(sling->m_in_flight);
    EXPECT_EQ(sling->m_hits, 1);
    EXPECT_TRUE(sling->m_hit[0]); // overlapping both, it hits only the first in order
    EXPECT_FALSE(sling->m_hit[1]);
    EXPECT_EQ(Model("aim_0")->m_shader.m_stage_time[0], 1.0f);
    Shoot();
    EXPECT_EQ(sling->m_hits, 2); // the hit target is passed over
    EXPECT_TRUE(sling->m_hit[1]);
    const int frames = RunUntilDone(50);
    EXPECT_GE(frames, 8);
    EXPECT_LE(frames, 11);
    EXPECT_EQ(sling->m_result, MINI_GAME_WIN);
    EXPECT_EQ(host.stores, 1);

    // Shown again: the targets stand once more.
    Start();
    EXPECT_EQ(sling->m_hits, 0);
    EXPECT_EQ(Model("aim_0")->m_shader.m_stage_time[0], 0.0f);
}

TEST_F(SlingshotTest, TheTurnStopsAtThirtyDegrees) {
    Make();
    Start();
    At(500, 400, false);
    At(500, 400, true);
    for (int i = 0; i < 5; ++i) {
        mouse.MoveMouse(400, -300);
        At(500, 400, true);
    }
    EXPECT_FLOAT_EQ(sling->m_yaw, SLINGSHOT_MAX_TURN);
    EXPECT_FLOAT_EQ(sling->m_pitch, -SLINGSHOT_MAX_TURN);
    EXPECT_TRUE(sling->m_drawing);
    EXPECT_EQ(sling->m_result, MINI_GAME_WAIT);
}

TEST_F(SlingshotTest, APressInFlightDrawsNothingButItsReleaseShootsAnew) {
    Make();
    Start();
    At(500, 400, false);
    At(500, 400, true);
    At(500, 400, false);
    ASSERT_TRUE(sling->m_in_flight);
    At(500, 400, true);
    EXPECT_FALSE(sling->m_drawing);
    At(500, 400, false);
    EXPECT_TRUE(sling->m_in_flight);
    EXPECT_LE(Model("stone")->m_player.m_time, 1.0f); // "pull" started over
}

TEST_F(SlingshotTest, AFormWithoutTargetsIsWonHalfASecondAfterItStarts) {
    Make(0);
    Start();
    const int frames = RunUntilDone(50);
    EXPECT_LE(frames, 11);
    EXPECT_EQ(sling->m_result, MINI_GAME_WIN);
}
