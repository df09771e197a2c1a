// The render system on the OpenGL device in the application's window (SDL offscreen driver), with the
// pictures read back from the back buffer.
#include "engine/core/log/logger.h"
#include "engine/core/singleton.h"
#include "engine/render/indexbufferholder.h"
#include "engine/render/rendersystem_d3d7.h"
#include "engine/render/vertexbufferholder.h"
#include "engine/render/videosettings.h"
#include "engine/support/gl_test_state.h"
#include "gui/sources/application.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// The size of both the window and the back buffer. The sample positions in the tests are fractions
// of it, or offsets from its edges.
constexpr int W = 320;
constexpr int H = 240;

// Runs each test in a freshly initialised application. A test calls Create(), fills the buffers
// with SetGeometry() or SetQuad(), draws inside Frame() and compares the pixel it returns.
class RenderSystemGlTest : public testing::Test {
protected:
    void SetUp() override {
        StartDeviceTest();
        // The video size is set before the application is initialised and before any device
        // exists.
        SetWindowedVideo(W, H);
        app = cApplication::Instance();
        ASSERT_TRUE(app->Init("qvrendertest", "render test", cApplicationParams{}));
    }
    // Buffers go first, then the render system, and the count of live objects is checked while the
    // singletons still exist. Destroying the singletons before the count could hide an object that
    // the test itself left behind.
    void TearDown() override {
        vertices.reset();
        indices.reset();
        rs.reset();
        EXPECT_EQ(D3D7LiveObjects(), 0);
        DestroyAllSingletons();
        ResetDeviceState();
    }

    // The new system is built before reset() deletes the old one, so a second call in the same
    // test would have two of them alive for a moment.
    RenderSystem_D3D7& Create() {
        rs.reset(RenderSystem_D3D7::Create());
        return *rs;
    }

    // Vertices in clip space (the transforms are identity), one colour each.
    void SetGeometry(const std::vector<std::array<float, 3>>& positions, const std::vector<uint32_t>& colors,
                     const std::vector<uint16_t>& triangle_indices) {
        vertices = std::make_unique<VertexBufferHolder>(static_cast<uint32_t>(positions.size()), 0);
        vertices->m_buffer->Resize(static_cast<uint32_t>(positions.size()));
        auto* v = static_cast<Vertex*>(vertices->m_buffer->Lock(0, 0));
        for (size_t i = 0; i < positions.size(); ++i) {
            v[i].x = positions[i][0];
            v[i].y = positions[i][1];
            v[i].z = positions[i][2];
            // Colours repeat when there are fewer than vertices: one colour paints the whole
            // shape, and two alternate from vertex to vertex. The list must not be empty, since
            // its size is the divisor.
            v[i].diffuse = colors[i % colors.size()];
        }
        indices = std::make_unique<IndexBufferHolder>(static_cast<uint32_t>(triangle_indices.size()), 0);
        indices->SetIndices(static_cast<uint32_t>(triangle_indices.size()), triangle_indices.data(), 2);
        // The new buffers are left bound, so the next draw uses them. This lets a test change the
        // geometry between two draws of one frame, and draw the same geometry in several frames.
        vertices->m_buffer->Bind();
        indices->m_buffer->Bind();
    }

    // Covers the full height between x0 and x1. The corners run bottom left, top left, top right,
    // bottom right, and both triangles are clockwise on screen, the winding that cull mode 1
    // drops.
    void SetQuad(float x0, float x1, float z, uint32_t color) {
        SetGeometry({{x0, -1, z}, {x0, 1, z}, {x1, 1, z}, {x1, -1, z}}, {color}, {0, 1, 2, 0, 2, 3});
    }

    // One frame: clear, the draws, end; the picture is read before the present.
    template <class Draws> uint32_t Frame(Draws draws, int x = W / 2, int y = H / 2) {
        // Also brings back a lost device once the cooperative level is good again, so a test needs
        // no separate restore step before drawing.
        rs->TestDevice();
        rs->BeginFrame();
        // Runs between the begin and the end of the frame, so the callback may change render
        // states and geometry as well as draw.
        draws();
        rs->EndFrame();
        const uint32_t pixel = Pixel(x, y);
        rs->Present();
        return pixel;
    }

    // Returns the colour as 0xRRGGBB, with y counted down from the top row. The surface has to be
    // locked to be read, and is unlocked before returning.
    uint32_t Pixel(int x, int y) {
        DDSURFACEDESC2 desc;
        EXPECT_EQ(rs->m_back_buffer->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
        uint32_t value = 0;
        // Rows are stepped by the pitch that Lock() reports, because a row may take more than
        // width * 4 bytes. With a pitch of 1280, pixel (160, 120) starts at byte 120 * 1280 + 160
        // * 4 = 154240.
        std::memcpy(&value, static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * 4, 4);
        rs->m_back_buffer->Unlock(nullptr);
        return value & 0x00FFFFFF;
    }

    // Not owned here: it is a singleton and ends with DestroyAllSingletons().
    cApplication* app = nullptr;
    std::unique_ptr<RenderSystem_D3D7> rs;
    std::unique_ptr<VertexBufferHolder> vertices;
    std::unique_ptr<IndexBufferHolder> indices;
};

TEST_F(RenderSystemGlTest, FramesAreClearedWithTheClearColour) {
    Create();
    rs->clear_color = {0.0f, 0.0f, 1.0f, 1.0f};
    EXPECT_EQ(Frame([] {}), 0x0000FFu);
    // A second colour on the same device shows that the value is read for each frame and not just
    // once at creation.
    rs->clear_color = {1.0f, 1.0f, 0.0f, 1.0f};
    EXPECT_EQ(Frame([] {}), 0xFFFF00u);
}

TEST_F(RenderSystemGlTest, DevicePresentsStraightIntoTheProgramWindow) {
    // The window is made at 1 x 1 and sized to the video mode before the device: its surface has the
    // back buffer's size under every video driver, so the frame is drawn into it, not blitted onto it.
    Create();
    ASSERT_TRUE(rs->m_device_ready);
    EXPECT_TRUE(D3D7PresentsDirectly());
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &width, &height);
    EXPECT_EQ(width, W);
    EXPECT_EQ(height, H);
    // No clear colour has been set yet, so this black is the one the render system starts with.
    EXPECT_EQ(Frame([] {}), 0x000000u);
    rs->clear_color = {0.0f, 1.0f, 0.0f, 1.0f};
    EXPECT_EQ(Frame([] {}), 0x00FF00u);
}

TEST_F(RenderSystemGlTest, IndexedListAndStripWithVertexColours) {
    Create();
    // A quad over the left half only, sampled at x = 80. As a list, its two triangles take six
    // indices.
    SetGeometry({{-1, -1, 0.5f}, {-1, 1, 0.5f}, {0, 1, 0.5f}, {0, -1, 0.5f}}, {0xFFFF0000}, {0, 1, 2, 0, 2, 3});
    EXPECT_EQ(Frame([&] { rs->DrawIndexed(false, 0, 0, 4, 0, 2); }, W / 4), 0xFF0000u);
    // As a strip, two triangles take four indices. The two colours alternate, so the bottom
    // corners are green and the top ones blue, and the sample at x = 240, halfway up, must hold
    // some of both and no red.
    SetGeometry({{0, -1, 0.5f}, {0, 1, 0.5f}, {1, -1, 0.5f}, {1, 1, 0.5f}}, {0xFF00FF00, 0xFF0000FF}, {0, 1, 2, 3});
    const uint32_t pixel = Frame([&] { rs->DrawIndexed(true, 0, 0, 4, 0, 2); }, 3 * W / 4);
    EXPECT_GT((pixel >> 8) & 0xFF, 0u); // a blend of the green and blue corners
    EXPECT_GT(pixel & 0xFF, 0u);
    EXPECT_EQ(pixel >> 16, 0u);
}

TEST_F(RenderSystemGlTest, CullModesDropOneOnScreenWinding) {
    Create();
    // Top-left, bottom-right, bottom-left: clockwise as seen on screen.
    const struct {
        uint32_t mode;
        bool drawn;
    } cases[] = {{0, true}, {1, false}, {2, true}};
    // The sample at (8, 232) lies close to the bottom left corner, which is inside this triangle
    // and the reversed one below. White on a black clear makes any nonzero pixel mean that it was
    // drawn.
    SetGeometry({{-1, 1, 0.5f}, {1, -1, 0.5f}, {-1, -1, 0.5f}}, {0xFFFFFFFF}, {0, 1, 2});
    for (const auto& c : cases) {
        rs->SetCullMode(c.mode);
        EXPECT_EQ(Frame([&] { rs->DrawIndexed(false, 0, 0, 3, 0, 1); }, 8, H - 8) != 0, c.drawn) << c.mode;
    }
    // The same three corners in the opposite order, anticlockwise on screen. Mode 2 kept the first
    // triangle and must drop this one.
    SetGeometry({{-1, 1, 0.5f}, {-1, -1, 0.5f}, {1, -1, 0.5f}}, {0xFFFFFFFF}, {0, 1, 2});
    rs->SetCullMode(2);
    EXPECT_EQ(Frame([&] { rs->DrawIndexed(false, 0, 0, 3, 0, 1); }, 8, H - 8), 0u);
}

TEST_F(RenderSystemGlTest, DepthTestAndDepthWrite) {
    Create();
    const struct {
        bool test;
        bool write_first;
        uint32_t expected;
    } cases[] = {{true, true, 0xFF0000u}, {false, true, 0x00FF00u}, {true, false, 0x00FF00u}};
    // Red at depth 0.2 is drawn first, then green at 0.8, which is farther away. Red survives only
    // if it wrote its depth and the test is on; without the test, or without a stored depth, green
    // covers it.
    for (const auto& c : cases) {
        const uint32_t pixel = Frame([&] {
            rs->SetZEnable(c.test);
            rs->SetZWrite(c.write_first);
            SetQuad(-1, 1, 0.2f, 0xFFFF0000);
            rs->DrawIndexed(false, 0, 0, 4, 0, 2);
            // Only the first quad's depth write varies between the cases, so it is switched on
            // again for the second.
            rs->SetZWrite(true);
            SetQuad(-1, 1, 0.8f, 0xFF00FF00);
            rs->DrawIndexed(false, 0, 0, 4, 0, 2);
        });
        EXPECT_EQ(pixel, c.expected) << c.test << "/" << c.write_first;
    }
}

TEST_F(RenderSystemGlTest, BlendCodes) {
    Create();
    rs->clear_color = {0.0f, 0.0f, 1.0f, 1.0f};
    const struct {
        uint32_t source, destination;
        uint32_t expected;
    } cases[] = {
        {0, 0, 0xFF00FFu},  // one + one
        {11, 1, 0x0000FFu}, // zero + one: the target only
        {1, 11, 0xFF0000u}, // one + zero: the source only
    };
    // Red over the blue clear colour, so each factor shows in its own channel: 0xFF00FF means that
    // both were added in full. The quad stays bound for all three cases.
    SetQuad(-1, 1, 0.5f, 0xFFFF0000);
    rs->SetAlphaBlend(true);
    for (const auto& c : cases) {
        rs->SetBlend(c.source, c.destination);
        EXPECT_EQ(Frame([&] { rs->DrawIndexed(false, 0, 0, 4, 0, 2); }), c.expected)
            << c.source << "/" << c.destination;
    }
    // Source alpha over its inverse: half and half.
    SetQuad(-1, 1, 0.5f, 0x80FF0000);
    // An alpha of 0x80 is 128 / 255, about 0.502. Red becomes 255 * 0.502 = 128 and the blue
    // behind it 255 * 0.498 = 127; the tolerance of 2 allows for rounding.
    rs->SetBlend(4, 5);
    const uint32_t pixel = Frame([&] { rs->DrawIndexed(false, 0, 0, 4, 0, 2); });
    EXPECT_NEAR(static_cast<int>(pixel >> 16), 128, 2);
    EXPECT_NEAR(static_cast<int>(pixel & 0xFF), 127, 2);
}

TEST_F(RenderSystemGlTest, ColoredDrawUsesTheColourAndItsAlpha) {
    Create();
    rs->clear_color = {0.0f, 0.0f, 0.0f, 1.0f};
    rs->SetAmbient(cColor(0, 0, 0, 1));
    SetQuad(-1, 1, 0.5f, 0xFFFFFFFF);
    // The vertices are white, so a red channel of zero shows that the colour passed in replaces
    // theirs. Its green of 0.5 gives about 128.
    const uint32_t pixel = Frame([&] { rs->DrawIndexedColored(false, 0, 0, 4, 0, 2, cColor(0, 0.5f, 0, 1)); });
    EXPECT_EQ(pixel >> 16, 0u);
    EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xFF), 128, 2);
    // Lighting and blending must be off after the draw, so that later draws do not inherit them.
    EXPECT_FALSE(rs->m_lighting);
    EXPECT_FALSE(rs->m_alpha_blend);
}

TEST_F(RenderSystemGlTest, LostDeviceRestoresAndDrawsAgain) {
    Create();
    SetQuad(-1, 1, 0.5f, 0xFFFF0000);
    // Makes the device report itself as lost; TestDevice() then only marks it as not ready.
    D3D7GetControl().cooperative_level = DDERR_NOEXCLUSIVEMODE;
    rs->TestDevice();
    EXPECT_FALSE(rs->m_device_ready);
    D3D7GetControl().cooperative_level = DD_OK;
    // Frame() calls TestDevice() itself, which restores the device. The quad was filled before the
    // loss and is not filled again, so its contents must survive.
    EXPECT_EQ(Frame([&] { rs->DrawIndexed(false, 0, 0, 4, 0, 2); }), 0xFF0000u);
    EXPECT_TRUE(rs->m_device_ready);
}

TEST_F(RenderSystemGlTest, FailingHardwareDeviceFallsBackToSoftware) {
    D3D7GetControl().fail_hardware_device = true;
    Create();
    EXPECT_EQ(rs->m_current_driver->m_current_device->m_guid, IID_IDirect3DRGBDevice);
    rs->clear_color = {0.0f, 1.0f, 0.0f, 1.0f};
    EXPECT_EQ(Frame([] {}), 0x00FF00u);
}

// Counts the notifications. Constructing a DeviceObject puts it in the device object list, so an
// instance needs no further registration.
class RestoreCounter : public DeviceObject {
public:
    void OnDeviceLost() override { ++lost; }
    void OnDeviceRestore() override { ++restored; }
    int lost = 0;
    int restored = 0;
};

TEST_F(RenderSystemGlTest, WindowToFullScreenAndBack) {
    Create();
    RestoreCounter counter;
    const DesktopDisplay desktop = GetDesktopDisplay();
    const struct {
        bool fullscreen;
        int width, height;
        // Red marks the full-screen step and green the windowed one, so a picture left over from
        // the other step would be noticed.
        uint32_t color;
    } steps[] = {{true, desktop.width, desktop.height, 0xFF0000u}, {false, W, H, 0x00FF00u}};
    int resets = 0;
    for (const auto& step : steps) {
        g_video_settings.fullscreen = step.fullscreen;
        g_video_settings.width = step.width;
        g_video_settings.height = step.height;
        // The settings are changed first, then compared with the running mode, and only then is
        // the device reset.
        rs->CheckModeChanged();
        rs->Reset(3);
        ++resets;
        EXPECT_EQ(app->m_fullscreen, step.fullscreen);
        // Each reset must send exactly one loss and one restore, so both counters keep pace with
        // the number of resets.
        EXPECT_EQ(counter.lost, resets);
        EXPECT_EQ(counter.restored, resets);
        DDSURFACEDESC2 back;
        rs->m_back_buffer->GetSurfaceDesc(&back);
        EXPECT_EQ(back.dwWidth, static_cast<DWORD>(step.width));
        EXPECT_EQ(back.dwHeight, static_cast<DWORD>(step.height));
        rs->clear_color = {step.color == 0xFF0000u ? 1.0f : 0.0f, step.color == 0x00FF00u ? 1.0f : 0.0f, 0.0f, 1.0f};
        // Covers only the left half, and is filled again after each reset.
        SetQuad(-1, 0, 0.5f, 0xFF0000FF);
        EXPECT_EQ(Frame([&] { rs->DrawIndexed(false, 0, 0, 4, 0, 2); }, 8, 8), 0x0000FFu);
        // An empty frame read near the bottom right corner of the new size, which shows that the
        // clear reaches the whole resized back buffer.
        EXPECT_EQ(Frame([] {}, step.width - 8, step.height - 8), step.color);
    }
}

} // namespace
