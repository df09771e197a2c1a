// One frame of the game's main menu on the sample game built beside the program, the game started as the
// program starts it (the logo, then the menu) with the player of an earlier run (the greeting shown, no
// first-profile question): input, the window tree's update and placement, the game's update, the render
// queue and the render system (clear, a draw per element and text, present), beside a bare SDL + OpenGL
// loop drawing the same quads with the same states in its own window and context (bench_sample.h); the
// two pictures are compared once before the run.
// The menu is measured once its appear animation has played and its colours have settled, with its eyes
// held between two blinks so that both sides draw the same picture. Runs headless through SDL's offscreen
// driver unless SDL_VIDEODRIVER says otherwise (x11 under Xvfb).
#include "bench_game.h"
#include "bench_sample.h"
#include "engine/core/inputsystem.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace bench_sample;

constexpr int FRAMES = 5;          // frames of one side in a turn
constexpr int START_FRAMES = 2000; // at most, for the logo and the menu's appear animation
constexpr int SETTLE_FRAMES = 50;
constexpr float FRAME_TIME = 0.02f;

const bool g_environment = [] {
    IsolateEnvironment();
    return true;
}();

struct Menu {
    Engine engine;
    GameFlow* game = nullptr;
    GameMainMenu* menu = nullptr; // the window tree's
    GUIWindow* logo = nullptr;    // the window tree's
};

// The program's frame: input, the GUI's update, the game's, then the render passes.
void EngineFrame(Menu& m, bool present = true) {
    cTimerManager::Instance()->m_frame_time = FRAME_TIME;
    cInputSystem::Instance()->Update();
    m.engine.gui->Update();
    m.game->Update(FRAME_TIME);
    RenderPasses(m.engine, present);
}

// The application, the GUI, a current player and the game as the program starts it, run until the logo
// has gone and the main menu has appeared; null when the sample data is not built.
Menu* TheMenu() {
    static Menu* menu = []() -> Menu* {
        auto* m = new Menu;
        if (!StartSampleGame(m->engine, QV_BIN_DIR, "qvmenubench", "menu bench"))
            return nullptr;
        bench_game::StartedGame started;
        if (!bench_game::StartGameWithPlayer(started))
            return nullptr;
        m->game = started.flow;
        m->menu = started.menu;
        m->logo = started.logo;
        auto settled = [m] {
            return m->menu->m_state == FORM_STATE_WORKING && (!m->logo || !m->logo->m_effective_visible);
        };
        for (int i = 0; i < START_FRAMES && !settled(); ++i)
            EngineFrame(*m);
        // The colours finish fading in after the appear animation.
        for (int i = 0; i < SETTLE_FRAMES; ++i)
            EngineFrame(*m);
        m->menu->m_eyes_timer = 1e9f;
        return m;
    }();
    if (menu)
        SDL_GL_MakeCurrent(menu->engine.window, menu->engine.context);
    return menu;
}

void MainMenuFrame(benchmark::State& state) {
    Menu* menu = TheMenu();
    if (!menu) {
        state.SkipWithError("the sample game could not be loaded");
        return;
    }
    static Bare* bare = nullptr;
    state.counters["working"] = menu->menu->m_state == FORM_STATE_WORKING ? 1 : 0;
    state.counters["logo"] = menu->logo && menu->logo->m_effective_visible ? 1 : 0;
    RunSampleFrames(
        state, menu->engine, bare, [&](bool present) { EngineFrame(*menu, present); }, FRAMES, state.range(0) != 0);
}

} // namespace

// Frames wait for their pixels: under the offscreen driver a swap neither shows nor bounds a frame, and a
// frame that ends with its submission measures that alone.
BENCHMARK(MainMenuFrame)->ArgName("finished")->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(3.0);
