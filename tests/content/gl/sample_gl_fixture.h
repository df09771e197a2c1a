// Test fixture for the built sample game drawn through the OpenGL device (SDL offscreen driver): the
// application on a window half the GUI screen's size, the groups "data", "localization" and "fsdata" read
// from the program's folder, frames that run the GUI and draw the models, and the pixels of the last one.
#pragma once

#include "engine/camera/cameramanager.h"
#include "engine/core/files/fileutil.h"
#include "engine/core/log/logger.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/core/singleton.h"
#include "engine/core/timermanager.h"
#include "engine/light/lightmanager.h"
#include "engine/model/modelmanager.h"
#include "engine/render/graphicssystem.h"
#include "engine/render/rendersystem_d3d7.h"
#include "engine/support/gl_scene_fixture.h"
#include "engine/support/gl_test_state.h"
#include "gui/include/guisystem.h"
#include "gui/include/guiwindowmanager.h"
#include "gui/sources/application.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

class SampleGlTest : public testing::Test {
protected:
    // Half the GUI screen: one pixel for two GUI units.
    static constexpr int W = 512;
    static constexpr int H = 384;

    struct Colour {
        int r, g, b;
    };

    void SetUp() override {
        InitSingletonList();
        PushCurrentDir(ProgramPath(QV_BIN_DIR));
        cLogger::Instance();
        ResetDeviceState();
        ConfigureWindowedVideo(W, H);
        ASSERT_TRUE(cApplication::Instance()->Init("qvsampletest", "sample test", cApplicationParams{}));
        graphics = GraphicsSystem::Instance();
        rs = static_cast<RenderSystem_D3D7*>(graphics->m_render_system.Get());
        rs->clear_color = {0.0f, 0.0f, 0.0f, 1.0f};
        gui = GUISystem::Instance();
        gui->Init();
        gui->SetScreenSize(1024, 768);
        for (const char* group : {"data", "localization", "fsdata"})
            cResourceManager::Instance()->AddGroup(group);
    }
    void TearDown() override {
        DestroyAllSingletons();
        EXPECT_EQ(D3D7LiveObjects(), 0);
        ResetDeviceState();
        PopCurrentDir();
    }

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
        const uint32_t pixel = picture[static_cast<size_t>(H - 1 - y / 2) * W + x / 2];
        return {int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF), int(pixel & 0xFF)};
    }

    GraphicsSystem* graphics = nullptr;
    RenderSystem_D3D7* rs = nullptr;
    GUISystem* gui = nullptr;
    std::vector<uint32_t> picture;
};
