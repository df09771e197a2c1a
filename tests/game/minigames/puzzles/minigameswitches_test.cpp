/*
 * Plays the switches puzzle with scripted mouse frames: one lamp is lit at a time, a press on its
 * switch takes that switch out, and the game is won once none remain. Load writes a form with the
 * wanted number of switches and creates the game, and the tests then read its fields and the
 * visibility of its elements. The last two tests cover a form with no switches and one with a lamp
 * left out.
 */
#include "game/minigames/puzzles/minigameswitches.h"

#include "puzzle_fixture.h"

class MiniGameSwitchesTest : public PuzzleTest {
protected:
    // Switches in a row; a switch's on and off elements lie in one place, its lamps above it.
    MiniGameSwitches* Load(int count, const std::string& missing = "") {
        BeginForm("minigames\\location_15\\switches\\switches");
        Element("window", "panel", Rectangle(50, 50, 950, 700));
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(i);
            const float x = 100.0f + 120.0f * float(i);
            for (const char* kind : {"switch_off_", "switch_on_", "light_red_", "light_"}) {
                if (missing == kind + n)
                    continue;
                const bool lamp = kind[0] == 'l';
                Element("window", kind + n, Rectangle(x, lamp ? 400 : 200, x + 80, lamp ? 440 : 300));
            }
        }
        return static_cast<MiniGameSwitches*>(Create("switches"));
    }
    MiniGameSwitches* Switches() { return static_cast<MiniGameSwitches*>(game); }
    // Lit and On use the result of FindChild unchecked, so the form must hold that element.
    bool Lit(int i) { return game->FindChild("light_red_" + std::to_string(i))->m_visible; }
    bool On(int i) { return game->FindChild("switch_on_" + std::to_string(i))->m_visible; }
};

TEST_F(MiniGameSwitchesTest, LampTimeShrinksWithTheSwitchesLeft) {
    const struct {
        size_t remaining, count;
        // The time is 0.4 s plus 1.6 s times remaining / count: 3 of 6 gives 0.4 + 0.8 = 1.2, and
        // a full set gives 2.0 whatever its size.
        float seconds;
    } cases[] = {{4, 4, 2.0f}, {1, 4, 0.4f + 1.6f / 4}, {1, 1, 2.0f}, {3, 6, 1.2f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(MiniGameSwitches::LampTime(c.remaining, c.count), c.seconds) << c.remaining << "/" << c.count;
}

TEST_F(MiniGameSwitchesTest, ClickingEveryLitSwitchWins) {
    Load(3);
    Start();
    EXPECT_TRUE(host.exit_on) << "the skip stays offered";
    EXPECT_TRUE(Lit(Switches()->m_current)) << "a lamp lights in the first working frame";
    // The lamp can move on between reading m_current and the press, so a round may miss; the limit
    // keeps a stuck game from looping forever.
    for (int presses = 0; presses < 100 && !Switches()->m_remaining.empty(); ++presses) {
        const cVector3 lit = CentreOf("switch_off_" + std::to_string(Switches()->m_current));
        At(lit.x, lit.y, false);
        At(lit.x, lit.y, true);
    }
    ASSERT_TRUE(Switches()->m_remaining.empty());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(On(i));
        EXPECT_FALSE(Lit(i));
    }
    // The frame's update after the last press wins.
    EXPECT_EQ(host.values["switches"], "win");
}

TEST_F(MiniGameSwitchesTest, ASecondPressOnTheSameSwitchRemovesItOnce) {
    Load(3);
    Start();
    // Paused, the lamp does not move on.
    game->SetState(FORM_STATE_HELD);
    const int current = Switches()->m_current;
    const int other = (current + 1) % 3;
    // A press on a switch that is not lit does nothing, and does not close the game.
    ClickOn("switch_off_" + std::to_string(other));
    EXPECT_TRUE(On(other));
    EXPECT_EQ(game->GetResult(), "wait");
    ClickOn("switch_off_" + std::to_string(current));
    ClickOn("switch_off_" + std::to_string(current));
    // The second click finds the switch already taken out, so three become two, not one.
    EXPECT_EQ(Switches()->m_remaining.size(), 2u);
    EXPECT_FALSE(On(current));
}

TEST_F(MiniGameSwitchesTest, AFormWithoutSwitchesIsWonInItsFirstWorkingFrame) {
    Load(0);
    // Start would run past the frames counted here: two still wait, the third wins.
    game->Show();
    At(0, 0, false);
    At(0, 0, false);
    EXPECT_EQ(game->GetResult(), "wait");
    At(0, 0, false);
    EXPECT_EQ(game->GetResult(), "win");
}

TEST_F(MiniGameSwitchesTest, ASwitchWithoutItsLampDoesNotStart) {
    Load(3, "light_red_1");
    game->Show();
    EXPECT_EQ(game->GetResult(), "");
}
