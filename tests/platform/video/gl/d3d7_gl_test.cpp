// The Direct3D layer on OpenGL, drawn through SDL's offscreen driver and read back from the back
// buffer: the conversions of the Direct3D conventions, one picture per convention.
#include "platform/video/d3d7_control.h"

#include <SDL2/SDL_opengl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

constexpr DWORD W = 64;
constexpr DWORD H = 48;
constexpr DWORD FVF_COLOR = D3DFVF_XYZ | D3DFVF_DIFFUSE;

struct ColorVertex {
    float x, y, z;
    uint32_t color;
};

class D3D7GlTest : public testing::Test {
protected:
    void SetUp() override {
        D3D7ResetControl();
        ASSERT_EQ(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&dd), IID_IDirectDraw7, nullptr), DD_OK);
        ASSERT_EQ(dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
        DDSURFACEDESC2 primary_desc;
        primary_desc.dwFlags = DDSD_CAPS;
        primary_desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
        ASSERT_EQ(dd->CreateSurface(&primary_desc, &primary, nullptr), DD_OK);
        DDSURFACEDESC2 back_desc;
        back_desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        back_desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE;
        back_desc.dwWidth = W;
        back_desc.dwHeight = H;
        ASSERT_EQ(dd->CreateSurface(&back_desc, &back, nullptr), DD_OK);
        DDSURFACEDESC2 z_desc;
        z_desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        z_desc.ddsCaps.dwCaps = DDSCAPS_ZBUFFER;
        z_desc.dwWidth = W;
        z_desc.dwHeight = H;
        z_desc.ddpfPixelFormat.dwFlags = DDPF_ZBUFFER;
        z_desc.ddpfPixelFormat.ZBufferBitDepth() = 24;
        ASSERT_EQ(dd->CreateSurface(&z_desc, &z, nullptr), DD_OK);
        ASSERT_EQ(back->AddAttachedSurface(z), DD_OK);
        ASSERT_EQ(dd->QueryInterface(IID_IDirect3D7, reinterpret_cast<void**>(&d3d)), DD_OK);
        ASSERT_EQ(d3d->CreateDevice(IID_IDirect3DTnLHalDevice, back, &device), D3D_OK);
        D3DVIEWPORT7 viewport;
        viewport.dwWidth = W;
        viewport.dwHeight = H;
        device->SetViewport(&viewport);
        device->SetRenderState(D3DRENDERSTATE_LIGHTING, FALSE);
        device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);
    }

    void TearDown() override {
        if (device) {
            EXPECT_EQ(device->Release(), 0u);
        }
        if (d3d)
            d3d->Release();
        if (z)
            z->Release();
        if (back)
            back->Release();
        if (primary)
            primary->Release();
        if (dd) {
            EXPECT_EQ(dd->Release(), 0u);
        }
        EXPECT_EQ(D3D7LiveObjects(), 0);
    }

    void Clear(D3DCOLOR color) {
        ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, color, 1.0f, 0), D3D_OK);
    }

    void Draw(D3DPRIMITIVETYPE type, std::vector<ColorVertex> vertices, std::vector<WORD> indices) {
        device->BeginScene();
        ASSERT_EQ(device->DrawIndexedPrimitive(type, FVF_COLOR, vertices.data(), static_cast<DWORD>(vertices.size()),
                                               indices.data(), static_cast<DWORD>(indices.size()), 0),
                  D3D_OK);
        device->EndScene();
    }

    // A quad covering clip x0..x1, y0..y1 at depth z, as a list of two triangles.
    void Quad(float x0, float y0, float x1, float y1, float z, uint32_t color) {
        Draw(D3DPT_TRIANGLELIST, {{x0, y0, z, color}, {x0, y1, z, color}, {x1, y1, z, color}, {x1, y0, z, color}},
             {0, 1, 2, 0, 2, 3});
    }

    // The colour at (x, y), counted from the top-left corner, without alpha.
    uint32_t Pixel(int x, int y) {
        DDSURFACEDESC2 desc;
        EXPECT_EQ(back->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
        uint32_t value = 0;
        std::memcpy(&value, static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * 4, 4);
        back->Unlock(nullptr);
        return value & 0x00FFFFFF;
    }

    // A 32-bit A8R8G8B8 texture (X8R8G8B8 without alpha) with these texels, rows top first; with more than
    // one level, a mip chain whose lower levels are left as they were made.
    IDirectDrawSurface7* Texture(DWORD width, DWORD height, const std::vector<uint32_t>& texels, DWORD levels = 1,
                                 bool alpha = true) {
        DDSURFACEDESC2 desc;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
        if (levels > 1) {
            desc.dwFlags |= DDSD_MIPMAPCOUNT;
            desc.ddsCaps.dwCaps |= DDSCAPS_MIPMAP | DDSCAPS_COMPLEX;
            desc.dwMipMapCount = levels;
        }
        desc.dwWidth = width;
        desc.dwHeight = height;
        desc.ddpfPixelFormat.dwFlags = alpha ? DDPF_RGB | DDPF_ALPHAPIXELS : DDPF_RGB;
        desc.ddpfPixelFormat.dwRGBBitCount = 32;
        desc.ddpfPixelFormat.dwRGBAlphaBitMask = alpha ? 0xFF000000 : 0;
        desc.ddpfPixelFormat.dwRBitMask = 0x00FF0000;
        desc.ddpfPixelFormat.dwGBitMask = 0x0000FF00;
        desc.ddpfPixelFormat.dwBBitMask = 0x000000FF;
        IDirectDrawSurface7* texture = nullptr;
        EXPECT_EQ(dd->CreateSurface(&desc, &texture, nullptr), DD_OK);
        DDSURFACEDESC2 locked;
        if (texture && texture->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr) == DD_OK) {
            std::memcpy(locked.lpSurface, texels.data(), std::min<size_t>(texels.size(), width * height) * 4);
            texture->Unlock(nullptr);
        }
        return texture;
    }

    IDirectDrawSurface7* SolidTexture(uint32_t color) { return Texture(4, 4, std::vector<uint32_t>(16, color)); }

    // A textured quad over clip x0..x1 with vertices of the colour (white unless given); the draw's result.
    HRESULT TexturedQuad(float x0, float x1, uint32_t color = 0xFFFFFFFF) {
        struct TexVertex {
            float x, y, z;
            uint32_t color;
            float u, v;
        };
        const TexVertex quad[4] = {{x0, -1, 0.5f, color, 0.5f, 0.5f},
                                   {x0, 1, 0.5f, color, 0.5f, 0.5f},
                                   {x1, 1, 0.5f, color, 0.5f, 0.5f},
                                   {x1, -1, 0.5f, color, 0.5f, 0.5f}};
        WORD indices[6] = {0, 1, 2, 0, 2, 3};
        device->BeginScene();
        const HRESULT result =
            device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1,
                                         const_cast<TexVertex*>(quad), 4, indices, 6, 0);
        device->EndScene();
        return result;
    }

    // The first stage takes the texture times the vertex colour, in colour and alpha.
    void ModulateTextureByDiffuse() {
        for (const auto op : {D3DTSS_COLOROP, D3DTSS_ALPHAOP})
            device->SetTextureStageState(0, op, D3DTOP_MODULATE);
        for (const auto arg : {D3DTSS_COLORARG1, D3DTSS_ALPHAARG1})
            device->SetTextureStageState(0, arg, D3DTA_TEXTURE);
        for (const auto arg : {D3DTSS_COLORARG2, D3DTSS_ALPHAARG2})
            device->SetTextureStageState(0, arg, D3DTA_DIFFUSE);
    }

    IDirectDraw7* dd = nullptr;
    IDirectDrawSurface7* primary = nullptr;
    IDirectDrawSurface7* back = nullptr;
    IDirectDrawSurface7* z = nullptr;
    IDirect3D7* d3d = nullptr;
    IDirect3DDevice7* device = nullptr;
};

TEST_F(D3D7GlTest, ClearFillsTheTargetWithTheColour) {
    Clear(0xFF336699);
    EXPECT_EQ(Pixel(0, 0), 0x336699u);
    EXPECT_EQ(Pixel(W - 1, H - 1), 0x336699u);
}

TEST_F(D3D7GlTest, TriangleListAndStripUseVertexColours) {
    Clear(0xFF000000);
    Quad(-1, -1, 0, 1, 0.5f, 0xFFFF0000); // left half red
    Draw(D3DPT_TRIANGLESTRIP,
         {{0, -1, 0.5f, 0xFF00FF00}, {0, 1, 0.5f, 0xFF00FF00}, {1, -1, 0.5f, 0xFF00FF00}, {1, 1, 0.5f, 0xFF00FF00}},
         {0, 1, 2, 3}); // right half green
    EXPECT_EQ(Pixel(8, 24), 0xFF0000u);
    EXPECT_EQ(Pixel(56, 24), 0x00FF00u);
}

// Quads drawn one after another from places all over one block of memory, each a strip of its own
// colour: the device may draw a quad through arrays pointed at another's vertices, and each must still
// read its own. The places lie after the one before, before it, beyond 16-bit indices from it, and a
// part of a vertex off it.
TEST_F(D3D7GlTest, DrawsFromAnywhereInMemoryEachReadTheirOwnVertices) {
    constexpr size_t STRIDE = sizeof(ColorVertex);
    const size_t places[8] = {8 * STRIDE,           16 * STRIDE, 4 * STRIDE, 0x11000 * STRIDE,
                              0x12000 * STRIDE + 4, 24 * STRIDE, 0 * STRIDE, 0x13000 * STRIDE + 8};
    std::vector<uint8_t> block(0x14000 * STRIDE);
    const WORD indices[6] = {0, 1, 2, 0, 2, 3};
    Clear(0xFF000000);
    device->BeginScene();
    for (int i = 0; i < 8; ++i) {
        const float x0 = -1.0f + 0.25f * static_cast<float>(i), x1 = x0 + 0.25f;
        const uint32_t color = 0xFF000000u | static_cast<uint32_t>(0x1C * (i + 1)) << 16 | 0xFFu >> i;
        const ColorVertex quad[4] = {
            {x0, -1, 0.5f, color}, {x0, 1, 0.5f, color}, {x1, 1, 0.5f, color}, {x1, -1, 0.5f, color}};
        std::memcpy(&block[places[i]], quad, sizeof quad);
        ASSERT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, FVF_COLOR, &block[places[i]], 4,
                                               const_cast<WORD*>(indices), 6, 0),
                  D3D_OK);
    }
    device->EndScene();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Pixel(i * 8 + 4, 24), static_cast<uint32_t>(0x1C * (i + 1)) << 16 | 0xFFu >> i) << i;
}

TEST_F(D3D7GlTest, ViewportIsPlacedFromTheTop) {
    Clear(0xFF000000);
    D3DVIEWPORT7 viewport;
    viewport.dwX = 0;
    viewport.dwY = 0;
    viewport.dwWidth = W / 2;
    viewport.dwHeight = H / 2;
    device->SetViewport(&viewport);
    Quad(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(4, 4), 0xFFFFFFu);
    EXPECT_EQ(Pixel(4, H - 4), 0u);
    EXPECT_EQ(Pixel(W - 4, 4), 0u);
}

TEST_F(D3D7GlTest, CullModesDropTheWindingSeenOnScreen) {
    // Top-left, bottom-right, bottom-left: clockwise on screen.
    const std::vector<ColorVertex> triangle{
        {-1, 1, 0.5f, 0xFFFFFFFF}, {1, -1, 0.5f, 0xFFFFFFFF}, {-1, -1, 0.5f, 0xFFFFFFFF}};
    struct Case {
        DWORD cull;
        bool clockwise_drawn;
        bool counter_clockwise_drawn;
    };
    for (const Case& c :
         {Case{D3DCULL_NONE, true, true}, Case{D3DCULL_CW, false, true}, Case{D3DCULL_CCW, true, false}}) {
        device->SetRenderState(D3DRENDERSTATE_CULLMODE, c.cull);
        Clear(0xFF000000);
        Draw(D3DPT_TRIANGLELIST, triangle, {0, 1, 2});
        EXPECT_EQ(Pixel(4, H - 4) != 0, c.clockwise_drawn) << "cull " << c.cull;
        Clear(0xFF000000);
        Draw(D3DPT_TRIANGLELIST, triangle, {0, 2, 1});
        EXPECT_EQ(Pixel(4, H - 4) != 0, c.counter_clockwise_drawn) << "cull " << c.cull;
    }
}

TEST_F(D3D7GlTest, DepthTestAndWrite) {
    struct Case {
        DWORD zenable;
        DWORD zwrite_first;
        uint32_t expected;
    };
    // A near red quad first, a far green quad second.
    for (const Case& c : {Case{TRUE, TRUE, 0xFF0000u}, Case{FALSE, TRUE, 0x00FF00u}, Case{TRUE, FALSE, 0x00FF00u}}) {
        device->SetRenderState(D3DRENDERSTATE_ZENABLE, c.zenable);
        Clear(0xFF000000);
        device->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, c.zwrite_first);
        Quad(-1, -1, 1, 1, 0.2f, 0xFFFF0000);
        device->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, TRUE);
        Quad(-1, -1, 1, 1, 0.8f, 0xFF00FF00);
        EXPECT_EQ(Pixel(W / 2, H / 2), c.expected) << "zenable " << c.zenable << " zwrite " << c.zwrite_first;
    }
}

TEST_F(D3D7GlTest, DepthRangeIsZeroToOne) {
    Clear(0xFF000000);
    Quad(-1, -1, 0, 1, 0.95f, 0xFFFFFFFF); // inside 0..1: drawn
    Quad(0, -1, 1, 1, -0.1f, 0xFFFFFFFF);  // in front of the near plane: clipped
    EXPECT_EQ(Pixel(8, H / 2), 0xFFFFFFu);
    EXPECT_EQ(Pixel(W - 8, H / 2), 0u);
}

TEST_F(D3D7GlTest, AlphaBlendingMixesWithTheTarget) {
    Clear(0xFF0000FF);
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    Quad(-1, -1, 1, 1, 0.5f, 0x80FF0000);
    const uint32_t pixel = Pixel(W / 2, H / 2);
    EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), 128, 2);
    EXPECT_EQ((pixel >> 8) & 0xFF, 0u);
    EXPECT_NEAR(static_cast<int>(pixel & 0xFF), 127, 2);
}

TEST_F(D3D7GlTest, TexturedDrawUsesBgraTexelsAndTheTranslationRow) {
    // A 2 x 1 texture: red texel at u = 0.25, blue texel at u = 0.75.
    IDirectDrawSurface7* texture = Texture(2, 1, {0xFFFF0000, 0xFF0000FF});
    ASSERT_TRUE(texture);
    struct TexVertex {
        float x, y, z;
        uint32_t color;
        float u, v;
    };
    const TexVertex quad[4] = {{-1, -1, 0.5f, 0xFFFFFFFF, 0.25f, 0.5f},
                               {-1, 1, 0.5f, 0xFFFFFFFF, 0.25f, 0.5f},
                               {1, 1, 0.5f, 0xFFFFFFFF, 0.25f, 0.5f},
                               {1, -1, 0.5f, 0xFFFFFFFF, 0.25f, 0.5f}};
    WORD indices[6] = {0, 1, 2, 0, 2, 3};
    device->SetTexture(0, texture);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    auto draw = [&] {
        Clear(0xFF000000);
        device->BeginScene();
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1,
                                     const_cast<TexVertex*>(quad), 4, indices, 6, 0);
        device->EndScene();
        return Pixel(W / 2, H / 2);
    };
    D3DMATRIX identity;
    device->SetTransform(D3DTRANSFORMSTATE_TEXTURE0, &identity);
    EXPECT_EQ(draw(), 0xFF0000u);
    // A mip filter on a texture without mip levels still samples its only level.
    device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTFP_LINEAR);
    EXPECT_EQ(draw(), 0xFF0000u);
    D3DMATRIX shifted;
    shifted.m[2][0] = 0.5f; // u offset in the third row
    device->SetTransform(D3DTRANSFORMSTATE_TEXTURE0, &shifted);
    EXPECT_EQ(draw(), 0x0000FFu);
    device->SetTexture(0, nullptr);
    texture->Release();
}

// A stage that selects the vertex alpha ignores the texture's alpha, whether the texture has one or not,
// between draws that modulate with it.
TEST_F(D3D7GlTest, SelectedVertexAlphaIgnoresTheTexturesAlpha) {
    IDirectDrawSurface7* with_alpha = Texture(4, 4, std::vector<uint32_t>(16, 0x40FF0000));
    IDirectDrawSurface7* without_alpha = Texture(4, 4, std::vector<uint32_t>(16, 0x40FF0000), 1, false);
    ASSERT_TRUE(with_alpha && without_alpha);
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    // The red of a half-transparent red quad over blue, by the alpha the stage takes.
    auto red = [&](IDirectDrawSurface7* texture, DWORD alpha_op) {
        device->SetTexture(0, texture);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, alpha_op);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1,
                                     alpha_op == D3DTOP_SELECTARG1 ? D3DTA_DIFFUSE : D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        Clear(0xFF0000FF);
        EXPECT_EQ(TexturedQuad(-1, 1, 0x80FFFFFF), D3D_OK);
        return static_cast<int>((Pixel(W / 2, H / 2) >> 16) & 0xFF);
    };
    const struct {
        IDirectDrawSurface7* texture;
        DWORD alpha_op;
        int red;
        const char* what;
    } cases[] = {{with_alpha, D3DTOP_MODULATE, 32, "texture alpha times vertex alpha"},
                 {with_alpha, D3DTOP_SELECTARG1, 128, "vertex alpha over a texture with alpha"},
                 {without_alpha, D3DTOP_MODULATE, 128, "a texture without alpha counts as opaque"},
                 {without_alpha, D3DTOP_SELECTARG1, 128, "vertex alpha over a texture without alpha"},
                 {with_alpha, D3DTOP_SELECTARG1, 128, "vertex alpha again, after the texture without alpha"}};
    for (const auto& c : cases)
        EXPECT_NEAR(red(c.texture, c.alpha_op), c.red, 2) << c.what;
    device->SetTexture(0, nullptr);
    with_alpha->Release();
    without_alpha->Release();
}

// In a frame after one of opaque white draws, white vertices leave only the first stage's texture
// alone: a second stage modulates with what the first made, not with the vertex colour, and a texture
// with alpha under a first stage that selects the vertex alpha keeps that alpha (the vertices' 1).
TEST_F(D3D7GlTest, WhiteVerticesLeaveLaterStagesAndTheVertexAlphaAsTheyAre) {
    IDirectDrawSurface7* first = SolidTexture(0xFF8080BF);
    IDirectDrawSurface7* second = SolidTexture(0xFF2060FF);
    IDirectDrawSurface7* half_clear = SolidTexture(0x80808080);
    ASSERT_TRUE(first && second && half_clear);
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    const auto stage = [&](DWORD s, DWORD color_op, DWORD color_arg2, DWORD alpha_op, DWORD alpha_arg1) {
        device->SetTextureStageState(s, D3DTSS_COLOROP, color_op);
        device->SetTextureStageState(s, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(s, D3DTSS_COLORARG2, color_arg2);
        device->SetTextureStageState(s, D3DTSS_ALPHAOP, alpha_op);
        device->SetTextureStageState(s, D3DTSS_ALPHAARG1, alpha_arg1);
        device->SetTextureStageState(s, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    };
    const struct {
        const char* what;
        IDirectDrawSurface7* first;
        IDirectDrawSurface7* second; // null: one stage
        DWORD first_alpha_op;
        DWORD first_alpha_arg1;
        uint32_t expected;
    } cases[] = {
        {"the second stage times the first", first, second, D3DTOP_MODULATE, D3DTA_TEXTURE, 0x1030BF},
        {"a texture with alpha under the vertex alpha", half_clear, nullptr, D3DTOP_SELECTARG1, D3DTA_DIFFUSE,
         0x808080},
    };
    for (const auto& c : cases) {
        stage(0, D3DTOP_MODULATE, D3DTA_DIFFUSE, c.first_alpha_op, c.first_alpha_arg1);
        stage(1, c.second ? D3DTOP_MODULATE : D3DTOP_DISABLE, D3DTA_CURRENT, D3DTOP_DISABLE, D3DTA_TEXTURE);
        device->SetTexture(0, c.first);
        device->SetTexture(1, c.second);
        for (int frame = 0; frame < 2; ++frame) {
            Clear(0xFF0000FF);
            ASSERT_EQ(TexturedQuad(-1, 1), D3D_OK);
            const uint32_t pixel = Pixel(W / 2, H / 2);
            for (const int shift : {16, 8, 0})
                EXPECT_NEAR(static_cast<int>((pixel >> shift) & 0xFF), static_cast<int>((c.expected >> shift) & 0xFF),
                            2)
                    << c.what << " in its frame " << frame << " " << std::hex << pixel;
            ASSERT_EQ(primary->Blt(nullptr, back, nullptr, 0, nullptr), DD_OK);
        }
    }
    device->SetTexture(0, nullptr);
    device->SetTexture(1, nullptr);
    first->Release();
    second->Release();
    half_clear->Release();
}

// A disabled stage ends the chain: a textured stage after it draws nothing, whatever stage lies between.
TEST_F(D3D7GlTest, ATexturedStageAfterADisabledOneIsNotDrawn) {
    IDirectDrawSurface7* red = SolidTexture(0xFFFF0000);
    IDirectDrawSurface7* blue = SolidTexture(0xFF0000FF);
    ASSERT_TRUE(red && blue);
    for (DWORD s = 0; s < 3; ++s) {
        device->SetTextureStageState(s, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetTextureStageState(s, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(s, D3DTSS_COLORARG2, D3DTA_CURRENT);
        device->SetTextureStageState(s, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        device->SetTextureStageState(s, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    }
    device->SetTexture(0, red);
    device->SetTexture(2, blue);
    const struct {
        DWORD middle; // the untextured second stage's colour operation
        uint32_t expected;
    } cases[] = {{D3DTOP_MODULATE, 0x000000}, {D3DTOP_DISABLE, 0xFF0000}};
    for (const auto& c : cases) {
        device->SetTextureStageState(1, D3DTSS_COLOROP, c.middle);
        Clear(0xFF00FF00);
        ASSERT_EQ(TexturedQuad(-1, 1), D3D_OK);
        EXPECT_EQ(Pixel(W / 2, H / 2) & 0xFFFFFF, c.expected) << c.middle;
    }
    for (DWORD s = 0; s < 3; ++s)
        device->SetTexture(s, nullptr);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
    red->Release();
    blue->Release();
}

// A first stage that modulates its texture with opaque white vertices takes GL's texture alone, in a
// frame after one of such draws only; a tinted draw brings the modulation back for the rest of its frame
// and the one after it. Looked at in GL's combiner of the first unit, as the pictures are the same.
TEST_F(D3D7GlTest, WhiteVerticesTakeTheTextureAloneInFramesOfWhiteDraws) {
    IDirectDrawSurface7* texture = SolidTexture(0xFFC08040);
    ASSERT_TRUE(texture);
    device->SetTexture(0, texture);
    ModulateTextureByDiffuse();
    // The first unit's colour function, and for a replacing one whether its source is the texture; the
    // active unit is left as it was.
    const auto texture_alone = [] {
        GLint active = GL_TEXTURE0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        glActiveTexture(GL_TEXTURE0);
        GLint function = 0, source = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_COMBINE_RGB, &function);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_SOURCE0_RGB, &source);
        glActiveTexture(static_cast<GLenum>(active));
        return function == GL_REPLACE && source == GL_TEXTURE;
    };
    const struct {
        const char* what;
        uint32_t vertex_color;
        bool present_before;
        bool alone;
        uint32_t expected;
    } steps[] = {
        {"before any present", 0xFFFFFFFF, false, false, 0xC08040},
        {"after a frame of white draws", 0xFFFFFFFF, true, true, 0xC08040},
        {"a grey draw in that frame", 0xFF808080, false, false, 0x604020},
        {"a white draw after the grey one", 0xFFFFFFFF, false, false, 0xC08040},
        {"in the frame after the grey one", 0xFFFFFFFF, true, false, 0xC08040},
        {"after a frame of white draws again", 0xFFFFFFFF, true, true, 0xC08040},
    };
    for (const auto& step : steps) {
        if (step.present_before) {
            ASSERT_EQ(primary->Blt(nullptr, back, nullptr, 0, nullptr), DD_OK);
        }
        ASSERT_EQ(TexturedQuad(-1, 1, step.vertex_color), D3D_OK);
        EXPECT_EQ(texture_alone(), step.alone) << step.what;
        const uint32_t pixel = Pixel(W / 2, H / 2);
        for (const int shift : {16, 8, 0})
            EXPECT_NEAR(static_cast<int>((pixel >> shift) & 0xFF), static_cast<int>((step.expected >> shift) & 0xFF), 2)
                << step.what << " " << std::hex << pixel;
    }
    device->SetTexture(0, nullptr);
    texture->Release();
}

// Once drawn, a texture's texels live in GL alone: a lock reads them back, and a change after that reaches
// the next draw. The device makes the levels of a generated chain as the halving of the level above.
// After a presented frame of opaque white draws, a frame draws a white quad on the left and one of
// another colour on the right: the white one takes the texels as they are, the other stays tinted,
// whether its colour comes from its vertices or from lighting.
TEST_F(D3D7GlTest, TintedDrawsBesideWhiteOnesKeepTheirTint) {
    IDirectDrawSurface7* texture = Texture(4, 4, std::vector<uint32_t>(16, 0xFFC08040));
    ASSERT_TRUE(texture);
    device->SetTexture(0, texture);
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
    ModulateTextureByDiffuse();
    // Lit without lights, a draw takes its material's emissive colour and its diffuse alpha.
    auto light = [&](bool on, float emissive) {
        device->SetRenderState(D3DRENDERSTATE_LIGHTING, on);
        D3DMATERIAL7 material;
        material.emissive = {emissive, emissive, emissive, 1};
        material.diffuse = {0, 0, 0, 1};
        material.ambient = {0, 0, 0, 1};
        device->SetMaterial(&material);
    };
    const struct {
        uint32_t vertex_color;
        bool lit;
        float emissive;
        uint32_t expected;
        const char* what;
    } cases[] = {{0xFF808080, false, 0, 0x604020, "grey vertices"},
                 {0x80FFFFFF, false, 0, 0x604020, "half-transparent white vertices"},
                 {0xFFFFFFFF, true, 0.5f, 0x604020, "lit grey"},
                 {0xFFFFFFFF, true, 1.0f, 0xC08040, "lit white"}};
    for (const auto& c : cases) {
        light(false, 0);
        Clear(0xFF000000);
        ASSERT_EQ(TexturedQuad(-1, 1), D3D_OK);
        ASSERT_EQ(primary->Blt(nullptr, back, nullptr, 0, nullptr), DD_OK);
        Clear(0xFF000000);
        ASSERT_EQ(TexturedQuad(-1, 0), D3D_OK);
        light(c.lit, c.emissive);
        ASSERT_EQ(TexturedQuad(0, 1, c.vertex_color), D3D_OK);
        EXPECT_EQ(Pixel(W / 4, H / 2), 0xC08040u) << c.what;
        const uint32_t pixel = Pixel(3 * W / 4, H / 2);
        for (const int shift : {16, 8, 0})
            EXPECT_NEAR(static_cast<int>((pixel >> shift) & 0xFF), static_cast<int>((c.expected >> shift) & 0xFF), 2)
                << c.what << " " << std::hex << pixel;
        ASSERT_EQ(primary->Blt(nullptr, back, nullptr, 0, nullptr), DD_OK);
    }
    device->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(D3D7GlTest, DrawnTexelsComeBackThroughALockAndGeneratedLevelsHalveTheTop) {
    // Rows of 0xFF200000 and 0xFF60C000 in turn: a level 1 texel is their mean, 0xFF406000.
    std::vector<uint32_t> top(16);
    for (size_t i = 0; i < top.size(); ++i)
        top[i] = (i / 4) % 2 ? 0xFF60C000u : 0xFF200000u;
    IDirectDrawSurface7* texture = Texture(4, 4, top, 3);
    ASSERT_TRUE(texture);
    auto write = [](IDirectDrawSurface7* surface, const std::vector<uint32_t>& texels) {
        DDSURFACEDESC2 locked;
        ASSERT_EQ(surface->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr), DD_OK);
        for (DWORD y = 0; y < locked.dwHeight; ++y)
            std::memcpy(static_cast<uint8_t*>(locked.lpSurface) + y * locked.lPitch, &texels[y * locked.dwWidth],
                        locked.dwWidth * 4);
        surface->Unlock(nullptr);
    };
    auto read = [](IDirectDrawSurface7* surface) {
        DDSURFACEDESC2 locked;
        std::vector<uint32_t> texels;
        EXPECT_EQ(surface->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr), DD_OK);
        for (DWORD y = 0; y < locked.dwHeight; ++y)
            for (DWORD x = 0; x < locked.dwWidth; ++x) {
                uint32_t texel = 0;
                std::memcpy(&texel, static_cast<uint8_t*>(locked.lpSurface) + y * locked.lPitch + x * 4, 4);
                texels.push_back(texel);
            }
        surface->Unlock(nullptr);
        return texels;
    };
    // The offscreen driver's rasteriser may be a software one, which makes levels only when asked to.
    D3D7GetControl().software_mip_levels = true;
    ASSERT_EQ(DDGenerateMipLevels(texture), DD_OK);
    device->SetTexture(0, texture);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    Clear(0xFF000000);
    ASSERT_EQ(TexturedQuad(-1, 1), D3D_OK);
    EXPECT_EQ(read(texture), top);
    DDSCAPS2 caps;
    caps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_MIPMAP;
    IDirectDrawSurface7* level1 = nullptr;
    ASSERT_EQ(texture->GetAttachedSurface(&caps, &level1), DD_OK);
    level1->Release();
    for (uint32_t texel : read(level1)) {
        for (int shift : {16, 8}) {
            const int channel = static_cast<int>((texel >> shift) & 0xFF);
            EXPECT_NEAR(channel, shift == 16 ? 0x40 : 0x60, 1) << std::hex << texel;
        }
    }
    // A new top reaches the next draw, and its lower levels follow it.
    write(texture, std::vector<uint32_t>(16, 0xFF0000FFu));
    Clear(0xFF000000);
    ASSERT_EQ(TexturedQuad(-1, 1), D3D_OK);
    EXPECT_EQ(Pixel(W / 2, H / 2), 0x0000FFu);
    for (uint32_t texel : read(level1))
        EXPECT_EQ(texel, 0xFF0000FFu);
    device->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(D3D7GlTest, StageWithoutTexturePassesVertexColour) {
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    Clear(0xFF000000);
    Quad(-1, -1, 1, 1, 0.5f, 0xFF204080);
    EXPECT_EQ(Pixel(W / 2, H / 2), 0x204080u);
}

// Vertices that carry texture coordinates, drawn without a texture: whatever the stage does with its missing
// texture, the vertex colour passes on (a modulating stage draws with a white texel in its place), and the
// next textured draw shows its own texels.
TEST_F(D3D7GlTest, StageWithoutTextureOnTexturedVerticesPassesVertexColour) {
    struct TexVertex {
        float x, y, z;
        uint32_t color;
        float u, v;
    };
    constexpr uint32_t COLOR = 0x80FF8040;
    const TexVertex quad[4] = {
        {-1, -1, 0.5f, COLOR, 0, 0}, {-1, 1, 0.5f, COLOR, 0, 1}, {1, 1, 0.5f, COLOR, 1, 1}, {1, -1, 0.5f, COLOR, 1, 0}};
    WORD indices[6] = {0, 1, 2, 0, 2, 3};
    device->SetRenderState(D3DRENDERSTATE_LIGHTING, FALSE);
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    const struct {
        DWORD color_op, alpha_op;
    } stages[] = {{D3DTOP_MODULATE, D3DTOP_MODULATE},
                  {D3DTOP_MODULATE, D3DTOP_SELECTARG1},
                  {D3DTOP_SELECTARG1, D3DTOP_SELECTARG1}};
    for (const auto& stage : stages) {
        device->SetTextureStageState(0, D3DTSS_COLOROP, stage.color_op);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, stage.alpha_op);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        Clear(0xFF0000FF);
        device->BeginScene();
        ASSERT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1,
                                               const_cast<TexVertex*>(quad), 4, indices, 6, 0),
                  D3D_OK);
        device->EndScene();
        const uint32_t pixel = Pixel(W / 2, H / 2);
        EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), 128, 2) << stage.color_op << " " << stage.alpha_op;
        EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xFF), 64, 2) << stage.color_op << " " << stage.alpha_op;
        EXPECT_NEAR(static_cast<int>(pixel & 0xFF), 159, 2) << stage.color_op << " " << stage.alpha_op;
    }
    IDirectDrawSurface7* texture = SolidTexture(0xFF00FF00);
    ASSERT_TRUE(texture);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTexture(0, texture);
    Clear(0xFF0000FF);
    ASSERT_EQ(TexturedQuad(-1, 1), D3D_OK);
    EXPECT_EQ(Pixel(W / 2, H / 2), 0x00FF00u);
    device->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(D3D7GlTest, LitDrawTakesTheMaterialColour) {
    device->SetRenderState(D3DRENDERSTATE_LIGHTING, TRUE);
    device->SetRenderState(D3DRENDERSTATE_COLORVERTEX, FALSE);
    device->SetRenderState(D3DRENDERSTATE_AMBIENT, 0);
    D3DMATERIAL7 material;
    material.emissive = {0, 0.5f, 0, 1};
    material.diffuse = {0, 0, 0, 1};
    device->SetMaterial(&material);
    Clear(0xFF000000);
    Quad(-1, -1, 1, 1, 0.5f, 0xFFFF0000);
    const uint32_t pixel = Pixel(W / 2, H / 2);
    EXPECT_EQ(pixel >> 16, 0u);
    EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xFF), 128, 2);
}

// Lit without a light, a draw has one colour: the emissive plus the scene's ambient times the material's,
// clamped, with the material's diffuse alpha (blended here over black); the vertex colours play no part.
TEST_F(D3D7GlTest, LitDrawWithoutLightsTakesEmissivePlusAmbient) {
    device->SetRenderState(D3DRENDERSTATE_LIGHTING, TRUE);
    device->SetRenderState(D3DRENDERSTATE_COLORVERTEX, FALSE);
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    const struct {
        D3DCOLOR scene;
        D3DCOLORVALUE ambient, emissive;
        float alpha;
        uint32_t expected;
    } cases[] = {
        {0xFF808080, {1, 0.5f, 0, 1}, {0.25f, 0, 0.5f, 1}, 1.0f, 0xC04080},
        {0xFFFFFFFF, {1, 1, 1, 1}, {1, 0.5f, 0, 1}, 1.0f, 0xFFFFFF}, // clamped at white
        {0xFF000000, {1, 1, 1, 1}, {1, 1, 1, 1}, 0.5f, 0x808080},
    };
    for (const auto& c : cases) {
        device->SetRenderState(D3DRENDERSTATE_AMBIENT, c.scene);
        D3DMATERIAL7 material;
        material.ambient = c.ambient;
        material.emissive = c.emissive;
        material.diffuse = {0.2f, 0.2f, 0.2f, c.alpha};
        device->SetMaterial(&material);
        Clear(0xFF000000);
        Quad(-1, -1, 1, 1, 0.5f, 0xFF0000FF);
        const uint32_t pixel = Pixel(W / 2, H / 2);
        for (const int shift : {16, 8, 0})
            EXPECT_NEAR(static_cast<int>((pixel >> shift) & 0xFF), static_cast<int>((c.expected >> shift) & 0xFF), 2)
                << std::hex << c.expected << " " << pixel;
    }
}

// A material set for a draw lit without lights reaches the next draw a light lights, and a draw without
// vertex colours after it is white again.
TEST_F(D3D7GlTest, MaterialOfADrawWithoutLightsReachesTheNextLitDraw) {
    struct LitVertex {
        float x, y, z;
        float nx, ny, nz;
    };
    const LitVertex quad[4] = {
        {-1, -1, 0.5f, 0, 0, -1}, {-1, 1, 0.5f, 0, 0, -1}, {1, 1, 0.5f, 0, 0, -1}, {1, -1, 0.5f, 0, 0, -1}};
    WORD indices[6] = {0, 1, 2, 0, 2, 3};
    auto draw = [&](DWORD fvf) {
        device->BeginScene();
        ASSERT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, fvf, const_cast<LitVertex*>(quad), 4, indices, 6, 0),
                  D3D_OK);
        device->EndScene();
    };
    device->SetRenderState(D3DRENDERSTATE_LIGHTING, TRUE);
    device->SetRenderState(D3DRENDERSTATE_AMBIENT, 0);
    D3DLIGHT7 light;
    light.dltType = D3DLIGHT_DIRECTIONAL;
    light.dcvDiffuse = {1, 1, 1, 1};
    light.dvDirection = {0, 0, 1};
    ASSERT_EQ(device->SetLight(0, &light), D3D_OK);
    D3DMATERIAL7 red;
    red.diffuse = {1, 0, 0, 1};
    device->SetMaterial(&red);
    device->LightEnable(0, TRUE);
    Clear(0xFF000000);
    draw(D3DFVF_XYZ | D3DFVF_NORMAL);
    EXPECT_EQ(Pixel(W / 2, H / 2), 0xFF0000u);

    device->LightEnable(0, FALSE);
    D3DMATERIAL7 green;
    green.diffuse = {0, 1, 0, 1};
    green.emissive = {0, 0, 1, 1};
    device->SetMaterial(&green);
    draw(D3DFVF_XYZ | D3DFVF_NORMAL);
    EXPECT_EQ(Pixel(W / 2, H / 2), 0x0000FFu); // the emissive alone
    device->LightEnable(0, TRUE);
    draw(D3DFVF_XYZ | D3DFVF_NORMAL);
    EXPECT_EQ(Pixel(W / 2, H / 2), 0x00FFFFu); // the light on the green, and the emissive

    device->SetRenderState(D3DRENDERSTATE_LIGHTING, FALSE);
    draw(D3DFVF_XYZ | D3DFVF_NORMAL);
    EXPECT_EQ(Pixel(W / 2, H / 2), 0xFFFFFFu);
}

TEST_F(D3D7GlTest, DirectionalLightLightsSurfacesFacingIt) {
    struct LitVertex {
        float x, y, z;
        float nx, ny, nz;
        uint32_t color;
    };
    // Both halves face the viewer (normal toward -z); the light travels along +z or -z.
    const LitVertex quad[4] = {{-1, -1, 0.5f, 0, 0, -1, 0xFFFFFFFF},
                               {-1, 1, 0.5f, 0, 0, -1, 0xFFFFFFFF},
                               {1, 1, 0.5f, 0, 0, -1, 0xFFFFFFFF},
                               {1, -1, 0.5f, 0, 0, -1, 0xFFFFFFFF}};
    WORD indices[6] = {0, 1, 2, 0, 2, 3};
    device->SetRenderState(D3DRENDERSTATE_LIGHTING, TRUE);
    device->SetRenderState(D3DRENDERSTATE_COLORVERTEX, FALSE);
    device->SetRenderState(D3DRENDERSTATE_AMBIENT, 0);
    D3DMATERIAL7 material;
    material.diffuse = {1, 1, 1, 1};
    device->SetMaterial(&material);
    const struct {
        float direction_z;
        bool lit;
    } cases[] = {{1.0f, true}, {-1.0f, false}};
    for (const auto& c : cases) {
        D3DLIGHT7 light;
        light.dltType = D3DLIGHT_DIRECTIONAL;
        light.dcvDiffuse = {1, 0, 0, 1};
        light.dvDirection = {0, 0, c.direction_z};
        ASSERT_EQ(device->SetLight(3, &light), D3D_OK);
        device->LightEnable(3, TRUE);
        Clear(0xFF000000);
        device->BeginScene();
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE,
                                     const_cast<LitVertex*>(quad), 4, indices, 6, 0);
        device->EndScene();
        EXPECT_EQ(Pixel(W / 2, H / 2), c.lit ? 0xFF0000u : 0u) << c.direction_z;
    }
}

TEST_F(D3D7GlTest, StatesChangedBetweenDrawsReachEachDraw) {
    IDirectDrawSurface7* red = SolidTexture(0xFFFF0000);
    Clear(0xFF000000);
    // Textured, untextured, textured again with blending, all in one frame.
    device->SetTexture(0, red);
    ASSERT_EQ(TexturedQuad(-1, -0.5f), D3D_OK);
    device->SetTexture(0, nullptr);
    ASSERT_EQ(TexturedQuad(-0.5f, 0), D3D_OK);
    device->SetTexture(0, red);
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ZERO);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
    ASSERT_EQ(TexturedQuad(0, 0.5f), D3D_OK); // leaves the target as it was
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, FALSE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    ASSERT_EQ(TexturedQuad(0.5f, 1), D3D_OK); // the vertex colour only
    EXPECT_EQ(Pixel(4, H / 2), 0xFF0000u);
    EXPECT_EQ(Pixel(20, H / 2), 0xFFFFFFu);
    EXPECT_EQ(Pixel(36, H / 2), 0u);
    EXPECT_EQ(Pixel(60, H / 2), 0xFFFFFFu);
    device->SetTexture(0, nullptr);
    red->Release();
}

// A modulating first stage without texture draws with a white texel where textured draws are near (in
// its frame so far or in the last one presented, and before any present), else without texture; the
// vertex colour shows either way.
TEST_F(D3D7GlTest, StageWithoutTextureSamplesWhiteOnlyBesideTexturedDraws) {
    IDirectDrawSurface7* red = SolidTexture(0xFFFF0000);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    // Whether GL samples a texture on the first unit, its active unit left as it was.
    auto texturing = [] {
        GLint active = GL_TEXTURE0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        glActiveTexture(GL_TEXTURE0);
        const bool on = glIsEnabled(GL_TEXTURE_2D) == GL_TRUE;
        glActiveTexture(static_cast<GLenum>(active));
        return on;
    };
    auto present = [&] { ASSERT_EQ(primary->Blt(nullptr, back, nullptr, 0, nullptr), DD_OK); };
    auto untextured = [&](bool white, const char* when) {
        device->SetTexture(0, nullptr);
        Clear(0xFF000000);
        ASSERT_EQ(TexturedQuad(-1, 1), D3D_OK);
        EXPECT_EQ(Pixel(W / 2, H / 2), 0xFFFFFFu) << when;
        EXPECT_EQ(texturing(), white) << when;
    };
    untextured(true, "before any present");
    present();
    untextured(false, "after a frame without textures");
    device->SetTexture(0, red);
    ASSERT_EQ(TexturedQuad(-1, 1), D3D_OK);
    EXPECT_EQ(Pixel(W / 2, H / 2), 0xFF0000u);
    untextured(true, "after a textured draw in the frame");
    present();
    untextured(true, "after a frame with a textured draw");
    present();
    untextured(false, "after a frame without textures again");
    red->Release();
}

TEST_F(D3D7GlTest, TextureMadeAfterADeletedOneDrawsItsOwnTexels) {
    // GL may hand the name of a deleted texture to the next one; the old binding must not stand for it.
    for (const uint32_t color : {0xFFFF0000u, 0xFF0000FFu, 0xFF00FF00u}) {
        IDirectDrawSurface7* texture = SolidTexture(color);
        device->SetTexture(0, texture);
        Clear(0xFF000000);
        ASSERT_EQ(TexturedQuad(-1, 1), D3D_OK);
        EXPECT_EQ(Pixel(W / 2, H / 2), color & 0xFFFFFF);
        device->SetTexture(0, nullptr);
        EXPECT_EQ(texture->Release(), 0u);
    }
}

TEST_F(D3D7GlTest, FailedTextureUploadFailsTheDrawInsteadOfDrawingUntextured) {
    IDirectDrawSurface7* red = SolidTexture(0xFFFF0000);
    device->SetTexture(0, red);
    D3D7GetControl().fail_texture_uploads = true;
    Clear(0xFF000000);
    EXPECT_EQ(TexturedQuad(-1, 1), DDERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(Pixel(W / 2, H / 2), 0u); // nothing drawn, not a white quad
    // The upload is tried again once it can succeed.
    D3D7GetControl().fail_texture_uploads = false;
    EXPECT_EQ(TexturedQuad(-1, 1), D3D_OK);
    EXPECT_EQ(Pixel(W / 2, H / 2), 0xFF0000u);
    device->SetTexture(0, nullptr);
    red->Release();
}

TEST_F(D3D7GlTest, SixteenBitScreenSurfaceLocksAsSixteenBitRows) {
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE;
    desc.dwWidth = W;
    desc.dwHeight = H;
    desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
    desc.ddpfPixelFormat.dwRGBBitCount = 16;
    desc.ddpfPixelFormat.dwRBitMask = 0xF800;
    desc.ddpfPixelFormat.dwGBitMask = 0x07E0;
    desc.ddpfPixelFormat.dwBBitMask = 0x001F;
    IDirectDrawSurface7* target = nullptr;
    ASSERT_EQ(dd->CreateSurface(&desc, &target, nullptr), DD_OK);
    IDirect3DDevice7* device16 = nullptr;
    ASSERT_EQ(d3d->CreateDevice(IID_IDirect3DTnLHalDevice, target, &device16), D3D_OK);
    ASSERT_EQ(device16->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699, 1.0f, 0), D3D_OK);
    DDSURFACEDESC2 locked;
    ASSERT_EQ(target->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(locked.lPitch, static_cast<LONG>(W * 2));
    const auto* rows = static_cast<const uint8_t*>(locked.lpSurface);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{static_cast<int>(W) - 1, static_cast<int>(H) - 1}}) {
        uint16_t pixel = 0;
        std::memcpy(&pixel, rows + y * locked.lPitch + x * 2, 2);
        EXPECT_EQ(pixel, 0x3333u) << x << "," << y; // 0x33, 0x66, 0x99 as 5, 6 and 5 bits
    }
    target->Unlock(nullptr);
    EXPECT_EQ(device16->Release(), 0u);
    target->Release();
}

} // namespace

// The offscreen display has no vertical blank, so a synchronised present waits out the refresh period
// itself: ten of them take at least nine periods of a 60 Hz display, whatever the machine's load.
TEST_F(D3D7GlTest, SynchronisedPresentsKeepTheRefreshRate) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 11; ++i) {
        Clear(0xFF000000);
        ASSERT_EQ(dd->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr), DD_OK);
        ASSERT_EQ(primary->Blt(nullptr, back, nullptr, 0, nullptr), DD_OK);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed.count(), 10 * 0.9 / 60.0 * 0.95);
}
