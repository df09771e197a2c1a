// Test helper: the graphics system on the recording device, with fake "texture" resources, for shaders.
#pragma once

#include "engine/core/log/logger.h"
#include "engine/core/service_fixture.h"
#include "engine/render/graphicssystem.h"
#include "engine/render/videosettings.h"
#include "engine/texture/texture_fixture.h"
#include "platform/video/d3d7_control.h"

// Brings up logging, configuration and the graphics system on the logging device, and offers
// readers for what the device has bound and set. The order in SetUp matters: the backend and the
// video settings must be in place before the graphics system is created, since it starts the
// device.
class ShaderTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        cLogger::Instance();
        D3D7ResetControl();
        D3D7GetControl().backend = D3D7Backend::Recording;
        g_video_settings = VideoSettings{};
        StartConfig();
        graphics = GraphicsSystem::Instance();
        ASSERT_NE(graphics, nullptr);
    }
    void TearDown() override {
        // The services go first, because the graphics system still owns device objects that the
        // count below would find.
        ServiceTest::TearDown();
        EXPECT_EQ(D3D7LiveObjects(), 0);
        D3D7ResetControl();
        g_video_settings = VideoSettings{};
    }

    static IDirectDrawSurface7* Bound(DWORD stage) {
        IDirectDrawSurface7* surface = nullptr;
        m_device->GetTexture(stage, &surface);
        // GetTexture adds a reference, which is given back at once. The returned pointer is
        // therefore meant for comparison and does not keep the surface alive.
        if (surface)
            surface->Release();
        return surface;
    }
    static DWORD StageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state) {
        DWORD value = 0;
        m_device->GetTextureStageState(stage, state, &value);
        return value;
    }
    static DWORD RenderState(D3DRENDERSTATETYPE state) {
        DWORD value = 0;
        m_device->GetRenderState(state, &value);
        return value;
    }

    FakeTextures textures;
    GraphicsSystem* graphics = nullptr;
};
