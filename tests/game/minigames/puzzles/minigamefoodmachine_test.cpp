#include "game/minigames/puzzles/minigamefoodmachine.h"

#include "engine/model/modelinstance.h"
#include "platform/input/dinput.h"
#include "platform/window/window.h"
#include "puzzle_fixture.h"

namespace {

FoodMachineBox Box(float x0, float y0, float x1, float y1) {
    return FoodMachineBox{cVector3(x0, y0, 0), cVector3(x1, y1, 0)};
}

} // namespace

TEST(MiniGameFoodMachineRulesTest, TheBatSendsACoinTheFurtherRightTheFurtherRightItHits) {
    const FoodMachineBox bat = Box(0, 9, 100, 10);
    const struct {
        FoodMachineBox coin;
        float vx, vy;
    } cases[] = {
        {Box(0, 5, 10, 15), -104, 306},    // a tenth of the bat at its left end: k = 0.8
        {Box(45, 5, 55, 15), 130, 340},    // centred: k = -1
        {Box(90, 5, 100, 15), 130, 340},   // right end: k clamped to -1
        {Box(-20, 5, -10, 15), -130, 340}, // beyond the left end: k = 1
        {Box(20, 5, 30, 15), 0, 170},      // t1 + t2 = 0.5: k = 0, straight up at half speed
    };
    for (const auto& c : cases) {
        const cVector3 v = MiniGameFoodMachine::BatBounce(c.coin, bat, cVector3(50, -200, 0));
        EXPECT_NEAR(v.x, c.vx, 1e-3f) << c.coin.min.x;
        EXPECT_NEAR(v.y, c.vy, 1e-3f) << c.coin.min.x;
    }
    // A bat without width leaves the velocity as it was.
    EXPECT_EQ(MiniGameFoodMachine::BatBounce(Box(0, 0, 1, 1), Box(5, 0, 5, 1), cVector3(1, 2, 3)), cVector3(1, 2, 3));
}

TEST(MiniGameFoodMachineRulesTest, TheSlotTurnsBackOrCatchesACoin) {
    // Its frame (35 % off at the bottom and top) spans y 1 to 19; the catch box lies 60 to the right.
    const FoodMachineBox hole = Box(0, -20, 100, 40);
    const struct {
        FoodMachineBox coin;
        SlotOutcome outcome;
    } cases[] = {
        {Box(200, 0, 220, 20), SlotOutcome::Outside},    //
        {Box(100, 40, 120, 60), SlotOutcome::Caught},    // touching counts
        {Box(10, -30, 30, 0), SlotOutcome::TurnedBack},  // below the frame
        {Box(2, 5, 22, 21), SlotOutcome::Passing},       // in, not yet far enough
        {Box(45, 5, 65, 25), SlotOutcome::Caught},       //
        {Box(200, 5, 220, 25), SlotOutcome::Outside},    //
        {Box(100.5f, 5, 120, 25), SlotOutcome::Outside}, //
    };
    for (const auto& c : cases)
        EXPECT_EQ(MiniGameFoodMachine::TestSlot(c.coin, hole), c.outcome) << c.coin.min.x << "," << c.coin.min.y;
    EXPECT_EQ(MiniGameFoodMachine::CoinBox(Box(0, 0, 20, 20)).min.y, 3.0f);
    EXPECT_EQ(MiniGameFoodMachine::BatTop(Box(0, 0, 100, 10)).min.y, 9.0f);
}

class MiniGameFoodMachineTest : public PuzzleTest {
protected:
    // The coin sits in the slot's mouth, so a thrown coin flies into it; the bat and the bumper lie away
    // from its path, the bat's range is 200 wide.
    MiniGameFoodMachine* Load(bool with_hole = true, bool hole_in_path = true) {
        BeginForm("minigames\\location_6\\food_machine");
        Element("window", "food_machine", Rectangle(-100, -300, 1000, 700));
        Element("window", "food_machine_back", Rectangle(-100, -300, 1000, 700));
        Element("window", "bbox", Rectangle(-100, -300, 1000, 700));
        Element("window", "bat", Rectangle(300, -150, 400, -140), R"(<state name="bat" frames="0 1" speed="0.1"/>)");
        Element("window", "helper", Rectangle(300, -200, 400, -190, 200), R"(<state name="main" frames="0 1"/>)");
        Element("window", "coin", Rectangle(0, 0, 20, 20));
        for (int i = 0; i < 5; ++i) {
            const float x = 600.0f + 40.0f * float(i);
            Element("window", "donut_" + std::to_string(i), Rectangle(x, 500, x + 30, 530),
                    R"(<state name="donut" frames="0 1" speed="0.1"/>)");
        }
        Element("window", "edge", Rectangle(800, 600, 850, 650));
        if (with_hole)
            Element("window", "hole", hole_in_path ? Rectangle(0, -20, 100, 40) : Rectangle(900, 650, 950, 700));
        return static_cast<MiniGameFoodMachine*>(Create("foodmachine"));
    }
    MiniGameFoodMachine* Machine() { return static_cast<MiniGameFoodMachine*>(game); }
    void Run(float seconds, float cursor_x = 0) {
        for (float t = 0.0f; t < seconds; t += 0.05f)
            At(cursor_x, 0, false);
    }
    void Escape() {
        mouse.PressKey(DIK_ESCAPE);
        At(0, 0, false);
        mouse.ReleaseKey(DIK_ESCAPE);
    }
};

TEST_F(MiniGameFoodMachineTest, CoinsThrownIntoTheSlotReleaseFiveDonutsAndWin) {
    Load();
    ASSERT_NE(Machine()->m_coins[3], nullptr) << "three copies of the coin";
    EXPECT_EQ(Machine()->m_bat_range_end - Machine()->m_bat_range_start, 200.0f);
    Start();
    EXPECT_TRUE(host.exit_on) << "the skip stays offered";
    EXPECT_FALSE(IsCursorShown());
    // The first coin comes three seconds after the working state began.
    Run(2.3f);
    EXPECT_FALSE(Machine()->m_active[0]);
    Run(0.3f);
    EXPECT_TRUE(Machine()->m_active[0]);
    EXPECT_EQ(Machine()->m_donuts_out, 0);
    Run(1.0f);
    EXPECT_FALSE(Machine()->m_active[0]) << "caught";
    EXPECT_EQ(Machine()->m_donuts_out, 1);
    EXPECT_EQ(Machine()->m_donuts[0]->m_visual.m_main->m_player.m_name, "donut");

    const int frames = RunUntilDone(600);
    EXPECT_EQ(host.values["foodmachine"], "win");
    EXPECT_EQ(Machine()->m_donuts_out, 5);
    // About four more throws, five seconds apart.
    EXPECT_NEAR(frames * 0.05f, 20.0f, 1.0f);
    EXPECT_EQ(Machine()->m_coins[3]->m_world, cMatrix4()) << "the fourth coin never moves";
    EXPECT_TRUE(IsCursorShown());
}

TEST_F(MiniGameFoodMachineTest, ALostCoinIsThrownAgainLater) {
    Load(true, false);
    Start();
    Run(3.0f);
    ASSERT_TRUE(Machine()->m_active[0]);
    // Past the bat it falls below -180 in under two seconds.
    Run(2.0f);
    EXPECT_FALSE(Machine()->m_active[0]);
    EXPECT_FALSE(Machine()->m_coins[0]->m_visible);
    EXPECT_LT(Machine()->m_coins[0]->m_world.At(3, 1), -180.0f);
    // The next throw takes the first free coin again, from its place.
    Run(3.5f);
    EXPECT_TRUE(Machine()->m_active[0]);
    EXPECT_TRUE(Machine()->m_coins[0]->m_visible);
    EXPECT_FALSE(Machine()->m_active[1]);
    EXPECT_EQ(game->GetResult(), "wait");
}

TEST_F(MiniGameFoodMachineTest, TheBatFollowsTheSystemCursorWithinItsRange) {
    Load();
    Start();
    const struct {
        float cursor_x, bat_x;
    } moves[] = {{50, 50}, {120, 120}, {600, 200}, {550, 150}, {0, 0}, {-300, 0}, {-270, 30}};
    for (const auto& m : moves) {
        At(m.cursor_x, 0, false);
        EXPECT_EQ(Machine()->m_bat->m_world.At(3, 0), m.bat_x) << m.cursor_x;
    }
}

TEST_F(MiniGameFoodMachineTest, CursorShownWhateverWayTheGameEnds) {
    Load();
    game->Show();
    EXPECT_FALSE(IsCursorShown());
    // Escape during the input guard closes the game (the frame after Show sees no input).
    At(0, 0, false);
    EXPECT_GT(game->m_input_guard, 0);
    Escape();
    EXPECT_EQ(game->GetResult(), "close");
    EXPECT_TRUE(IsCursorShown());

    // The hint pause shows it, the return hides it again.
    Start();
    EXPECT_FALSE(IsCursorShown());
    game->SetState(FORM_STATE_HELD);
    EXPECT_TRUE(IsCursorShown());
    game->SetState(FORM_STATE_WORKING);
    EXPECT_FALSE(IsCursorShown());

    // A game destroyed while it runs.
    delete game;
    game = nullptr;
    EXPECT_TRUE(IsCursorShown());
}

TEST_F(MiniGameFoodMachineTest, AFormWithoutSlotDoesNotStart) {
    Load(false);
    game->Show();
    EXPECT_EQ(game->GetResult(), "");
    EXPECT_TRUE(IsCursorShown());
}
