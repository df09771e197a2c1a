// One full frame of a form of 100 widgets (input and update pass, placement, render queue, present) on
// SDL's offscreen GL device (or the driver SDL_VIDEODRIVER names), against a bare OpenGL loop drawing the
// same 100 quads with the same states and presenting, in the same context, in turns.
#include "engine/model/modelmanager.h"
#include "engine/render/graphicssystem.h"
#include "engine/shaders/shader.h"
#include "gui/include/guibutton.h"
#include "gui/include/guicheckbox.h"
#include "gui/include/guisystem.h"
#include "gui/include/guiwindowmanager.h"
#include "platform/video/d3d7_control.h"

#include "bench_gl.h"
#include "bench_pair.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int W = 640;
constexpr int H = 480;
constexpr int WIDGETS = 100;
constexpr float SIDE = 40.0f;

cVector3 PlaceOf(int i) {
    return {static_cast<float>((i % 10) * 100 + 10), static_cast<float>((i / 10) * 70 + 10), 0.0f};
}

// The program's services and a form of 50 buttons and 50 check boxes, made once for the whole run.
struct Scene {
    Scene() {
        services = bench_gl::StartBenchGui("qv_widgets_bench", "qvwidgetsbench", "widgets bench", W, H);
        ok = services.gui != nullptr;
        if (!ok)
            return;
        graphics = services.graphics;
        auto* form = new GUIWindow("form", GUIWindowManager::Instance()->GetWindow("user"));
        const ShaderHandle plain(cSharedPtr<Shader>(new Shader(new ShaderDescriptor())));
        for (int i = 0; i < WIDGETS; ++i) {
            const std::string name = "w" + std::to_string(i);
            GUIButton* widget = i % 2 ? new GUICheckBox(name, form) : new GUIButton(name, form);
            widget->m_local = cMatrix4::Translation(PlaceOf(i));
            widget->SetSize(cVector3(SIDE, SIDE, 1));
            widget->m_visual.SetShader(plain);
        }
    }

    bool ok = false;
    bench_gl::BenchGui services;
    GraphicsSystem* graphics = nullptr;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

// One frame of the form (input and update pass, placement, render queue, present) against the bare loop
// drawing the same quads with the same states and swapping the window, in turns.
void BM_WidgetFormFrame(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.ok) {
        state.SkipWithError("no offscreen GL device");
        return;
    }
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    std::vector<bench_gl::PlainQuad> quads;
    for (int i = 0; i < WIDGETS; ++i)
        quads.push_back({PlaceOf(i), {SIDE, SIDE, 1}});
    bench_gl::SavedGlState saved;
    RunPaired(
        state, [&] { bench_gl::FormFrame(scene.services); }, [&] { bench_gl::DrawPlainQuads(quads, W, H, window); }, 1,
        [&] { saved.Save(); }, [&] { saved.Restore(); });
    state.counters["drawn"] = scene.graphics->m_model_manager->m_drawn_instance_count;
    state.counters["direct"] = D3D7PresentsDirectly() ? 1 : 0;
}

BENCHMARK(BM_WidgetFormFrame)->Unit(benchmark::kMicrosecond)->UseManualTime();

} // namespace
