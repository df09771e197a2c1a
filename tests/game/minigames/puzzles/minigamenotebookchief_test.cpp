/*
 * Tests a page whose ink fades in while it is shown and which a click outside closes. Each test
 * builds the form from named elements, drives it frame by frame through the fixture and then reads
 * the game's result and the value stored in the host. The stored value turns to "close" only when
 * the ink is complete.
 */
#include "game/minigames/puzzles/minigamenotebookchief.h"

#include "puzzle_fixture.h"

class MiniGameNotebookChiefTest : public PuzzleTest {
protected:
    MiniGameNotebookChief* Load(bool with_ink = true) {
        BeginForm("minigames\\location_12\\notebook_chief\\notebook_chief");
        Element("window", "page", Rectangle(200, 100, 800, 700));
        Element("text", "text_0");
        if (with_ink)
            Element("window", "inking", Rectangle(250, 150, 750, 650));
        return static_cast<MiniGameNotebookChief*>(Create("notebook_chief"));
    }
    // Keeps the cursor on the page with no button down, so only time passes; 1.0 makes about 20
    // frames.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.05f)
            At(500, 400, false);
    }
    float InkAlpha() { return game->FindChild("inking")->m_visual.GetColor().a; }
};

// Start runs the first working frames while the input guard passes (under half a second).
TEST_F(MiniGameNotebookChiefTest, ThePageCountsAsReadOnlyWithTheInkComplete) {
    Load();
    EXPECT_EQ(InkAlpha(), 0.0f);
    Start();
    EXPECT_FALSE(host.exit_on) << "the page offers no skip";
    Run(1.0f);
    EXPECT_GT(InkAlpha(), 0.0f);
    EXPECT_LT(InkAlpha(), 1.0f);
    Click(50, 50); // outside the page
    EXPECT_EQ(game->GetResult(), "");
    EXPECT_EQ(host.values["notebook_chief"], "");
    EXPECT_FALSE(game->IsWon());

    // Two more seconds bring the alpha to exactly 1, and the same click now stores "close", which
    // does not count as a win.
    Start();
    Run(2.0f);
    EXPECT_EQ(InkAlpha(), 1.0f);
    Click(50, 50);
    EXPECT_EQ(host.values["notebook_chief"], "close");
    EXPECT_FALSE(game->IsWon());

    // Shown again the ink is there at once.
    Start();
    Click(50, 50);
    EXPECT_EQ(host.values["notebook_chief"], "close");
}

TEST_F(MiniGameNotebookChiefTest, AFormWithoutInkDoesNotStart) {
    Load(false);
    game->Show();
    EXPECT_EQ(game->GetResult(), "");
    EXPECT_NE(game->m_state, FORM_STATE_APPEAR);
}
