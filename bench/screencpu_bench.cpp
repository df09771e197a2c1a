// The engine's main-thread CPU per frame on the sample game's real screens, apart from the rasterising:
// the main menu, the study with its panel (a new game's first level), the phone mini-game over it, the
// journal and the i-spy hint map. The game is started as the program starts it and driven from screen
// to screen in that order, each screen measured once it has settled. A frame's CPU time is the main
// thread's (CLOCK_THREAD_CPUTIME_ID) from the frame's input to just before its present: input, the
// window tree's update and placement, the game's update, the render queue and the render system's draw
// calls. The bare side is a plain SDL + OpenGL loop submitting the identical frame (bench_sample.h),
// timed the same way up to its swap; both sides then present and finish untimed, so that neither pays
// for the other's pixels. Each turn is a few frames of each side; the ratio is the median of per-turn
// ratios of the CPU times. Runs headless through SDL's offscreen driver unless SDL_VIDEODRIVER says
// otherwise.
#include "bench_game.h"
#include "bench_sample.h"
#include "engine/core/inputsystem.h"
#include "game/Sources/flow/gameflow.h"
#include "game/Sources/flow/gamelogic.h"
#include "game/Sources/journal/diarywindow.h"
#include "game/Sources/location/location.h"
#include "game/Sources/location/locationresource.h"
#include "game/minigames/minigame.h"

#include <benchmark/benchmark.h>

#include <ctime>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace bench_sample;

constexpr int FRAMES = 5;           // frames of one side in a turn
constexpr int TURNS = 200;          // turns of each screen
constexpr int START_FRAMES = 3000;  // at most, for a screen to come up
constexpr int SETTLE_FRAMES = 150;  // for its animations and fades to end
constexpr float FRAME_TIME = 0.02f; // seconds of game time a frame

const bool g_environment = [] {
    IsolateEnvironment();
    return true;
}();

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

enum Screen { MENU, STUDY, PHONE, JOURNAL, ISPY, SCREENS };
const char* const SCREEN_NAMES[SCREENS] = {"menu", "study", "phone", "journal", "ispy"};

struct Game {
    Engine engine;
    GameFlow* flow = nullptr;
    GameMainMenu* menu = nullptr;
    GUIWindow* logo = nullptr;
    int screen = -1; // the screen reached so far
    Bare* bare[SCREENS] = {};
};

// The program's frame up to its present: input, the GUI's update, the game's, the render passes.
void EngineFrame(Game& g) {
    cTimerManager::Instance()->m_frame_time = FRAME_TIME;
    cInputSystem::Instance()->Update();
    g.engine.gui->Update();
    g.flow->Update(FRAME_TIME);
    RenderPasses(g.engine, false);
}

void WholeFrame(Game& g) {
    EngineFrame(g);
    g.engine.graphics->m_render_system->Present();
}

template <class Done> bool RunUntil(Game& g, Done&& done) {
    for (int i = 0; i < START_FRAMES; ++i) {
        if (done())
            return true;
        WholeFrame(g);
    }
    return done();
}

void Settle(Game& g) {
    for (int i = 0; i < SETTLE_FRAMES; ++i)
        WholeFrame(g);
}

GameLogic* Logic(Game& g) {
    return g.flow->m_game_logic.get();
}

// The game as the program starts it, with the player of an earlier run; null when the sample data is not
// built.
Game* TheGame() {
    static Game* game = []() -> Game* {
        auto* g = new Game;
        if (!StartSampleGame(g->engine, QV_BIN_DIR, "qvscreencpubench", "screen cpu bench",
                             &LocationResource::RegisterType))
            return nullptr;
        bench_game::StartedGame started;
        if (!bench_game::StartGameWithPlayer(started))
            return nullptr;
        g->flow = started.flow;
        g->menu = started.menu;
        g->logo = started.logo;
        return g;
    }();
    if (game)
        SDL_GL_MakeCurrent(game->engine.window, game->engine.context);
    return game;
}

// Drives the game forward to the screen; false when it cannot be reached from where the game stands.
bool Reach(Game& g, int screen) {
    while (g.screen < screen) {
        const int next = g.screen + 1;
        bool reached = false;
        switch (next) {
        case MENU:
            reached = RunUntil(
                g, [&] { return g.menu->m_state == FORM_STATE_WORKING && (!g.logo || !g.logo->m_effective_visible); });
            break;
        case STUDY:
            g.flow->OnNewGame(0);
            reached = RunUntil(g, [&] {
                GameLogic* logic = Logic(g);
                return logic && logic->m_state == GameLogic::STATE_PLAY && logic->GetLocation() &&
                       logic->GetLocation()->IsReady();
            });
            break;
        case PHONE: {
            Location* location = Logic(g) ? Logic(g)->GetLocation() : nullptr;
            MiniGame* phone = location ? location->FindGame("phone") : nullptr;
            if (phone) {
                phone->Show();
                reached = true;
            }
            break;
        }
        case JOURNAL: {
            Location* location = Logic(g)->GetLocation();
            if (MiniGame* phone = location->FindGame("phone"))
                phone->Hide();
            Settle(g);
            if (GamePanel* panel = Logic(g)->m_panel) {
                panel->GetJournalHelp().OnJournal(0);
                reached = true;
            }
            break;
        }
        case ISPY:
            if (DiaryWindow* journal = Logic(g)->m_panel->GetJournalHelp().GetJournal())
                journal->Hide();
            Settle(g);
            Logic(g)->StartISpy();
            reached = Logic(g)->m_panel->IsHintMapShown();
            break;
        }
        if (!reached) {
            std::fprintf(stderr, "the %s screen could not be reached\n", SCREEN_NAMES[next]);
            return false;
        }
        Settle(g);
        g.screen = next;
    }
    return g.screen == screen;
}

void ScreenCpu(benchmark::State& state) {
    const int screen = static_cast<int>(state.range(0));
    Game* g = TheGame();
    if (!g) {
        state.SkipWithError("the sample game could not be loaded");
        return;
    }
    if (!Reach(*g, screen)) {
        state.SkipWithError("the screen could not be reached (screens run in their order)");
        return;
    }
    state.SetLabel(SCREEN_NAMES[screen]);
    Engine& e = g->engine;
    SDL_GL_MakeCurrent(e.window, e.context);
    Bare*& bare = g->bare[screen];
    if (!bare) {
        for (int i = 0; i < 3; ++i)
            WholeFrame(*g);
        bare = MakeBare(e, TakeDrawn(e));
    }
    state.counters["quads"] = static_cast<double>(bare->drawn.quads.size());
    state.counters["instances"] = static_cast<double>(e.graphics->m_model_manager->m_instances.size());
    state.counters["listeners"] = static_cast<double>(e.graphics->m_frame_listeners.size());
    state.counters["differing_pixels"] = CompareFrames(e, *bare, [&] { EngineFrame(*g); });

    auto ours_turn = [&] {
        SDL_GL_MakeCurrent(e.window, e.context);
        double cpu = 0.0;
        for (int i = 0; i < FRAMES; ++i) {
            const double start = ThreadSeconds();
            EngineFrame(*g);
            cpu += ThreadSeconds() - start;
            e.graphics->m_render_system->Present();
            glFinish();
        }
        return cpu / FRAMES;
    };
    auto bare_turn = [&] {
        SDL_GL_MakeCurrent(bare->window, bare->context);
        double cpu = 0.0;
        for (int i = 0; i < FRAMES; ++i) {
            const double start = ThreadSeconds();
            DrawBare(*bare);
            cpu += ThreadSeconds() - start;
            SDL_GL_SwapWindow(bare->window);
            glFinish();
        }
        return cpu / FRAMES;
    };
    std::vector<double> ours, base, ratios;
    bool ours_first = true;
    for (auto _ : state) {
        double mine = 0.0, theirs = 0.0;
        if (ours_first) {
            mine = ours_turn();
            theirs = bare_turn();
        } else {
            theirs = bare_turn();
            mine = ours_turn();
        }
        ours_first = !ours_first;
        ours.push_back(mine);
        base.push_back(theirs);
        ratios.push_back(theirs > 0.0 ? mine / theirs : 0.0);
        state.SetIterationTime(mine * FRAMES);
    }
    state.counters["ours_cpu_us"] = bench_pair::Median(ours) * 1e6;
    state.counters["base_cpu_us"] = bench_pair::Median(base) * 1e6;
    state.counters["ratio"] = bench_pair::Median(ratios);
}

} // namespace

BENCHMARK(ScreenCpu)
    ->ArgName("screen")
    ->DenseRange(MENU, ISPY)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(TURNS);
