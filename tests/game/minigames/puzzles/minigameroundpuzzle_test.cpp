/*
 * Tests a puzzle in which buttons turn groups of three slots until every chip lies at home. Boards
 * are compared as arrays of chip numbers by slot, with -1 where no chip lies. Slots reads such an
 * array from the running game, RotateGroup predicts what a turn does to it, and Solve searches for
 * the turns that lead home. Turn then plays them through the real buttons, one finished turn at a
 * time.
 */
#include "game/minigames/puzzles/minigameroundpuzzle.h"

#include "puzzle_fixture.h"

#include <map>
#include <queue>

namespace {

using Board = std::array<int, ROUND_SLOT_COUNT>;

// Where chip N lies on the solved board: slot 0 the middle, the ring 2, 3, 4, 5, 6, 8.
const Board SOLVED = {0, -1, 1, 2, 3, 4, 5, -1, 6};

// The shortest list of groups that turns the board into the solved one.
std::vector<int> Solve(const Board& start) {
    // Maps each board reached to the board before it and the group that was turned; -1 marks the
    // start, where the walk back ends.
    std::map<Board, std::pair<Board, int>> came_from{{start, {start, -1}}};
    std::queue<Board> open;
    open.push(start);
    // Boards are taken in the order they were found, so all those one turn away come before those
    // two away, and the first way to reach SOLVED is a shortest one.
    while (!open.empty() && !came_from.count(SOLVED)) {
        const Board board = open.front();
        open.pop();
        for (int g = 0; g < ROUND_GROUP_COUNT; ++g) {
            Board next = board;
            RotateGroup(next, g);
            // A board already in the map is refused by emplace and not queued again, which keeps
            // the search finite although turns run in circles.
            if (came_from.emplace(next, std::make_pair(board, g)).second)
                open.push(next);
        }
    }
    std::vector<int> turns;
    // Walks back from SOLVED and inserts at the front, so the turns come out in playing order. The
    // list is empty both for a solved start and for a board that cannot be solved.
    for (Board b = SOLVED; came_from.count(b) && came_from[b].second >= 0; b = came_from[b].first)
        turns.insert(turns.begin(), came_from[b].second);
    return turns;
}

} // namespace

class MiniGameRoundPuzzleTest : public PuzzleTest {
protected:
    // Slot s at column s % 3, row s / 3 (row 0 at the top); each chip's point where the solved board has it.
    MiniGameRoundPuzzle* Load(const std::string& missing = "") {
        BeginForm("minigames\\location_11\\round_puzzle\\round_puzzle");
        Element("window", "board", Rectangle(100, 100, 900, 700));
        auto place = [&](const std::string& name, int slot) {
            if (name == missing)
                return;
            // The slots form a plain grid with y growing upwards: slot 5 has its lower left corner
            // at x 500, y 400.
            const float x = 300.0f + 100.0f * float(slot % 3);
            const float y = 500.0f - 100.0f * float(slot / 3);
            Element("window", name, Rectangle(x, y, x + 60, y + 60));
        };
        for (int n = 0; n < ROUND_CHIP_COUNT; ++n) {
            // Looks up SOLVED the other way round, from chip to slot: chip 6 is found at slot 8.
            // Every chip is thus created at home, and the scramble is left to the game.
            const int slot = int(std::find(SOLVED.begin(), SOLVED.end(), n) - SOLVED.begin());
            place("chip_" + std::to_string(n), slot);
            // Chip 0, the one in the middle, gets neither a point nor a symbol.
            if (n > 0)
                place("point_" + std::to_string(n), slot);
        }
        for (int n = 1; n < ROUND_CHIP_COUNT; ++n)
            if ("symbol_" + std::to_string(n) != missing)
                Element("window", "symbol_" + std::to_string(n), Rectangle(150, 100.0f * n, 190, 100.0f * n + 40));
        for (int n = 0; n < ROUND_GROUP_COUNT; ++n)
            if ("button_turn_" + std::to_string(n) != missing)
                Element("button", "button_turn_" + std::to_string(n),
                        Rectangle(750, 100.0f * n + 100, 800, 100.0f * n + 150));
        return static_cast<MiniGameRoundPuzzle*>(Create("round_puzzle"));
    }
    MiniGameRoundPuzzle* Round() { return static_cast<MiniGameRoundPuzzle*>(game); }
    // The chips' numbers by slot.
    Board Slots() {
        // The game keeps window pointers in its slots; a chip's number is its position in m_chips,
        // and a null slot becomes -1.
        Board board;
        for (int s = 0; s < ROUND_SLOT_COUNT; ++s) {
            const GUIWindow* chip = Round()->m_slots[s];
            board[s] =
                chip ? int(std::find(Round()->m_chips.begin(), Round()->m_chips.end(), chip) - Round()->m_chips.begin())
                     : -1;
        }
        return board;
    }
    bool SymbolLit(int j) { return game->FindChild("symbol_" + std::to_string(j))->m_visible; }
    // Presses the turn button and runs the frames of the turn and the home check after it.
    void Turn(int g) {
        Press("button_turn_" + std::to_string(g));
        // A failed assertion here leaves only this helper, not the test that called it.
        ASSERT_TRUE(Round()->m_turning);
        // Waits for the home check as well as the turn, since the symbols and m_solved are read
        // right afterwards. The limit of 40 frames ends the loop if a turn hangs.
        for (int i = 0; i < 40 && (Round()->m_turning || Round()->m_check_pending); ++i)
            At(0, 0, false);
    }
};

TEST_F(MiniGameRoundPuzzleTest, AGroupTurnsItsChipsOnePlace) {
    Board board = SOLVED;
    RotateGroup(board, 0);
    EXPECT_EQ(board, (Board{2, -1, 0, 1, 3, 4, 5, -1, 6})) << "slot 2 holds the middle's chip, 3 slot 2's, 0 slot 3's";
    // With three slots in a group, two more turns undo one, so no turn can spoil the board for
    // good.
    for (int g = 0; g < ROUND_GROUP_COUNT; ++g) {
        Board turned = SOLVED;
        for (int i = 0; i < 3; ++i)
            RotateGroup(turned, g);
        EXPECT_EQ(turned, SOLVED) << "three turns of group " << g << " come back";
    }
}

TEST_F(MiniGameRoundPuzzleTest, TheScrambledBoardSolvedByTurnsWinsOnceTwoSecondsLater) {
    Load();
    Start();
    for (int j = 1; j < ROUND_CHIP_COUNT; ++j) {
        EXPECT_FALSE(Round()->IsHome(j)) << "no outer chip starts at home: " << j;
        EXPECT_FALSE(SymbolLit(j));
    }
    // The solution is computed from the board the game has dealt, so the test does not depend on a
    // particular scramble.
    const std::vector<int> turns = Solve(Slots());
    ASSERT_FALSE(turns.empty());
    for (int g : turns) {
        Turn(g);
        for (int j = 1; j < ROUND_CHIP_COUNT; ++j)
            EXPECT_EQ(SymbolLit(j), Slots()[std::find(SOLVED.begin(), SOLVED.end(), j) - SOLVED.begin()] == j)
                << "symbol " << j << " follows its chip";
    }
    EXPECT_EQ(Slots(), SOLVED);
    ASSERT_TRUE(Round()->m_solved);
    Press("button_turn_0");
    EXPECT_FALSE(Round()->m_turning) << "a solved board turns no more";
    // 35 frames of 0.05 s are 1.75 s, still short of the two seconds; the ten frames allowed next
    // reach 2.25 s. The last 20 frames show that the win is not stored again.
    for (int i = 0; i < 35; ++i)
        At(0, 0, false);
    EXPECT_EQ(game->m_result, MINI_GAME_WAIT);
    RunUntilDone(10);
    EXPECT_EQ(game->m_result, MINI_GAME_WIN);
    for (int i = 0; i < 20; ++i)
        At(0, 0, false);
    EXPECT_EQ(host.stores, 1);
}

TEST_F(MiniGameRoundPuzzleTest, ClicksDuringATurnAreIgnored) {
    Load();
    Start();
    const Board before = Slots();
    Press("button_turn_1");
    // One frame between the presses puts the first turn under way; the second press must neither
    // replace its group nor be played after it.
    At(0, 0, false);
    Press("button_turn_2");
    EXPECT_EQ(Round()->m_group, 1);
    for (int i = 0; i < 20; ++i)
        At(0, 0, false);
    Board expected = before;
    RotateGroup(expected, 1);
    EXPECT_EQ(Slots(), expected);
    // The chips stand where their new slots are.
    for (int s : ROUND_GROUPS[1])
        EXPECT_NEAR(Round()->m_slots[s]->m_visual.m_main->m_bounds.m_center.x, 330.0f + 100.0f * float(s % 3), 0.01f);
}

TEST_F(MiniGameRoundPuzzleTest, AFormWithoutAnElementDoesNotStart) {
    // One name of each kind that Load can leave out: a point, a chip, a symbol and a button.
    for (const char* missing : {"point_3", "chip_0", "symbol_6", "button_turn_5"}) {
        Load(missing);
        game->Show();
        EXPECT_EQ(game->m_result, "") << missing;
        EXPECT_NE(game->m_state, FORM_STATE_APPEAR) << missing;
        delete game;
    }
}
