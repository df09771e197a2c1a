/*
 * Checks how Texture2D_D3D7 turns pictures into DirectDraw surfaces, and how TextureManager and
 * TextureEntry hand out such textures. A test creates the render system, uploads a picture
 * directly or has it read by name from FakeTextures, then reads the surface chain back with Levels
 * and compares texels. Device loss is played through CheckModeChanged and Reset, after which a
 * surface must be rebuilt or refused with a log entry, read from captured stderr. Deferred builds
 * use static state of Texture2D_D3D7, so the test that turns them on also turns them off and
 * empties the queue.
 */
#include "engine/core/log/logger.h"
#include "engine/render/render_fixture.h"
#include "engine/texture/texture_fixture.h"
#include "engine/texture/textureentry.h"
#include "engine/texture/texturemanager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

struct Level {
    DWORD width = 0, height = 0;
    std::vector<uint32_t> texels; // rows in surface order, A8R8G8B8 or X8R8G8B8
};

// Every level of a texture surface, top first.
std::vector<Level> Levels(IDirectDrawSurface7* surface) {
    std::vector<Level> levels;
    while (surface) {
        DDSURFACEDESC2 desc;
        EXPECT_EQ(surface->Lock(nullptr, &desc, 0, nullptr), DD_OK);
        Level level{desc.dwWidth, desc.dwHeight, {}};
        for (DWORD y = 0; y < desc.dwHeight; ++y)
            for (DWORD x = 0; x < desc.dwWidth; ++x) {
                uint32_t texel = 0;
                // Rows are lPitch bytes apart, which may be more than width * 4, so the row offset
                // comes from the pitch and only the step within a row from the texel size.
                std::memcpy(&texel, static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * 4, 4);
                level.texels.push_back(texel);
            }
        surface->Unlock(nullptr);
        levels.push_back(level);
        DDSCAPS2 caps;
        caps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_MIPMAP;
        IDirectDrawSurface7* next = nullptr;
        // The smallest level has nothing attached, so the failing call ends the walk; a surface
        // without mip levels gives one entry.
        if (FAILED(surface->GetAttachedSurface(&caps, &next)))
            break;
        // GetAttachedSurface adds a reference; it is given back at once because the chain itself
        // keeps the level alive while the top surface exists.
        next->Release();
        surface = next;
    }
    return levels;
}

// Packs R, G, B, A bytes into an ARGB value: {1, 2, 3, 4} gives 0x04010203 with alpha. Without
// alpha the top byte is 0, so the caller masks that byte out of the texel before comparing.
uint32_t Argb(const uint8_t* rgba, bool alpha) {
    return (alpha ? uint32_t{rgba[3]} << 24 : 0) | uint32_t{rgba[0]} << 16 | uint32_t{rgba[1]} << 8 | rgba[2];
}

class TextureTest : public RecordingRenderTest {
protected:
    void SetUp() override {
        RecordingRenderTest::SetUp();
        cLogger::Instance();
    }
    std::unique_ptr<Texture2D_D3D7> Upload(const Image& image, bool mipmapped) {
        std::unique_ptr<Texture2D_D3D7> texture(Texture2D_D3D7::Create(mipmapped, "", "", "test"));
        texture->CreateSurface(&image);
        return texture;
    }
};

TEST_F(TextureTest, PixelsArePackedIntoTheDeviceFormatRowZeroFirst) {
    Create();
    for (uint32_t depth : {32u, 24u, 8u}) {
        const Image image = CountingImage(4, 2, depth);
        auto texture = Upload(image, false);
        ASSERT_NE(texture->m_pSurface, nullptr);
        const std::vector<Level> levels = Levels(texture->m_pSurface);
        ASSERT_EQ(levels.size(), 1u);
        // Pixel i of the picture is compared with texel i of the surface, without turning rows
        // over: picture row 0 is surface row 0. A grey byte has to appear in all three colour
        // channels.
        for (uint32_t i = 0; i < 8; ++i) {
            const uint8_t* p = &image.m_pixels[i * image.BytesPerPixel()];
            const uint8_t rgba[4] = {p[0], depth == 8 ? p[0] : p[1], depth == 8 ? p[0] : p[2],
                                     depth == 32 ? p[3] : uint8_t{255}};
            // Pictures without alpha go into a surface whose top byte has no meaning, so only the
            // lower 24 bits count for depths 24 and 8.
            EXPECT_EQ(levels[0].texels[i] & (depth == 32 ? 0xFFFFFFFFu : 0x00FFFFFFu), Argb(rgba, depth == 32))
                << depth << " " << i;
        }
        // The count is in bytes of the source picture, not of the 32-bit surface: 8 pixels make
        // 32, 24 or 8.
        EXPECT_EQ(texture->m_bytes_uploaded, 8u * (depth == 8 ? 1 : depth / 8));
    }
}

TEST_F(TextureTest, MipChainHalvesDownToOnePixel) {
    Create();
    auto texture = Upload(SolidImage(256, 64, 24, cColor(0, 0, 1, 1)), true);
    const std::vector<Level> levels = Levels(texture->m_pSurface);
    // Each side halves until it is 1 and then stays there: after 4 x 1 only the width shrinks,
    // which makes nine levels for 256 x 64.
    const std::vector<std::pair<DWORD, DWORD>> sizes{{256, 64}, {128, 32}, {64, 16}, {32, 8}, {16, 4},
                                                     {8, 2},    {4, 1},    {2, 1},   {1, 1}};
    ASSERT_EQ(levels.size(), sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        EXPECT_EQ(std::make_pair(levels[i].width, levels[i].height), sizes[i]) << i;
        EXPECT_EQ(levels[i].texels[0] & 0xFFFFFF, 0x0000FFu) << i;
    }
    // The levels are made from the halved picture, so a pattern averages out level by level.
    Image checker;
    checker.Allocate(2, 2, 24);
    checker.m_pixels = {0, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 0};
    auto averaged = Upload(checker, true);
    const std::vector<Level> two = Levels(averaged->m_pSurface);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1].texels[0] & 0xFFFFFF, 0x808080u); // (0 + 255 + 255 + 0 + 2) / 4 = 128
}

TEST_F(TextureTest, SizesThatAreNoPowerOfTwoGiveAWhiteLevel) {
    D3D7GetControl().max_texture_size = 64;
    Create();
    // 300 x 200 rounds to 256 x 256 and is cut to the limit of 64; 48 lies midway between 32 and
    // 64 and goes up, 40 goes down to 32. 128 x 128 is a power of two, but above the limit, and
    // turns white as well.
    const struct {
        uint32_t width, height;
        DWORD surface_width, surface_height;
    } cases[] = {{300, 200, 64, 64}, {48, 40, 64, 32}, {128, 128, 64, 64}};
    for (const auto& c : cases) {
        auto texture = Upload(SolidImage(c.width, c.height, 24, cColor(1, 0, 0, 1)), false);
        const std::vector<Level> levels = Levels(texture->m_pSurface);
        EXPECT_EQ(texture->m_surface_width, c.surface_width);
        EXPECT_EQ(texture->m_surface_height, c.surface_height);
        EXPECT_EQ(texture->m_image->m_width, c.width); // the source keeps its size
        // The picture is red, so a white texel shows that its pixels were not scaled into the
        // surface.
        for (uint32_t texel : levels[0].texels)
            ASSERT_EQ(texel & 0xFFFFFF, 0xFFFFFFu) << c.width;
    }
}

TEST_F(TextureTest, NearestPowerOfTwoOfTheUsualSizes) {
    Create();
    // 300 is 44 away from 256 and 212 from 512, so it goes down; 384 is 128 away from both, and
    // the tie goes up.
    auto texture = Upload(SolidImage(300, 384, 24, cColor(1, 1, 1, 1)), false);
    EXPECT_EQ(texture->m_surface_width, 256u);
    EXPECT_EQ(texture->m_surface_height, 512u);
}

TEST_F(TextureTest, ShowMipMapsPaintsLevelOneRedAndKeepsThePictureBelow) {
    Create();
    g_video_settings.show_mip_maps = true;
    // 8 x 8 gives levels of 8, 4, 2 and 1. Levels 2 and 3 have to be green again, which would fail
    // if the red paint went into the picture the next levels are halved from.
    auto texture = Upload(SolidImage(8, 8, 24, cColor(0, 1, 0, 1)), true);
    const std::vector<Level> levels = Levels(texture->m_pSurface);
    ASSERT_EQ(levels.size(), 4u);
    EXPECT_EQ(levels[0].texels[0] & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(levels[1].texels[0] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(levels[2].texels[0] & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(levels[3].texels[0] & 0xFFFFFF, 0x00FF00u);
}

TEST_F(TextureTest, SurfacesAreManagedOnHardwareAndInSystemMemoryOnSoftware) {
    for (bool software : {false, true}) {
        // With the hardware device refused, Create falls back to software, where texture
        // management is not asked for and the surfaces lie in system memory instead.
        D3D7GetControl().fail_hardware_device = software;
        Create();
        auto texture = Upload(SolidImage(4, 4, 24, cColor(1, 1, 1, 1)), true);
        DDSURFACEDESC2 desc;
        texture->m_pSurface->GetSurfaceDesc(&desc);
        EXPECT_EQ((desc.ddsCaps.dwCaps2 & DDSCAPS2_TEXTUREMANAGE) != 0, !software);
        EXPECT_EQ((desc.ddsCaps.dwCaps & DDSCAPS_SYSTEMMEMORY) != 0, software);
        EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 32u);
        EXPECT_EQ(desc.ddpfPixelFormat.dwRGBAlphaBitMask, 0u); // 24-bit pictures get no alpha
        // The texture goes before the render system, since its surface belongs to that system's
        // device; both go before the next round calls Create again.
        texture.reset();
        system.reset();
    }
}

TEST_F(TextureTest, DeviceLossReleasesTheSurfaceAndRestoreRebuildsEveryLevel) {
    RenderSystem_D3D7& rs = Create();
    auto texture = Upload(CountingImage(4, 4, 32), true);
    const std::vector<Level> before = Levels(texture->m_pSurface);
    // CheckModeChanged followed by Reset plays a lost and restored device. The texture has no
    // resource names, so its levels can only come from the picture it still holds.
    rs.CheckModeChanged();
    rs.Reset(3);
    ASSERT_NE(texture->m_pSurface, nullptr);
    const std::vector<Level> after = Levels(texture->m_pSurface);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].texels, before[i].texels) << i;
    texture->OnDeviceLost();
    EXPECT_EQ(texture->m_pSurface, nullptr);
}

TEST_F(TextureTest, SetPutsTheSurfaceOnTheStage) {
    Create();
    auto texture = Upload(SolidImage(2, 2, 24, cColor(1, 1, 1, 1)), false);
    texture->Set(1);
    IDirectDrawSurface7* bound = nullptr;
    m_device->GetTexture(1, &bound);
    EXPECT_EQ(bound, texture->m_pSurface);
    bound->Release();
    // An empty texture unbinds.
    std::unique_ptr<Texture2D_D3D7> empty(Texture2D_D3D7::Create(false, "", "", "empty"));
    empty->CreateSurface(nullptr);
    EXPECT_EQ(empty->m_pSurface, nullptr);
    // Stage 1 still has the earlier texture on it, so a null result shows that Set cleared the
    // stage rather than doing nothing.
    empty->Set(1);
    m_device->GetTexture(1, &bound);
    EXPECT_EQ(bound, nullptr);
}

// Stands in front of the layer's DirectDraw object and fails chosen temporary surfaces: their creation,
// or their lock (handing out a pointer that must not be written through).
class FailingDirectDraw : public IDirectDraw7 {
public:
    // Keeps a plain pointer and takes no reference, so the real object must outlive the wrapper.
    // AddRef and Release count on the real object; the wrapper itself can live on the stack.
    explicit FailingDirectDraw(IDirectDraw7* real) : m_real(real) {}
    HRESULT QueryInterface(const GUID& iid, void** object) override { return m_real->QueryInterface(iid, object); }
    ULONG AddRef() override { return m_real->AddRef(); }
    ULONG Release() override { return m_real->Release(); }
    HRESULT GetCaps(DDCAPS* a, DDCAPS* b) override { return m_real->GetCaps(a, b); }
    HRESULT EnumDisplayModes(DWORD f, DDSURFACEDESC2* d, void* c, LPDDENUMMODESCALLBACK2 cb) override {
        return m_real->EnumDisplayModes(f, d, c, cb);
    }
    HRESULT SetCooperativeLevel(HWND w, DWORD f) override { return m_real->SetCooperativeLevel(w, f); }
    HRESULT TestCooperativeLevel() override { return m_real->TestCooperativeLevel(); }
    HRESULT RestoreAllSurfaces() override { return m_real->RestoreAllSurfaces(); }
    HRESULT GetDisplayMode(DDSURFACEDESC2* d) override { return m_real->GetDisplayMode(d); }
    HRESULT SetDisplayMode(DWORD w, DWORD h, DWORD b, DWORD r, DWORD f) override {
        return m_real->SetDisplayMode(w, h, b, r, f);
    }
    HRESULT CreateClipper(DWORD f, IDirectDrawClipper** c, IUnknown* o) override {
        return m_real->CreateClipper(f, c, o);
    }
    HRESULT WaitForVerticalBlank(DWORD f, HANDLE e) override { return m_real->WaitForVerticalBlank(f, e); }
    HRESULT CreateSurface(DDSURFACEDESC2* description, IDirectDrawSurface7** surface, IUnknown* outer) override {
        // Textures of a software device lie in system memory too, so that flag alone would not
        // pick out the temporary surfaces; the missing DDSD_TEXTURESTAGE does.
        const bool temporary =
            (description->ddsCaps.dwCaps & DDSCAPS_SYSTEMMEMORY) && !(description->dwFlags & DDSD_TEXTURESTAGE);
        // m_temporaries counts from 0 and moves only for temporary surfaces, whichever failure is
        // chosen: with m_fail_create = 1 the first one is made and the second is refused. The
        // default -1 matches no index.
        if (temporary && m_temporaries++ == m_fail_create)
            return DDERR_OUTOFMEMORY;
        const HRESULT result = m_real->CreateSurface(description, surface, outer);
        // The counter has already moved on, so the surface just made has index m_temporaries - 1.
        // The wrapper takes over the reference the real call gave out.
        if (temporary && m_temporaries - 1 == m_fail_lock && SUCCEEDED(result))
            *surface = new UnlockableSurface(*surface, m_guard);
        return result;
    }

    // A temporary surface whose Lock fails after filling in a pointer to the guard bytes.
    class UnlockableSurface : public IDirectDrawSurface7 {
    public:
        UnlockableSurface(IDirectDrawSurface7* real, uint8_t* guard) : m_real(real), m_guard(guard) {}
        HRESULT QueryInterface(const GUID& iid, void** object) override { return m_real->QueryInterface(iid, object); }
        ULONG AddRef() override { return ++m_refs; }
        ULONG Release() override {
            // The count is kept in a local because the members are gone after delete this. The
            // wrapper's last release gives back its one reference to the real surface.
            const ULONG left = --m_refs;
            if (left == 0) {
                m_real->Release();
                delete this;
            }
            return left;
        }
        HRESULT GetAttachedSurface(DDSCAPS2* c, IDirectDrawSurface7** s) override {
            return m_real->GetAttachedSurface(c, s);
        }
        HRESULT AddAttachedSurface(IDirectDrawSurface7* s) override { return m_real->AddAttachedSurface(s); }
        HRESULT GetSurfaceDesc(DDSURFACEDESC2* d) override { return m_real->GetSurfaceDesc(d); }
        HRESULT Lock(RECT*, DDSURFACEDESC2* d, DWORD, HANDLE) override {
            m_real->GetSurfaceDesc(d);
            // The description looks like that of a successful lock, so code that ignores the
            // result would write into m_guard, where the test can see it. The array has only 4
            // bytes.
            d->lpSurface = m_guard;
            return DDERR_SURFACELOST;
        }
        HRESULT Unlock(RECT* r) override { return m_real->Unlock(r); }
        HRESULT Blt(RECT* a, IDirectDrawSurface7* s, RECT* b, DWORD f, void* fx) override {
            return m_real->Blt(a, s, b, f, fx);
        }
        HRESULT Flip(IDirectDrawSurface7* t, DWORD f) override { return m_real->Flip(t, f); }
        HRESULT SetClipper(IDirectDrawClipper* c) override { return m_real->SetClipper(c); }
        HRESULT IsLost() override { return m_real->IsLost(); }
        HRESULT Restore() override { return m_real->Restore(); }

    private:
        IDirectDrawSurface7* m_real;
        // Points into the FailingDirectDraw that made the surface, which therefore has to live
        // longer.
        uint8_t* m_guard;
        ULONG m_refs = 1;
    };

    IDirectDraw7* m_real;
    int m_temporaries = 0;
    int m_fail_create = -1;
    int m_fail_lock = -1;
    uint8_t m_guard[4] = {0xAB, 0xAB, 0xAB, 0xAB};
};

TEST_F(TextureTest, ALevelWhoseTemporarySurfaceFailsIsSkipped) {
    Create();
    for (bool fail_lock : {false, true}) {
        // A new wrapper for each round starts the count at 0 again. The levels of a 4 x 4 picture
        // take one temporary surface each, so index 1 belongs to the 2 x 2 level.
        FailingDirectDraw failing(m_directdraw);
        (fail_lock ? failing.m_fail_lock : failing.m_fail_create) = 1;
        IDirectDraw7* real = m_directdraw;
        m_directdraw = &failing;
        testing::internal::CaptureStderr();
        auto texture = Upload(SolidImage(4, 4, 24, cColor(0, 0, 1, 1)), true);
        const std::string log = testing::internal::GetCapturedStderr();
        // An ASSERT below can leave the test early, so the real object is put back before it;
        // m_directdraw must not keep pointing at a local.
        m_directdraw = real;
        const std::vector<Level> levels = Levels(texture->m_pSurface);
        ASSERT_EQ(levels.size(), 3u);
        EXPECT_EQ(levels[0].texels[0] & 0xFFFFFF, 0x0000FFu);
        EXPECT_EQ(levels[1].texels[0], 0u) << "level 1 is left as it was";
        // Halving goes on past the skipped level, so the 1 x 1 level is still filled.
        EXPECT_EQ(levels[2].texels[0] & 0xFFFFFF, 0x0000FFu);
        EXPECT_EQ(failing.m_guard[0], 0xAB) << "nothing written through a failed lock";
        EXPECT_NE(log.find(fail_lock ? "temp_surface->Lock" : "&temp_surface"), std::string::npos) << log;
    }
}

class TextureResourceTest : public TextureTest {
protected:
    // 32 for a surface with alpha, 24 for one without, 0 without a surface.
    static uint32_t SurfaceDepth(IDirectDrawSurface7* surface) {
        DDSURFACEDESC2 desc;
        if (!surface || FAILED(surface->GetSurfaceDesc(&desc)))
            return 0;
        return desc.ddpfPixelFormat.dwRGBAlphaBitMask ? 32 : 24;
    }
    // Returns everything written to stderr during run, not only warnings. Captures of the same
    // stream cannot nest, so run must not start one of its own.
    std::string Warnings(const std::function<void()>& run) {
        testing::internal::CaptureStderr();
        run();
        return testing::internal::GetCapturedStderr();
    }
    FakeTextures textures;
};

TEST_F(TextureResourceTest, OpacityIsMergedOnlyIntoAMatchingTwentyFourBitPicture) {
    Create();
    textures.Add("d", SolidImage(4, 4, 24, cColor(1, 0, 0, 1)));
    textures.Add("d32", SolidImage(4, 4, 32, cColor(1, 0, 0, 1)));
    textures.Add("odd", SolidImage(3, 4, 24, cColor(1, 0, 0, 1)));
    textures.Add("o", SolidImage(4, 4, 8, cColor(0.5f, 0.5f, 0.5f, 1)));
    textures.Add("o8", SolidImage(8, 8, 8, cColor(0.5f, 0.5f, 0.5f, 1)));
    textures.Add("o3", SolidImage(3, 4, 8, cColor(0.5f, 0.5f, 0.5f, 1)));
    // Opacity is merged only when the diffuse picture has 24 bits and both sizes match. "d32"
    // keeps its own 32 bits, so its depth does not come from "o"; "missing" ends without a
    // surface, hence 0.
    const struct {
        const char* diffuse;
        const char* opacity;
        uint32_t depth;
        const char* warning;
    } cases[] = {
        {"d", "o", 32, nullptr},
        {"d", "o8", 24, "Texture Manager: \"\" image size should be the same as \"\""},
        {"d", "o3", 24, "Texture Manager: \"do3\" image size should be power of two"},
        {"d32", "o", 32, "Texture Manager: \"d32o\" image color depth should be 24 bit"},
        {"odd", "", 24, "Texture Manager: \"odd\" image size should be power of two"},
        {"missing", "o", 0, "Texture Manager: \"missingo\" image color depth should be 24 bit"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Texture2D_D3D7> texture;
        const std::string log = Warnings([&] {
            texture.reset(Texture2D_D3D7::Create(false, c.diffuse, c.opacity, std::string(c.diffuse) + c.opacity));
        });
        EXPECT_EQ(SurfaceDepth(texture->m_pSurface), c.depth) << c.diffuse << c.opacity;
        EXPECT_TRUE(texture->m_image.IsEmpty()) << "the picture is let go once the surface has it";
        if (c.warning)
            EXPECT_NE(log.find(c.warning), std::string::npos) << log;
        else
            EXPECT_EQ(log.find("Texture Manager"), std::string::npos) << log;
        if (c.depth == 32 && std::string(c.diffuse) == "d") {
            const std::vector<Level> levels = Levels(texture->m_pSurface);
            EXPECT_EQ(levels[0].texels[0], 0x7FFF0000u); // grey 127 as alpha
        }
    }
    // The references taken while building are all released again.
    for (auto& [name, resource] : textures.m_resources)
        EXPECT_EQ(resource->GetCount(), 0) << name;
}

// A texture built from resources holds no picture; a device restore reads the resources again for every
// level, without telling the warnings of the first build again.
TEST_F(TextureResourceTest, RestoreBuildsTheImageAgainFromTheResources) {
    RenderSystem_D3D7& rs = Create();
    textures.Add("d", CountingImage(8, 4, 24));
    textures.Add("o", CountingImage(8, 4, 8));
    textures.Add("odd", CountingImage(6, 4, 24));
    for (const char* diffuse : {"d", "odd"}) {
        std::unique_ptr<Texture2D_D3D7> texture;
        const std::string first = Warnings([&] { texture.reset(Texture2D_D3D7::Create(true, diffuse, "o", "t")); });
        ASSERT_NE(texture->m_pSurface, nullptr) << diffuse;
        EXPECT_TRUE(texture->m_image.IsEmpty()) << diffuse;
        const std::vector<Level> before = Levels(texture->m_pSurface);
        // Both pairs use "o", so its load counter shows in each round that a restore reads the
        // resources once, not once per level; the 8 x 4 picture has four levels.
        const int loads = textures.m_resources["o"]->m_loads;
        std::string again = Warnings([&] {
            rs.CheckModeChanged();
            rs.Reset(3);
        });
        ASSERT_NE(texture->m_pSurface, nullptr) << diffuse;
        EXPECT_TRUE(texture->m_image.IsEmpty()) << diffuse;
        EXPECT_EQ(textures.m_resources["o"]->m_loads, loads + 1) << diffuse;
        const std::vector<Level> after = Levels(texture->m_pSurface);
        ASSERT_EQ(after.size(), before.size()) << diffuse;
        for (size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(after[i].texels, before[i].texels) << diffuse << " level " << i;
        // Ties the warning to the picture: "d" must build silently, "odd" with its width of 6 must
        // warn.
        EXPECT_EQ(first.find("Texture Manager") == std::string::npos, std::string(diffuse) == "d") << first;
        EXPECT_EQ(again.find("Texture Manager"), std::string::npos) << again;
    }
    for (auto& [name, resource] : textures.m_resources)
        EXPECT_EQ(resource->GetCount(), 0) << name;
}

// A restore gives the texture that was made, or none with an error entry: a picture that changed in size
// or pixels, or went away, is not taken in its place.
TEST_F(TextureResourceTest, RestoreRefusesPicturesThatChangedOrWentAway) {
    RenderSystem_D3D7& rs = Create();
    // The 16 x 16 picture of "larger" no longer matches the 8 x 4 opacity, so the rebuilt image
    // has 24 bits. "repainted" keeps size and depth, so only its pixels can tell it from the first
    // one.
    const struct {
        const char* what;
        std::function<void(FakeTextures&)> change;
        const char* entry;
    } cases[] = {
        {"larger", [](FakeTextures& t) { t.m_resources["d"]->m_picture = CountingImage(16, 16, 24); },
         "Texture \"t\" not restored: its pictures changed (8x4, 32 bits before; 16x16, 24 bits now)"},
        {"repainted", [](FakeTextures& t) { t.m_resources["d"]->m_picture.Fill(cColor(0, 1, 0, 1)); },
         "Texture \"t\" not restored: its pictures changed (8x4, 32 bits before; 8x4, 32 bits now)"},
        {"gone",
         [](FakeTextures& t) {
             t.m_resources["d"]->Unregister();
             t.m_resources.erase("d");
         },
         "Texture \"t\" not restored: \"d\" cannot be read (8x4, 32 bits before; 0x0, 0 bits now)"},
    };
    for (const auto& c : cases) {
        textures.Add("d", CountingImage(8, 4, 24));
        textures.Add("o", CountingImage(8, 4, 8));
        std::unique_ptr<Texture2D_D3D7> texture(Texture2D_D3D7::Create(false, "d", "o", "t"));
        ASSERT_NE(texture->m_pSurface, nullptr) << c.what;
        c.change(textures);
        const std::string log = Warnings([&] {
            rs.CheckModeChanged();
            rs.Reset(3);
        });
        EXPECT_EQ(texture->m_pSurface, nullptr) << c.what;
        EXPECT_NE(log.find(c.entry), std::string::npos) << c.what << ": " << log;
    }
}

TEST_F(TextureResourceTest, TheCacheBuildsEachTextureOnce) {
    Create();
    textures.Add("a_b", SolidImage(2, 2, 24, cColor(1, 1, 1, 1)));
    textures.Add("a", SolidImage(2, 2, 24, cColor(1, 1, 1, 1)));
    textures.Add("b_c", SolidImage(2, 2, 8, cColor(1, 1, 1, 1)));
    textures.Add("c", SolidImage(2, 2, 8, cColor(1, 1, 1, 1)));
    TextureManager manager;
    // Two empty names give an empty pointer and leave no entry behind in the cache.
    EXPECT_TRUE(manager.GetTexture("", "", true).IsEmpty());
    EXPECT_TRUE(manager.m_entries.empty());

    cSharedPtr<TextureEntry> first = manager.GetTexture("a_b", "c", true);
    ASSERT_FALSE(first.IsEmpty());
    EXPECT_EQ(manager.GetTexture("a_b", "c", true), first);
    EXPECT_EQ(first->m_texture->m_name, "a_bc");
    EXPECT_EQ(textures.m_resources["a_b"]->m_loads, 1);
    // Without mip maps, and a pair whose names join to the same text: other textures.
    EXPECT_FALSE(manager.GetTexture("a_b", "c", false) == first);
    // With an underscore between the names both pairs would read a_b_c, so the cache has to keep
    // the two names apart.
    EXPECT_FALSE(manager.GetTexture("a", "b_c", true) == first);
    EXPECT_EQ(manager.m_entries.size(), 3u);
    EXPECT_TRUE(first->m_texture->m_mipmapped);
    EXPECT_EQ(first->m_diffuse, "");
}

TEST_F(TextureResourceTest, AnEntryForADecodedImageUploadsIt) {
    Create();
    TextureEntry entry("picture", CountingImage(2, 2, 32), false);
    auto* texture = static_cast<Texture2D_D3D7*>(entry.m_texture.Get());
    ASSERT_NE(texture->m_pSurface, nullptr);
    EXPECT_EQ(texture->m_name, "picture");
    // A picture handed over directly stays in the texture, unlike one read from resources: there
    // is no name from which a restore could read it again.
    EXPECT_EQ(texture->m_image->m_width, 2u);
}

// Textures made while builds are deferred read no picture until they are set on a stage, built by hand or
// reached by BuildDeferred (oldest first); each then holds the texture an immediate build gives. One that
// goes while it waits leaves the queue, and a device restore leaves the waiting ones waiting.
TEST_F(TextureResourceTest, DeferredBuildsReadNothingUntilNeededAndGiveTheSameTexture) {
    RenderSystem_D3D7& rs = Create();
    textures.Add("d", CountingImage(8, 4, 24));
    textures.Add("o", CountingImage(8, 4, 8));
    textures.Add("e", CountingImage(4, 4, 32));
    // Built at once, this texture gives the levels the deferred one must match. Both counters are
    // read after it, so its own first load and build are not counted below.
    const std::unique_ptr<Texture2D_D3D7> now(Texture2D_D3D7::Create(true, "d", "o", "t"));
    const std::vector<Level> expected = Levels(now->m_pSurface);
    const int loads = textures.m_resources["d"]->m_loads;
    const size_t built = Texture2D_D3D7::BuiltFromResourcesCount();

    Texture2D_D3D7::DeferBuilds(true);
    std::unique_ptr<Texture2D_D3D7> set(Texture2D_D3D7::Create(true, "d", "o", "t"));
    std::unique_ptr<Texture2D_D3D7> gone(Texture2D_D3D7::Create(false, "d", "", "gone"));
    std::unique_ptr<Texture2D_D3D7> first(Texture2D_D3D7::Create(false, "e", "", "first"));
    std::unique_ptr<Texture2D_D3D7> second(Texture2D_D3D7::Create(true, "d", "o", "second"));
    Texture2D_D3D7::DeferBuilds(false);
    EXPECT_EQ(Texture2D_D3D7::DeferredCount(), 4u);
    for (const auto* texture : {set.get(), gone.get(), first.get(), second.get()})
        EXPECT_EQ(texture->m_pSurface, nullptr) << texture->m_name;
    EXPECT_EQ(textures.m_resources["d"]->m_loads, loads);
    EXPECT_EQ(textures.m_resources["e"]->m_loads, 0);

    const std::string restore = Warnings([&] {
        rs.CheckModeChanged();
        rs.Reset(3);
    });
    EXPECT_EQ(restore.find("not restored"), std::string::npos) << restore;
    EXPECT_EQ(set->m_pSurface, nullptr);
    EXPECT_EQ(Texture2D_D3D7::DeferredCount(), 4u);

    set->Set(0);
    ASSERT_NE(set->m_pSurface, nullptr);
    IDirectDrawSurface7* bound = nullptr;
    m_device->GetTexture(0, &bound);
    EXPECT_EQ(bound, set->m_pSurface);
    if (bound)
        bound->Release();
    const std::vector<Level> levels = Levels(set->m_pSurface);
    ASSERT_EQ(levels.size(), expected.size());
    for (size_t i = 0; i < levels.size(); ++i)
        EXPECT_EQ(levels[i].texels, expected[i].texels) << "level " << i;
    EXPECT_EQ(set->m_surface_width, now->m_surface_width);
    // Set has already built one texture and taken it from the queue; with this one destroyed, 4 -
    // 1 - 1 = 2 still wait.
    gone.reset();
    EXPECT_EQ(Texture2D_D3D7::DeferredCount(), 2u);

    // The argument limits how many are built, and the result says whether any still wait: 1 builds
    // first and leaves second, 5 builds second and finds nothing more.
    EXPECT_TRUE(Texture2D_D3D7::BuildDeferred(1));
    EXPECT_NE(first->m_pSurface, nullptr) << "the oldest first";
    EXPECT_EQ(second->m_pSurface, nullptr);
    EXPECT_FALSE(Texture2D_D3D7::BuildDeferred(5));
    EXPECT_NE(second->m_pSurface, nullptr);
    EXPECT_EQ(Texture2D_D3D7::DeferredCount(), 0u);
    // set, first and second were built from the queue; gone was not, and the rebuild of now during
    // the restore does not count.
    EXPECT_EQ(Texture2D_D3D7::BuiltFromResourcesCount(), built + 3);
    // Built once: neither a second Set nor Build reads the pictures again.
    const int after = textures.m_resources["d"]->m_loads;
    set->Set(0);
    second->Build();
    EXPECT_EQ(textures.m_resources["d"]->m_loads, after);
    for (auto& [name, resource] : textures.m_resources)
        EXPECT_EQ(resource->GetCount(), 0) << name;
}

} // namespace
