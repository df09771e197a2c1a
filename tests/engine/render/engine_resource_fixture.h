// Test fixture for the renderer's resource types: the content folder and resource manager of ResourceTest,
// with the graphics system on the recording device registering its types, and a helper that writes a
// group as a pack and opens that pack in a fresh run.
#pragma once

#include "engine/core/files/memorystream.h"
#include "engine/core/log/config.h"
#include "engine/core/resources/resource_fixture.h"
#include "engine/core/resources/resourcegroup.h"
#include "engine/render/graphicssystem.h"
#include "engine/render/videosettings.h"
#include "engine/texture/image.h"
#include "engine/texture/tgacodec.h"
#include "platform/video/d3d7_control.h"

class EngineResourceTest : public ResourceTest {
protected:
    void SetUp() override {
        D3D7ResetControl();
        D3D7GetControl().backend = D3D7Backend::Recording;
        g_video_settings = VideoSettings{};
        ResourceTest::SetUp();
    }
    void StartManager() override {
        cConfig::Instance();
        GraphicsSystem::Instance();
        ResourceTest::StartManager();
    }
    void TearDown() override {
        ResourceTest::TearDown();
        EXPECT_EQ(D3D7LiveObjects(), 0);
        D3D7ResetControl();
        g_video_settings = VideoSettings{};
    }

    // Writes the group "data" as the pack "packed", starts a new run and opens the pack.
    void ReopenAsPack() {
        ASSERT_TRUE(m_manager->WritePackFile("data", "packed"));
        Restart();
        m_manager->AddGroup("packed");
        ASSERT_NE(m_manager->FindGroup("packed"), nullptr);
        ASSERT_TRUE(m_manager->FindGroup("packed")->IsPack());
    }

    // A TGA file of a picture whose pixels count up.
    static std::string TgaFile(uint32_t width, uint32_t height) {
        Image image;
        image.Allocate(width, height, 24);
        for (size_t i = 0; i < image.m_pixels.size(); ++i)
            image.m_pixels[i] = static_cast<uint8_t>(i * 7 + 1);
        cMemoryStream out;
        TgaCodec().Write(image, out);
        const uint8_t* bytes = out.GetData();
        return std::string(bytes, bytes + out.GetSize());
    }
};
