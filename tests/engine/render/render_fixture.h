// Test helper: the render system on the recording device.
#pragma once

#include "engine/render/rendersystem_d3d7.h"
#include "engine/render/videosettings.h"
#include "platform/video/d3d7_control.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Drives the render system against a device that logs its calls, so a test can compare the calls
// or read back the state they left. SetUp picks that backend before Create builds the system, and
// a test has to call Create before it touches m_device. TearDown then expects no device object to
// be left alive.
class RecordingRenderTest : public testing::Test {
protected:
    void SetUp() override {
        D3D7ResetControl();
        D3D7GetControl().backend = D3D7Backend::Recording;
        g_video_settings = VideoSettings{};
        g_video_settings.fullscreen = false;
    }
    void TearDown() override {
        // Destroyed before the count below, which would otherwise include what the system holds.
        system.reset();
        EXPECT_EQ(D3D7LiveObjects(), 0);
        D3D7ResetControl();
        g_video_settings = VideoSettings{};
    }

    RenderSystem_D3D7& Create() {
        system.reset(RenderSystem_D3D7::Create());
        // Drops the calls made during creation, so that a test sees its own.
        D3D7CallLog().clear();
        return *system;
    }

    static std::vector<D3D7Call> Calls(const char* op) {
        std::vector<D3D7Call> found;
        for (const D3D7Call& call : D3D7CallLog())
            if (call.op == op)
                found.push_back(call);
        return found;
    }

    static DWORD RenderState(D3DRENDERSTATETYPE state) {
        DWORD value = 0;
        m_device->GetRenderState(state, &value);
        return value;
    }

    static DWORD StageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state) {
        DWORD value = 0;
        m_device->GetTextureStageState(stage, state, &value);
        return value;
    }

    std::unique_ptr<RenderSystem_D3D7> system;
};
