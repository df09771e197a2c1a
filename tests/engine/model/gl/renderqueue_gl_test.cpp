// The render queue drawing through the OpenGL device (SDL offscreen driver) with the frame pass's
// manager order, read back from the back buffer: queue order with blending, hidden and culled
// instances, and a particle system drawn as sprites.
#include "engine/camera/cameramanager.h"
#include "engine/core/files/memorystream.h"
#include "engine/core/log/config.h"
#include "engine/core/log/logger.h"
#include "engine/core/singleton.h"
#include "engine/light/lightmanager.h"
#include "engine/model/modelinstance.h"
#include "engine/model/modelmanager.h"
#include "engine/model/spritebatch.h"
#include "engine/model/spritemanager.h"
#include "engine/particle/particlemanager.h"
#include "engine/particle/particlesystem.h"
#include "engine/render/graphicssystem.h"
#include "engine/render/rendersystem_d3d7.h"
#include "engine/render/videosettings.h"
#include "engine/shaders/shader.h"
#include "engine/support/gl_scene_fixture.h"
#include "engine/support/gl_test_state.h"
#include "gui/sources/application.h"
#include "tools/particles/particlewriter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int W = 64;
constexpr int H = 64;

class RenderQueueGlTest : public testing::Test {
protected:
    void SetUp() override {
        StartDeviceTest();
        ConfigureWindowedVideo(W, H);
        ASSERT_TRUE(cApplication::Instance()->Init("qvqueuetest", "queue test", cApplicationParams{}));
        graphics = GraphicsSystem::Instance();
        ASSERT_NE(graphics, nullptr);
        rs = static_cast<RenderSystem_D3D7*>(graphics->m_render_system.Get());
        rs->clear_color = {0.0f, 0.0f, 0.0f, 1.0f};
        // A GUI-like camera: view units are pixels, y growing upward.
        camera = graphics->m_camera_manager->CreateCamera(CAMERA_ORTHOGRAPHIC);
        camera->Get()->m_near = 1000.0f;
        camera->Get()->m_far = -1000.0f;
        camera->Get()->m_width = W;
        camera->Get()->m_height = H;
        camera->SetAspect(1.0f);
    }
    void TearDown() override {
        instances.clear();
        systems.clear();
        DestroyAllSingletons();
        EXPECT_EQ(D3D7LiveObjects(), 0);
        ResetDeviceState();
    }

    // A quad x0..x1, y0..y1 in view units, in the vertex colour, drawn without depth test.
    ModelInstance* Quad(float x0, float y0, float x1, float y1, uint32_t colour, uint32_t extra = INSTANCE_VISIBLE) {
        auto* model = new Model(MODEL_STATIC | MODEL_TRIANGLE_LIST, "quad", 4, 6);
        auto* v = static_cast<Vertex*>(model->m_vertex_buffer->m_buffer->Lock(0, 4));
        const float corners[4][2] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
        for (int i = 0; i < 4; ++i)
            v[i] = {corners[i][0], corners[i][1], 0.0f, 0, 0, -1, colour, 0, 0};
        const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        model->m_index_buffer->SetIndices(6, indices, 2);
        instances.push_back(std::make_unique<ModelInstance>(ModelHandle(model), camera, extra));
        ModelInstance* instance = instances.back().get();
        instance->m_coloured_draw = 0;
        instance->SetShader(blending);
        return instance;
    }

    // One frame pass as the program runs it; the picture is read before the present.
    void Frame() {
        graphics->BeginRender();
        graphics->m_camera_manager->UpdateViewport();
        graphics->m_light_manager->Apply();
        graphics->m_particle_manager->Update();
        graphics->m_sprite_manager->Update();
        graphics->m_model_manager->Render();
        picture = ReadBackBuffer(rs->m_back_buffer, W, H);
        ASSERT_EQ(picture.size(), static_cast<size_t>(W) * H);
        rs->Present();
    }
    // The colour at view units (x, y), y growing upward.
    uint32_t At(int x, int y) const { return picture[(H - 1 - y) * W + x] & 0xFFFFFF; }
    static int Channel(uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

    static ShaderHandle BlendingShader() {
        auto* description = new ShaderDescriptor();
        description->m_flags |= SHADER_FLAG_ALPHA_BLEND;
        description->SetBlend(0, 4); // source alpha
        description->SetBlend(1, 5); // one minus source alpha
        return ShaderHandle(cSharedPtr<Shader>(new Shader(description)));
    }

    GraphicsSystem* graphics = nullptr;
    RenderSystem_D3D7* rs = nullptr;
    CameraHandle* camera = nullptr;
    ShaderHandle blending = BlendingShader();
    std::vector<std::unique_ptr<ModelInstance>> instances;
    std::vector<std::unique_ptr<ParticleSystem>> systems;
    std::vector<uint32_t> picture;
};

TEST_F(RenderQueueGlTest, OverlappingInstancesBlendInQueueOrder) {
    // Registered in the wrong order: the half-transparent green one must still come last.
    ModelInstance* over = Quad(16, 16, 48, 48, 0x8000FF00);
    ModelInstance* under = Quad(0, 0, 32, 32, 0xFFFF0000);
    for (ModelInstance* instance : {over, under})
        instance->m_flags |= INSTANCE_KEEP_DEPTH;
    under->m_view_depth = -1.0f; // the second class draws by decreasing depth
    over->m_view_depth = -3.0f;
    Frame();
    EXPECT_EQ(At(8, 8), 0xFF0000u);
    const uint32_t both = At(24, 24);
    EXPECT_NEAR(Channel(both, 16), 127, 3);
    EXPECT_NEAR(Channel(both, 8), 128, 3);
    EXPECT_NEAR(Channel(At(40, 40), 8), 128, 3);
    EXPECT_EQ(Channel(At(40, 40), 16), 0);
    EXPECT_EQ(At(56, 4), 0u);
}

TEST_F(RenderQueueGlTest, HiddenAndCulledInstancesAreNotDrawn) {
    Quad(0, 0, 16, 16, 0xFFFF0000, INSTANCE_VISIBLE | INSTANCE_DYNAMIC_BOUNDS);
    ModelInstance* hidden = Quad(32, 0, 48, 16, 0xFF00FF00);
    ModelInstance* culled = Quad(0, 0, 16, 16, 0xFF0000FF, INSTANCE_VISIBLE | INSTANCE_DYNAMIC_BOUNDS);
    culled->m_world = cMatrix4::Translation({500, 0, 0}); // far right of the view
    hidden->SetHidden(true);
    Frame();
    EXPECT_EQ(At(8, 8), 0xFF0000u);
    EXPECT_EQ(At(40, 8), 0u);
    EXPECT_EQ(graphics->m_model_manager->m_instance_count, 2u);
    EXPECT_EQ(graphics->m_model_manager->m_drawn_instance_count, 1u);
    EXPECT_EQ(culled->m_draw_count, 0u);
    // Back in view, it is drawn (over the red one: the same depth keeps registration order).
    culled->m_world = IDENTITY_MATRIX;
    hidden->SetHidden(false);
    Frame();
    EXPECT_EQ(At(8, 8), 0x0000FFu);
    EXPECT_EQ(At(40, 8), 0x00FF00u);
}

TEST_F(RenderQueueGlTest, ParticleSystemIsDrawnAsSprites) {
    ParticleParameters p;
    p.pool_size = 4;
    p.emission_time = 10.0f;
    p.emission[0] = 1.0f; // one burst
    for (uint32_t k = 0; k < PARTICLE_KEYS; ++k) {
        p.lifetime[k] = 100.0f;
        p.colour[k] = {1, 1, 0, 1};
        p.size[k] = 6.0f;
    }
    cMemoryStream file;
    ASSERT_TRUE(WriteParticleSystem({QVPSF_VERSION, p}, file));
    file.Seek(0, SEEK_ORIGIN_BEGIN);
    systems.push_back(std::make_unique<ParticleSystem>());
    ASSERT_TRUE(systems.back()->Load(file, "particle", camera));
    systems.back()->SetVisible(false);
    systems.push_back(std::make_unique<ParticleSystem>(*systems.back()));
    ParticleSystem& system = *systems.back();
    system.m_position = {32, 32, 0};
    system.SetVisible(true);
    system.m_emitting = 1;
    Frame();
    EXPECT_EQ(system.m_live_count, 1u);
    EXPECT_EQ(At(32, 32), 0xFFFF00u);
    EXPECT_EQ(At(27, 37), 0xFFFF00u); // within the half side of 6
    EXPECT_EQ(At(32, 42), 0u);
    EXPECT_EQ(At(20, 32), 0u);
}

} // namespace
