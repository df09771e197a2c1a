/*
 * Drives the render queue on a recording device and reads back from the call log what it drew.
 * Instances enter the queue's list when they are made visible and leave it when they are hidden or
 * destroyed; Render() sorts and draws the listed ones, and the tests compare the logged vertex
 * counts, the render states and the queue's counters. The log is cleared shortly before each
 * Render() under test, so the counts cover one frame. The last test takes the list class on its
 * own, with pointers that are never followed.
 */
#include "engine/model/modelmanager.h"

#include "engine/camera/camera_d3d7.h"
#include "engine/camera/cameramanager.h"
#include "engine/light/lightmanager.h"
#include "engine/model/modelinstance.h"
#include "engine/render/graphicssystem.h"
#include "engine/shaders/shader_fixture.h"
#include "gui/sources/application.h"
#include "platform/video/d3d7_recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// The queue on the recording device. Each test instance draws a procedural model with its own vertex
// count, so the recorded draws tell which instance was drawn when.
class ModelManagerTest : public ShaderTest {
protected:
    void SetUp() override {
        ShaderTest::SetUp();
        queue = graphics->m_model_manager;
        ASSERT_NE(queue, nullptr);
        camera = graphics->m_camera_manager->m_default_camera;
    }
    void TearDown() override {
        // Instances take themselves off the queue's list as they are destroyed, so they must go
        // while the queue still exists, before the base fixture tears down.
        instances.clear();
        ShaderTest::TearDown();
    }

    // A triangle list of `vertices` vertices (at least 3) and one triangle.
    ModelInstance* Make(uint32_t vertices, uint32_t extra = INSTANCE_VISIBLE, CameraHandle* with = nullptr) {
        // Three indices make one triangle whatever the vertex count, so the count can serve as a
        // label without changing the primitive statistics. The flags in extra replace the default,
        // so passing 0 makes an instance that is not visible.
        ModelHandle model(new Model(MODEL_STATIC | MODEL_TRIANGLE_LIST, "quad", vertices, 3));
        instances.push_back(std::make_unique<ModelInstance>(model, with ? with : camera, extra));
        return instances.back().get();
    }
    // The vertex counts of the draws since the log was cleared.
    static std::vector<DWORD> DrawnVertexCounts() {
        std::vector<DWORD> counts;
        // For an indexed draw the recorder keeps the vertex count in b. The result is in draw
        // order, which lets a test compare order and content in one step.
        for (const D3D7Call& call : D3D7CallLog())
            if (call.op == "DrawIndexedPrimitive")
                counts.push_back(call.b);
        return counts;
    }
    // The default ~0u stands for any first argument, so a call whose argument really is ~0u cannot
    // be counted apart from the others.
    static int CountOf(const char* op, DWORD a = ~0u) {
        int n = 0;
        for (const D3D7Call& call : D3D7CallLog())
            if (call.op == op && (a == ~0u || call.a == a))
                ++n;
        return n;
    }
    bool Listed(const ModelInstance* instance) const {
        return std::find(queue->m_instances.begin(), queue->m_instances.end(), instance) != queue->m_instances.end();
    }

    // Borrowed from the graphics system. A test that replaces the queue there has to set this
    // pointer again.
    ModelManager* queue = nullptr;
    CameraHandle* camera = nullptr;
    // Owns what Make() returns. Clearing it destroys the instances and so empties the queue
    // between cases.
    std::vector<std::unique_ptr<ModelInstance>> instances;
};

TEST_F(ModelManagerTest, InstancesEnterAndLeaveTheQueue) {
    ModelInstance* shown = Make(3);
    // Without the visible bit the constructor does not list the instance.
    ModelInstance* unseen = Make(4, 0);
    EXPECT_TRUE(Listed(shown));
    EXPECT_FALSE(Listed(unseen));

    shown->SetVisible(false);
    EXPECT_FALSE(Listed(shown));
    EXPECT_FALSE(shown->IsVisible());
    shown->SetHidden(true);
    shown->SetVisible(true); // hidden wins over the visible bit
    EXPECT_TRUE(shown->IsVisible());
    EXPECT_FALSE(Listed(shown));
    shown->SetHidden(false);
    EXPECT_TRUE(Listed(shown));
    shown->SetHidden(false); // listed once
    EXPECT_EQ(std::count(queue->m_instances.begin(), queue->m_instances.end(), shown), 1);

    // Un-hiding lists an invisible instance, which the queue skips until it is shown.
    unseen->SetHidden(false);
    EXPECT_TRUE(Listed(unseen));
    D3D7CallLog().clear();
    queue->Render();
    // The instance with 4 vertices is still listed here, so its absence shows that Render() checks
    // the visible bit itself and does not rely on the list alone.
    EXPECT_EQ(DrawnVertexCounts(), std::vector<DWORD>{3});
    EXPECT_EQ(queue->m_instance_count, 1u);

    instances.clear();
    EXPECT_TRUE(queue->m_instances.empty());
}

// The copy is a new object in the scene: it takes over how the source is sorted, animated and
// shaded, but starts at the identity matrix, in white and without a name. Every source field is
// first given a value that differs from those, so a field copied by mistake would show.
TEST_F(ModelManagerTest, CopyKeepsSortClassPlayerAndShaderButNotPlacement) {
    ModelInstance* source = Make(3);
    source->m_flags = (source->m_flags & ~INSTANCE_SORT_SECOND) | INSTANCE_SORT_FIRST;
    source->m_world = cMatrix4::Translation({1, 2, 3});
    source->m_colour = {0.5f, 0.5f, 0.5f, 1.0f};
    source->m_coloured_draw = 0;
    source->m_name = "source";
    source->m_player.AddAnimation("walk", {2.0f, 1, 0, 0});
    source->m_player.SetAnimation("walk");
    auto* description = new ShaderDescriptor(false, 0, 0, 0, 0, 0.0f, "", "", false);
    source->SetShader(ShaderHandle(cSharedPtr<Shader>(new Shader(description))));

    ModelInstance copy(*source);
    EXPECT_EQ(copy.m_flags, source->m_flags);
    EXPECT_EQ(copy.m_world, IDENTITY_MATRIX);
    EXPECT_EQ(copy.m_colour, cColor(1, 1, 1, 1));
    EXPECT_EQ(copy.m_coloured_draw, 0);
    EXPECT_TRUE(copy.m_name.empty());
    EXPECT_EQ(copy.m_player.m_name, "walk");
    EXPECT_EQ(copy.m_shader.m_handle.m_shader, source->m_shader.m_handle.m_shader);
    ASSERT_NE(copy.m_shader.m_descriptor, nullptr);
    // The shader is shared but the descriptor is the copy's own, so changing the blend or texture
    // settings of one instance leaves the other alone.
    EXPECT_NE(copy.m_shader.m_descriptor.get(), source->m_shader.m_descriptor.get());
    EXPECT_TRUE(Listed(&copy));
}

// The first class is drawn before the second; the first sorts by increasing depth and the second
// by decreasing depth. In the case with both bits, the instances get 3, 4 and 5 vertices: 4 and 5
// are in the first class with depths 1 and 0, so 5 precedes 4, and 3 from the second class comes
// last.
TEST_F(ModelManagerTest, DrawOrderForEveryClassAndDepth) {
    // Owners may set any class bits; both bits count as the first class, neither as the second.
    const uint32_t first = INSTANCE_SORT_FIRST, second = INSTANCE_SORT_SECOND, both = first | second;
    const struct {
        const char* name;
        std::vector<std::pair<uint32_t, float>> instances; // class bits, view depth, in registration order
        std::vector<DWORD> order;                          // vertex counts (3 + registration index) drawn
    } cases[] = {
        {"first class before second", {{second, -5}, {first, 5}}, {4, 3}},
        {"second by decreasing depth", {{second, -3}, {second, -1}}, {4, 3}},
        {"first by increasing depth", {{first, 2}, {first, -2}, {first, 0}}, {4, 5, 3}},
        {"ties keep registration order", {{second, 1}, {second, 1}, {first, 0}, {first, 0}}, {5, 6, 3, 4}},
        {"both bits count as first", {{second, 9}, {both, 1}, {first, 0}}, {5, 4, 3}},
        {"neither bit counts as second", {{0, 1}, {second, 2}, {first, 3}}, {5, 4, 3}},
    };
    for (const auto& c : cases) {
        instances.clear();
        for (size_t i = 0; i < c.instances.size(); ++i) {
            ModelInstance* instance = Make(static_cast<uint32_t>(3 + i));
            // The class bits given by the constructor are cleared first, so that a case with
            // neither bit really has neither. INSTANCE_KEEP_DEPTH is needed because Render() would
            // otherwise be free to replace the depth set by hand on the next line.
            instance->m_flags = (instance->m_flags & ~both) | c.instances[i].first | INSTANCE_KEEP_DEPTH;
            instance->m_view_depth = c.instances[i].second;
        }
        D3D7CallLog().clear();
        queue->Render();
        EXPECT_EQ(DrawnVertexCounts(), c.order) << c.name;
    }
}

TEST_F(ModelManagerTest, StatisticsAndTheDeviceNotReady) {
    Make(3);
    Make(4, 0)->SetHidden(false); // listed, not visible: neither updated nor counted
    ModelInstance* empty = Make(5);
    empty->m_model->m_index_count = 0; // counted, nothing to draw
    D3D7CallLog().clear();
    queue->Render();
    // The instances with 3 and 5 vertices count. The empty one adds nothing to the drawn count or
    // to either primitive total, which leaves one triangle from the first.
    EXPECT_EQ(queue->m_instance_count, 2u);
    EXPECT_EQ(queue->m_drawn_instance_count, 1u);
    EXPECT_EQ(queue->m_primitive_total, 1u);
    EXPECT_EQ(queue->m_drawn_primitives, 1u);
    EXPECT_EQ(DrawnVertexCounts(), std::vector<DWORD>{3});
    EXPECT_EQ(CountOf("BeginScene"), 1);

    graphics->m_render_system->m_device_ready = false;
    D3D7CallLog().clear();
    queue->Render();
    // The counters go back to zero even though nothing is drawn, so they do not keep showing the
    // figures of the last good frame.
    EXPECT_EQ(queue->m_instance_count, 0u);
    EXPECT_EQ(queue->m_primitive_total, 0u);
    EXPECT_EQ(CountOf("BeginScene"), 0);
    EXPECT_TRUE(DrawnVertexCounts().empty());
    graphics->m_render_system->m_device_ready = true;
}

// The queue sends a render state only when an instance's flags differ from those of the draw
// before it, and it remembers them from one frame to the next. All three instances agree on the
// depth flags and only the last differs in lighting, so the depth states are expected once and not
// three times.
TEST_F(ModelManagerTest, RenderStatesChangeOnlyWhenTheFlagsDoOrTheQueueForcesThem) {
    Make(3, INSTANCE_VISIBLE | INSTANCE_Z_ENABLE | INSTANCE_Z_WRITE);
    Make(4, INSTANCE_VISIBLE | INSTANCE_Z_ENABLE | INSTANCE_Z_WRITE);
    Make(5, INSTANCE_VISIBLE | INSTANCE_Z_ENABLE | INSTANCE_Z_WRITE | INSTANCE_LIGHTING);
    D3D7CallLog().clear();
    queue->Render();
    EXPECT_EQ(DrawnVertexCounts().size(), 3u);
    EXPECT_EQ(CountOf("SetRenderState", D3DRENDERSTATE_ZENABLE), 1);
    EXPECT_EQ(CountOf("SetRenderState", D3DRENDERSTATE_ZWRITEENABLE), 1);
    EXPECT_EQ(RenderState(D3DRENDERSTATE_LIGHTING), 1u); // the lit one is drawn last
    EXPECT_EQ(RenderState(D3DRENDERSTATE_NORMALIZENORMALS), 1u);
    // Next frame: the first instance switches lighting off again, nothing else changes.
    D3D7CallLog().clear();
    queue->Render();
    // The last draw of the frame before had the same depth flags as the first draw of this one, so
    // no depth state is sent at all.
    EXPECT_EQ(CountOf("SetRenderState", D3DRENDERSTATE_ZENABLE), 0);
    EXPECT_EQ(CountOf("SetRenderState", D3DRENDERSTATE_ZWRITEENABLE), 0);
    // Forced: the first draw applies every state again, and clears the force flag.
    queue->m_force_states = 1;
    D3D7CallLog().clear();
    queue->Render();
    // Still once and not three times: the force flag holds for the first draw only, and the other
    // two go back to comparing flags.
    EXPECT_EQ(CountOf("SetRenderState", D3DRENDERSTATE_ZENABLE), 1);
    EXPECT_EQ(CountOf("SetRenderState", D3DRENDERSTATE_ZWRITEENABLE), 1);
    EXPECT_EQ(queue->m_force_states, 0);
}

TEST_F(ModelManagerTest, CullingAgainstTheCameraFrustum) {
    // The view is 100 by 100 units with (50, 50) at its centre. The triangle is one unit in size,
    // so moving it to x = 400 or y = -400 puts it wholly outside.
    CameraHandle* gui = graphics->m_camera_manager->CreateCamera(CAMERA_ORTHOGRAPHIC);
    gui->Get()->m_width = 100.0f;
    gui->Get()->m_height = 100.0f;
    gui->SetAspect(1.0f);
    // The vertices are written by hand after the model is made, so the bounds must come from the
    // buffer's contents at the time of the update.
    const uint32_t bounds_every_update = INSTANCE_VISIBLE | INSTANCE_DYNAMIC_BOUNDS;
    const struct {
        const char* name;
        cVector3 at;
        bool in_view;
    } cases[] = {
        {"centre", {50, 50, -10}, true},
        {"far right", {400, 50, -10}, false},
        {"far below", {50, -400, -10}, false},
    };
    for (const auto& c : cases) {
        ModelHandle model(new Model(MODEL_STATIC | MODEL_TRIANGLE_LIST, "tri", 3, 3));
        auto* v = static_cast<Vertex*>(model->m_vertex_buffer->m_buffer->Lock(0, 3));
        v[0] = {0, 0, 0, 0, 0, -1, 0, 0, 0};
        v[1] = {0, 1, 0, 0, 0, -1, 0, 0, 0};
        v[2] = {1, 0, 0, 0, 0, -1, 0, 0, 0};
        uint32_t count = 3;
        auto* indices = static_cast<uint16_t*>(model->m_index_buffer->m_buffer->Lock(0, count));
        indices[0] = 0, indices[1] = 1, indices[2] = 2;
        // Local to the loop, so it leaves the queue at the end of each case. Update() is called
        // directly and nothing is rendered; m_draw_count alone tells whether the instance would be
        // drawn.
        ModelInstance instance(model, gui, bounds_every_update);
        instance.m_world = cMatrix4::Translation(c.at);
        instance.Update(true);
        EXPECT_EQ(instance.m_draw_count, c.in_view ? 1u : 0u) << c.name;
        // Without culling an instance out of view still draws.
        instance.Update(false);
        EXPECT_EQ(instance.m_draw_count, 1u) << c.name;
    }
}

// A frame with the cover rule draws exactly the draws it would draw without it that the last white cover
// does not hide, each with the device state it had without the rule, and leaves the next frame the same
// states; whenever a condition of the rule fails, it draws everything.
TEST_F(ModelManagerTest, AWhiteCoverHidesTheDrawsBeforeItAndLeavesTheStatesOfTheOthers) {
    // The window has the same size as the GUI cameras below, so one GUI unit is one pixel. The
    // case that is a pixel short depends on this.
    cApplication::Instance()->m_client_rect = RECT{0, 0, 1024, 768};
    CameraManager* cameras = graphics->m_camera_manager;
    const auto gui_camera = [&] {
        CameraHandle* made = cameras->CreateCamera(CAMERA_ORTHOGRAPHIC);
        Camera* c = made->Get();
        c->m_width = 1024.0f;
        c->m_height = 768.0f;
        c->m_near = 1000.0f;
        c->m_far = -1000.0f;
        made->SetAspect(4.0f / 3.0f);
        return made;
    };
    CameraHandle* gui = gui_camera();
    // Set up exactly like gui, so an instance that uses it looks the same on screen. The case with
    // another camera therefore shows that the rule goes by which camera is used and not by what it
    // shows.
    CameraHandle* other = gui_camera();
    textures.Add("d", SolidImage(4, 4, 24, cColor(1, 0, 0, 1)));
    textures.Add("o", SolidImage(4, 4, 8, cColor(0.5f, 0.5f, 0.5f, 1)));
    const auto textured = [](const char* opacity, bool clamp) {
        return ShaderHandle(cSharedPtr<Shader>(new Shader(new ShaderDescriptor("d", opacity, clamp))));
    };
    // A rectangle from the origin to (width, height) in GUI units, drawn after deeper ones; its vertex count
    // (4 or more) tells its draws apart.
    const auto rectangle = [&](uint32_t vertices, float depth, float width = 1024.0f, float height = 768.0f) {
        // The six indices refer to the first four vertices only; further vertices just raise the
        // count that identifies the draw. The instance keeps the sort class of its constructor,
        // which draws by decreasing depth.
        ModelHandle model(new Model(MODEL_STATIC | MODEL_TRIANGLE_LIST, "rectangle", vertices, 6));
        auto* v = static_cast<Vertex*>(model->m_vertex_buffer->m_buffer->Lock(0, vertices));
        v[0] = {0, 0, 0, 0, 0, -1, 0xFFFFFFFF, 0, 1};
        v[1] = {0, height, 0, 0, 0, -1, 0xFFFFFFFF, 0, 0};
        v[2] = {width, height, 0, 0, 0, -1, 0xFFFFFFFF, 1, 0};
        v[3] = {width, 0, 0, 0, 0, -1, 0xFFFFFFFF, 1, 1};
        uint32_t count = 6;
        auto* indices = static_cast<uint16_t*>(model->m_index_buffer->m_buffer->Lock(0, count));
        const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
        std::copy(quad, quad + 6, indices);
        instances.push_back(std::make_unique<ModelInstance>(
            model, gui, INSTANCE_VISIBLE | INSTANCE_KEEP_DEPTH | INSTANCE_DYNAMIC_BOUNDS));
        instances.back()->m_view_depth = depth;
        return instances.back().get();
    };
    // Borrowed pointers into the fixture's instances, valid until these are cleared for the next
    // case.
    struct Scene {
        std::vector<ModelInstance*> under; // drawn first, deepest first
        ModelInstance* cover = nullptr;
        ModelInstance* above = nullptr;
    };
    const struct {
        const char* name;
        // A plain function pointer, so the lambdas below cannot capture anything and get the
        // second camera and the light manager as arguments. Each one breaks a single condition of
        // the rule, except the first, which changes nothing.
        void (*change)(Scene&, CameraHandle* other, LightManager& lights);
        size_t hidden;
    } cases[] = {
        {"white over three, one above it", [](Scene&, CameraHandle*, LightManager&) {}, 3},
        {"translucent", [](Scene& s, CameraHandle*, LightManager&) { s.cover->m_colour.a = 0.5f; }, 0},
        {"grey", [](Scene& s, CameraHandle*, LightManager&) { s.cover->m_colour.g = 0.99f; }, 0},
        {"a pixel short", [](Scene& s, CameraHandle*, LightManager&) { s.cover->m_world.At(3, 0) = 1.0f; }, 0},
        {"under it another camera", [](Scene& s, CameraHandle* other, LightManager&) { s.under[1]->m_camera = other; },
         0},
        {"under it a depth write",
         [](Scene& s, CameraHandle*, LightManager&) { s.under[0]->m_flags |= INSTANCE_Z_ENABLE | INSTANCE_Z_WRITE; },
         0},
        {"under it a blend with the target",
         [](Scene& s, CameraHandle*, LightManager&) {
             s.under[1]->m_shader.m_descriptor->SetBlend(0, 2); // the target's colour
             s.under[1]->m_shader.m_descriptor->SetBlend(1, 1);
         },
         0},
        {"depth tested", [](Scene& s, CameraHandle*, LightManager&) { s.cover->m_flags |= INSTANCE_Z_ENABLE; }, 0},
        {"culled", [](Scene& s, CameraHandle*, LightManager&) { s.cover->m_flags |= INSTANCE_CULL_CW; }, 0},
        {"a light",
         [](Scene&, CameraHandle*, LightManager& lights) {
             // m_live holds indices into m_slots, so the size is taken before the handle is added:
             // with no slots yet, index 0 goes in and the handle then lands in slot 0.
             lights.m_live.push_back(static_cast<uint32_t>(lights.m_slots.size()));
             lights.m_slots.push_back(new LightHandle(nullptr));
         },
         0},
    };
    for (const auto& c : cases) {
        instances.clear();
        Scene scene;
        // With depths 40, 30 and 20 these come before the cover at 10 and the last rectangle at 5,
        // giving the draw order 4, 5, 6, 7, 8. The middle one fills only a quarter of the screen,
        // so the rule has to hide small draws as well as full ones.
        scene.under = {rectangle(4, 40.0f), rectangle(5, 30.0f, 512.0f, 384.0f), rectangle(6, 20.0f)};
        scene.under[0]->m_coloured_draw = 0;
        // The last one under the cover leaves it states other than those the frame before ends with.
        scene.under[1]->SetShader(textured("o", false));
        scene.under[2]->SetShader(textured("", false));
        scene.under[2]->m_colour = {0.2f, 0.4f, 0.6f, 0.8f};
        // Keeps the colour and shader it was made with, which the rule accepts as plain white. The
        // rectangle above it is smaller than the screen and textured, so it cannot act as a cover
        // itself.
        scene.cover = rectangle(7, 10.0f);
        scene.above = rectangle(8, 5.0f, 512.0f, 256.0f);
        scene.above->SetShader(textured("o", true));
        c.change(scene, other, *graphics->m_light_manager);
        // Frames as the program draws them; the one before each recorded one leaves it the same states.
        const auto frame = [&](bool skip, std::vector<DWORD>* counts, std::vector<std::string>* states) {
            queue->m_skip_covered = skip;
            cameras->UpdateViewport();
            D3D7CallLog().clear();
            D3D7RecordedDrawStates().clear();
            queue->Render();
            queue->m_skip_covered = false;
            if (counts)
                *counts = DrawnVertexCounts();
            if (states)
                *states = D3D7RecordedDrawStates();
        };
        std::vector<DWORD> all, drawn, after;
        std::vector<std::string> all_states, drawn_states, after_states;
        // Not recorded. It brings the device to the states that a full frame leaves behind, so the
        // two frames compared next start alike. Without it the first recorded frame could differ
        // merely because it follows the case before.
        frame(false, nullptr, nullptr);
        frame(false, &all, &all_states);
        frame(true, &drawn, &drawn_states);
        EXPECT_EQ(queue->m_covered_count, c.hidden) << c.name;
        // Runs without the rule right after the frame that used it. Equal states here mean that
        // the skipped draws did not leave the queue's memory of the device out of step with the
        // device.
        frame(false, &after, &after_states);
        // Fatal because the checks below step c.hidden entries into these vectors and need all
        // five draws to be there.
        ASSERT_EQ(all, (std::vector<DWORD>{4, 5, 6, 7, 8})) << c.name;
        // With three hidden, {4, 5, 6, 7, 8} must shrink to {7, 8}: the cover itself is still
        // drawn. With none hidden the two lists are the same.
        EXPECT_EQ(drawn, std::vector<DWORD>(all.begin() + c.hidden, all.end())) << c.name;
        // There is one state string per draw, so the same offset lines the two records up.
        // Comparing inside EXPECT_TRUE makes a failure print the short message and not every
        // string.
        EXPECT_TRUE(drawn_states == std::vector<std::string>(all_states.begin() + c.hidden, all_states.end()))
            << c.name << ": a draw made got other states";
        EXPECT_EQ(after, all) << c.name;
        EXPECT_TRUE(after_states == all_states) << c.name << ": the next frame got other states";
        auto& lights = *graphics->m_light_manager;
        // The slots hold raw pointers, so the handle a case added is deleted here. Both lists are
        // then emptied, since a light that stayed live would switch the rule off for a case that
        // follows.
        for (LightHandle* handle : lights.m_slots)
            delete handle;
        lights.m_slots.clear();
        lights.m_live.clear();
    }
}

// The instances are deliberately not put into the fixture's vector: the queue deletes them, and a
// second owner would delete them again.
TEST_F(ModelManagerTest, QueueDeletesTheInstancesStillRegisteredWhenItGoes) {
    // Instances remove themselves from the list while the queue's destructor deletes them.
    for (uint32_t i = 0; i < 5; ++i)
        new ModelInstance(ModelHandle(new Model(MODEL_STATIC | MODEL_TRIANGLE_LIST, "q", 3, 3)), camera,
                          INSTANCE_VISIBLE);
    EXPECT_EQ(queue->m_instances.size(), 5u);
    delete graphics->m_model_manager;
    // A fresh queue takes the old one's place so that the fixture's teardown finds a valid one,
    // and the borrowed pointer is set again because the old one now dangles.
    graphics->m_model_manager = new ModelManager();
    queue = graphics->m_model_manager;
    EXPECT_TRUE(queue->m_instances.empty());
}

} // namespace

namespace {

// Checks the list against a plain vector that goes through the same adds and removes.
TEST(ModelInstanceListTest, KeepsRegistrationOrderThroughAddsAndRemoves) {
    // Stand-ins for instances: the list only compares and stores the pointers.
    std::vector<ModelInstance*> made;
    // Counting starts at 1 because a null pointer is refused by Add(). The values run from 16 to
    // 640 and are never dereferenced.
    for (uintptr_t i = 1; i <= 40; ++i)
        made.push_back(reinterpret_cast<ModelInstance*>(i * 16));
    ModelInstanceList list;
    std::vector<ModelInstance*> expected;
    for (ModelInstance* instance : made) {
        EXPECT_TRUE(list.Add(instance));
        expected.push_back(instance);
    }
    EXPECT_FALSE(list.Add(made[3])) << "listed once";
    EXPECT_FALSE(list.Add(nullptr));
    // Removing most of them packs the slots; the order of the rest stays.
    for (size_t i = 0; i < made.size(); ++i)
        if (i % 4 != 1) {
            // Indices 1, 5, 9 and so on up to 37 stay, which is ten of the forty.
            EXPECT_TRUE(list.Remove(made[i]));
            expected.erase(std::find(expected.begin(), expected.end(), made[i]));
        }
    EXPECT_FALSE(list.Remove(made[0]));
    // An instance that was removed and is added again goes to the end and does not get its old
    // place back, as the check of back() confirms.
    EXPECT_TRUE(list.Add(made[0]));
    expected.push_back(made[0]);
    EXPECT_EQ(std::vector<ModelInstance*>(list.begin(), list.end()), expected);
    EXPECT_EQ(list.size(), expected.size());
    EXPECT_TRUE(list.Contains(made[5]));
    EXPECT_FALSE(list.Contains(made[6]));
    EXPECT_EQ(list.back(), made[0]);

    // While a walk is open removed slots stay in place, so that indices walked so far hold.
    list.BeginWalk();
    // Counts slots and not instances, so it also includes those emptied by a removal during the
    // walk.
    const size_t slots = list.SlotCount();
    // made[0] is now the last entry and made[1] the first, so both ends are tested. The list must
    // not shrink at either of them until EndWalk().
    list.Remove(made[0]);
    list.Remove(made[1]);
    EXPECT_EQ(list.SlotCount(), slots);
    list.EndWalk();
    expected.erase(expected.begin());
    expected.pop_back();
    EXPECT_EQ(std::vector<ModelInstance*>(list.begin(), list.end()), expected);
    while (!list.empty())
        list.pop_back();
    EXPECT_EQ(list.begin(), list.end());
    // Once the list is empty no unused slots are left behind either.
    EXPECT_EQ(list.SlotCount(), 0u);
}

} // namespace
