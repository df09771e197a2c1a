// The script's share of a location's frame against the script's length: Location::Update on a room of ten
// objects whose script has 100, 1,000 or 15,000 nodes beyond its own few, beside the same room with its
// own few alone. Two shapes of the extra nodes: "idle", a branch the script never takes (its nodes are
// neither run nor searched), and "searched", click entries on the room's objects whose condition the item
// search evaluates every frame (one node run for every two).
#include "engine/core/resources/resourcemanager.h"
#include "game/Sources/location/location.h"
#include "game/Sources/location/locationresource.h"
#include "game/Sources/profile/playerprofile.h"
#include "game/Sources/texts/locationtexts.h"
#include "gui/include/guiwindowmanager.h"
#include "tools/modellist/modellistwriter.h"
#include "tools/scriptc/scriptcompiler.h"

#include "bench_gl.h"
#include "bench_pair.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int OBJECTS = 10;
const int LENGTHS[] = {0, 100, 1000, 15000};

MorphVertex At(float x, float y) {
    MorphVertex vertex;
    vertex.position = {x, y, 0};
    vertex.normal = {0, 0, -1};
    vertex.u = x;
    vertex.v = 1 - y;
    return vertex;
}

void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The room's own script: every object shown and enabled, and a click that takes the first away.
std::string OwnScript() {
    std::string script = "onload\n    enable";
    for (int i = 0; i < OBJECTS; ++i)
        script += " o" + std::to_string(i);
    return script + "\nclick\n    [o0] disable o0\n";
}

// The own script with extra nodes of the shape: "idle" puts them under a branch the answer "true" never
// takes, "searched" adds click entries of two nodes on the objects in turn.
std::string Script(int extra, bool searched) {
    std::string script = OwnScript();
    if (extra == 0)
        return script;
    if (searched) {
        for (int i = 0; i < extra / 2; ++i) {
            const std::string object = "o" + std::to_string(1 + i % (OBJECTS - 1));
            script += "    [" + object + "] isvisible " + object + "\n        [false] flashshow " + object + "\n";
        }
        return script;
    }
    script += "    [o1] isvisible o1\n        [false] flashshow o1\n";
    for (int i = 2; i < extra; ++i)
        script += "            enable o" + std::to_string(2 + i % (OBJECTS - 2)) + "\n";
    return script;
}

std::string RoomName(int extra, bool searched) {
    return "room" + std::to_string(extra) + (searched ? "s" : "i");
}

void WriteRoom(const std::filesystem::path& root, const std::string& name, const std::string& script) {
    ModelListDescription square;
    square.flags = 0x1 | 0x8;
    square.indices = {0, 1, 2, 0, 2, 3};
    square.vertices = {At(0, 0), At(0, 1), At(1, 1), At(1, 0)};
    square.boxes = {{{0, 0, 0}, {1, 1, 0}}};
    std::string list = "<list><resource name=\"levels\\f\\" + name + "\" type=\"scene\"><models>";
    for (int i = 0; i < OBJECTS; ++i) {
        const std::string model = "i_o" + std::to_string(i);
        list += "<model name=\"" + model + "\"/>";
        std::filesystem::create_directories(root / "data/levels/f" / name);
        WriteModelListFile(square, (root / "data/levels/f" / name / (model + ".mlf")).string());
    }
    Write(root / "data/levels/f" / (name + ".resource"), list + "</models></resource></list>");
    std::string cnf, listing;
    std::vector<std::string> errors;
    if (!scriptc::CompileScript(script, cnf, listing, errors))
        std::fprintf(stderr, "%s: %s\n", name.c_str(), errors.empty() ? "" : errors[0].c_str());
    Write(root / "data/levels/f" / (name + ".cnf"), cnf);
}

// The services and every room, made once for the run; the cursor stays off every object.
struct Rooms {
    Rooms() {
        services = bench_gl::StartBenchGui("qv_locationscript_bench", "qvlocationscriptbench", "location script bench",
                                           640, 480);
        if (!services.gui)
            return;
        GUIWindowManager* windows = GUIWindowManager::Instance();
        GUIWindow* user = windows->GetWindow("user");
        for (const char* name : {"game_logic", "game_panel", "hint_window"})
            windows->RegisterWindow(name, new GUIWindow(name, user));
        const std::filesystem::path root =
            std::filesystem::temp_directory_path() / "qv_locationscript_bench" / "content";
        for (int extra : LENGTHS)
            for (bool searched : {false, true})
                WriteRoom(root, RoomName(extra, searched), Script(extra, searched));
        std::filesystem::current_path(root);
        LocationResource::RegisterType();
        cResourceManager::Instance()->AddGroup("data");
        LocationTexts::Instance();
        SetCurrentPlayerProfile(&profile);
        for (int extra : LENGTHS)
            for (bool searched : {false, true}) {
                auto* location = new Location("f", RoomName(extra, searched), nullptr);
                location->SetActive(true, true);
                location->Update(0.0f);
                rooms[RoomName(extra, searched)] = location;
            }
        ok = true;
    }

    bool ok = false;
    bench_gl::BenchGui services;
    std::map<std::string, Location*> rooms; // live for the run
    PlayerProfile profile;
};

Rooms& TheRooms() {
    static Rooms rooms;
    return rooms;
}

// range(0): the extra nodes; range(1): 1 for the searched shape.
void BM_ScriptFrame(benchmark::State& state) {
    Rooms& rooms = TheRooms();
    if (!rooms.ok) {
        state.SkipWithError("no offscreen GL device");
        return;
    }
    const bool searched = state.range(1) != 0;
    Location* longer = rooms.rooms[RoomName(static_cast<int>(state.range(0)), searched)];
    Location* own = rooms.rooms[RoomName(0, searched)];
    const float dt = 1.0f / 60.0f;
    RunPaired(
        state, [&] { longer->Update(dt); }, [&] { own->Update(dt); }, 20);
    state.counters["nodes"] = static_cast<double>(state.range(0));
    state.SetLabel(searched ? "searched" : "idle");
}

BENCHMARK(BM_ScriptFrame)
    ->ArgsProduct({{100, 1000, 15000}, {0, 1}})
    ->ArgNames({"extra", "searched"})
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();

} // namespace
