// One frame of the sample game's study, its busiest location, from the data built beside the program: the
// window tree's update and placement, the render queue and the render system (clear, a draw per object,
// present), beside a bare SDL + OpenGL loop drawing the same quads with the same states in its own window
// and context (bench_sample.h); the two pictures are compared once before the run.
// The study is shown as a level starts it (the overlays, the light and the note hidden), with the game
// panel's form over it. Runs headless
// through SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise (x11 under Xvfb).
#include "bench_sample.h"
#include "gui/include/guiformresource.h"
#include "gui/include/guiformwindow.h"
#include "gui/include/guiwindow.h"
#include "gui/include/guiwindowmanager.h"
#include "gui/include/sceneresource.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

using namespace bench_sample;

constexpr const char* LOCATION = "levels\\location_1\\location_1";
constexpr const char* PANEL = "gui\\game_panel\\game_panel";
constexpr int FRAMES = 5; // frames of one side in a turn

const bool g_environment = [] {
    IsolateEnvironment();
    return true;
}();

struct Study {
    Engine engine;
    SceneResource* scene = nullptr;
};

// The application, the GUI and the study in a window of the GUI's user layer; null when the sample data
// is not built.
Study* TheStudy() {
    static Study* study = []() -> Study* {
        auto* s = new Study;
        if (!StartSampleGame(s->engine, QV_BIN_DIR, "qvlocationbench", "location bench"))
            return nullptr;
        s->scene = cResourceManager::Instance()->GetScene(LOCATION);
        if (!s->scene) {
            std::fprintf(stderr, "the sample data is not built: %s\n", LOCATION);
            return nullptr;
        }
        auto* window = new GUIWindow("location", GUIWindowManager::Instance()->GetWindow("user"));
        s->scene->AddToWindow(window);
        for (size_t i = 0; i < s->scene->m_models.size() && i < s->scene->m_instances.size(); ++i) {
            const std::string& model = s->scene->m_models[i]->m_name;
            const bool overlay = model.size() > 2 && model.compare(model.size() - 2, 2, "_a") == 0;
            s->scene->m_instances[i]->SetVisible(!overlay && model != "f_light" && model != "i_note");
        }
        // The game panel over the study, as the real screen shows it.
        auto* panel = new GUIFormWindow("game_panel_form", GUIWindowManager::Instance()->GetWindow("user"));
        if (cGUIFormResource* form = cResourceManager::Instance()->GetForm(PANEL)) {
            panel->AttachForm(form);
            panel->SetVisible(true);
            ReleaseResourceRef(form);
        } else {
            std::fprintf(stderr, "the sample data is not built: %s\n", PANEL);
            return nullptr;
        }
        return s;
    }();
    if (study)
        SDL_GL_MakeCurrent(study->engine.window, study->engine.context);
    return study;
}

// The program's frame: the GUI's update, then the render passes in the program's order.
void EngineFrame(Engine& e, bool present = true) {
    cTimerManager::Instance()->m_frame_time = 0.02f;
    e.gui->Update();
    RenderPasses(e, present);
}

void StudyFrame(benchmark::State& state) {
    Study* study = TheStudy();
    if (!study) {
        state.SkipWithError("the sample game could not be loaded");
        return;
    }
    static Bare* bare = nullptr;
    RunSampleFrames(
        state, study->engine, bare, [&](bool present) { EngineFrame(study->engine, present); }, FRAMES, true);
}

} // namespace

BENCHMARK(StudyFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(3.0);
