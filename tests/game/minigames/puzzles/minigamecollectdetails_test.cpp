#include "game/minigames/puzzles/minigamecollectdetails.h"

#include "board_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

const char* const FORM = "minigames\\location_11\\collect_details\\collect_details";

std::string Cell(int index) {
    return std::to_string(index / COLLECT_GRID + 1) + "_" + std::to_string(index % COLLECT_GRID + 1);
}

} // namespace

TEST(CollectDetailsRules, APieceNeedsAPlacedNeighbourDiagonalsIncluded) {
    std::array<uint8_t, COLLECT_PIECES> placed{};
    placed[COLLECT_CENTRE] = 1; // row 3, column 3
    const struct {
        int row, column;
        bool next;
    } cases[] = {{2, 2, true},  {2, 3, true},  {4, 4, true},  {3, 4, true},
                 {1, 3, false}, {3, 5, false}, {0, 0, false}, {6, 6, false}};
    for (const auto& c : cases)
        EXPECT_EQ(MiniGameCollectDetails::HasPlacedNeighbour(placed, c.row, c.column), c.next)
            << c.row << "," << c.column;
    // Cells off the grid count as not placed: a corner next to nothing placed.
    placed[0] = 1;
    EXPECT_TRUE(MiniGameCollectDetails::HasPlacedNeighbour(placed, 1, 0));
    EXPECT_FALSE(MiniGameCollectDetails::HasPlacedNeighbour(placed, 0, 2));
}

TEST(CollectDetailsRules, DoorsOpenAtAQuarterOfThePicture) {
    const struct {
        int count, doors;
    } cases[] = {{1, 0}, {12, 0}, {13, 1}, {24, 1}, {25, 2}, {37, 3}, {48, 3}, {49, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(MiniGameCollectDetails::OpenDoors(c.count, COLLECT_PIECES), c.doors) << c.count;
}

// The places form a grid of 20-unit cells from (300, 300); the loose pieces lie apart on the left, the
// border is the rectangle (0, 0)-(600, 600).
class CollectDetailsTest : public BoardTest {
protected:
    void Make(bool with_border = true) {
        BeginForm(FORM);
        Element("background", MovingRectangle(0, 0, 1024, 768));
        for (int i = 0; i < COLLECT_PIECES; ++i) {
            const float px = 20.0f + 25.0f * float(i % COLLECT_GRID);
            const float py = 20.0f + 25.0f * float(i / COLLECT_GRID);
            const float sx = 300.0f + 20.0f * float(i % COLLECT_GRID);
            const float sy = 300.0f + 20.0f * float(i / COLLECT_GRID);
            Element("picture" + Cell(i), MovingRectangle(px, py, px + 20, py + 20));
            Element("empty" + Cell(i), MovingRectangle(sx, sy, sx + 20, sy + 20));
        }
        if (with_border)
            Element("border", MovingRectangle(0, 0, 600, 600));
        for (int d = 1; d <= 4; ++d)
            Element("door" + std::to_string(d), MovingRectangle(900, 100.0f * float(d), 950, 100.0f * float(d) + 50));
        WriteFile("data/audio/game/insert_plastic.wav", SilentWav());
        Create("collect_details");
        collect = static_cast<MiniGameCollectDetails*>(game);
    }
    // Presses on the piece, drags it so that its centre lands off its place by (dx, dy), releases.
    void Drop(int index, float dx = 0, float dy = 0) {
        const cVector3 from = CentreOf("picture" + Cell(index));
        const cVector3 place = CentreOf("empty" + Cell(index));
        const cVector3 to(place.x + dx, place.y + dy, 0);
        At(from.x, from.y, false);
        At(from.x, from.y, true);
        At(to.x, to.y, true);
        At(to.x, to.y, true); // the GUI maps the cursor a frame late
        At(to.x, to.y, false);
    }
    MiniGameCollectDetails* collect = nullptr;
};

TEST_F(CollectDetailsTest, APieceSnapsInCloseToItsPlaceNextToAPlacedOne) {
    Make();
    Start();
    const int right_of_centre = COLLECT_CENTRE + 1;
    Drop(right_of_centre, 8, 0); // exactly 8 away: a miss
    EXPECT_FALSE(collect->m_placed[right_of_centre]);
    Drop(right_of_centre, 7, 0);
    EXPECT_TRUE(collect->m_placed[right_of_centre]);
    EXPECT_EQ(collect->m_placed_count, 2);
    // Moved exactly onto its place, in full colour.
    const cVector3 piece = CentreOf("picture" + Cell(right_of_centre));
    const cVector3 place = CentreOf("empty" + Cell(right_of_centre));
    EXPECT_FLOAT_EQ(piece.x, place.x);
    EXPECT_FLOAT_EQ(piece.y, place.y);
    EXPECT_EQ(Model("picture" + Cell(right_of_centre))->m_colour.a, 1.0f);
    EXPECT_EQ(Model("picture" + Cell(right_of_centre))->m_colour.r, 1.0f);
}

TEST_F(CollectDetailsTest, APieceWithNoPlacedNeighbourStaysLooseUntilOneIs) {
    Make();
    Start();
    const int two_right = COLLECT_CENTRE + 2;
    Drop(two_right);
    EXPECT_FALSE(collect->m_placed[two_right]);
    Drop(COLLECT_CENTRE + 1);
    Drop(two_right);
    EXPECT_TRUE(collect->m_placed[two_right]);
}

// Whatever stays on the picture is laid: a piece dropped there that does not snap in (too far from its
// place, on another piece's place, or with no laid neighbour) goes back to where it was picked up, the
// miss sound telling a far drop; one dropped beside the picture stays where it was let go.
TEST_F(CollectDetailsTest, AWrongDropOnThePictureGoesBackAndOneBesideItStays) {
    Make();
    Start();
    const int right_of_centre = COLLECT_CENTRE + 1;
    const int sounds = SoundPlays(collect->m_miss_sound);
    const struct {
        int piece;
        float dx, dy; // from its own place
        int misses;
    } back[] = {
        {right_of_centre, 8, 0, 1},    // too far from its place
        {right_of_centre, 40, 0, 1},   // on the place two to the right
        {COLLECT_CENTRE + 2, 0, 0, 0}, // on its own place, no laid neighbour
        {0, 0, 0, 0},                  // the corner piece on its place, far from the centre
    };
    int misses = 0;
    for (const auto& c : back) {
        const cVector3 start = CentreOf("picture" + Cell(c.piece));
        Drop(c.piece, c.dx, c.dy);
        misses += c.misses;
        const cVector3 now = CentreOf("picture" + Cell(c.piece));
        EXPECT_FLOAT_EQ(now.x, start.x) << c.piece << " " << c.dx;
        EXPECT_FLOAT_EQ(now.y, start.y) << c.piece << " " << c.dx;
        EXPECT_EQ(SoundPlays(collect->m_miss_sound) - sounds, misses) << c.piece << " " << c.dx;
        EXPECT_FALSE(collect->m_placed[c.piece]);
    }
    // Beside the picture, inside the border, the piece stays where it was let go.
    const cVector3 place = CentreOf("empty" + Cell(0));
    Drop(0, 500 - place.x, 520 - place.y);
    const cVector3 left = CentreOf("picture" + Cell(0));
    EXPECT_FLOAT_EQ(left.x, 500.0f);
    EXPECT_FLOAT_EQ(left.y, 520.0f);
}

TEST_F(CollectDetailsTest, APlacedPieceIsNeverPickedAgain) {
    Make();
    Start();
    Drop(COLLECT_CENTRE + 1);
    const cVector3 placed = CentreOf("picture" + Cell(COLLECT_CENTRE + 1));
    At(placed.x, placed.y, false);
    At(placed.x, placed.y, true);
    EXPECT_EQ(collect->m_held, nullptr);
    At(placed.x, placed.y, false);
    // The centre piece lies in place from the start.
    const cVector3 centre = CentreOf("picture" + Cell(COLLECT_CENTRE));
    At(centre.x, centre.y, false);
    At(centre.x, centre.y, true);
    EXPECT_EQ(collect->m_held, nullptr);
}

TEST_F(CollectDetailsTest, DraggingStopsAtTheBorder) {
    Make();
    Start();
    const cVector3 from = CentreOf("picture" + Cell(0));
    At(from.x, from.y, false);
    At(from.x, from.y, true);
    for (int i = 0; i < 4; ++i)
        At(900, 700, true);
    const cVector3 centre = CentreOf("picture" + Cell(0));
    EXPECT_FLOAT_EQ(centre.x, 600.0f);
    EXPECT_FLOAT_EQ(centre.y, 600.0f);
    At(900, 700, false);
}

TEST_F(CollectDetailsTest, ThePictureGrowsFromTheCentreOpensTheDoorsAndWinsOnce) {
    Make();
    Start();
    // Every piece in order of its distance from the centre, so that each has a placed neighbour.
    std::vector<int> order;
    for (int i = 0; i < COLLECT_PIECES; ++i)
        if (i != COLLECT_CENTRE)
            order.push_back(i);
    auto ring = [](int i) { return std::max(std::abs(i / COLLECT_GRID - 3), std::abs(i % COLLECT_GRID - 3)); };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return ring(a) < ring(b); });
    for (size_t n = 0; n < order.size(); ++n) {
        Drop(order[n]);
        ASSERT_TRUE(collect->m_placed[order[n]]) << order[n];
        const int count = int(n) + 2;
        EXPECT_EQ(collect->m_door_open[0] != 0, count >= 13) << count;
    }
    EXPECT_EQ(collect->m_placed_count, COLLECT_PIECES);
    for (int k = 0; k < COLLECT_DOORS; ++k)
        EXPECT_TRUE(collect->m_door_open[k]);
    const int frames = RunUntilDone(100);
    EXPECT_GE(frames, 38);
    EXPECT_LE(frames, 42);
    EXPECT_EQ(collect->m_result, MINI_GAME_WIN);
    EXPECT_EQ(host.stores, 1);
    EXPECT_GT(Model("door1")->m_colour.a, 1.0f); // not limited once fully opaque

    // Shown again: every piece back at its start, only the centre in place.
    Start();
    EXPECT_EQ(collect->m_placed_count, 1);
    const cVector3 start = CentreOf("picture" + Cell(0));
    EXPECT_FLOAT_EQ(start.x, 30.0f);
    EXPECT_FLOAT_EQ(start.y, 30.0f);
}

TEST_F(CollectDetailsTest, AFormWithoutTheBorderDoesNotStart) {
    Make(false);
    collect->Show();
    EXPECT_EQ(collect->m_result, "");
    EXPECT_NE(collect->m_state, FORM_STATE_APPEAR);
}
