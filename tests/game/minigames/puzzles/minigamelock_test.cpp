#include "game/minigames/puzzles/minigamelock.h"

#include "puzzle_fixture.h"

#include <algorithm>
#include <set>

// Rods run 20 frames in 1 s; nuts 10 frames in 2 s, so that a nut's middle (5) is not half its speed.
class MiniGameLockTest : public PuzzleTest {
protected:
    // With overlap, the fourth rod reaches back over the third, so that a click can fall on both.
    MiniGameLock* Load(const std::string& missing = "", bool overlap = false) {
        BeginForm("minigames\\location_3\\lock");
        const char* const nuts[4] = {"nut1q", "nut2", "nut3", "nut4"};
        for (int k = 0; k < LOCK_ROD_COUNT; ++k) {
            const float x = overlap && k == 3 ? 450.0f : 100.0f + 150.0f * float(k);
            const std::string rod = "rod" + std::to_string(k + 1);
            const std::string sign = "mark" + std::to_string(k + 1);
            if (rod != missing)
                Element("window", rod, Rectangle(x, 200, x + 80, 400),
                        R"(<state name="main" frames="0 20" speed="1"/>)");
            if (nuts[k] != missing)
                Element("window", nuts[k], Rectangle(x, 450, x + 80, 500),
                        R"(<state name="main" frames="0 10" speed="2"/>)");
            if (sign != missing)
                Element("window", sign, Rectangle(x, 550, x + 80, 600));
        }
        return static_cast<MiniGameLock*>(Create("lock"));
    }
    MiniGameLock* Lock() { return static_cast<MiniGameLock*>(game); }
    ModelInstance* Model(const std::string& name) { return game->FindChild(name)->m_visual.m_main; }
    float RodTime(int k) { return Model("rod" + std::to_string(k + 1))->m_player.m_time; }
    bool SignShown(int k) { return game->FindChild("mark" + std::to_string(k + 1))->m_visible; }
    int SignFrame(int k) { return int(Model("mark" + std::to_string(k + 1))->m_shader.m_stage_time[0]); }
    // Presses and releases over rod k.
    void ClickRod(int k) { ClickOn("rod" + std::to_string(k + 1)); }
    // Frames until no rod moves and no reset waits.
    void Settle() {
        for (int i = 0; i < 60 && (Lock()->m_moving || Lock()->m_reset_pending); ++i)
            At(0, 0, false);
        ASSERT_FALSE(Lock()->m_moving);
    }
    void ExpectAtStart() {
        for (int k = 0; k < LOCK_ROD_COUNT; ++k) {
            EXPECT_FLOAT_EQ(RodTime(k), LOCK_START_POSITIONS[k] * 20.0f) << k;
            EXPECT_FALSE(SignShown(k)) << k;
        }
    }
};

TEST_F(MiniGameLockTest, ARodArrivesWhenItCrossesTheMiddleInItsDirection) {
    const struct {
        bool forward;
        float last, now;
        bool arrived;
    } cases[] = {
        {true, 8, 9, false},   {true, 9, 10, true},    {true, 9, 11, true},   {true, 10, 12, true},
        {true, 11, 12, false}, {false, 12, 11, false}, {false, 11, 10, true}, {false, 12, 8, true},
        {false, 9, 8, false},  {false, 0, 0, false},   {true, 20, 20, false}, // the return runs of a reset
    };
    for (const auto& c : cases)
        EXPECT_EQ(LockRodArrived(c.forward, c.last, c.now, 10.0f), c.arrived)
            << c.forward << " " << c.last << " -> " << c.now;
}

TEST_F(MiniGameLockTest, TheDrawnOrderOpensTheLockOnce) {
    Load();
    Start();
    ExpectAtStart();
    std::array<int, 4> sorted = Lock()->m_order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::array<int, 4>{0, 1, 2, 3}));
    for (int step = 0; step < LOCK_ROD_COUNT; ++step) {
        const int k = Lock()->m_order[step];
        At(CentreOf("rod" + std::to_string(k + 1)).x, 300, false);
        At(CentreOf("rod" + std::to_string(k + 1)).x, 300, true);
        EXPECT_FALSE(Lock()->m_moving) << "the press alone moves nothing";
        At(CentreOf("rod" + std::to_string(k + 1)).x, 300, false);
        EXPECT_TRUE(Lock()->m_moving) << "the release moves the rod";
        if (step < 3)
            Settle();
        else
            RunUntilDone(40);
        EXPECT_FLOAT_EQ(RodTime(k), 10.0f);
        EXPECT_FLOAT_EQ(Model(k == 0 ? "nut1q" : "nut" + std::to_string(k + 1))->m_player.m_time, 5.0f)
            << "the nut stops at the middle of its own track";
        EXPECT_TRUE(SignShown(k));
    }
    EXPECT_EQ(game->m_result, MINI_GAME_WIN);
    RunUntilDone(20);
    EXPECT_EQ(host.stores, 1);
}

// The fourth step is taken by the first of two rods under the pointer; the second is not tested against an
// order that has no fifth entry.
TEST_F(MiniGameLockTest, AFourthClickOnTwoRodsOpensTheLock) {
    Load("", true);
    Start();
    Lock()->m_order = {0, 1, 3, 2};
    for (const float x : {140.0f, 290.0f, 510.0f}) {
        At(x, 300, false);
        At(x, 300, true);
        At(x, 300, false);
        Settle();
    }
    ASSERT_EQ(Lock()->m_steps, 3);
    At(465, 300, false);
    At(465, 300, true);
    At(465, 300, false);
    EXPECT_EQ(Lock()->m_steps, 4);
    EXPECT_EQ(Lock()->m_errors, 0);
    RunUntilDone(40);
    EXPECT_EQ(game->m_result, MINI_GAME_WIN);
}

TEST_F(MiniGameLockTest, AWrongClickResetsHalfASecondAfterTheNextArrival) {
    Load();
    Start();
    const std::array<int, 4> order = Lock()->m_order;
    // The second rod of the order first: it still goes to the middle, and its arrival starts the reset.
    ClickRod(order[1]);
    EXPECT_EQ(Lock()->m_errors, 1);
    for (int i = 0; i < 12; ++i)
        At(0, 0, false);
    EXPECT_TRUE(SignShown(order[1]));
    EXPECT_TRUE(Lock()->m_reset_pending);
    Settle();
    ExpectAtStart();
    EXPECT_EQ(Lock()->m_steps, 0);
    EXPECT_EQ(Lock()->m_order, order) << "the order holds across resets";

    // A rod that already stands in the middle moves nothing and counts as wrong.
    ClickRod(order[0]);
    Settle();
    ClickRod(order[0]);
    EXPECT_FALSE(Lock()->m_moving);
    EXPECT_EQ(Lock()->m_errors, 1);
    ClickRod(order[1]);
    for (int i = 0; i < 12; ++i)
        At(0, 0, false);
    EXPECT_TRUE(SignShown(order[1]));
    EXPECT_TRUE(Lock()->m_reset_pending);
    Settle();
    ExpectAtStart();

    // While a rod moves, clicks on the others are ignored; then the drawn order wins.
    ClickRod(order[0]);
    ClickRod(order[1]);
    EXPECT_EQ(Lock()->m_steps, 1);
    Settle();
    for (int step = 1; step < LOCK_ROD_COUNT; ++step) {
        ClickRod(order[step]);
        RunUntilDone(40);
        if (step < 3)
            Settle();
    }
    EXPECT_EQ(game->m_result, MINI_GAME_WIN);
}

// The signs tell the player which rods came in order: green for each of them, red for the rod that arrives
// once the order is broken, before all go back.
TEST_F(MiniGameLockTest, RodsInOrderLightGreenAndTheRodAfterAWrongClickRed) {
    Load();
    Start();
    const std::array<int, 4> order = Lock()->m_order;
    ClickRod(order[0]);
    Settle();
    ClickRod(order[1]);
    Settle();
    EXPECT_EQ(SignFrame(order[0]), LOCK_SIGN_RIGHT);
    EXPECT_EQ(SignFrame(order[1]), LOCK_SIGN_RIGHT);
    ClickRod(order[3]);
    for (int i = 0; i < 12 && !Lock()->m_reset_pending; ++i)
        At(0, 0, false);
    ASSERT_TRUE(SignShown(order[3]));
    EXPECT_EQ(SignFrame(order[3]), LOCK_SIGN_WRONG);
    EXPECT_EQ(SignFrame(order[0]), LOCK_SIGN_RIGHT) << "the rods in order stay green until the reset";
    Settle();
    ExpectAtStart();
    // After the reset the first rod in order is green again.
    ClickRod(order[0]);
    Settle();
    EXPECT_EQ(SignFrame(order[0]), LOCK_SIGN_RIGHT);
}

// A rod's nut is part of what the player sees of it: a release on the nut, clear of the rod's own picture,
// clicks the rod.
TEST_F(MiniGameLockTest, AReleaseOnARodsNutClicksTheRod) {
    Load();
    Start();
    const int k = Lock()->m_order[0];
    ClickOn(k == 0 ? "nut1q" : "nut" + std::to_string(k + 1));
    EXPECT_TRUE(Lock()->m_moving);
    EXPECT_EQ(Lock()->m_steps, 1);
    Settle();
    EXPECT_FLOAT_EQ(RodTime(k), 10.0f);
    EXPECT_EQ(Lock()->m_errors, 0);
}

TEST_F(MiniGameLockTest, EachShowDrawsANewOrderAndRestoresTheRods) {
    Load();
    Start();
    ClickRod(Lock()->m_order[0]);
    Settle();
    std::set<std::array<int, 4>> orders{Lock()->m_order};
    for (int i = 0; i < 5; ++i) {
        Start();
        ExpectAtStart();
        orders.insert(Lock()->m_order);
    }
    EXPECT_GT(orders.size(), 1u);
}

TEST_F(MiniGameLockTest, AFormWithoutAnElementDoesNotStart) {
    for (const char* missing : {"nut1q", "rod4", "mark2"}) {
        Load(missing);
        game->Show();
        EXPECT_EQ(game->m_result, "") << missing;
        EXPECT_NE(game->m_state, FORM_STATE_APPEAR) << missing;
        delete game;
    }
}

TEST_F(MiniGameLockTest, ARodOnItsWayWhenTheGamePausesRunsOnFromItsStart) {
    Load();
    Start();
    const int k = Lock()->m_order[0];
    ClickRod(k);
    At(0, 0, false);
    game->SetState(FORM_STATE_HELD);
    game->SetState(FORM_STATE_WORKING);
    EXPECT_FLOAT_EQ(RodTime(k), LOCK_START_POSITIONS[k] * 20.0f);
    Settle();
    EXPECT_FLOAT_EQ(RodTime(k), 10.0f);
    EXPECT_TRUE(SignShown(k));
    EXPECT_EQ(Lock()->m_steps, 1);
}
