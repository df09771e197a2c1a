// The synchronised present on a display whose swap does not wait for a blank (the offscreen driver, a
// virtual X server): presented frames a second against the display's 60, over three seconds of cleared
// frames. The ratio is presented / display rate.
#include "engine/render/graphicssystem.h"
#include "engine/render/rendersystem.h"
#include "engine/render/videosettings.h"

#include "bench_services.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int FRAMES = 180;
constexpr double DISPLAY_RATE = 60.0; // what the offscreen display reports (no rate) falls back to

void BM_SynchronisedPresent(benchmark::State& state) {
    IsolateEnvironment();
    GraphicsSystem* graphics = StartBenchServices("qv_present_bench", "PresentBench", "present", 640, 480);
    if (!graphics) {
        state.SkipWithError("no device");
        return;
    }
    RenderSystem& render = *graphics->m_render_system;
    g_video_settings.vsync = true;
    double rate = 0;
    for (auto _ : state) {
        render.Present(); // the schedule starts here
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < FRAMES; ++i)
            render.Present();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        rate = FRAMES / seconds;
    }
    state.counters["presented_per_s"] = rate;
    state.counters["ratio"] = rate / DISPLAY_RATE;
}
BENCHMARK(BM_SynchronisedPresent)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
