// Test helper: the render system on the OpenGL device in the application's window (SDL offscreen
// driver), geometry in the program's vertex format drawn straight through the device, and the picture
// read back from the back buffer.
#pragma once

#include "engine/core/log/logger.h"
#include "engine/core/singleton.h"
#include "engine/render/rendersystem_d3d7.h"
#include "engine/render/vertexbuffer.h"
#include "engine/render/videosettings.h"
#include "engine/support/gl_test_state.h"
#include "gui/sources/application.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

// The back buffer's pixels, rows from the top, as 0xAARRGGBB; empty when it cannot be locked.
inline std::vector<uint32_t> ReadBackBuffer(IDirectDrawSurface7* back_buffer, int width, int height) {
    std::vector<uint32_t> pixels;
    DDSURFACEDESC2 desc;
    if (!back_buffer || back_buffer->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK)
        return pixels;
    pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * width], static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch,
                    static_cast<size_t>(width) * 4);
    back_buffer->Unlock(nullptr);
    return pixels;
}

class GlSceneTest : public testing::Test {
protected:
    static constexpr int W = 320;
    static constexpr int H = 240;

    void SetUp() override {
        StartDeviceTest();
        SetWindowedVideo(W, H);
        ASSERT_TRUE(cApplication::Instance()->Init("qvscenetest", "scene test", cApplicationParams{}));
        rs.reset(RenderSystem_D3D7::Create());
        rs->clear_color = {0.0f, 0.0f, 0.0f, 1.0f};
    }
    void TearDown() override {
        rs.reset();
        EXPECT_EQ(D3D7LiveObjects(), 0);
        DestroyAllSingletons();
        ResetDeviceState();
    }

    static Vertex At(float x, float y, float z, uint32_t color = 0xFFFF0000) {
        return {x, y, z, 0, 0, -1, color, 0, 0};
    }
    // The quad x0..x1, y0..y1 at depth z, facing -z, as two listed triangles.
    static std::vector<Vertex> Quad(float x0, float y0, float x1, float y1, float z, uint32_t color = 0xFFFF0000) {
        return {At(x0, y0, z, color), At(x0, y1, z, color), At(x1, y1, z, color), At(x1, y0, z, color)};
    }

    // One frame: clear, the draws through the device with the current states, end; read before the present.
    template <class Draws> void Frame(Draws draws) {
        rs->TestDevice();
        rs->BeginFrame();
        draws();
        rs->EndFrame();
        Read();
        rs->Present();
    }
    static void DrawQuad(std::vector<Vertex> vertices) {
        WORD indices[6] = {0, 1, 2, 0, 2, 3};
        m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, VERTEX_FORMAT, vertices.data(),
                                       static_cast<DWORD>(vertices.size()), indices, 6, 0);
    }
    // Identity world, view and projection: positions are clip coordinates.
    static void IdentityTransforms() {
        D3DMATRIX identity;
        m_device->SetTransform(D3DTRANSFORMSTATE_WORLD, &identity);
        m_device->SetTransform(D3DTRANSFORMSTATE_VIEW, &identity);
        m_device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &identity);
        D3DVIEWPORT7 viewport;
        viewport.dwWidth = W;
        viewport.dwHeight = H;
        m_device->SetViewport(&viewport);
    }

    // The colour at (x, y) of the last frame, counted from the top-left corner, without alpha.
    uint32_t Pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * W + x] & 0x00FFFFFF; }
    static int Red(uint32_t pixel) { return static_cast<int>((pixel >> 16) & 0xFF); }
    static int Green(uint32_t pixel) { return static_cast<int>((pixel >> 8) & 0xFF); }

    std::unique_ptr<RenderSystem_D3D7> rs;
    std::vector<uint32_t> pixels;

private:
    void Read() {
        pixels = ReadBackBuffer(rs->m_back_buffer, W, H);
        ASSERT_EQ(pixels.size(), static_cast<size_t>(W) * H);
    }
};
