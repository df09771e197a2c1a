// Shaders and textures drawn through the OpenGL device (SDL offscreen driver), read back from the back
// buffer: picture orientation, opacity blending, two stages, the texture transform, wrap and clamp,
// mip levels under minification and stages left without texture.
#include "engine/core/files/memorystream.h"
#include "engine/core/log/config.h"
#include "engine/core/log/logger.h"
#include "engine/core/singleton.h"
#include "engine/render/graphicssystem.h"
#include "engine/render/indexbufferholder.h"
#include "engine/render/rendersystem_d3d7.h"
#include "engine/render/vertexbufferholder.h"
#include "engine/render/videosettings.h"
#include "engine/shaders/shader.h"
#include "engine/support/gl_test_state.h"
#include "engine/texture/jpeg_fixture.h"
#include "engine/texture/texture_fixture.h"
#include "engine/texture/tgacodec.h"
#include "gui/sources/application.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

constexpr int W = 64;
constexpr int H = 64;

class ShaderGlTest : public testing::Test {
protected:
    void SetUp() override {
        StartDeviceTest();
        ConfigureWindowedVideo(W, H);
        app = cApplication::Instance();
        ASSERT_TRUE(app->Init("qvshadertest", "shader test", cApplicationParams{}));
        graphics = GraphicsSystem::Instance();
        ASSERT_NE(graphics, nullptr);
        ASSERT_FALSE(g_video_settings.fullscreen);
        rs = static_cast<RenderSystem_D3D7*>(graphics->m_render_system.Get());
        rs->clear_color = {0.0f, 0.0f, 1.0f, 1.0f};
    }
    void TearDown() override {
        vertices.reset();
        indices.reset();
        DestroyAllSingletons();
        EXPECT_EQ(D3D7LiveObjects(), 0);
        ResetDeviceState();
    }

    // A quad in clip space from (x0, y0) to (x1, y1), texture coordinates 0..1 with v = 0 at its bottom.
    void SetQuad(float x0, float y0, float x1, float y1, uint32_t color = 0xFFFFFFFF) {
        vertices = std::make_unique<VertexBufferHolder>(4, 0);
        vertices->m_buffer->Resize(4);
        auto* v = static_cast<Vertex*>(vertices->m_buffer->Lock(0, 0));
        const float corners[4][4] = {{x0, y0, 0, 0}, {x0, y1, 0, 1}, {x1, y1, 1, 1}, {x1, y0, 1, 0}};
        for (int i = 0; i < 4; ++i) {
            v[i] = Vertex{corners[i][0], corners[i][1], 0.5f, 0, 0, 1, color, corners[i][2], corners[i][3]};
        }
        const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
        indices = std::make_unique<IndexBufferHolder>(6, 0);
        indices->SetIndices(6, quad, 2);
        vertices->m_buffer->Bind();
        indices->m_buffer->Bind();
    }

    // Draws the quad with each shader's own description in turn, one frame; the picture is read before the present.
    void Frame(const std::vector<const Shader*>& shaders) {
        rs->TestDevice();
        rs->BeginFrame();
        for (const Shader* shader : shaders) {
            shader->Apply(shader->GetDescriptor());
            rs->DrawIndexed(false, 0, 0, 4, 0, 2);
        }
        rs->EndFrame();
        picture.assign(static_cast<size_t>(W) * H, 0);
        DDSURFACEDESC2 desc;
        ASSERT_EQ(rs->m_back_buffer->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                std::memcpy(&picture[y * W + x], static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * 4, 4);
        rs->m_back_buffer->Unlock(nullptr);
        rs->Present();
    }
    // The colour at (x, y), y from the top.
    uint32_t Pixel(int x, int y) const { return picture[y * W + x] & 0xFFFFFF; }

    cApplication* app = nullptr;
    GraphicsSystem* graphics = nullptr;
    RenderSystem_D3D7* rs = nullptr;
    FakeTextures textures;
    std::unique_ptr<VertexBufferHolder> vertices;
    std::unique_ptr<IndexBufferHolder> indices;
    std::vector<uint32_t> picture;
};

void ExpectNear(uint32_t pixel, uint32_t expected, const char* what, int tolerance = 3) {
    for (int shift : {16, 8, 0})
        EXPECT_NEAR(static_cast<int>((pixel >> shift) & 0xFF), static_cast<int>((expected >> shift) & 0xFF), tolerance)
            << what << std::hex << " 0x" << pixel << " vs 0x" << expected;
}

// Bottom half red, top half green, as a picture (row 0 at the bottom).
Image HalvesImage(uint32_t side) {
    Image image;
    image.Allocate(side, side, 24);
    for (uint32_t y = 0; y < side; ++y)
        for (uint32_t x = 0; x < side; ++x) {
            uint8_t* p = image.Row(y) + x * 3;
            p[0] = y < side / 2 ? 255 : 0;
            p[1] = y < side / 2 ? 0 : 255;
            p[2] = 0;
        }
    return image;
}

TEST_F(ShaderGlTest, TgaAndJpegPicturesShowTheRightWayUp) {
    // The TGA through its writer and reader; the JPEG made top row first by the library's compressor.
    cMemoryStream tga;
    TgaCodec().Write(HalvesImage(16), tga);
    tga.Seek(0, SEEK_ORIGIN_BEGIN);
    std::vector<uint8_t> top_first(16 * 16 * 3, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            top_first[(y * 16 + x) * 3 + (y < 8 ? 1 : 0)] = 255;
    const std::vector<uint8_t> jpeg_bytes = EncodeJpeg(top_first, 16, 16, 3, 100);
    cMemoryStream jpeg;
    jpeg.Write(jpeg_bytes.data(), static_cast<uint32_t>(jpeg_bytes.size()));
    jpeg.Seek(0, SEEK_ORIGIN_BEGIN);
    textures.Add("tga", Image(tga));
    textures.Add("jpeg", Image(jpeg));
    SetQuad(-1, -1, 1, 1);
    for (const char* name : {"tga", "jpeg"}) {
        const Shader shader(new ShaderDescriptor(name, "", true));
        Frame({&shader});
        ExpectNear(Pixel(W / 2, H / 8), 0x00FF00, name);     // top: green
        ExpectNear(Pixel(W / 2, H - H / 8), 0xFF0000, name); // bottom: red
    }
}

TEST_F(ShaderGlTest, AnOpacityImageBlendsThePictureOverTheBackground) {
    textures.Add("red", SolidImage(4, 4, 24, cColor(1, 0, 0, 1)));
    textures.Add("half", SolidImage(4, 4, 8, cColor(0.5f, 0.5f, 0.5f, 1)));
    SetQuad(-1, -1, 1, 1);
    const Shader blended(new ShaderDescriptor("red", "half", true));
    Frame({&blended});
    ExpectNear(Pixel(W / 2, H / 2), 0x7F0080, "half red over blue");
    // The same picture without opacity covers the background.
    const Shader opaque(new ShaderDescriptor("red", "", true));
    Frame({&opaque});
    ExpectNear(Pixel(W / 2, H / 2), 0xFF0000, "opaque");
}

TEST_F(ShaderGlTest, TwoStagesModulate) {
    textures.Add("a", SolidImage(4, 4, 24, cColor(1, 0.5f, 1, 1)));
    textures.Add("b", SolidImage(4, 4, 24, cColor(0.5f, 1, 1, 1)));
    auto* description = new ShaderDescriptor("a", "", true);
    description->AddPlainStage(0, "b", "", false);
    const Shader shader(description);
    SetQuad(-1, -1, 1, 1, 0xFFFFFFFF);
    Frame({&shader});
    ExpectNear(Pixel(W / 2, H / 2), 0x7F7FFF, "a x b");
    // The vertex colour takes part through stage 0.
    SetQuad(-1, -1, 1, 1, 0xFF00FFFF);
    Frame({&shader});
    ExpectNear(Pixel(W / 2, H / 2), 0x007FFF, "a x b x cyan");
}

TEST_F(ShaderGlTest, TextureTransformScalesAndOffsetsWithWrapOrClamp) {
    // Four texels across, red, red, green, green; the samples fall on texel centres or between equals.
    Image four;
    four.Allocate(4, 1, 24);
    four.m_pixels = {255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 255, 0};
    textures.Add("four", four);
    SetQuad(-1, -1, 1, 1);
    const struct {
        const char* name;
        float scale, offset;
        bool clamp;
        uint32_t at_1_8, at_3_8, at_5_8, at_7_8;
    } cases[] = {
        {"identity", 1, 0, true, 0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00},
        {"offset half, wrapped", 1, 0.5f, false, 0x00FF00, 0x00FF00, 0xFF0000, 0xFF0000},
        {"scale two, wrapped", 2, 0, false, 0xFF0000, 0x00FF00, 0xFF0000, 0x00FF00},
        {"scale two, clamped", 2, 0, true, 0xFF0000, 0x00FF00, 0x00FF00, 0x00FF00},
    };
    for (const auto& c : cases) {
        auto* description = new ShaderDescriptor("four", "", c.clamp);
        description->m_stages[0].m_scale_u = c.scale;
        description->m_stages[0].m_offset_u = c.offset;
        const Shader shader(description);
        Frame({&shader});
        const uint32_t expected[4] = {c.at_1_8, c.at_3_8, c.at_5_8, c.at_7_8};
        for (int i = 0; i < 4; ++i)
            ExpectNear(Pixel((2 * i + 1) * W / 8, H / 2), expected[i], c.name, 12); // half a pixel off a texel centre
    }
}

TEST_F(ShaderGlTest, MinifiedMipMappedTexturesSampleTheirSmallerLevels) {
    // Level 1 painted red shows where the device samples it.
    g_video_settings.show_mip_maps = true;
    textures.Add("green", SolidImage(64, 64, 24, cColor(0, 1, 0, 1)));
    const Shader mipmapped(new ShaderDescriptor(true, SSAT_NONE, 1, 1, 1, 0.0f, "green", "", true));
    const Shader plain(new ShaderDescriptor("green", "", true));
    SetQuad(-1, -1, 1, 1);
    Frame({&mipmapped});
    ExpectNear(Pixel(W / 2, H / 2), 0x00FF00, "full size: level 0");
    SetQuad(-1, -1, 0, 0); // 32 x 32 pixels: half size, level 1
    Frame({&mipmapped});
    ExpectNear(Pixel(W / 4, 3 * H / 4), 0xFF0000, "half size: level 1");
    Frame({&plain});
    ExpectNear(Pixel(W / 4, 3 * H / 4), 0x00FF00, "without mip maps: level 0");
}

TEST_F(ShaderGlTest, AStageWithoutTextureDrawsUntexturedAfterATexturedDraw) {
    textures.Add("red", SolidImage(4, 4, 24, cColor(1, 0, 0, 1)));
    const Shader textured(new ShaderDescriptor("red", "", true));
    // An animated stage without diffuse image has no texture.
    const Shader empty(new ShaderDescriptor(false, SSAT_NET, 1, 1, 1, 0.0f, "", "", true));
    SetQuad(-1, -1, 1, 1, 0xFFFFFF00);
    Frame({&textured, &empty});
    ExpectNear(Pixel(W / 2, H / 2), 0xFFFF00, "the vertex colour, not the last texture");
}

TEST_F(ShaderGlTest, TexturesComeBackAfterTheDeviceIsRecreated) {
    textures.Add("red", SolidImage(4, 4, 24, cColor(1, 0, 0, 1)));
    const Shader shader(new ShaderDescriptor(true, SSAT_NONE, 1, 1, 1, 0.0f, "red", "", true));
    rs->CheckModeChanged();
    rs->Reset(3);
    SetQuad(-1, -1, 1, 1);
    Frame({&shader});
    ExpectNear(Pixel(W / 2, H / 2), 0xFF0000, "after reset");
}

} // namespace
