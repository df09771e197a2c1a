/*
 * Drives a board of arrow tiles with simulated clicks and frames, and checks that only the tile
 * the current arrow points to may be opened next. The fixture lays out the tiles, and the tests
 * read back the shown frames, the current tile and the result. PATH is compared with the game's
 * own arrow table in one test and serves as the click list in another. Load must come before Start
 * or Show, which act on the game it creates.
 */
#include "game/minigames/puzzles/minigamegetthroughrays.h"

#include "puzzle_fixture.h"

#include <vector>

namespace {

// The tiles the arrows lead through from the start, the start first.
const std::vector<int> PATH = {22, 17, 15, 20, 23, 13, 14, 24, 19, 9, 4,  3, 18,
                               16, 21, 11, 10, 0,  1,  6,  5,  8,  7, 12, 2};

} // namespace

class MiniGameGetThroughRaysTest : public PuzzleTest {
protected:
    // Tiles of 80 x 80 in five rows, row 0 at the top.
    MiniGameGetThroughRays* Load(int missing = 0) {
        BeginForm("minigames\\location_13\\get_through_rays\\get_through_rays");
        Element("window", "board", Rectangle(50, 50, 600, 700));
        for (int i = 0; i < RAYS_TILE_COUNT; ++i) {
            // Pictures are numbered from 1 but tiles from 0; the default 0 matches no picture, so
            // none is left out.
            if (i + 1 == missing)
                continue;
            // Column and row come from remainder and integer division: tile 17 is column 2, row 3,
            // so its corner is (300, 300).
            const float x = 100.0f + 100.0f * float(i % 5);
            const float y = 600.0f - 100.0f * float(i / 5);
            Element("window", "picture_" + std::to_string(i + 1), Rectangle(x, y, x + 80, y + 80));
        }
        return static_cast<MiniGameGetThroughRays*>(Create("get_through_rays"));
    }
    MiniGameGetThroughRays* Rays() { return static_cast<MiniGameGetThroughRays*>(game); }
    int Frame(int i) {
        return int(game->FindChild("picture_" + std::to_string(i + 1))->m_visual.m_main->m_shader.m_stage_time[0]);
    }
    void ClickTile(int i) { ClickOn("picture_" + std::to_string(i + 1)); }
    // Frames for that many seconds.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.05f)
            At(0, 0, false);
    }
};

TEST_F(MiniGameGetThroughRaysTest, TheArrowsLeadThroughEveryTileOnce) {
    std::vector<int> visited = {RAYS_START_TILE};
    // The size limit ends the walk at 26 entries if the arrows run in a circle.
    for (int current = RAYS_START_TILE; current != RAYS_GOAL_TILE && visited.size() <= RAYS_TILE_COUNT;) {
        current = RaysTarget(current, RAYS_BOARD[current]);
        visited.push_back(current);
    }
    EXPECT_EQ(visited, PATH);
    // Tiles count along the rows, so 12 to 7 is one row up and 12 to 10 two columns left; leaving
    // the board gives -1.
    const struct {
        int current, value, target;
    } cases[] = {{12, 0, 7}, {12, 1, 11}, {12, 2, 17}, {12, 3, 13}, {12, 4, 2}, {12, 5, 10}, {2, 10, 17}, {0, 1, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(RaysTarget(c.current, c.value), c.target) << c.current << " " << c.value;
}

TEST_F(MiniGameGetThroughRaysTest, ClickingThePathWinsOnceTwoSecondsAfterTheGoal) {
    Load();
    Start();
    EXPECT_EQ(Frame(RAYS_START_TILE), RAYS_BOARD[RAYS_START_TILE]);
    EXPECT_EQ(Frame(0), RAYS_CLOSED_FRAME);
    // Step 0 is skipped because the start tile is already open.
    for (size_t step = 1; step < PATH.size(); ++step) {
        ClickTile(PATH[step]);
        ASSERT_EQ(Rays()->m_current, PATH[step]) << "step " << step;
    }
    for (int i = 0; i < RAYS_TILE_COUNT; ++i)
        EXPECT_EQ(Frame(i), RAYS_BOARD[i]) << "every opened tile keeps its arrow";
    ClickTile(0);
    EXPECT_EQ(Rays()->m_wrong_tile, -1) << "clicks after the goal are ignored";
    Run(1.5f);
    EXPECT_EQ(game->m_result, MINI_GAME_WAIT);
    Run(0.5f);
    EXPECT_EQ(game->m_result, MINI_GAME_WIN);
    Run(1.0f);
    EXPECT_EQ(host.stores, 1);
    EXPECT_EQ(host.values["get_through_rays"], "win");
}

TEST_F(MiniGameGetThroughRaysTest, AWrongClickEndsWithoutSuccessAndTheReplayStartsOver) {
    // The start tile, an opened tile, a tile off the path (after one correct click to 17).
    for (int wrong : {22, 17, 0}) {
        Load();
        Start();
        ClickTile(17);
        ClickTile(wrong);
        EXPECT_EQ(Frame(wrong), RAYS_WRONG_FRAME) << wrong;
        // Tile 15 is the right click after 17, so only the wrong tile's display can hold it back.
        ClickTile(15);
        EXPECT_EQ(Rays()->m_current, 17) << "no clicks while the wrong tile shows";
        Run(0.5f);
        EXPECT_EQ(game->m_result, MINI_GAME_WAIT) << wrong;
        Run(0.5f);
        EXPECT_EQ(game->m_result, "") << wrong;
        // Tiles 22 and 17 were open and get their arrows back; tile 0 closes again.
        EXPECT_EQ(Frame(wrong), Rays()->m_opened[wrong] ? RAYS_BOARD[wrong] : RAYS_CLOSED_FRAME) << wrong;
        EXPECT_FALSE(game->IsWon());

        Run(1.0f);
        game->Show();
        EXPECT_EQ(Frame(17), RAYS_CLOSED_FRAME);
        EXPECT_EQ(Frame(RAYS_START_TILE), RAYS_BOARD[RAYS_START_TILE]);
        EXPECT_EQ(Rays()->m_current, RAYS_START_TILE);
        delete game;
    }
}

TEST_F(MiniGameGetThroughRaysTest, AFormWithoutATileDoesNotStart) {
    // Picture 25 is the last tile, so the element check has to reach the end of the board.
    Load(25);
    game->Show();
    EXPECT_EQ(game->m_result, "");
    EXPECT_NE(game->m_state, FORM_STATE_APPEAR);
}
