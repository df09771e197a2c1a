// The DirectDraw / Direct3D object model on the recording backend: surfaces, mip chains, reference
// counts, texture formats and the checks that keep the device from reading outside the caller's data.
#include "platform/video/d3d7_control.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Gives each test its own DirectDraw object on the recording backend and checks for leaks
// afterwards. A test must release every object it makes, because surfaces and Direct3D hold
// references on dd and would make the final count in TearDown non-zero.
class D3D7LayerTest : public testing::Test {
protected:
    void SetUp() override {
        D3D7ResetControl();
        // The backend has to be chosen before DirectDrawCreateEx, as objects keep the one their
        // DirectDraw was made with.
        D3D7GetControl().backend = D3D7Backend::Recording;
        ASSERT_EQ(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&dd), IID_IDirectDraw7, nullptr), DD_OK);
        dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
    }
    void TearDown() override {
        // TearDown runs even when the assertion in SetUp fails, and dd may then still be null.
        if (dd) {
            EXPECT_EQ(dd->Release(), 0u);
        }
        EXPECT_EQ(D3D7LiveObjects(), 0);
        D3D7ResetControl();
    }

    // Makes a 32-bit texture with alpha and hands the caller one reference to release. The result
    // stays null if creation fails, which is reported as a test failure without ending the test.
    IDirectDrawSurface7* Texture(DWORD width, DWORD height, DWORD levels, DWORD extra_caps = 0) {
        DDSURFACEDESC2 desc;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE | extra_caps;
        // More than one level needs the count, its flag and both the mipmap and complex caps
        // together; a single level is asked for as a plain texture.
        if (levels > 1) {
            desc.dwFlags |= DDSD_MIPMAPCOUNT;
            desc.dwMipMapCount = levels;
            desc.ddsCaps.dwCaps |= DDSCAPS_MIPMAP | DDSCAPS_COMPLEX;
        }
        desc.dwWidth = width;
        desc.dwHeight = height;
        desc.ddpfPixelFormat.dwFlags = DDPF_RGB | DDPF_ALPHAPIXELS;
        desc.ddpfPixelFormat.dwRGBBitCount = 32;
        desc.ddpfPixelFormat.dwRGBAlphaBitMask = 0xFF000000;
        IDirectDrawSurface7* surface = nullptr;
        EXPECT_EQ(dd->CreateSurface(&desc, &surface, nullptr), DD_OK);
        return surface;
    }

    IDirectDraw7* dd = nullptr;
};

// Walks the chain from the top through GetAttachedSurface until no smaller level is found. Each
// side halves on its own but stops at 1, so 8 x 2 gives 4 x 1, then 2 x 1, then 1 x 1.
TEST_F(D3D7LayerTest, MipChainLevelsHalveDownToOnePixel) {
    IDirectDrawSurface7* top = Texture(8, 2, 4);
    std::vector<std::pair<DWORD, DWORD>> sizes;
    IDirectDrawSurface7* level = top;
    // The loop releases every level it visits, including the first, so this extra reference keeps
    // top alive for the Release at the end.
    level->AddRef();
    for (;;) {
        DDSURFACEDESC2 desc;
        level->GetSurfaceDesc(&desc);
        sizes.emplace_back(desc.dwWidth, desc.dwHeight);
        DDSCAPS2 caps;
        caps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_MIPMAP;
        IDirectDrawSurface7* next = nullptr;
        const HRESULT result = level->GetAttachedSurface(&caps, &next);
        // The next level came with its own reference, so the current one can be let go before
        // moving on. This also covers the last level, where the lookup fails and the loop ends.
        level->Release();
        if (FAILED(result)) {
            EXPECT_EQ(result, DDERR_NOTFOUND);
            break;
        }
        level = next;
    }
    EXPECT_EQ(sizes, (std::vector<std::pair<DWORD, DWORD>>{{8, 2}, {4, 1}, {2, 1}, {1, 1}}));
    EXPECT_EQ(top->Release(), 0u);
}

TEST_F(D3D7LayerTest, LockUnlockAndBltCopyPixels) {
    IDirectDrawSurface7* temp = Texture(2, 2, 1, DDSCAPS_SYSTEMMEMORY);
    IDirectDrawSurface7* destination = Texture(2, 2, 1);
    DDSURFACEDESC2 locked;
    ASSERT_EQ(temp->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr), DD_OK);
    // Two texels of 4 bytes give a pitch of 8, with no padding between rows, so the single 16-byte
    // memcpy below fills both rows.
    EXPECT_EQ(locked.lPitch, 8);
    // A second lock is refused while the first is held. It is given the same descriptor, whose
    // lpSurface the memcpy below still uses, so the refusal must leave that pointer usable.
    EXPECT_EQ(temp->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
    const uint32_t texels[4] = {1, 2, 3, 4};
    std::memcpy(locked.lpSurface, texels, sizeof(texels));
    EXPECT_EQ(temp->Unlock(nullptr), DD_OK);
    EXPECT_EQ(temp->Unlock(nullptr), DDERR_NOTLOCKED);
    ASSERT_EQ(destination->Blt(nullptr, temp, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    ASSERT_EQ(destination->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(std::memcmp(locked.lpSurface, texels, sizeof(texels)), 0);
    destination->Unlock(nullptr);
    temp->Release();
    destination->Release();
}

TEST_F(D3D7LayerTest, ObjectsHoldTheirOwnersUntilReleased) {
    IDirect3D7* d3d = nullptr;
    ASSERT_EQ(dd->QueryInterface(IID_IDirect3D7, reinterpret_cast<void**>(&d3d)), DD_OK);
    IDirectDrawSurface7* texture = Texture(4, 4, 1);
    EXPECT_EQ(dd->AddRef(), 4u); // ours, Direct3D's, the texture's, this one
    dd->Release();
    texture->Release();
    d3d->Release();
    // With the texture and Direct3D gone, only dd itself is left.
    EXPECT_EQ(D3D7LiveObjects(), 1);
}

TEST_F(D3D7LayerTest, DeviceRefusesBadStagesFormatsAndIndices) {
    // With two units, stages 0 and 1 are valid and stage 2 is the first one refused.
    D3D7GetControl().texture_units = 2;
    DDSURFACEDESC2 back_desc;
    back_desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    back_desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE;
    back_desc.dwWidth = 16;
    back_desc.dwHeight = 16;
    IDirectDrawSurface7* back = nullptr;
    ASSERT_EQ(dd->CreateSurface(&back_desc, &back, nullptr), DD_OK);
    IDirect3D7* d3d = nullptr;
    dd->QueryInterface(IID_IDirect3D7, reinterpret_cast<void**>(&d3d));
    IDirect3DDevice7* device = nullptr;
    ASSERT_EQ(d3d->CreateDevice(IID_IDirect3DTnLHalDevice, back, &device), D3D_OK);

    IDirectDrawSurface7* texture = Texture(4, 4, 1);
    EXPECT_EQ(device->SetTexture(1, texture), D3D_OK);
    EXPECT_EQ(device->SetTexture(2, texture), DDERR_INVALIDPARAMS);
    // The back buffer was made without DDSCAPS_TEXTURE, so it cannot be bound to a stage.
    EXPECT_EQ(device->SetTexture(0, back), DDERR_INVALIDSURFACETYPE);
    D3DLIGHT7 light;
    EXPECT_EQ(device->SetLight(0, &light), DDERR_INVALIDPARAMS); // type 0 is no light type

    float vertices[3 * 3] = {};
    WORD good[3] = {0, 1, 2};
    // Three vertices allow indices 0 to 2, so the 3 points just past the end of the array.
    WORD bad[3] = {0, 1, 3};
    device->BeginScene();
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_XYZ, vertices, 3, good, 3, 0), D3D_OK);
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_XYZ, vertices, 3, bad, 3, 0),
              DDERR_INVALIDPARAMS);
    // The scene opened above is still open, as the refused draw did not end it.
    EXPECT_EQ(device->BeginScene(), D3DERR_SCENE_IN_SCENE);
    device->EndScene();

    // 32-bit formats first, with alpha before without; then the 16-bit ones.
    std::vector<std::pair<DWORD, DWORD>> formats;
    // The lambda captures nothing so that it can convert to a plain function pointer; the vector
    // reaches it through the context argument instead.
    device->EnumTextureFormats(
        [](DDPIXELFORMAT* format, void* context) -> HRESULT {
            static_cast<std::vector<std::pair<DWORD, DWORD>>*>(context)->emplace_back(format->dwRGBBitCount,
                                                                                      format->dwRGBAlphaBitMask);
            return DDENUMRET_OK;
        },
        &formats);
    EXPECT_EQ(formats,
              (std::vector<std::pair<DWORD, DWORD>>{{32, 0xFF000000}, {32, 0}, {16, 0}, {16, 0x8000}, {16, 0xF000}}));

    texture->Release(); // the device still holds it
    // Destroying the device drops its hold on the texture bound to stage 1. If it did not, the
    // texture would stay alive and the live object check in TearDown would fail.
    EXPECT_EQ(device->Release(), 0u);
    back->Release();
    d3d->Release();
}

TEST_F(D3D7LayerTest, ObjectsKeepTheBackendTheirDirectDrawWasMadeWith) {
    // Switched after SetUp has already made dd on the recording backend, so a new texture must
    // still show up in the call log.
    D3D7GetControl().backend = D3D7Backend::OpenGL;
    // Clears what SetUp may have logged, so the single entry expected below can only come from
    // this texture.
    D3D7CallLog().clear();
    IDirectDrawSurface7* texture = Texture(4, 4, 1);
    ASSERT_EQ(D3D7CallLog().size(), 1u);
    EXPECT_EQ(D3D7CallLog()[0].op, "CreateSurface");
    texture->Release();
}

} // namespace
