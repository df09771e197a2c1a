/*
 * Plays the break-window game frame by frame on a form built from plain rectangles. Load writes
 * the elements and creates the game, Throw takes a started game from aiming into flight, and
 * RunToPhase steps on until the stone has hit or is ready again. The next throw has to wait for
 * AIMING, since a press in flight does nothing. The angle rule is checked apart, as a plain
 * function.
 */
#include "game/minigames/puzzles/minigamebreakwindow.h"

#include "engine/camera/camerahandle.h"
#include "engine/model/modelinstance.h"
#include "puzzle_fixture.h"

#include <cmath>

// The stone starts at (100, 100); three window stages lie at 700..800 x 400..500 (two hits break it), the
// fence at 400..450 x 0..300. A throw at 45 degrees with full power meets the window, one straight to the
// right the fence.
class MiniGameBreakWindowTest : public PuzzleTest {
protected:
    MiniGameBreakWindow* Load(const std::string& missing = "", const char* xyz = "100,100,0") {
        BeginForm("minigames\\location_9\\break_window\\break_window");
        auto add = [&](const std::string& name, const ModelListDescription& model, const std::string& states = "") {
            if (name != missing)
                Element("window", name, model, states);
        };
        add("background", Rectangle(0, 0, 1024, 768));
        add("bbox", Rectangle(0, 0, 1024, 768));
        // All stages cover the same rectangle and are numbered by hits: the first hit shows
        // window_1, the second window_2.
        for (int n = 0; n < 3; ++n)
            add("window_" + std::to_string(n), Rectangle(700, 400, 800, 500));
        add("fence", Rectangle(400, 0, 450, 300));
        add("stone", Rectangle(-10, -10, 10, 10));
        add("arrow", Rectangle(0, -5, 60, 5));
        add("indicator", Rectangle(0, -5, 60, 5));
        add("indicator_full", Rectangle(0, -5, 60, 5), R"(<state name="main" frames="0 20" speed="1"/>)");
        add("boom", Rectangle(-20, -20, 20, 20));
        // Added after boom, so finding boom as the last child at an impact proves that the game
        // moved it there.
        add("frame", Rectangle(0, 740, 1024, 768));
        const std::string stone = R"(name="stone" model="stone")";
        // The attribute goes right behind the stone's name and model, so this must follow the add
        // calls and precede Create. With the stone left out nothing is found and xyz is ignored.
        const size_t at = m_elements.find(stone);
        if (at != std::string::npos && xyz)
            m_elements.insert(at + stone.size(), std::string(" xyz=\"") + xyz + "\"");
        return static_cast<MiniGameBreakWindow*>(Create("break_window"));
    }
    MiniGameBreakWindow* Break() { return static_cast<MiniGameBreakWindow*>(game); }
    bool Shown(const std::string& name) { return game->FindChild(name)->m_visible; }
    // Aims at the point, holds the button for that many frames and releases it.
    void Throw(float x, float y, int hold) {
        // The game sees the cursor of the frame before, so the point is sent twice to settle the
        // aim before the button goes down.
        At(x, y, false);
        At(x, y, false);
        for (int i = 0; i < hold; ++i)
            At(x, y, true);
        At(x, y, false);
        // A failed ASSERT leaves only this helper; the calling test goes on, in the wrong phase.
        ASSERT_EQ(Break()->m_phase, MiniGameBreakWindow::FLIGHT);
    }
    // Frames until the phase is reached, at most limit.
    void RunToPhase(int phase, int limit = 200) {
        // The button stays up, so no new throw begins on the way. If the phase is already there,
        // no frame runs.
        for (int i = 0; i < limit && Break()->m_phase != phase; ++i)
            At(300, 300, false);
        ASSERT_EQ(Break()->m_phase, phase);
    }
};

TEST_F(MiniGameBreakWindowTest, TheAimFollowsTheCursorFromRightToStraightUp) {
    const cVector3 start(100, 100, 0);
    const float quarter = BREAK_WINDOW_MAX_ANGLE;
    const struct {
        float x, y, previous, angle;
    } cases[] = {
        {300, 50, 1, 0},            // below the start: flat
        {300, 100, 1, 0},           // level, to the right
        {300, 300, 0, quarter / 2}, // up and to the right
        {100, 300, 0, quarter},     // straight up
        {50, 300, 0, quarter},      // up and to the left: held at straight up
        {100, 100, 0.5f, 0.5f},     // on the start: the aim stays
    };
    // In all rows but the last, previous differs from the expected angle, so an aim left unchanged
    // would fail. The point (300, 300) is 200 right of and 200 above the start: 45 degrees, half
    // the quarter turn. The last row has no direction at all, hence the check for a finite result.
    for (const auto& c : cases) {
        const float angle = BreakWindowAngle(start, cVector3(c.x, c.y, 0), c.previous);
        EXPECT_TRUE(std::isfinite(angle));
        EXPECT_NEAR(angle, c.angle, 1e-4f) << c.x << ", " << c.y;
    }
}

TEST_F(MiniGameBreakWindowTest, TheGameDrawsThroughItsOwnCamera) {
    Load();
    ASSERT_NE(Break()->m_camera, nullptr);
    const Camera* camera = Break()->m_camera->Get();
    EXPECT_EQ(camera->m_kind, CAMERA_ORTHOGRAPHIC);
    EXPECT_FLOAT_EQ(camera->m_near, 1000.0f);
    EXPECT_FLOAT_EQ(camera->m_far, -1000.0f);
    EXPECT_FLOAT_EQ(camera->m_view_rect.max_x, 1024.0f);
    EXPECT_FLOAT_EQ(camera->m_view_rect.max_y, 768.0f);
    EXPECT_TRUE(camera->m_keep_rect);
    for (GUIWindow* child : game->m_children)
        EXPECT_EQ(child->m_visual.m_main->m_camera, Break()->m_camera) << child->m_name;
    EXPECT_EQ(game->m_children.back()->m_name, "frame");
    EXPECT_FALSE(Shown("bbox"));
}

TEST_F(MiniGameBreakWindowTest, TwoHitsBreakTheWindowAndWinOnceTwoSecondsLater) {
    Load();
    Start();
    EXPECT_TRUE(Shown("arrow"));
    Throw(300, 300, 30);
    EXPECT_FALSE(Shown("arrow"));
    At(300, 300, true);
    EXPECT_EQ(Break()->m_phase, MiniGameBreakWindow::FLIGHT) << "a press in flight does nothing";
    RunToPhase(MiniGameBreakWindow::IMPACT);
    EXPECT_EQ(Break()->m_hits, 1);
    EXPECT_TRUE(Shown("window_1"));
    EXPECT_TRUE(Shown("boom"));
    EXPECT_EQ(game->m_children.back()->m_name, "boom");
    RunToPhase(MiniGameBreakWindow::AIMING, 12);
    EXPECT_FALSE(Shown("boom"));

    Throw(300, 300, 30);
    RunToPhase(MiniGameBreakWindow::WON);
    EXPECT_TRUE(Shown("window_2"));
    EXPECT_FALSE(Shown("window_0")) << "the first stage is never shown";
    EXPECT_FALSE(Shown("boom")) << "the last hit shows no boom";
    // Two seconds are 40 frames of 0.05 s: after 38 the result is still open, and at most four
    // more must bring the win.
    for (int i = 0; i < 38; ++i)
        At(300, 300, false);
    EXPECT_EQ(game->m_result, MINI_GAME_WAIT);
    RunUntilDone(4);
    EXPECT_EQ(game->m_result, MINI_GAME_WIN);
    RunUntilDone(20);
    EXPECT_EQ(host.stores, 1);
}

TEST_F(MiniGameBreakWindowTest, TheFenceFlashesAndAStoneWithoutPowerIsLost) {
    Load();
    Start();
    Throw(300, 100, 30);
    RunToPhase(MiniGameBreakWindow::IMPACT);
    EXPECT_EQ(Break()->m_hits, 0);
    EXPECT_TRUE(Shown("boom"));
    RunToPhase(MiniGameBreakWindow::AIMING, 12);

    // Aimed at the start itself and released at once: the stone drops and leaves the scene.
    Throw(100, 100, 1);
    // Aim point and start coincide, so the direction has length zero, and dividing by that length
    // would give NaN.
    EXPECT_TRUE(std::isfinite(Break()->m_velocity.x));
    RunToPhase(MiniGameBreakWindow::AIMING);
    EXPECT_EQ(Break()->m_hits, 0);
    EXPECT_FALSE(Shown("boom"));
}

TEST_F(MiniGameBreakWindowTest, AFormWithoutAnElementOrStartDoesNotStart) {
    // The first three rows each lack one element. The last two spoil the start: a semicolon in
    // place of the comma, and no xyz attribute.
    const struct {
        const char* missing;
        const char* xyz;
    } cases[] = {{"stone", "1,2,3"}, {"fence", "100,100,0"}, {"boom", "100,100,0"}, {"", "100;100"}, {"", nullptr}};
    for (const auto& c : cases) {
        Load(c.missing, c.xyz);
        game->Show();
        EXPECT_EQ(game->m_result, "") << c.missing;
        EXPECT_NE(game->m_state, FORM_STATE_APPEAR) << c.missing;
        // A frame on the form that refused to start must pass without a crash.
        At(0, 0, false);
        delete game;
    }
}
