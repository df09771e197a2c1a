// How the cost of building and tearing down grows with the work: a form's windows of 25,000 and of
// 100,000 buttons built under a form window and destroyed, and a room of 5,000 and of 20,000 objects
// loaded as a location and left, on SDL's offscreen GL device. The two sizes of each run in turns; `ratio`
// is the larger's time over the smaller's (4 when the cost is linear; goal 6).
#include "engine/core/files/memorystream.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/core/xml/xmldocument.h"
#include "game/Sources/location/location.h"
#include "game/Sources/location/locationresource.h"
#include "game/Sources/profile/playerprofile.h"
#include "game/Sources/texts/locationtexts.h"
#include "gui/include/guiformresource.h"
#include "gui/include/guiformwindow.h"
#include "gui/include/guiwindowmanager.h"
#include "tools/modellist/modellistwriter.h"
#include "tools/scriptc/scriptcompiler.h"

#include "bench_content.h"
#include "bench_gl.h"
#include "bench_pair.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The sizes each benchmark compares, smaller first.
struct Sizes {
    int small;
    int large;
};
constexpr Sizes FORM_BUTTONS{25000, 100000};
constexpr Sizes ROOM_OBJECTS{5000, 20000};

double NanosecondsOf(const auto& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A form of buttons in a grid, each with its place, size and text id, as menus give them.
std::unique_ptr<cGUIFormResource> ButtonForm(int buttons) {
    std::string text = "<list><resource name=\"gui\\bench" + std::to_string(buttons) + "\" type=\"form\"><form>";
    for (int i = 0; i < buttons; ++i)
        text += "<button name=\"b" + std::to_string(i) + "\" matrix=\"1 0 0 0 1 0 0 0 1 " +
                std::to_string(i % 100 * 10) + " " + std::to_string(i / 100 % 70 * 10) +
                " 0\" size=\"8 8 1\" text=\"BUTTON_" + std::to_string(i) + "\"/>";
    text += "</form></resource></list>";
    auto form = bench_content::FormOfText(text, "gui\\bench" + std::to_string(buttons));
    if (!form)
        return nullptr;
    form->AddRef(); // held by the benchmark, so that no window's release deletes it
    return form;
}

using bench_content::FlatVertex;

// A room of objects: one unit square model a name, each with a shader of its name, and a script that
// enables every tenth of them.
void WriteRoom(const std::filesystem::path& root, const std::string& name, int objects) {
    const std::filesystem::path folder = root / "data/levels/f" / name;
    std::filesystem::create_directories(folder);
    ModelListDescription square;
    square.flags = 0x1 | 0x8;
    square.indices = {0, 1, 2, 0, 2, 3};
    square.vertices = {FlatVertex(0, 0, 0, 1), FlatVertex(0, 1, 0, 0), FlatVertex(1, 1, 1, 0), FlatVertex(1, 0, 1, 1)};
    square.boxes = {{{0, 0, 0}, {1, 1, 0}}};
    std::string models, shaders, enabled;
    for (int i = 0; i < objects; ++i) {
        const std::string model = "f_o" + std::to_string(i);
        models += "<model name=\"" + model + "\"/>";
        shaders += "<shader name=\"" + model + "\" clamp=\"1\"/>";
        if (!std::filesystem::exists(folder / (model + ".mlf")))
            WriteModelListFile(square, (folder / (model + ".mlf")).string());
        if (i % 10 == 0)
            enabled += " o" + std::to_string(i);
    }
    Write(root / "data/levels/f" / (name + ".resource"),
          "<list><resource name=\"levels\\f\\" + name + "\" type=\"scene\"><models>" + models + "</models><shaders>" +
              shaders + "</shaders></resource></list>");
    std::string cnf, listing;
    std::vector<std::string> errors;
    scriptc::CompileScript("onload\n    enable" + enabled + "\nclick\n    [o0] disable o0\n", cnf, listing, errors);
    Write(root / "data/levels/f" / (name + ".cnf"), cnf);
}

std::string RoomName(int objects) {
    return "room" + std::to_string(objects);
}

// The program's services, the two forms and the two rooms, made once for the whole run.
struct Setup {
    Setup() {
        services = bench_gl::StartBenchGui("qv_growth_bench", "qvgrowthbench", "growth bench", 640, 480);
        ok = services.gui != nullptr;
        if (!ok)
            return;
        GUIWindowManager* windows = GUIWindowManager::Instance();
        GUIWindow* user = windows->GetWindow("user");
        for (const char* name : {"game_logic", "game_panel", "hint_window"})
            windows->RegisterWindow(name, new GUIWindow(name, user));
        const std::filesystem::path root = std::filesystem::temp_directory_path() / "qv_growth_bench" / "content";
        for (int objects : {ROOM_OBJECTS.small, ROOM_OBJECTS.large})
            WriteRoom(root, RoomName(objects), objects);
        std::filesystem::current_path(root);
        LocationResource::RegisterType();
        cResourceManager::Instance()->AddGroup("data");
        LocationTexts::Instance();
        SetCurrentPlayerProfile(&profile);
        small_form = ButtonForm(FORM_BUTTONS.small);
        large_form = ButtonForm(FORM_BUTTONS.large);
        ok = small_form && large_form;
    }

    bool ok = false;
    bench_gl::BenchGui services;
    std::unique_ptr<cGUIFormResource> small_form, large_form;
    PlayerProfile profile;
};

Setup& TheSetup() {
    static Setup setup;
    return setup;
}

// Builds the form's windows under a new form window and destroys them; the time of both, and of each.
struct Timed {
    double build_ns = 0.0;
    double teardown_ns = 0.0;
};

Timed BuildAndTearDown(cGUIFormResource& form) {
    Timed timed;
    GUIFormWindow* window = nullptr;
    timed.build_ns = NanosecondsOf([&] {
        window = new GUIFormWindow("bench_form", nullptr);
        window->AttachForm(&form);
    });
    timed.teardown_ns = NanosecondsOf([&] { delete window; });
    return timed;
}

Timed LoadAndLeave(int objects) {
    Timed timed;
    Location* location = nullptr;
    timed.build_ns = NanosecondsOf([&] { location = new Location("f", RoomName(objects), nullptr); });
    timed.teardown_ns = NanosecondsOf([&] { delete location; });
    return timed;
}

// Runs the two sizes in turns (the one that goes first alternates); the benchmark's time is the larger's.
template <class Work> void RunSizes(benchmark::State& state, Sizes sizes, Work&& work) {
    std::vector<double> build_ratios, teardown_ratios, ratios, small_ms, large_ms;
    bool small_first = true;
    for (auto _ : state) {
        Timed small, large;
        if (small_first) {
            small = work(sizes.small);
            large = work(sizes.large);
        } else {
            large = work(sizes.large);
            small = work(sizes.small);
        }
        small_first = !small_first;
        const double small_total = small.build_ns + small.teardown_ns;
        const double large_total = large.build_ns + large.teardown_ns;
        build_ratios.push_back(large.build_ns / small.build_ns);
        teardown_ratios.push_back(large.teardown_ns / small.teardown_ns);
        ratios.push_back(large_total / small_total);
        small_ms.push_back(small_total * 1e-6);
        large_ms.push_back(large_total * 1e-6);
        state.SetIterationTime(large_total * 1e-9);
    }
    state.counters["small"] = sizes.small;
    state.counters["large"] = sizes.large;
    state.counters["small_ms"] = bench_pair::Median(small_ms);
    state.counters["large_ms"] = bench_pair::Median(large_ms);
    state.counters["build_ratio"] = bench_pair::Median(build_ratios);
    state.counters["teardown_ratio"] = bench_pair::Median(teardown_ratios);
    state.counters["ratio"] = bench_pair::Median(ratios);
}

void BM_FormButtons(benchmark::State& state) {
    Setup& setup = TheSetup();
    if (!setup.ok) {
        state.SkipWithError("no offscreen GL device or no form");
        return;
    }
    RunSizes(state, FORM_BUTTONS, [&](int buttons) {
        return BuildAndTearDown(buttons == FORM_BUTTONS.small ? *setup.small_form : *setup.large_form);
    });
}
BENCHMARK(BM_FormButtons)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);

void BM_RoomObjects(benchmark::State& state) {
    Setup& setup = TheSetup();
    if (!setup.ok) {
        state.SkipWithError("no offscreen GL device or no room");
        return;
    }
    // A first visit of each room loads its models, which later visits share.
    LoadAndLeave(ROOM_OBJECTS.small);
    LoadAndLeave(ROOM_OBJECTS.large);
    RunSizes(state, ROOM_OBJECTS, LoadAndLeave);
}
BENCHMARK(BM_RoomObjects)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);

} // namespace
