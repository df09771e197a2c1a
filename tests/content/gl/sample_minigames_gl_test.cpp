// The sample game's mini-games drawn through the OpenGL device (SDL offscreen driver) from the built data:
// the rays tiles pick their cells of one picture sheet by frame, break window draws through its own
// camera at the places the GUI's camera would use, the register's display shows the cells of its
// character picture, the circles make their picture at home and a turned ring carries its part round, and
// a clock hand points where its value says.
#include "content/gl/sample_gl_fixture.h"
#include "engine/model/modelinstance.h"
#include "game/minigames/minigamefactory.h"
#include "game/minigames/puzzles/minigamecashregister.h"

#include <gtest/gtest.h>

namespace {

class SampleMiniGamesGlTest : public SampleGlTest {
protected:
    // The game shown and run into its working state.
    MiniGame* Open(const char* key) {
        MiniGame* game = CreateMiniGame(key, GUIWindowManager::Instance()->GetWindow("user"));
        game->Show();
        for (int frame = 0; frame < 5; ++frame)
            Frame();
        EXPECT_EQ(game->m_state, FORM_STATE_WORKING) << key;
        return game;
    }
    static void Near(const Colour& seen, const Colour& expected, int tolerance) {
        EXPECT_NEAR(seen.r, expected.r, tolerance);
        EXPECT_NEAR(seen.g, expected.g, tolerance);
        EXPECT_NEAR(seen.b, expected.b, tolerance);
    }
};

TEST_F(SampleMiniGamesGlTest, RaysTilesShowTheirFrames) {
    Open("get_through_rays");
    // A closed tile (row 0, column 0) and the open start tile (row 4, column 2) near their corners.
    const Colour closed = At(300, 600);
    EXPECT_NEAR(closed.r, 0x68, 24);
    EXPECT_NEAR(closed.g, 0x67, 24);
    EXPECT_NEAR(closed.b, 0x74, 24);
    const Colour open = At(480, 124);
    EXPECT_NEAR(open.r, 0xe8, 24);
    EXPECT_NEAR(open.g, 0xdc, 24);
    EXPECT_NEAR(open.b, 0xb8, 24);
}

TEST_F(SampleMiniGamesGlTest, BreakWindowDrawsTheYardThroughItsCamera) {
    Open("break_window");
    const Colour sky = At(100, 600);
    EXPECT_NEAR(sky.r, 0x7f, 24);
    EXPECT_NEAR(sky.g, 0xa7, 24);
    EXPECT_NEAR(sky.b, 0xd6, 24);
    const Colour fence = At(420, 150);
    EXPECT_NEAR(fence.r, 0xd9, 24);
    EXPECT_NEAR(fence.g, 0xc9, 24);
    EXPECT_NEAR(fence.b, 0xa3, 24);
}

TEST_F(SampleMiniGamesGlTest, RegisterDisplayShowsTheCellsOfItsCharacters) {
    auto* game = static_cast<MiniGameCashRegister*>(Open("cashregister"));
    // Place 0 (the units) spans x 592 to 652, y 570 to 670; its cell of the picture carries the character.
    auto bright = [&](const std::string& text) {
        game->UpdateDisplay(text);
        Frame();
        int count = 0;
        for (int y = 572; y < 668; y += 2)
            for (int x = 594; x < 650; x += 2) {
                const Colour c = At(x, y);
                count += c.r > 150 && c.g > 150 ? 1 : 0;
            }
        return count;
    };
    const int zero = bright("0");
    const int one = bright("1");
    const int eight = bright("8");
    const int small_o = bright("o"); // "error" ends in "r"; "o" alone is frame 12, the last cell
    EXPECT_GT(one, 0);
    EXPECT_LT(one, zero);
    EXPECT_GT(eight, one);
    EXPECT_GT(small_o, 0);
    EXPECT_LT(small_o, zero);
}

TEST_F(SampleMiniGamesGlTest, RingsAtHomeMakeThePictureAndATurnedRingCarriesItsPart) {
    MiniGame* game = Open("circles");
    std::vector<ModelInstance*> rings;
    for (int i = 1; i <= 4; ++i)
        rings.push_back(game->FindChild("circle_" + std::to_string(i))->m_visual.m_main);
    for (ModelInstance* ring : rings)
        ring->m_player.m_time = 0.0f;
    Frame();
    // Points in the second ring (radius 90 about (512, 384)), one per quarter of the picture.
    const Colour yellow{0xd9, 0xb1, 0x3b}, orange{0xb5, 0x55, 0x2e}, green{0x3f, 0x7a, 0x4a}, blue{0x2f, 0x5b, 0x8f};
    Near(At(512 - 64, 384 + 64), yellow, 30);
    Near(At(512 + 64, 384 + 64), orange, 30);
    Near(At(512 + 64, 384 - 64), green, 30);
    Near(At(512 - 64, 384 - 64), blue, 30);
    // A quarter of the frames turns the ring a quarter counter-clockwise: the orange quarter comes to the
    // upper left.
    rings[1]->m_player.m_time = 25.0f;
    Frame();
    Near(At(512 - 64, 384 + 64), orange, 30);
    Near(At(512 - 64, 384 - 64), yellow, 30);
}

TEST_F(SampleMiniGamesGlTest, ClockHandPointsWhereItsValueSays) {
    MiniGame* game = Open("clock");
    ModelInstance* minute = game->FindChild("minute_hand")->m_visual.m_main;
    auto dark = [&](int x, int y) {
        const Colour c = At(x, y);
        return c.r < 80 && c.g < 80 && c.b < 80;
    };
    minute->m_player.m_time = 0.0f;
    Frame();
    EXPECT_TRUE(dark(512, 384 + 100)) << "twelve";
    EXPECT_FALSE(dark(512 + 100, 384));
    minute->m_player.m_time = 25.0f;
    Frame();
    EXPECT_TRUE(dark(512 + 100, 384)) << "three";
    EXPECT_FALSE(dark(512, 384 + 100));
}

} // namespace
