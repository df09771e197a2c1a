// A form from a resource list drawn through the OpenGL device (SDL offscreen driver): one model written
// by the model-list writer, one shader with a TGA picture. The form window appears through its
// animation and its model shows the picture; hidden again, nothing is drawn.
#include "engine/camera/cameramanager.h"
#include "engine/core/files/fileutil.h"
#include "engine/core/files/memorystream.h"
#include "engine/core/log/config.h"
#include "engine/core/log/logger.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/core/singleton.h"
#include "engine/core/timermanager.h"
#include "engine/light/lightmanager.h"
#include "engine/model/model_fixtures.h"
#include "engine/model/modelmanager.h"
#include "engine/render/graphicssystem.h"
#include "engine/render/rendersystem_d3d7.h"
#include "engine/render/videosettings.h"
#include "engine/support/gl_scene_fixture.h"
#include "engine/support/gl_test_state.h"
#include "engine/texture/image.h"
#include "engine/texture/tgacodec.h"
#include "gui/include/guiformresource.h"
#include "gui/include/guiformwindow.h"
#include "gui/include/guisystem.h"
#include "gui/include/guiwindowmanager.h"
#include "gui/sources/application.h"
#include "test_support.h"
#include "tools/modellist/modellistwriter.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The client area keeps the 4:3 shape of the 1024 x 768 virtual screen, so one pixel covers 16 x
// 16 GUI units.
constexpr int W = 64;
constexpr int H = 48;

// The names here must agree with what SetUp and ScreenPanel produce: the picture gui\red is
// data/gui/red.tga, the model panel lies in data/gui/splash/panel.mlf, and frames 5 and 6 are the
// two frames the model holds from its base frame 5.
const char* const FORM_LIST = R"(<list>
  <resource name="gui\splash" type="form">
    <models>
      <model name="panel" speed="0.1"><state name="appear" frames="5 6"/></model>
    </models>
    <shaders><shader name="panel" diffuse="gui\red"/></shaders>
    <form><window name="inside"/></form>
  </resource>
</list>)";

// The whole virtual screen as a square of two frames.
ModelListDescription ScreenPanel() {
    ModelListDescription m;
    m.flags = MODEL_MORPH | MODEL_TRIANGLE_LIST;
    m.frame_count = 2;
    m.base_frame = 5;
    // Two triangles that share the diagonal from corner 0 to corner 2.
    m.indices = {0, 1, 2, 0, 2, 3};
    // Both frames hold the same four corners, so the picture is the same wherever the animation
    // stands and the test can expect red in each shown frame.
    for (int frame = 0; frame < 2; ++frame)
        for (const MorphVertex& v :
             {At(0, 0, 0, 0, 1), At(0, 768, 0, 0, 0), At(1024, 768, 0, 1, 0), At(1024, 0, 0, 1, 1)})
            m.vertices.push_back(v);
    m.boxes = {{{0, 0, 0}, {1024, 768, 0}}, {{0, 0, 0}, {1024, 768, 0}}};
    return m;
}

// Encodes a 4 x 4 picture in memory. The string is built from a pointer range, so zero bytes in
// the binary data do not cut it short.
std::string RedTga() {
    Image image;
    image.Allocate(4, 4, 24);
    image.Fill(cColor(1, 0, 0, 1));
    cMemoryStream out;
    TgaCodec().Write(image, out);
    return std::string(out.GetData(), out.GetData() + out.GetSize());
}

class GUIFormWindowGlTest : public testing::Test {
protected:
    void SetUp() override {
        InitSingletonList();
        PushCurrentDir(m_scratch.Program());
        // The files are written before AddGroup names their folder at the end of SetUp; the
        // current directory has already been moved, because the group is given by a relative path.
        m_scratch.WriteFile("data/gui/forms.resource", FORM_LIST);
        m_scratch.WriteFile("data/gui/red.tga", RedTga());
        std::filesystem::create_directories(m_scratch.System("data/gui/splash"));
        ASSERT_TRUE(WriteModelListFile(ScreenPanel(), m_scratch.System("data/gui/splash/panel.mlf")));

        cLogger::Instance();
        ResetDeviceState();
        ConfigureWindowedVideo(W, H);
        ASSERT_TRUE(cApplication::Instance()->Init("qvformtest", "form test", cApplicationParams{}));
        graphics = GraphicsSystem::Instance();
        rs = static_cast<RenderSystem_D3D7*>(graphics->m_render_system.Get());
        // With a black background, 0x000000 at the centre means that nothing was drawn there.
        rs->clear_color = {0.0f, 0.0f, 0.0f, 1.0f};
        gui = GUISystem::Instance();
        gui->Init();
        gui->SetScreenSize(1024, 768);
        cResourceManager::Instance()->AddGroup("data");
    }
    void TearDown() override {
        // The singletons go first, since the graphics system holds device objects while it lives;
        // only then does a count of zero show that none leaked.
        DestroyAllSingletons();
        EXPECT_EQ(D3D7LiveObjects(), 0);
        ResetDeviceState();
        PopCurrentDir();
    }

    // One frame: the GUI update, then the render pass; the picture is read before the present.
    void Frame() {
        // A fixed step in place of the real clock makes the animation reach the same state at the
        // same frame in each run.
        cTimerManager::Instance()->m_frame_time = 0.06f;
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
    // Row 24, column 32 gives index 24 * 64 + 32 = 1568. The mask drops the top byte, so only the
    // colour is compared.
    uint32_t Centre() const { return picture[(H / 2) * W + W / 2] & 0xFFFFFF; }

    ScratchDir m_scratch;
    GraphicsSystem* graphics = nullptr;
    RenderSystem_D3D7* rs = nullptr;
    GUISystem* gui = nullptr;
    std::vector<uint32_t> picture;
};

TEST_F(GUIFormWindowGlTest, FormAppearsThroughItsAnimationAndDraws) {
    auto* window = new GUIFormWindow("splash", nullptr);
    cGUIFormResource* form = cResourceManager::Instance()->GetForm("gui\\splash");
    ASSERT_NE(form, nullptr);
    window->AttachForm(form);
    // Gives back the reference GetForm handed to the test; the window goes on using the form, as
    // the child found next shows.
    ReleaseResource(form);
    ASSERT_NE(window->FindChild("inside"), nullptr);

    Frame();
    EXPECT_EQ(Centre(), 0x000000u) << "a hidden form draws nothing";

    window->Show();
    std::vector<int32_t> states;
    for (int frame = 0; frame < 4; ++frame) {
        Frame();
        // The state is sampled after the update: it is 2 at 0.06 and 0.12 seconds and 3 from 0.18
        // on, while the picture is red throughout, also during the animation.
        states.push_back(window->m_state);
        EXPECT_EQ(Centre(), 0xFF0000u) << "frame " << frame;
    }
    EXPECT_EQ(states, (std::vector<int32_t>{2, 2, 3, 3}));

    window->Hide();
    // Hiding is not judged at once: two frames bring the state to hidden, and one more is drawn
    // before the picture is read.
    Frame();
    Frame();
    EXPECT_EQ(window->m_state, FORM_STATE_HIDDEN);
    Frame();
    EXPECT_EQ(Centre(), 0x000000u);
}

} // namespace
