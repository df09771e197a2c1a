#include "engine/render/rendersystem_d3d7.h"

#include "engine/core/logger.h"
#include "engine/render/checkdirectxresult.h"
#include "engine/render/indexbuffer.h"
#include "engine/render/vertexbuffer.h"
#include "engine/render/videosettings.h"
#include "gui/sources/application.h"

#include <algorithm>
#include <cstring>

namespace {

HWND ApplicationWindow() {
    cApplication* app = cApplication::Instance();
    return app ? app->m_hwnd : nullptr;
}

D3DMATRIX ToD3D(const cMatrix4& matrix) {
    D3DMATRIX m;
    std::memcpy(&m.m[0][0], matrix.m, sizeof(m.m));
    return m;
}

template <class T> void ReleaseAndClear(T*& object) {
    if (object)
        object->Release();
    object = nullptr;
}

} // namespace

D3DBLEND GetBlendD3D(uint32_t code) {
    switch (code) {
    case 0:
    case 1:
        return D3DBLEND_ONE;
    case 2:
        return D3DBLEND_DESTCOLOR;
    case 3:
        return D3DBLEND_INVDESTCOLOR;
    case 4:
        return D3DBLEND_SRCALPHA;
    case 5:
        return D3DBLEND_INVSRCALPHA;
    case 6:
        return D3DBLEND_DESTALPHA;
    case 7:
        return D3DBLEND_INVDESTALPHA;
    case 8:
        return D3DBLEND_SRCALPHASAT;
    case 9:
        return D3DBLEND_SRCCOLOR;
    case 10:
        return D3DBLEND_INVSRCCOLOR;
    default:
        return D3DBLEND_ZERO;
    }
}

D3DCULL GetCullModeD3D(uint32_t mode) {
    if (mode == 1)
        return D3DCULL_CW;
    if (mode == 2)
        return D3DCULL_CCW;
    return D3DCULL_NONE;
}

D3DTEXTUREADDRESS GetTextureAdressD3D(bool wrap) {
    return wrap ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP;
}

RenderSystem_D3D7* RenderSystem_D3D7::Create() {
    return new RenderSystem_D3D7();
}

RenderSystem_D3D7::RenderSystem_D3D7() {
    QV_LOG_MESSAGE("\nInitialization of m_d3d subsystem...");
    m_device = nullptr;
    BuildDeviceList();
    CreateDeviceWithFallback(true);
    m_device_ready = true;
    SetDefaultStates();
    QV_LOG_MESSAGE(" ");
}

RenderSystem_D3D7::~RenderSystem_D3D7() {
    QV_LOG_WARNING("\nm_d3d Subsystem destroying:");
    std::vector<DeviceObject*>& objects = DeviceObjectList();
    for (size_t i = 0; i < objects.size(); ++i)
        objects[i]->OnDeviceLost();
    ReleaseDevice();
}

// ---------------------------------------------------------------------------------------------
// States

void RenderSystem_D3D7::SetDefaultStates() {
    RenderSystem::SetDefaultStates();
    if (!m_device)
        return;
    for (DWORD i = 0; i < DeviceCaps.wMaxSimultaneousTextures; ++i) {
        QV_CHECK_DX(m_device->SetTexture(i, nullptr), "m_device->SetTexture(i, NULL)");
        SetMaxAnisotropy(i, 1);
        SetFilter(i, 1);
        SetAddressU(i, true);
        SetAddressV(i, true);
        SetTextureTransform(i, IDENTITY_MATRIX);
        QV_CHECK_DX(m_device->SetTextureStageState(i, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2),
                    "m_device->SetTextureStageState(i, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2)");
        QV_CHECK_DX(m_device->SetTextureStageState(i, D3DTSS_TEXCOORDINDEX, 0),
                    "m_device->SetTextureStageState(i, D3DTSS_TEXCOORDINDEX, 0)");
        QV_CHECK_DX(m_device->SetTextureStageState(i, D3DTSS_COLOROP, D3DTOP_MODULATE),
                    "m_device->SetTextureStageState(i, D3DTSS_COLOROP, D3DTOP_MODULATE)");
        QV_CHECK_DX(m_device->SetTextureStageState(i, D3DTSS_ALPHAARG1, D3DTA_TEXTURE),
                    "m_device->SetTextureStageState(i, D3DTSS_ALPHAARG1, D3DTA_TEXTURE)");
        QV_CHECK_DX(m_device->SetTextureStageState(i, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE),
                    "m_device->SetTextureStageState(i, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE)");
        QV_CHECK_DX(m_device->SetTextureStageState(i, D3DTSS_ALPHAOP, i == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE),
                    "m_device->SetTextureStageState(i, D3DTSS_ALPHAOP, i == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE )");
    }
    D3DMATERIAL7 material;
    material.diffuse = {1, 1, 1, 1};
    material.ambient = {0.6f, 0.6f, 0.6f, 1};
    material.specular = {0, 0, 0, 0};
    material.emissive = {0, 0, 0, 1};
    material.power = 0.0f;
    m_device->SetMaterial(&material);
    QV_CHECK_DX(m_device->SetRenderState(D3DRENDERSTATE_COLORVERTEX, FALSE),
                "m_device->SetRenderState(D3DRENDERSTATE_COLORVERTEX, FALSE)");
}

void RenderSystem_D3D7::SetWorldMatrix(const cMatrix4& matrix) {
    if (!m_device)
        return;
    D3DMATRIX m = ToD3D(matrix);
    QV_CHECK_DX(m_device->SetTransform(D3DTRANSFORMSTATE_WORLD, &m),
                "m_device->SetTransform(D3DTRANSFORMSTATE_WORLD, const_cast<D3DMATRIX*>(pm))");
}

void RenderSystem_D3D7::SetAmbient(const cColor& color) {
    if (m_device)
        m_device->SetRenderState(D3DRENDERSTATE_AMBIENT, PackColorTruncated(color));
}

void RenderSystem_D3D7::SetBlend(uint32_t source, uint32_t destination) {
    if (!m_device)
        return;
    QV_CHECK_DX(m_device->SetRenderState(D3DRENDERSTATE_SRCBLEND, GetBlendD3D(source)),
                "m_device->SetRenderState(D3DRENDERSTATE_SRCBLEND, GetBlendD3D(_src ) )");
    QV_CHECK_DX(m_device->SetRenderState(D3DRENDERSTATE_DESTBLEND, GetBlendD3D(destination)),
                "m_device->SetRenderState(D3DRENDERSTATE_DESTBLEND, GetBlendD3D(_dst))");
}

void RenderSystem_D3D7::SetMaxAnisotropy(uint32_t stage, uint32_t value) {
    if (!m_device)
        return;
    QV_CHECK_DX(m_device->SetTextureStageState(stage, D3DTSS_MAXANISOTROPY, value),
                "m_device->SetTextureStageState( _index, D3DTSS_MAXANISOTROPY, _anisotropy )");
}

void RenderSystem_D3D7::SetFilter(uint32_t stage, uint32_t mode) {
    if (!m_device)
        return;
    switch (mode) {
    case 0:
        QV_CHECK_DX(m_device->SetTextureStageState(stage, D3DTSS_MAGFILTER, D3DTFG_POINT),
                    "m_device->SetTextureStageState(_index, D3DTSS_MAGFILTER, D3DTFG_POINT)");
        QV_CHECK_DX(m_device->SetTextureStageState(stage, D3DTSS_MINFILTER, D3DTFN_POINT),
                    "m_device->SetTextureStageState(_index, D3DTSS_MINFILTER, D3DTFN_POINT)");
        QV_CHECK_DX(m_device->SetTextureStageState(stage, D3DTSS_MIPFILTER, D3DTFP_NONE),
                    "m_device->SetTextureStageState(_index, D3DTSS_MIPFILTER, D3DTFP_NONE)");
        break;
    case 1:
        QV_CHECK_DX(m_device->SetTextureStageState(stage, D3DTSS_MAGFILTER, D3DTFG_LINEAR),
                    "m_device->SetTextureStageState(_index, D3DTSS_MAGFILTER, D3DTFG_LINEAR)");
        QV_CHECK_DX(m_device->SetTextureStageState(stage, D3DTSS_MINFILTER, D3DTFN_LINEAR),
                    "m_device->SetTextureStageState(_index, D3DTSS_MINFILTER, D3DTFN_LINEAR)");
        QV_CHECK_DX(m_device->SetTextureStageState(stage, D3DTSS_MIPFILTER, D3DTFP_NONE),
                    "m_device->SetTextureStageState(_index, D3DTSS_MIPFILTER, D3DTFP_NONE)");
        break;
    case 2:
        if (g_video_settings.texture_anisotropy > 1) {
            QV_CHECK_DX(m_device->SetTextureStageState(stage, D3DTSS_MAGFILTER, D3DTFG_ANISOTROPIC),
                        "m_device->SetTextureStageState(_index, D3DTSS_MAGFILTER, D3DTFG_ANISOTROPIC)");
            QV_CHECK_DX(m_device->SetTextureStageState(stage, D3DTSS_MINFILTER, D3DTFN_ANISOTROPIC),
                        "m_device->SetTextureStageState(_index, D3DTSS_MINFILTER, D3DTFN_ANISOTROPIC)");
        } else {
            QV_CHECK_DX(m_device->SetTextureStageState(stage, D3DTSS_MAGFILTER, D3DTFG_LINEAR),
                        "m_device->SetTextureStageState(_index, D3DTSS_MAGFILTER, D3DTFG_LINEAR)");
            QV_CHECK_DX(m_device->SetTextureStageState(stage, D3DTSS_MINFILTER, D3DTFN_LINEAR),
                        "m_device->SetTextureStageState(_index, D3DTSS_MINFILTER, D3DTFN_LINEAR)");
        }
        QV_CHECK_DX(m_device->SetTextureStageState(stage, D3DTSS_MIPFILTER, D3DTFP_LINEAR),
                    "m_device->SetTextureStageState(_index, D3DTSS_MIPFILTER, D3DTFP_LINEAR)");
        break;
    default:
        break;
    }
}

void RenderSystem_D3D7::SetTextureTransform(uint32_t stage, const cMatrix4& matrix) {
    if (!m_device)
        return;
    D3DMATRIX m = ToD3D(matrix);
    const auto state = static_cast<D3DTRANSFORMSTATETYPE>(D3DTRANSFORMSTATE_TEXTURE0 + stage);
    QV_CHECK_DX(m_device->SetTransform(state, &m), "m_device->SetTransform( state, const_cast<D3DMATRIX*>( pm ) )");
}

void RenderSystem_D3D7::SetCullMode(uint32_t mode) {
    if (!m_device)
        return;
    QV_CHECK_DX(m_device->SetRenderState(D3DRENDERSTATE_CULLMODE, GetCullModeD3D(mode)),
                "m_device->SetRenderState(D3DRENDERSTATE_CULLMODE, GetCullModeD3D( _mode ))");
}

void RenderSystem_D3D7::SetAddressU(uint32_t stage, bool wrap) {
    if (!m_device)
        return;
    QV_CHECK_DX(m_device->SetTextureStageState(stage, D3DTSS_ADDRESSU, GetTextureAdressD3D(wrap)),
                "m_device->SetTextureStageState( _index, D3DTSS_ADDRESSU, GetTextureAdressD3D(_adress ) )");
}

void RenderSystem_D3D7::SetAddressV(uint32_t stage, bool wrap) {
    if (!m_device)
        return;
    QV_CHECK_DX(m_device->SetTextureStageState(stage, D3DTSS_ADDRESSV, GetTextureAdressD3D(wrap)),
                "m_device->SetTextureStageState( _index, D3DTSS_ADDRESSV, GetTextureAdressD3D(_adress ) )");
}

void RenderSystem_D3D7::SetAlphaBlend(bool on) {
    m_alpha_blend = on;
    if (!m_device)
        return;
    QV_CHECK_DX(m_device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, on),
                "m_device->SetRenderState( D3DRENDERSTATE_ALPHABLENDENABLE, _enable )");
}

void RenderSystem_D3D7::SetLighting(bool on) {
    m_lighting = on;
    if (!m_device)
        return;
    QV_CHECK_DX(m_device->SetRenderState(D3DRENDERSTATE_LIGHTING, on),
                "m_device->SetRenderState(D3DRENDERSTATE_LIGHTING, _enable )");
}

void RenderSystem_D3D7::SetNormalizeNormals(bool on) {
    if (!m_device)
        return;
    QV_CHECK_DX(m_device->SetRenderState(D3DRENDERSTATE_NORMALIZENORMALS, on),
                "m_device->SetRenderState( D3DRENDERSTATE_NORMALIZENORMALS, _enable )");
}

void RenderSystem_D3D7::SetZEnable(bool on) {
    if (!m_device)
        return;
    QV_CHECK_DX(m_device->SetRenderState(D3DRENDERSTATE_ZENABLE, on),
                "m_device->SetRenderState(D3DRENDERSTATE_ZENABLE, _enable )");
}

void RenderSystem_D3D7::SetZWrite(bool on) {
    if (!m_device)
        return;
    QV_CHECK_DX(m_device->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, on),
                "m_device->SetRenderState( D3DRENDERSTATE_ZWRITEENABLE, _enable )");
}

void RenderSystem_D3D7::UnbindTexture(int stage) {
    if (!m_device || stage < 0 || stage >= static_cast<int>(DeviceCaps.wMaxSimultaneousTextures))
        return;
    QV_CHECK_DX(m_device->SetTexture(static_cast<DWORD>(stage), nullptr), "m_device->SetTexture( stage, 0 )");
}

// ---------------------------------------------------------------------------------------------
// Device lifecycle

void RenderSystem_D3D7::CheckModeChanged() {
    m_needs_restore = true;
    RenderSystem::CheckModeChanged();
}

void RenderSystem_D3D7::TestDevice() {
    if (!m_directdraw) {
        m_device_ready = false;
        return;
    }
    const HRESULT result = m_directdraw->TestCooperativeLevel();
    if (SUCCEEDED(result)) {
        if (!m_device_ready) {
            if (SUCCEEDED(m_directdraw->RestoreAllSurfaces())) {
                m_device_ready = true;
            } else {
                m_needs_reset = true;
                m_needs_restore = true;
            }
        }
        return;
    }
    m_device_ready = false;
    if (result == DDERR_WRONGMODE && !g_video_settings.fullscreen) {
        m_needs_reset = true;
        m_needs_restore = true;
    }
}

void RenderSystem_D3D7::Reset(uint32_t flags) {
    std::vector<DeviceObject*>& objects = DeviceObjectList();
    if (flags & 1) {
        QV_LOG_WARNING("\nReseting m_d3d device:");
        if (m_needs_restore)
            for (size_t i = 0; i < objects.size(); ++i)
                objects[i]->OnDeviceLost();
        QV_LOG_WARNING("........................................................");
        ReleaseDevice();
        QV_LOG_WARNING("........................................................");
        CreateDeviceWithFallback(false);
        QV_LOG_WARNING("........................................................");
        SetDefaultStates();
    }
    if ((flags & 2) && m_needs_restore)
        for (size_t i = 0; i < objects.size(); ++i)
            objects[i]->OnDeviceRestore();
    RenderSystem::Reset(flags);
}

// ---------------------------------------------------------------------------------------------
// Frames

void RenderSystem_D3D7::BeginFrame() {
    if (!m_device)
        return;
    if (d3d_clear_flags != 0) {
        DWORD flags = 0;
        if (d3d_clear_flags & 1)
            flags |= D3DCLEAR_TARGET;
        if (d3d_clear_flags & 2)
            flags |= D3DCLEAR_ZBUFFER;
        if (d3d_clear_flags & 4)
            flags |= D3DCLEAR_STENCIL;
        const cColor color(clear_color.x, clear_color.y, clear_color.z, clear_color.w);
        QV_CHECK_DX(m_device->Clear(0, nullptr, flags, PackColorTruncated(color), 1.0f, 0),
                    "m_device->Clear( 0, NULL, d3d_clear_flags, D3DRGBA(clear_color.x, clear_color.y, "
                    "clear_color.z, clear_color.w), 1.0f, 0 )");
    }
    if (m_device->BeginScene() == DDERR_SURFACELOST) {
        m_directdraw->RestoreAllSurfaces();
        m_device->BeginScene();
    }
}

void RenderSystem_D3D7::EndFrame() {
    if (m_device && m_device->EndScene() == DDERR_SURFACELOST)
        m_directdraw->RestoreAllSurfaces();
}

void RenderSystem_D3D7::Present() {
    if (!m_device_ready || !m_primary || !m_back_buffer)
        return;
    cApplication* app = cApplication::Instance();
    HRESULT result;
    if (app && app->m_fullscreen) {
        DWORD flags = DDFLIP_WAIT;
        if (!g_video_settings.vsync)
            flags |= DDFLIP_NOVSYNC;
        result = m_primary->Flip(nullptr, flags);
    } else {
        // The window's client rectangle on the screen.
        RECT rect{};
        if (app) {
            rect = app->m_client_rect;
            rect.left += app->m_window_rect.left;
            rect.right += app->m_window_rect.left;
            rect.top += app->m_window_rect.top;
            rect.bottom += app->m_window_rect.top;
        }
        if (g_video_settings.vsync)
            m_directdraw->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
        result = m_primary->Blt(&rect, m_back_buffer, nullptr, 0, nullptr);
    }
    if (result == DDERR_SURFACELOST)
        m_directdraw->RestoreAllSurfaces();
}

// ---------------------------------------------------------------------------------------------
// Draws

void RenderSystem_D3D7::Draw(bool strip, uint32_t base_vertex, uint32_t first_vertex, uint32_t vertex_count,
                             uint32_t first_index, uint32_t primitive_count) {
    VertexBuffer_D3D7* vertices = g_bound_vertex_buffer;
    const IndexBuffer_D3D7* indices = g_bound_index_buffer;
    if (!m_device || !vertices || !indices)
        return;
    if (vertices->m_fill_pending)
        vertices->Lock(0, 0);
    const uint64_t index_count = strip ? uint64_t{primitive_count} + 2 : uint64_t{primitive_count} * 3;
    const uint64_t vertex_start = (uint64_t{base_vertex} + first_vertex) * vertices->m_vertex_size;
    const uint64_t vertex_end = vertex_start + uint64_t{vertex_count} * vertices->m_vertex_size;
    const uint64_t index_start = uint64_t{first_index} * 2;
    // A draw past the end of either buffer is dropped rather than read out of bounds.
    if (vertex_end > vertices->m_data.size() || index_start + index_count * 2 > indices->m_data.size())
        return;
    m_device->DrawIndexedPrimitive(strip ? D3DPT_TRIANGLESTRIP : D3DPT_TRIANGLELIST, vertices->GetFormat(),
                                   const_cast<uint8_t*>(vertices->m_data.data() + vertex_start), vertex_count,
                                   reinterpret_cast<WORD*>(const_cast<uint8_t*>(indices->m_data.data() + index_start)),
                                   static_cast<DWORD>(index_count), 0);
}

void RenderSystem_D3D7::DrawIndexed(bool strip, uint32_t base_vertex, uint32_t first_vertex, uint32_t vertex_count,
                                    uint32_t first_index, uint32_t primitive_count) {
    if (!m_device)
        return;
    m_device->SetRenderState(D3DRENDERSTATE_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
    SetLighting(false);
    m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    m_device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    m_device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    m_device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    m_device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    m_device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    Draw(strip, base_vertex, first_vertex, vertex_count, first_index, primitive_count);
}

void RenderSystem_D3D7::DrawIndexedColored(bool strip, uint32_t base_vertex, uint32_t first_vertex,
                                           uint32_t vertex_count, uint32_t first_index, uint32_t primitive_count,
                                           const cColor& color) {
    if (!m_device)
        return;
    const bool lighting_was_off = !m_lighting;
    const bool blend_was_off = !m_alpha_blend;
    if (lighting_was_off)
        SetLighting(true);
    if (blend_was_off) {
        SetAlphaBlend(true);
        SetBlend(4, 5);
    }
    D3DMATERIAL7 material;
    material.diffuse = material.ambient = material.emissive = {color.r, color.g, color.b, color.a};
    material.specular = {0, 0, 0, 0};
    material.power = 0.0f;
    m_device->SetMaterial(&material);
    DWORD source = D3DMCS_COLOR1;
    m_device->GetRenderState(D3DRENDERSTATE_DIFFUSEMATERIALSOURCE, &source);
    m_device->SetRenderState(D3DRENDERSTATE_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
    m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    m_device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    m_device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    if (blend_was_off) {
        m_device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        m_device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    } else {
        m_device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        m_device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        m_device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    }
    Draw(strip, base_vertex, first_vertex, vertex_count, first_index, primitive_count);
    m_device->SetRenderState(D3DRENDERSTATE_DIFFUSEMATERIALSOURCE, source);
    if (lighting_was_off)
        SetLighting(false);
    if (blend_was_off)
        SetAlphaBlend(false);
}

// ---------------------------------------------------------------------------------------------
// Enumeration

namespace {

HRESULT ModeCallback(DDSURFACEDESC2* mode, void* context) {
    auto* driver = static_cast<DisplayDriverInfo*>(context);
    if (mode->dwWidth >= 640 && mode->dwHeight >= 400)
        driver->m_modes.push_back(*mode);
    return DDENUMRET_OK;
}

bool RendersDepth(const D3DDEVICEDESC7& desc, DWORD bits) {
    switch (bits) {
    case 32:
        return (desc.dwDeviceRenderBitDepth & DDBD_32) != 0;
    case 24:
        return (desc.dwDeviceRenderBitDepth & DDBD_24) != 0;
    case 16:
        return (desc.dwDeviceRenderBitDepth & DDBD_16) != 0;
    default:
        return false;
    }
}

HRESULT DeviceCallback(char* description, char* name, D3DDEVICEDESC7* desc, void* context) {
    auto* driver = static_cast<DisplayDriverInfo*>(context);
    auto* device = new Direct3DDeviceInfo();
    device->m_desc = *desc;
    device->m_guid = desc->deviceGUID;
    device->m_guid_ptr = &device->m_guid;
    std::strncpy(device->m_name, name, sizeof(device->m_name) - 1);
    std::strncpy(device->m_description, description, sizeof(device->m_description) - 1);
    device->m_hardware = (desc->dwDevCaps & D3DDEVCAPS_HWRASTERIZATION) != 0;
    if (driver->m_guid_ptr && !device->m_hardware) {
        delete device;
        return DDENUMRET_OK;
    }
    for (const DDSURFACEDESC2& mode : driver->m_modes) {
        const DWORD bits = mode.ddpfPixelFormat.dwRGBBitCount;
        if (!RendersDepth(*desc, bits))
            continue;
        device->m_modes.push_back(new DisplayModeEntry{mode.dwWidth, mode.dwHeight, bits == 16 ? 16u : 32u, &mode});
    }
    if (device->m_modes.empty())
        delete device;
    else
        driver->m_devices.push_back(device);
    return DDENUMRET_OK;
}

BOOL DriverCallback(GUID* guid, char* description, char*, void* context, void*) {
    auto* system = static_cast<RenderSystem_D3D7*>(context);
    IDirectDraw7* directdraw = nullptr;
    if (FAILED(DirectDrawCreateEx(guid, reinterpret_cast<void**>(&directdraw), IID_IDirectDraw7, nullptr)))
        return TRUE;
    IDirect3D7* d3d = nullptr;
    if (FAILED(directdraw->QueryInterface(IID_IDirect3D7, reinterpret_cast<void**>(&d3d)))) {
        directdraw->Release();
        return TRUE;
    }
    auto* driver = new DisplayDriverInfo();
    system->m_drivers.push_back(driver);
    std::strncpy(driver->m_description, description, sizeof(driver->m_description) - 1);
    directdraw->GetCaps(&driver->m_hardware_caps, &driver->m_emulation_caps);
    if (guid) {
        driver->m_guid = *guid;
        driver->m_guid_ptr = &driver->m_guid;
    }
    driver->m_can_render_windowed = (driver->m_hardware_caps.dwCaps2 & DDCAPS2_CANRENDERWINDOWED) && !guid;
    EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &driver->m_desktop);
    directdraw->EnumDisplayModes(0, nullptr, driver, ModeCallback);
    std::stable_sort(driver->m_modes.begin(), driver->m_modes.end(),
                     [](const DDSURFACEDESC2& a, const DDSURFACEDESC2& b) {
                         if (a.dwWidth != b.dwWidth)
                             return a.dwWidth > b.dwWidth;
                         if (a.dwHeight != b.dwHeight)
                             return a.dwHeight > b.dwHeight;
                         return a.ddpfPixelFormat.dwRGBBitCount > b.ddpfPixelFormat.dwRGBBitCount;
                     });
    d3d->EnumDevices(DeviceCallback, driver);
    d3d->Release();
    directdraw->Release();
    return TRUE;
}

struct ZFormatSearch {
    DWORD wanted_bits = 0;
    bool found_exact = false;
    bool found_16 = false;
    DDPIXELFORMAT exact;
    DDPIXELFORMAT sixteen;
};

HRESULT ZFormatCallback(DDPIXELFORMAT* format, void* context) {
    auto* search = static_cast<ZFormatSearch*>(context);
    const DWORD bits = format->ZBufferBitDepth();
    if (!search->found_exact && bits == search->wanted_bits) {
        search->exact = *format;
        search->found_exact = true;
    }
    if (!search->found_16 && bits == 16) {
        search->sixteen = *format;
        search->found_16 = true;
    }
    return DDENUMRET_OK;
}

} // namespace

void RenderSystem_D3D7::BuildDeviceList() {
    QV_LOG_MESSAGE("...Building device list...");
    DirectDrawEnumerateExA(DriverCallback, this,
                           DDENUM_ATTACHEDSECONDARYDEVICES | DDENUM_DETACHEDSECONDARYDEVICES |
                               DDENUM_NONDISPLAYDEVICES);
    if (m_drivers.empty() || m_drivers.front()->m_devices.empty())
        QV_LOG_FATAL("RenderSystem_D3D7: Failed to find any compatible m_d3d devices");
}

void RenderSystem_D3D7::ChooseDevice(bool software) {
    struct Candidate {
        DisplayDriverInfo* driver = nullptr;
        Direct3DDeviceInfo* device = nullptr;
    } tnl, hardware, soft, reference;
    for (DisplayDriverInfo* driver : m_drivers) {
        if (!driver->m_can_render_windowed)
            continue;
        for (Direct3DDeviceInfo* device : driver->m_devices) {
            if (device->m_hardware) {
                if (device->m_guid == IID_IDirect3DTnLHalDevice)
                    tnl = {driver, device};
                else
                    hardware = {driver, device};
            } else if (!(device->m_guid == IID_IDirect3DRefDevice)) {
                soft = {driver, device};
            } else {
                reference = {driver, device};
            }
        }
    }
    Candidate choice;
    if (!software && tnl.device)
        choice = tnl;
    else if (!software && hardware.device)
        choice = hardware;
    else if (soft.device)
        choice = soft;
    else if (reference.device)
        choice = reference;
    if (!choice.device)
        QV_LOG_FATAL("RenderSystem_D3D7: Failed to find any compatible m_d3d devices");
    m_current_driver = choice.driver;
    m_current_driver->m_current_device = choice.device;
}

void RenderSystem_D3D7::CreateDeviceWithFallback(bool log_caps) {
    if (!m_current_driver)
        ChooseDevice(false);
    for (;;) {
        if (CreateDevice(log_caps))
            return;
        ReleasePartialDevice();
        if (!m_current_driver->m_current_device->m_hardware)
            QV_LOG_FATAL("RenderSystem_D3D7: Failed to create m_d3d device");
        QV_LOG_WARNING("......RenderSystem_D3D7: Switching to the software rasterizer");
        ChooseDevice(true);
        log_caps = true;
    }
}

void RenderSystem_D3D7::ChooseDisplayMode() {
    Direct3DDeviceInfo* device = m_current_driver->m_current_device;
    device->m_current_mode = nullptr;
    const DesktopDisplay desktop = GetDesktopDisplay();
    const bool fullscreen = g_video_settings.fullscreen;
    const bool use_desktop = g_video_settings.wide_desktop && fullscreen;
    const uint32_t wanted_width = use_desktop ? g_video_settings.desktop_width : g_video_settings.width;
    const uint32_t wanted_height = use_desktop ? g_video_settings.desktop_height : g_video_settings.height;
    const uint32_t wanted_depth = use_desktop ? g_video_settings.desktop_depth : g_video_settings.depth;
    const auto desktop_width = static_cast<uint32_t>(std::max(0, desktop.width));
    const auto desktop_height = static_cast<uint32_t>(std::max(0, desktop.height));

    if (!fullscreen) {
        if (!(wanted_width < desktop_width && wanted_height < desktop_height)) {
            // The largest 4:3-divisible mode that still fits inside the desktop.
            uint32_t best_width = 640;
            uint32_t best_height = 480;
            for (DisplayModeEntry* mode : device->m_modes) {
                if (mode->width % 4 == 0 && mode->height % 3 == 0 && mode->width < desktop_width &&
                    mode->height < desktop_height && mode->width > best_width && mode->height > best_height) {
                    best_width = mode->width;
                    best_height = mode->height;
                    device->m_current_mode = mode;
                }
            }
        }
    } else {
        for (DisplayModeEntry* mode : device->m_modes) {
            if (mode->width == wanted_width && mode->height == wanted_height && mode->depth == wanted_depth) {
                device->m_current_mode = mode;
                break;
            }
        }
    }
    device->m_fullscreen = fullscreen;
    // Without a mode of exactly the wanted size and depth, full screen cannot be set: use a window.
    if (fullscreen && !device->m_current_mode) {
        QV_LOG_WARNING("......No display mode %ux%ux%u: using a window", wanted_width, wanted_height, wanted_depth);
        device->m_fullscreen = false;
    }
}

bool RenderSystem_D3D7::CreateDevice(bool log_caps) {
    DisplayDriverInfo* driver = m_current_driver;
    Direct3DDeviceInfo* device = driver->m_current_device;
    ChooseDisplayMode();
    const DisplayModeEntry* mode = device->m_current_mode;
    const HWND window = ApplicationWindow();

    QV_LOG_MESSAGE("...Creating DirectDraw...");
    if (FAILED(DirectDrawCreateEx(driver->m_guid_ptr, reinterpret_cast<void**>(&m_directdraw), IID_IDirectDraw7,
                                  nullptr))) {
        m_directdraw = nullptr;
        QV_LOG_ERROR("Failed to create DirectDraw\n");
        return false;
    }

    const bool fullscreen = device->m_fullscreen && g_video_settings.fullscreen;
    const DWORD level = fullscreen ? DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_EXCLUSIVE | DDSCL_FPUSETUP
                                   : DDSCL_NORMAL | DDSCL_FPUSETUP;
    QV_LOG_MESSAGE("......Setting cooperative level...");
    if (FAILED(m_directdraw->SetCooperativeLevel(window, level))) {
        QV_LOG_ERROR("Failed to set DirectDraw cooperative level");
        return false;
    }

    DDSURFACEDESC2 display;
    if (FAILED(m_directdraw->GetDisplayMode(&display)) || display.ddpfPixelFormat.dwRGBBitCount <= 8) {
        QV_LOG_ERROR("Invalid DirectDraw display mode");
        return false;
    }

    QV_LOG_MESSAGE("......Creating screen buffers...");
    const int width = mode ? static_cast<int>(mode->width) : g_video_settings.width;
    const int height = mode ? static_cast<int>(mode->height) : g_video_settings.height;
    const bool window_fullscreen = mode ? device->m_fullscreen : false;
    const int x = (static_cast<int>(driver->m_desktop.dmPelsWidth) - width) / 2;
    const int y = (static_cast<int>(driver->m_desktop.dmPelsHeight) - height) / 2;
    if (cApplication* app = cApplication::Instance())
        app->SetWindowMode(x, y, width, height, window_fullscreen);

    if (fullscreen &&
        FAILED(m_directdraw->SetDisplayMode(mode->width, mode->height, mode->desc->ddpfPixelFormat.dwRGBBitCount,
                                            mode->desc->dwRefreshRate, 0))) {
        QV_LOG_ERROR("Failed to set display mode");
        return false;
    }

    DDSURFACEDESC2 primary;
    primary.dwFlags = DDSD_CAPS;
    primary.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    if (fullscreen) {
        primary.dwFlags |= DDSD_BACKBUFFERCOUNT;
        primary.dwBackBufferCount = 1;
        primary.ddsCaps.dwCaps |= DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE;
    }
    if (FAILED(m_directdraw->CreateSurface(&primary, &m_primary, nullptr))) {
        m_primary = nullptr;
        QV_LOG_ERROR("Failed to create primary surface");
        return false;
    }

    if (fullscreen) {
        DDSCAPS2 caps;
        caps.dwCaps = DDSCAPS_BACKBUFFER;
        if (FAILED(m_primary->GetAttachedSurface(&caps, &m_back_buffer))) {
            m_back_buffer = nullptr;
            QV_LOG_ERROR("Failed to create back buffer");
            return false;
        }
    } else {
        IDirectDrawClipper* clipper = nullptr;
        if (FAILED(m_directdraw->CreateClipper(0, &clipper, nullptr))) {
            QV_LOG_ERROR("Failed to create clipper");
            return false;
        }
        clipper->SetHWnd(0, window);
        m_primary->SetClipper(clipper);
        clipper->Release();
        DDSURFACEDESC2 back;
        back.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        back.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE;
        back.dwWidth = static_cast<DWORD>(width);
        back.dwHeight = static_cast<DWORD>(height);
        if (FAILED(m_directdraw->CreateSurface(&back, &m_back_buffer, nullptr))) {
            m_back_buffer = nullptr;
            QV_LOG_ERROR("Failed to create back buffer");
            return false;
        }
    }
    m_back_buffer->GetSurfaceDesc(&m_back_buffer_desc);

    QV_LOG_MESSAGE("...Creating m_d3d...");
    if (FAILED(m_directdraw->QueryInterface(IID_IDirect3D7, reinterpret_cast<void**>(&m_d3d)))) {
        m_d3d = nullptr;
        QV_LOG_ERROR("Failed to create m_d3d");
        return false;
    }

    QV_LOG_MESSAGE("...Creating m_d3d device...");
    if (FAILED(m_d3d->CreateDevice(device->m_guid, m_back_buffer, &m_device))) {
        m_device = nullptr;
        QV_LOG_ERROR("Failed to create m_d3d device");
        return false;
    }

    QV_LOG_MESSAGE("......Setting viewport...");
    D3DVIEWPORT7 viewport;
    viewport.dwWidth = static_cast<DWORD>(width);
    viewport.dwHeight = static_cast<DWORD>(height);
    viewport.dvMinZ = 0.0f;
    viewport.dvMaxZ = 1.0f;
    if (FAILED(m_device->SetViewport(&viewport))) {
        QV_LOG_ERROR("Failed to set viewport");
        return false;
    }

    QV_LOG_MESSAGE("......Creating Z Buffer...");
    if (!(device->m_desc.dpcTriCaps.dwRasterCaps & D3DPRASTERCAPS_ZBUFFERLESSHSR)) {
        ZFormatSearch search;
        search.wanted_bits = m_back_buffer_desc.ddpfPixelFormat.dwRGBBitCount;
        m_d3d->EnumZBufferFormats(device->m_guid, ZFormatCallback, &search);
        DDSURFACEDESC2 z;
        z.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        const bool hal = device->m_guid == IID_IDirect3DHALDevice || device->m_guid == IID_IDirect3DTnLHalDevice;
        z.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | (hal ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY);
        z.dwWidth = m_back_buffer_desc.dwWidth;
        z.dwHeight = m_back_buffer_desc.dwHeight;
        if (!search.found_exact && !search.found_16) {
            QV_LOG_ERROR("Failed to create Z Buffer");
            return false;
        }
        z.ddpfPixelFormat = search.found_exact ? search.exact : search.sixteen;
        if (FAILED(m_directdraw->CreateSurface(&z, &m_depth_buffer, nullptr))) {
            m_depth_buffer = nullptr;
            QV_LOG_ERROR("Failed to create Z Buffer");
            return false;
        }
        if (FAILED(m_back_buffer->AddAttachedSurface(m_depth_buffer))) {
            QV_LOG_ERROR("Failed to create Z Buffer");
            return false;
        }
        if (FAILED(m_device->SetRenderTarget(m_back_buffer, 0))) {
            QV_LOG_ERROR("Failed to set render target");
            return false;
        }
    }

    m_device->GetCaps(&DeviceCaps);
    if (log_caps) {
        QV_LOG_MESSAGE("........................................................");
        QV_LOG_MESSAGE("......Capabilities:");
        QV_LOG_MESSAGE(".........Maximal texture units: %u",
                       static_cast<unsigned>(DeviceCaps.wMaxSimultaneousTextures));
        QV_LOG_MESSAGE(".........Maximal texture size: %ux%u", DeviceCaps.dwMaxTextureWidth,
                       DeviceCaps.dwMaxTextureHeight);
        QV_LOG_MESSAGE(".........Maximal texture anisotropy: %u", DeviceCaps.dwMaxAnisotropy);
    }
    return true;
}

void RenderSystem_D3D7::ReleasePartialDevice() {
    if (m_directdraw)
        m_directdraw->SetCooperativeLevel(ApplicationWindow(), DDSCL_NORMAL);
    ReleaseAndClear(m_device);
    ReleaseAndClear(m_back_buffer);
    ReleaseAndClear(m_depth_buffer);
    ReleaseAndClear(m_primary);
    ReleaseAndClear(m_d3d);
    ReleaseAndClear(m_directdraw);
}

void RenderSystem_D3D7::ReleaseDevice() {
    if (m_directdraw)
        m_directdraw->SetCooperativeLevel(ApplicationWindow(), DDSCL_NORMAL);
    QV_LOG_WARNING("...Releasing device...");
    const ULONG device_left = m_device ? m_device->Release() : 0;
    m_device = nullptr;
    QV_LOG_WARNING("...Releasing surfaces...");
    ReleaseAndClear(m_back_buffer);
    ReleaseAndClear(m_depth_buffer);
    ReleaseAndClear(m_primary);
    QV_LOG_WARNING("...Releasing m_d3d...");
    ReleaseAndClear(m_d3d);
    QV_LOG_WARNING("...Releasing DirectDraw...");
    const ULONG directdraw_left = m_directdraw ? m_directdraw->Release() : 0;
    m_directdraw = nullptr;
    if (device_left)
        QV_LOG_FATAL("RenderSystem_D3D7: device object is still referenced");
    else if (directdraw_left)
        QV_LOG_FATAL("RenderSystem_D3D7: DirectDraw object is still referenced");
}
