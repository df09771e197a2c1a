// The sample game's mini-games as the content target built them: each puzzle is made by the factory from
// its form in the built data and played to its win with scripted mouse input.
#include "engine/core/files/memorystream.h"
#include "engine/texture/image.h"
#include "engine/texture/jpegcodec.h"
#include "game/minigames/minigamefactory.h"
#include "game/minigames/puzzles/minigamecollectdetails.h"
#include "game/minigames/puzzles/minigamegridlock.h"
#include "game/minigames/puzzles/minigamerememberpictures.h"
#include "game/minigames/puzzles/minigamesignalling.h"
#include "game/minigames/puzzles/minigameslingshot.h"
#include "sample_game_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

class MiniGameContentTest : public SampleGameTest {
protected:
    // Made by the factory and run into its working state, past the input guard.
    MiniGame* Start(const char* key) {
        MiniGame* game = CreateMiniGame(key, user); // owned by "user"
        EXPECT_FALSE(game->m_incomplete) << key;
        Render();
        game->Show();
        for (int i = 0; i < 200 && (game->m_state != FORM_STATE_WORKING || game->m_input_guard > 0); ++i)
            At(0, 0, false);
        EXPECT_EQ(game->m_state, FORM_STATE_WORKING) << key;
        return game;
    }
    cVector3 CentreOf(MiniGame* game, const std::string& name) {
        GUIWindow* element = game->FindChild(name);
        EXPECT_NE(element, nullptr) << name;
        return element && element->m_visual.m_main ? element->m_visual.m_main->m_bounds.m_center : cVector3();
    }
};

TEST_F(MiniGameContentTest, TheSafeOpensByItsKeypad) {
    LoadFont(2, "fonts\\dejavu_serif_bold_32"); // the displays' digits
    MiniGame* game = Start("safe");
    const auto press = [&](const std::string& key) {
        const cVector3 at = CentreOf(game, key);
        At(at.x, at.y, false);
        At(at.x, at.y, true);
        At(at.x, at.y, false);
    };
    for (const char* digit : {"safe_0", "safe_6", "safe_0", "safe_3", "safe_8"})
        press(digit);
    // The units stand in display 0, at the right of the window.
    std::string shown;
    for (int place = 5; place >= 0; --place)
        shown += game->FindChild("safe_display_" + std::to_string(place))->GetProperty("text");
    EXPECT_EQ(shown, "6038");
    EXPECT_GT(CentreOf(game, "safe_display_0").x, CentreOf(game, "safe_display_3").x);
    press("safe_enter");
    for (int i = 0; i < 60 && game->m_result == MINI_GAME_WAIT; ++i)
        At(0, 0, false);
    EXPECT_EQ(game->m_result, MINI_GAME_WIN);
}

TEST_F(MiniGameContentTest, TheGridlockIsSolvedByFourMoves) {
    MiniGame* game = Start("gridlock");
    auto* gridlock = static_cast<MiniGameGridlock*>(game);
    ASSERT_EQ(gridlock->m_boards.size(), 4u);
    // Board, steps along its track (negative: back towards its start).
    const struct {
        const char* board;
        int steps;
        bool vertical;
    } moves[] = {{"board_3", -2, false}, {"board_2", -1, true}, {"board_1", 2, true}, {"board_0", 4, false}};
    for (const auto& move : moves) {
        const cVector3 from = CentreOf(game, move.board);
        // 40 units a frame is more than a step of any track; a vertical board's time grows downward.
        const float sign = move.steps < 0 ? -1.0f : 1.0f;
        const float dx = move.vertical ? 0.0f : 40.0f * sign;
        const float dy = move.vertical ? -40.0f * sign : 0.0f;
        At(from.x, from.y, false);
        At(from.x, from.y, true);
        // The GUI maps the cursor a frame late: one frame more than the steps.
        const int frames = std::abs(move.steps) + 1;
        for (int i = 1; i <= frames; ++i)
            At(from.x + dx * float(i), from.y + dy * float(i), true);
        At(from.x + dx * float(frames), from.y + dy * float(frames), false);
        ASSERT_EQ(game->m_result, MINI_GAME_WAIT) << move.board;
    }
    EXPECT_TRUE(gridlock->m_solved);
    for (int i = 0; i < 60 && game->m_result == MINI_GAME_WAIT; ++i)
        At(0, 0, false);
    EXPECT_EQ(game->m_result, MINI_GAME_WIN);
}

TEST_F(MiniGameContentTest, RememberPicturesIsWonByFiveGoodDeals) {
    MiniGame* game = Start("remember_pictures");
    auto* remember = static_cast<MiniGameRememberPictures*>(game);
    ASSERT_EQ(remember->m_icons.size(), 16u);
    for (int deal = 0; deal < 5; ++deal) {
        for (int i = 0; i < 200 && remember->m_phase != 4; ++i)
            At(0, 0, false);
        ASSERT_EQ(remember->m_phase, 4) << deal;
        for (int number : std::vector<int>(remember->m_shown)) {
            const cVector3 icon = CentreOf(game, "icon_" + std::to_string(number) + "_off");
            At(icon.x, icon.y, false);
            At(icon.x, icon.y, true);
            At(icon.x, icon.y, false);
        }
        ASSERT_EQ(game->m_result, MINI_GAME_WAIT) << deal;
    }
    for (int i = 0; i < 100 && game->m_result == MINI_GAME_WAIT; ++i)
        At(0, 0, false);
    EXPECT_EQ(game->m_result, MINI_GAME_WIN);
}

TEST_F(MiniGameContentTest, SignallingIsWonByCatchingTheBallsInTheirZones) {
    MiniGame* game = Start("signalling");
    auto* signalling = static_cast<MiniGameSignalling*>(game);
    ASSERT_EQ(signalling->m_balls.size(), 7u);
    const cVector3 red = CentreOf(game, "bg_red");
    const cVector3 blue = CentreOf(game, "bg_blue");
    for (int frame = 0; frame < 3000 && game->m_result == MINI_GAME_WAIT; ++frame) {
        // A plain ball anywhere, a coloured one once it runs over the middle of its zone.
        bool clicked = false;
        for (int index : std::vector<int>(signalling->m_running)) {
            const MiniGameSignalling::Ball& ball = signalling->m_balls[index];
            const cVector3 at = CentreOf(game, "ball_" + std::to_string(index) + "_glow");
            const float zone = ball.kind == SIGNALLING_RED ? red.x : blue.x;
            if (ball.kind != SIGNALLING_PLAIN && std::fabs(at.x - zone) > 30.0f)
                continue;
            At(at.x, at.y, false);
            At(at.x, at.y, true);
            At(at.x, at.y, false);
            clicked = true;
            break;
        }
        if (!clicked)
            At(900, 700, false);
    }
    EXPECT_EQ(game->m_result, MINI_GAME_WIN);
}

TEST_F(MiniGameContentTest, CollectDetailsIsWonByPuttingThePictureTogether) {
    MiniGame* game = Start("collect_details");
    auto* collect = static_cast<MiniGameCollectDetails*>(game);
    // Outward from the centre, so that every piece is dropped next to a placed one.
    std::vector<int> order;
    for (int i = 0; i < COLLECT_PIECES; ++i)
        if (i != COLLECT_CENTRE)
            order.push_back(i);
    auto ring = [](int i) { return std::max(std::abs(i / COLLECT_GRID - 3), std::abs(i % COLLECT_GRID - 3)); };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return ring(a) < ring(b); });
    for (int i : order) {
        const std::string cell = std::to_string(i / COLLECT_GRID + 1) + "_" + std::to_string(i % COLLECT_GRID + 1);
        const cVector3 from = CentreOf(game, "picture" + cell);
        const cVector3 to = CentreOf(game, "empty" + cell);
        At(from.x, from.y, false);
        At(from.x, from.y, true);
        At(to.x, to.y, true);
        At(to.x, to.y, true); // the GUI maps the cursor a frame late
        At(to.x, to.y, false);
        ASSERT_TRUE(collect->m_placed[i]) << cell;
    }
    for (int i = 0; i < 100 && game->m_result == MINI_GAME_WAIT; ++i)
        At(0, 0, false);
    EXPECT_EQ(game->m_result, MINI_GAME_WIN);
}

// Each piece has one place, so no two pieces may look alike: the picture's cells, without the light edge
// round each piece, differ pairwise in many pixels.
TEST(CollectDetailsPicture, NoTwoPiecesLookAlike) {
    const std::string bytes =
        ReadWholeFile(QV_BIN_DIR "/data/minigames/location_11/collect_details/pictures/picture.jpg");
    cMemoryStream stream;
    stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.Seek(0, SEEK_ORIGIN_BEGIN);
    Image picture;
    ASSERT_TRUE(JpegCodec().Read(picture, stream));
    ASSERT_EQ(picture.m_depth, 24u);
    const uint32_t side = picture.m_width / COLLECT_GRID;
    const uint32_t margin = side / 10;
    const auto differing = [&](int a, int b) {
        int count = 0;
        for (uint32_t y = margin; y < side - margin; ++y) {
            const uint8_t* row_a = picture.Row((a / COLLECT_GRID) * side + y) + (a % COLLECT_GRID) * side * 3;
            const uint8_t* row_b = picture.Row((b / COLLECT_GRID) * side + y) + (b % COLLECT_GRID) * side * 3;
            for (uint32_t x = margin * 3; x < (side - margin) * 3; x += 3)
                count += std::abs(row_a[x] - row_b[x]) + std::abs(row_a[x + 1] - row_b[x + 1]) +
                                     std::abs(row_a[x + 2] - row_b[x + 2]) >
                                 60
                             ? 1
                             : 0;
        }
        return count;
    };
    for (int a = 0; a < COLLECT_PIECES; ++a)
        for (int b = a + 1; b < COLLECT_PIECES; ++b)
            EXPECT_GE(differing(a, b), 20) << "pieces " << a << " and " << b << " look alike";
}

TEST_F(MiniGameContentTest, TheSlingshotIsWonByHittingEveryTarget) {
    MiniGame* game = Start("slingshot");
    auto* sling = static_cast<MiniGameSlingshot*>(game);
    ASSERT_EQ(sling->m_targets.size(), 3u);
    EXPECT_FLOAT_EQ(sling->m_target_depth, 300.0f);
    // Straight ahead: every target swings through the aim point now and then.
    for (int shot = 0; shot < 300 && sling->m_hits < 3; ++shot) {
        At(500, 400, false);
        At(500, 400, true);
        At(500, 400, false);
        for (int i = 0; i < 40 && sling->m_in_flight; ++i)
            At(500, 400, false);
        ASSERT_FALSE(sling->m_in_flight);
    }
    EXPECT_EQ(sling->m_hits, 3);
    for (int i = 0; i < 40 && game->m_result == MINI_GAME_WAIT; ++i)
        At(500, 400, false);
    EXPECT_EQ(game->m_result, MINI_GAME_WIN);
}

// Every game the sample's scripts start leaves room above the panel that none of its elements covers: a
// click into one of the screen's corners or above the game's top edge leaves it with "close".
TEST_F(MiniGameContentTest, EveryGameLeavesRoomToClickOutside) {
    LoadFont(0, "fonts\\dejavu_sans_24");
    LoadFont(2, "fonts\\dejavu_serif_bold_32");
    LoadFont(4, "fonts\\dejavu_sans_18");
    const cVector3 outside[] = {{12, 756, 0}, {1012, 756, 0}, {512, 762, 0}, {12, 112, 0}, {1012, 112, 0}};
    for (const char* key : {"phone", "cashregister", "clock", "circles", "foodmachine", "switches", "notebook_chief",
                            "signalling", "collect_details", "gridlock", "slingshot", "remember_pictures", "lock",
                            "break_window", "get_through_rays", "musicbox", "round_puzzle", "safe", "letter"}) {
        SCOPED_TRACE(key);
        MiniGame* game = Start(key);
        for (const cVector3& at : outside) {
            if (game->GetResult() != MINI_GAME_WAIT)
                break;
            At(at.x, at.y, false);
            At(at.x, at.y, true);
            At(at.x, at.y, false);
        }
        // The notebook's page counts as read only once its ink has come.
        EXPECT_EQ(game->GetResult(), key == std::string("notebook_chief") ? "" : MINI_GAME_CLOSE);
        delete game;
    }
}
