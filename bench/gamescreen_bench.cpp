// One frame of a location of 100 objects (each picked by the cursor's ray every frame), the game panel and
// a full inventory (input and update pass, the location's and the panel's frame, render queue, present)
// on SDL's offscreen GL device, against a bare OpenGL loop drawing the same quads with the same states
// and a plain ray-triangle loop over the same objects, in the same context, in turns.
#include "engine/core/maths/matrix4.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/model/modelinstance.h"
#include "engine/model/modelmanager.h"
#include "engine/render/graphicssystem.h"
#include "engine/shaders/shader.h"
#include "game/Sources/location/location.h"
#include "game/Sources/location/locationobject.h"
#include "game/Sources/location/locationresource.h"
#include "game/Sources/panel/gamepanel.h"
#include "game/Sources/profile/playerprofile.h"
#include "game/Sources/texts/locationtexts.h"
#include "gui/include/guiformwindow.h"
#include "gui/include/guisystem.h"
#include "gui/include/guiwindowmanager.h"
#include "gui/include/sceneresource.h"
#include "tools/modellist/modellistwriter.h"
#include "tools/scriptc/scriptcompiler.h"

#include "bench_content.h"
#include "bench_gl.h"
#include "bench_pair.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int W = 640;
constexpr int H = 480;
constexpr int OBJECTS = 100;
constexpr float SIDE = 40.0f;

// Ten columns 100 apart and rows 60 apart, starting at (10, 150): object 37 stands at (710, 330).
// With sides of 40 the objects do not overlap, and the first row starts above the panel strip's
// height of 100.
cVector3 PlaceOf(int i) {
    return {static_cast<float>((i % 10) * 100 + 10), static_cast<float>((i / 10) * 60 + 150), 0.0f};
}

using bench_content::FlatVertex;

// A unit square in the z = 0 plane, two triangles.
ModelListDescription Square() {
    ModelListDescription m;
    m.flags = 0x1 | 0x8;
    // Both triangles share the diagonal from corner 0 to corner 2; the bare side's ray test splits
    // its quads the same way.
    m.indices = {0, 1, 2, 0, 2, 3};
    m.vertices = {FlatVertex(0, 0, 0, 1), FlatVertex(0, 1, 0, 0), FlatVertex(1, 1, 1, 0), FlatVertex(1, 0, 1, 1)};
    // The box has no depth, as the square is flat. Code that reshapes the vertices must replace
    // the box as well, as WriteContent does for the strip, slots and items.
    m.boxes = {{{0, 0, 0}, {1, 1, 0}}};
    return m;
}

// Makes the parent folders first, since opening a stream does not create them. A file left by an
// earlier run is overwritten.
void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The content of the run: the room's scene and script, the panel's form and the inventory scene.
void WriteContent(const std::filesystem::path& root) {
    // The model files below go straight into these folders without passing through Write, so the
    // folders must exist beforehand.
    for (const char* folder : {"data/levels/f/room", "data/gui/game_panel/game_panel", "data/inventory/inventory"})
        std::filesystem::create_directories(root / folder);
    std::string list = "<list><resource name=\"levels\\f\\room\" type=\"scene\"><models>";
    std::string names;
    for (int i = 0; i < OBJECTS; ++i) {
        // The scene and its files use the name with i_ in front, while the script names the same
        // object without it: model i_o5 is o5 in the script.
        const std::string model = "i_o" + std::to_string(i);
        list += "<model name=\"" + model + "\"/>";
        WriteModelListFile(Square(), (root / "data/levels/f/room" / (model + ".mlf")).string());
        names += " o" + std::to_string(i);
    }
    std::string shaders;
    for (int i = 0; i < OBJECTS; ++i)
        shaders += "<shader name=\"i_o" + std::to_string(i) + "\" clamp=\"1\"/>";
    Write(root / "data/levels/f/room.resource", list + "</models><shaders>" + shaders + "</shaders></resource></list>");
    std::string cnf, listing;
    std::vector<std::string> errors;
    // The script enables all the objects on load, so the frame has the full hundred to handle.
    // Each entry in names begins with a space, which lets the list follow the word enable
    // directly.
    scriptc::CompileScript("onload\n    enable" + names + "\nclick\n    [o0] disable o0\n", cnf, listing, errors);
    Write(root / "data/levels/f/room.cnf", cnf);

    std::string form = "<list><resource name=\"gui\\game_panel\\game_panel\" type=\"form\"><models>"
                       "<model name=\"game_panel\"/>";
    // Each slot needs three matching names: this model, a window that refers to it and a static
    // for its count.
    for (int i = 0; i < GamePanel::SLOTS; ++i)
        form += "<model name=\"inventory_" + std::to_string(i) + "\"/>";
    form += "</models><form><window name=\"game_panel\" model=\"game_panel\"/>";
    for (int i = 0; i < GamePanel::SLOTS; ++i)
        form += "<window name=\"inventory_" + std::to_string(i) + "\" model=\"inventory_" + std::to_string(i) +
                "\"/><static name=\"inventory_count_" + std::to_string(i) + "\"/>";
    form += "<window name=\"inventory\"/></form></resource></list>";
    Write(root / "data/gui/game_panel.resource", form);
    // The unit square is stretched to 1024 by 100, and its box with it. BM_LocationFrame repeats
    // this size for the bare side.
    ModelListDescription strip = Square();
    for (MorphVertex& vertex : strip.vertices)
        vertex.position = {vertex.position.x * 1024, vertex.position.y * 100, 0};
    strip.boxes = {{{0, 0, 0}, {1024, 100, 0}}};
    WriteModelListFile(strip, (root / "data/gui/game_panel/game_panel/game_panel.mlf").string());
    for (int i = 0; i < GamePanel::SLOTS; ++i) {
        ModelListDescription slot = Square();
        // Slots are 64 wide and 76 apart, leaving gaps of 12: slot 2 runs from x = 302 to 366. The
        // bare side's quads repeat these numbers, so a change here must be made there too.
        const float x = 150.0f + i * 76.0f;
        for (MorphVertex& vertex : slot.vertices)
            vertex.position = {x + vertex.position.x * 64, 18 + vertex.position.y * 64, 0};
        slot.boxes = {{{x, 18, 0}, {x + 64, 82, 0}}};
        WriteModelListFile(
            slot, (root / "data/gui/game_panel/game_panel" / ("inventory_" + std::to_string(i) + ".mlf")).string());
    }
    std::string items = "<list><resource name=\"inventory\\inventory\" type=\"scene\"><models>";
    for (int i = 0; i < GamePanel::SLOTS; ++i) {
        ModelListDescription item = Square();
        // Items are 52 on a side and centred on their own origin, from -26 to 26, unlike the
        // slots, whose vertices already hold their place in the panel.
        for (MorphVertex& vertex : item.vertices)
            vertex.position = {vertex.position.x * 52 - 26, vertex.position.y * 52 - 26, 0};
        item.boxes = {{{-26, -26, 0}, {26, 26, 0}}};
        items += "<model name=\"item" + std::to_string(i) + "\"/>";
        WriteModelListFile(item, (root / "data/inventory/inventory" / ("item" + std::to_string(i) + ".mlf")).string());
    }
    std::string item_shaders;
    for (int i = 0; i < GamePanel::SLOTS; ++i)
        item_shaders += "<shader name=\"item" + std::to_string(i) + "\" clamp=\"1\"/>";
    Write(root / "data/inventory/inventory.resource",
          items + "</models><shaders>" + item_shaders + "</shaders></resource></list>");
}

// The program's services, the room, the panel and nine items, made once for the whole run.
struct Scene {
    // Builds everything in a fixed order: services, windows, content on disk, resource group,
    // profile, panel with its items, then the location. Without a GUI it stops early, leaving ok
    // false and the pointers null, so callers must test ok before using the rest.
    Scene() {
        services = bench_gl::StartBenchGui("qv_location_bench", "qvlocationbench", "location bench", W, H);
        ok = services.gui != nullptr;
        if (!ok)
            return;
        graphics = services.graphics;
        GUIWindowManager* windows = GUIWindowManager::Instance();
        GUIWindow* user = windows->GetWindow("user");
        for (const char* name : {"game_logic", "game_panel", "hint_window"})
            windows->RegisterWindow(name, new GUIWindow(name, user));
        const std::filesystem::path root = std::filesystem::temp_directory_path() / "qv_location_bench" / "content";
        WriteContent(root);
        // The group added below is the relative path "data", so the working directory must move
        // here first, after the content is written. It stays changed for the rest of the process.
        std::filesystem::current_path(root);
        LocationResource::RegisterType();
        cResourceManager::Instance()->AddGroup("data");
        LocationTexts::Instance();
        SetCurrentPlayerProfile(&profile);
        panel = GamePanel::CreateInstance();
        panel->ShowPanel(true);
        // The names match the models item0, item1 and so on in the inventory scene written above;
        // each slot gets a different item.
        for (int i = 0; i < GamePanel::SLOTS; ++i)
            panel->GetInventory().AddItem(ProgressEntry{"item" + std::to_string(i), 1, "", 10});
        location = new Location("f", "room", nullptr);
        // The model files hold unit squares, so size and place come from here: each is scaled to
        // 40 and moved to PlaceOf(i), the same place the bare side uses.
        for (int i = 0; i < static_cast<int>(location->GetObjects().size()); ++i) {
            ModelInstance* model = location->GetObjects()[i]->m_model;
            model->m_world = cMatrix4::FromPositionScale(PlaceOf(i), cVector3(SIDE, SIDE, 1));
            // The world matrix was assigned directly, so the bounding box is brought up to date by
            // hand.
            model->UpdateBoundingBox();
        }
        // Every quad is drawn with the same plain shader on both sides.
        const ShaderHandle plain(cSharedPtr<Shader>(new Shader(new ShaderDescriptor())));
        for (const auto& object : location->GetObjects())
            object->m_model->SetShader(plain);
        // A child may have no main visual and is then skipped; the form's inventory window, for
        // one, is declared without a model.
        for (GUIWindow* child : panel->GetForm()->m_children)
            if (child->m_visual.m_main)
                child->m_visual.m_main->SetShader(plain);
        for (ModelInstance* item : panel->GetInventory().GetScene()->m_instances)
            item->SetShader(plain);
        location->SetActive(true, true);
        // An update with a step of zero runs the location once before any timing, without
        // advancing its time.
        location->Update(0.0f);
        panel->GetInventory().Layout();
    }

    bool ok = false;
    bench_gl::BenchGui services;
    GraphicsSystem* graphics = nullptr;
    GamePanel* panel = nullptr;
    Location* location = nullptr; // lives for the run
    // Its address is handed to SetCurrentPlayerProfile, so it lives in the scene, which lasts for
    // the run.
    PlayerProfile profile;
};

// The scene is built on the first call and reused after that, since the library may call the
// benchmark function several times while it settles on an iteration count.
Scene& TheScene() {
    static Scene scene;
    return scene;
}

// The plain ray against one triangle (Moller-Trumbore), true on a hit in front of the origin.
bool RayHits(const cVector3& o, const cVector3& d, const cVector3& a, const cVector3& b, const cVector3& c) {
    // The edges start at a, so a hit point is a + u * e1 + w * e2. For a = (0,0,0), b = (0,1,0), c
    // = (1,1,0) and a ray from (0.25, 0.5, -1) along +z, det is 1, u and w are both 0.25 and the
    // distance is 1, which is a hit at (0.25, 0.5, 0).
    const cVector3 e1 = b - a, e2 = c - a;
    const cVector3 p = cVector3::Cross(d, e2);
    const float det = cVector3::Dot(e1, p);
    // A determinant near zero means the ray runs parallel to the triangle or the triangle has no
    // area, and dividing by it would be meaningless. Its sign is ignored, so both faces count.
    if (std::fabs(det) < 1e-8f)
        return false;
    const float inv = 1.0f / det;
    const cVector3 s = o - a;
    const float u = cVector3::Dot(s, p) * inv;
    if (u < 0 || u > 1)
        return false;
    const cVector3 q = cVector3::Cross(s, e1);
    const float w = cVector3::Dot(d, q) * inv;
    // Checking that u + w is at most 1 also bounds w from above, as u is already known not to be
    // negative. The last term is the distance along the ray, so hits behind the origin are
    // rejected.
    return w >= 0 && u + w <= 1 && cVector3::Dot(e2, q) * inv > 0;
}

void BM_LocationFrame(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.ok) {
        state.SkipWithError("no offscreen GL device");
        return;
    }
    // The bare side draws to the window whose GL context is already current, so both sides share
    // one context.
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    // The bare side's quads: the objects, the strip, the slots and the items.
    std::vector<bench_gl::PlainQuad> quads;
    for (int i = 0; i < OBJECTS; ++i)
        quads.push_back({PlaceOf(i), {SIDE, SIDE, 1}});
    quads.push_back({{0, 0, 0}, {1024, 100, 1}});
    for (int i = 0; i < GamePanel::SLOTS; ++i) {
        quads.push_back({{150.0f + i * 76.0f, 18, 0}, {64, 64, 1}});
        // The item sits 6 inside its slot on each side (6 + 52 + 6 = 64), which gives it the
        // slot's centre.
        quads.push_back({{150.0f + i * 76.0f + 6, 24, 0}, {52, 52, 1}});
    }
    bench_gl::SavedGlState saved;
    // A fixed step gives each frame the same amount of game time, however long the frame really
    // took.
    const float dt = 1.0f / 60.0f;
    auto ours = [&] {
        bench_gl::FormFrame(scene.services, [&] {
            scene.location->Update(dt);
            scene.panel->Update(dt);
        });
    };
    auto bare = [&] {
        // The cursor's ray against every object's and every item's two triangles.
        const cVector3 origin = scene.services.gui->m_pick_origin, direction = scene.services.gui->m_pick_vector;
        int hits = 0;
        // This bound is the exact number of quads pushed above: the objects, one strip, and a slot
        // and an item for each slot. Adding or removing a quad there means changing it here.
        for (int i = 0; i < OBJECTS + 1 + 2 * GamePanel::SLOTS; ++i) {
            const bench_gl::PlainQuad& q = quads[i];
            const cVector3 a = q.at, b = q.at + cVector3(0, q.size.y, 0), c = q.at + cVector3(q.size.x, q.size.y, 0),
                           d = q.at + cVector3(q.size.x, 0, 0);
            // The second triangle is tested only when the first is missed, so a quad adds at most
            // one hit, even on the shared diagonal.
            hits += RayHits(origin, direction, a, b, c) || RayHits(origin, direction, a, c, d);
        }
        // Without a use of hits the compiler could drop the whole ray loop and the bare side would
        // look cheaper than it is.
        benchmark::DoNotOptimize(hits);
        bench_gl::DrawPlainQuads(quads, W, H, window);
    };
    // Both sides draw in one context, so the saved GL state lives outside the two lambdas, where
    // Restore can put back what Save took.
    RunPaired(
        state, ours, bare, 1, [&] { saved.Save(); }, [&] { saved.Restore(); });
    state.counters["drawn"] = scene.graphics->m_model_manager->m_drawn_instance_count;
    state.counters["visible"] = scene.graphics->m_model_manager->m_instance_count;
    // Objects and items are counted from the live scene rather than from the constants, so a scene
    // that loaded short shows up beside the timings.
    state.counters["objects"] = static_cast<double>(scene.location->GetObjects().size());
    state.counters["items"] = static_cast<double>(scene.panel->GetInventory().GetCount());
}

// With manual time the library reports the time set for each iteration instead of the loop's whole
// duration, which here covers both sides.
BENCHMARK(BM_LocationFrame)->Unit(benchmark::kMicrosecond)->UseManualTime();

} // namespace
