// Test fixture for the window tree on the OpenGL device: a GUI frame drawn through the render queue and
// its picture read back from the back buffer, and the pixel at a GUI point.
#pragma once

#include "engine/camera/cameramanager.h"
#include "engine/model/modelmanager.h"
#include "engine/render/rendersystem_d3d7.h"
#include "engine/support/gl_scene_fixture.h"
#include "gui/sources/gui_fixture.h"

class GUIGlFixture : public GUITest {
protected:
    static constexpr int W = GL_WIDTH;
    static constexpr int H = GL_HEIGHT;

    GUIGlFixture() : GUITest(true) {}

    // The GUI update, then the passes the GUI takes part in; the picture is read before the present.
    void UpdateAndRender() {
        gui->Update();
        graphics->BeginRender();
        graphics->m_camera_manager->UpdateViewport();
        gui->Render();
        graphics->m_model_manager->Render();
        auto* render = static_cast<RenderSystem_D3D7*>(graphics->m_render_system.Get());
        pixels = ReadBackBuffer(render->m_back_buffer, W, H);
        ASSERT_EQ(pixels.size(), static_cast<size_t>(W) * H);
        graphics->m_render_system->Present();
    }

    // The pixel whose centre lies at GUI point (x, y), as 0xRRGGBB.
    uint32_t At(float x, float y) const {
        const int column = static_cast<int>(x * W / 1024.0f);
        const int row = H - 1 - static_cast<int>(y * H / 768.0f);
        return pixels[static_cast<size_t>(row) * W + column] & 0x00FFFFFF;
    }

    std::vector<uint32_t> pixels;
};
