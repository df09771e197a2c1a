// The sample game's first location drawn through the OpenGL device (SDL offscreen driver) from the data
// that the content target built beside the program: the background and every object to find show at
// their places, each in its own colour against the room.
#include "engine/camera/cameramanager.h"
#include "engine/core/fileutil.h"
#include "engine/core/logger.h"
#include "engine/core/resourcemanager.h"
#include "engine/core/singleton.h"
#include "engine/core/timermanager.h"
#include "engine/light/lightmanager.h"
#include "engine/model/modelinstance.h"
#include "engine/model/modelmanager.h"
#include "engine/render/graphicssystem.h"
#include "engine/render/rendersystem_d3d7.h"
#include "engine/support/gl_scene_fixture.h"
#include "engine/support/gl_test_state.h"
#include "gui/include/guisystem.h"
#include "gui/include/guiwindow.h"
#include "gui/include/guiwindowmanager.h"
#include "gui/include/sceneresource.h"
#include "gui/sources/application.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

// Half the GUI screen: one pixel for two GUI units.
constexpr int W = 512;
// Paired with the 1024 by 768 screen size given to the GUI in SetUp; At halves coordinates on that
// ratio, so the sizes must change together.
constexpr int H = 384;

struct Colour {
    int r, g, b;
};

// A test calls ShowScene once, then Frame, then At: ShowScene fills scene, Frame refills picture,
// and At only reads the picture left by the last Frame. A second ShowScene would overwrite the
// pointer that TearDown releases.
class SampleLocationGlTest : public testing::Test {
protected:
    void SetUp() override {
        InitSingletonList();
        // Changes the current directory until TearDown pops it, so the resource groups added below
        // by bare name are found from the program's folder.
        PushCurrentDir(ProgramPath(QV_BIN_DIR));
        cLogger::Instance();
        ResetDeviceState();
        ConfigureWindowedVideo(W, H);
        ASSERT_TRUE(cApplication::Instance()->Init("qvsampletest", "sample test", cApplicationParams{}));
        graphics = GraphicsSystem::Instance();
        rs = static_cast<RenderSystem_D3D7*>(graphics->m_render_system.Get());
        // Black is what undrawn pixels read as; the drawer test relies on it for its point outside
        // the close-up.
        rs->clear_color = {0.0f, 0.0f, 0.0f, 1.0f};
        gui = GUISystem::Instance();
        gui->Init();
        gui->SetScreenSize(1024, 768);
        for (const char* group : {"data", "localization", "fsdata"})
            cResourceManager::Instance()->AddGroup(group);
    }
    // The scene is released while the resource manager still exists, and live device objects are
    // counted only after the singletons are gone, so anything still held fails the test.
    void TearDown() override {
        ReleaseResource(scene);
        DestroyAllSingletons();
        EXPECT_EQ(D3D7LiveObjects(), 0);
        ResetDeviceState();
        PopCurrentDir();
    }

    // Shows every model of the scene but the ones named; the rest stay as the location starts them.
    void ShowScene(const char* name, const std::vector<std::string>& hidden) {
        scene = cResourceManager::Instance()->GetScene(name);
        ASSERT_NE(scene, nullptr);
        auto* window = new GUIWindow("location", GUIWindowManager::Instance()->GetWindow("user"));
        scene->AddToWindow(window);
        // Models and instances are paired by index below, which needs both lists to be the same
        // length.
        ASSERT_EQ(scene->m_instances.size(), scene->m_models.size());
        for (size_t i = 0; i < scene->m_models.size(); ++i) {
            const std::string& model = scene->m_models[i]->m_name;
            // Models whose names end in "_a" are hidden too, without being listed: "i_key_a" would
            // count as an overlay, "i_key" not, nor a bare "_a".
            const bool overlay = model.size() > 2 && model.compare(model.size() - 2, 2, "_a") == 0;
            const bool hide = overlay || std::find(hidden.begin(), hidden.end(), model) != hidden.end();
            scene->m_instances[i]->SetVisible(!hide);
        }
    }

    // Each call advances the game by a fixed 0.02 seconds, so results don't depend on the
    // machine's speed. The GUI is updated and rendered before the models are drawn, and the back
    // buffer is read before Present hands it over.
    void Frame() {
        cTimerManager::Instance()->m_frame_time = 0.02f;
        GUIWindowManager::Instance()->GetWindow("user")->Update();
        gui->Render();
        graphics->BeginRender();
        graphics->m_camera_manager->UpdateViewport();
        graphics->m_light_manager->Apply();
        graphics->m_model_manager->Render();
        picture = ReadBackBuffer(rs->m_back_buffer, W, H);
        ASSERT_EQ(picture.size(), static_cast<size_t>(W) * H);
        rs->Present();
    }

    // The pixel at a GUI point (y up).
    Colour At(int x, int y) const {
        // Rows run from the top, so y is flipped after halving. The point (378, 190) gives row 383
        // - 95 = 288 and column 189. Valid points are x 0 to 1023 and y 0 to 767; there is no
        // bounds check.
        const uint32_t pixel = picture[static_cast<size_t>(H - 1 - y / 2) * W + x / 2];
        return {int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF), int(pixel & 0xFF)};
    }

    GraphicsSystem* graphics = nullptr;
    RenderSystem_D3D7* rs = nullptr;
    GUISystem* gui = nullptr;
    SceneResource* scene = nullptr;
    std::vector<uint32_t> picture;
};

TEST_F(SampleLocationGlTest, StudyShowsItsObjectsInTheirColours) {
    ShowScene("levels\\location_1\\location_1", {"f_light", "i_note"});
    Frame();
    Frame();
    // A GUI point inside each object (y up) and the colour its picture has there.
    const struct {
        const char* what;
        int x, y;
        Colour colour;
        // Largest allowed difference for each channel separately: the key's red 0xf2 is 242, so
        // 212 or more passes.
        int tolerance;
    } probes[] = {
        {"wall", 500, 500, {0x5a, 0x48, 0x66}, 40},   {"night sky", 150, 600, {0x1a, 0x28, 0x50}, 40},
        {"floor", 60, 260, {0x52, 0x34, 0x1e}, 40},   {"key", 378, 190, {0xf2, 0xc2, 0x30}, 30},
        {"cup", 276, 452, {0xf4, 0xf4, 0xf8}, 30},    {"book", 420, 350, {0xd0, 0x2a, 0x2a}, 30},
        {"apple", 882, 486, {0x5f, 0xd1, 0x3a}, 30},  {"feather", 610, 196, {0x36, 0xc6, 0xe8}, 40},
        {"candle", 786, 380, {0xfb, 0xf6, 0xe8}, 30}, {"drawer handle", 518, 294, {0xe0, 0xb0, 0x40}, 40},
        {"cat", 190, 250, {0xf0, 0x8c, 0x34}, 30},    {"owl's eye", 758, 656, {0xf2, 0xa8, 0x20}, 50},
    };
    for (const auto& probe : probes) {
        // Names the probe in failure messages; the checks don't stop the loop, so one run reports
        // every wrong object.
        SCOPED_TRACE(probe.what);
        const Colour seen = At(probe.x, probe.y);
        EXPECT_NEAR(seen.r, probe.colour.r, probe.tolerance);
        EXPECT_NEAR(seen.g, probe.colour.g, probe.tolerance);
        EXPECT_NEAR(seen.b, probe.colour.b, probe.tolerance);
    }
}

TEST_F(SampleLocationGlTest, DrawerCloseUpShowsTheCoinAndTheRing) {
    ShowScene("levels\\location_1\\drawer", {});
    Frame();
    Frame();
    const Colour frame = At(270, 240);
    // 0x3a is 58, so 28 to 88 passes and the black of an undrawn frame fails.
    EXPECT_NEAR(frame.r, 0x3a, 30);
    const Colour coin = At(380, 436);
    EXPECT_GT(coin.r, 150);
    EXPECT_GT(coin.b, 150);
    const Colour ring = At(612, 465);
    EXPECT_GT(ring.r, 200);
    EXPECT_GT(ring.g, 150);
    EXPECT_LT(ring.b, 100);
    const Colour outside = At(100, 700);
    // Channels can't be negative, so a zero sum means all three are exactly zero.
    EXPECT_EQ(outside.r + outside.g + outside.b, 0) << "nothing but the close-up is drawn";
}

} // namespace
