// The window tree drawn through the render queue on the OpenGL device: coloured quads in tree order, the
// cursor window's model following a scripted mouse, and hidden subtrees left out.
#include "engine/camera/cameramanager.h"
#include "engine/core/inputsystem.h"
#include "engine/core/logger.h"
#include "engine/core/singleton.h"
#include "engine/model/modelinstance.h"
#include "engine/model/modelmanager.h"
#include "engine/render/graphicssystem.h"
#include "engine/render/rendersystem_d3d7.h"
#include "engine/render/videosettings.h"
#include "engine/shaders/shader.h"
#include "gui/include/guicursor.h"
#include "gui/include/guisystem.h"
#include "gui/include/guiwindowmanager.h"
#include "gui/sources/application.h"
#include "platform/d3d7_control.h"
#include "platform/dinput_script.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class GUIGlTest : public testing::Test {
protected:
    static constexpr int W = 320;
    static constexpr int H = 240;

    void SetUp() override {
        InitSingletonList();
        cLogger::Instance();
        D3D7ResetControl();
        g_video_settings = VideoSettings{};
        g_video_settings.fullscreen = false;
        g_video_settings.width = W;
        g_video_settings.height = H;
        SetInputBackend(&mouse);
        ASSERT_TRUE(cApplication::Instance()->Init("qvguitest", "gui test", cApplicationParams{}));
        ASSERT_TRUE(cInputSystem::Instance()->Init());
        graphics = GraphicsSystem::Instance();
        ASSERT_TRUE(graphics->m_render_system && graphics->m_render_system->m_device_ready);
        gui = GUISystem::Instance();
        gui->Init();
        gui->SetScreenSize(1024, 768); // the virtual screen, a quarter of it per pixel
        user = GUIWindowManager::Instance()->GetWindow("user");
    }
    void TearDown() override {
        DestroyAllSingletons();
        SetInputBackend(nullptr);
        D3D7ResetControl();
        g_video_settings = VideoSettings{};
    }

    // A window with a quad of one colour at (x, y), w x h in GUI units.
    GUIWindow* Quad(const std::string& name, GUIWindow* parent, float x, float y, float w, float h, const cColor& c) {
        auto* window = new GUIWindow(name, parent);
        window->m_local = cMatrix4::Translation(cVector3(x, y, 0));
        window->SetSize(cVector3(w, h, 1));
        window->m_visual.SetShader(ShaderHandle(cSharedPtr<Shader>(new Shader(new ShaderDescriptor()))));
        window->m_visual.SetColor(c);
        return window;
    }

    // One frame of the program's passes as far as the GUI takes part, with the mouse at client (mx, my).
    void Frame(int mx, int my) {
        mouse.SetCursor(mx, my);
        cInputSystem::Instance()->Update();
        gui->Update();
        graphics->BeginRender();
        graphics->m_camera_manager->UpdateViewport();
        gui->Render();
        graphics->m_model_manager->Render();
        Read();
        graphics->m_render_system->Present();
    }

    // The pixel whose centre lies at GUI point (x, y), as 0xRRGGBB.
    uint32_t At(float x, float y) const {
        const int column = static_cast<int>(x * W / 1024.0f);
        const int row = H - 1 - static_cast<int>(y * H / 768.0f);
        return pixels[static_cast<size_t>(row) * W + column] & 0x00FFFFFF;
    }

    static constexpr uint32_t RED = 0xFF0000;
    static constexpr uint32_t GREEN = 0x00FF00;
    static constexpr uint32_t BLUE = 0x0000FF;

    cScriptedInput mouse;
    GraphicsSystem* graphics = nullptr;
    GUISystem* gui = nullptr;
    GUIWindow* user = nullptr;
    std::vector<uint32_t> pixels;

private:
    void Read() {
        auto* render = static_cast<RenderSystem_D3D7*>(graphics->m_render_system.Get());
        DDSURFACEDESC2 desc;
        ASSERT_EQ(render->m_back_buffer->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
        pixels.resize(static_cast<size_t>(W) * H);
        for (int y = 0; y < H; ++y)
            std::memcpy(&pixels[static_cast<size_t>(y) * W], static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch,
                        W * 4);
        render->m_back_buffer->Unlock(nullptr);
    }
};

TEST_F(GUIGlTest, WindowsDrawInTreeOrder) {
    // A red panel, its green child, then a blue sibling of the panel over both.
    GUIWindow* panel = Quad("panel", user, 100, 100, 400, 300, cColor(1, 0, 0, 1));
    Quad("child", panel, 50, 50, 200, 100, cColor(0, 1, 0, 1));
    Quad("sibling", user, 300, 150, 400, 400, cColor(0, 0, 1, 1));
    Frame(0, 0);
    EXPECT_EQ(At(120, 120), RED);
    EXPECT_EQ(At(200, 200), GREEN); // the child over its parent
    EXPECT_EQ(At(320, 200), BLUE);  // the later sibling over the panel's child
    EXPECT_EQ(At(450, 380), BLUE);
    EXPECT_EQ(At(800, 700), 0u);
    EXPECT_EQ(At(50, 50), 0u);
    // Moved to the front, the sibling goes beneath the panel.
    user->FindChild("sibling")->MoveToFront(true);
    Frame(0, 0);
    EXPECT_EQ(At(320, 200), GREEN);
    EXPECT_EQ(At(450, 380), RED);
    EXPECT_EQ(At(650, 500), BLUE);
}

TEST_F(GUIGlTest, HiddenParentHidesItsChildren) {
    GUIWindow* panel = Quad("panel", user, 100, 100, 400, 300, cColor(1, 0, 0, 1));
    Quad("child", panel, 50, 50, 200, 100, cColor(0, 1, 0, 1));
    panel->SetProperty("visible", "false");
    Frame(0, 0);
    EXPECT_EQ(At(120, 120), 0u);
    EXPECT_EQ(At(200, 200), 0u);
    panel->SetProperty("visible", "true");
    Frame(0, 0);
    EXPECT_EQ(At(200, 200), GREEN);
}

TEST_F(GUIGlTest, CursorModelFollowsTheScriptedMouse) {
    Quad("backdrop", user, 0, 0, 1024, 768, cColor(0, 0, 1, 1));
    GUICursor* cursor = gui->m_cursor;
    cursor->m_visual.SetShader(ShaderHandle(cSharedPtr<Shader>(new Shader(new ShaderDescriptor()))));
    cursor->m_visual.SetColor(cColor(0, 1, 0, 1));
    cursor->m_visual.m_main->m_base = cMatrix4::Scaling(cVector3(32, 32, 1));
    cursor->SetVisible(true);
    // The mouse at client (80, 180) is GUI (256, 767 - 180 x 3.2); the model lies above and right of it.
    Frame(80, 180);
    Frame(80, 180);
    const float x = 256, y = 768.0f * (240 - 180 - 1) / 240;
    EXPECT_EQ(At(x + 16, y + 16), GREEN);
    EXPECT_EQ(At(x - 16, y + 16), BLUE);
    EXPECT_EQ(At(x + 16, y - 16), BLUE);
    // It is drawn over everything under "user", and it moves with the mouse.
    Frame(240, 60);
    Frame(240, 60);
    EXPECT_EQ(At(x + 16, y + 16), BLUE);
    EXPECT_EQ(At(768 + 16, 768.0f * (240 - 60 - 1) / 240 + 16), GREEN);
}

} // namespace
