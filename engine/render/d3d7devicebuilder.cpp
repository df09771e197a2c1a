/*
 * Builds a DirectDraw 7 and Direct3D 7 setup as a fixed chain, each step working on interfaces
 * that earlier steps stored outside the builder. One width and height, settled in the constructor,
 * size the window, the windowed back buffer and the viewport. The description read back from the
 * finished back buffer then gives the depth buffer its size and preferred bit depth. A failed
 * creation call puts its stored pointer back to null.
 */
#include "engine/render/d3d7devicebuilder.h"

#include "engine/core/log/logger.h"
#include "engine/render/videosettings.h"
#include "gui/sources/application.h"

namespace {

// What one pass over the depth formats leaves behind: an exact match and a 16-bit fallback, each
// meaningful only when its flag is set.
struct ZFormatSearch {
    DWORD wanted_bits = 0;
    bool found_exact = false;
    bool found_16 = false;
    DDPIXELFORMAT exact;
    DDPIXELFORMAT sixteen;
};

// Keeps the first format of each kind, copied because the pointer is only good during the call,
// and lets the enumeration run on. With 32 bits wanted and 16, 24 and 32 offered, 16 becomes the
// fallback and 32 the exact match.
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

// The driver and its current device are dereferenced here, so both must be chosen before a builder
// is made; the mode may be null.
cD3D7DeviceBuilder::cD3D7DeviceBuilder(RenderSystem_D3D7& system, HWND window)
    : m_system(system), m_window(window), m_driver(system.m_current_driver), m_device_info(m_driver->m_current_device),
      m_mode(m_device_info->m_current_mode), m_width(m_mode ? static_cast<int>(m_mode->width) : g_video_settings.width),
      m_height(m_mode ? static_cast<int>(m_mode->height) : g_video_settings.height) {}

bool cD3D7DeviceBuilder::Build(bool log_caps) {
    const bool fullscreen = m_device_info->m_fullscreen && g_video_settings.fullscreen;
    if (!CreateDirectDraw(fullscreen) || !CreateScreenBuffers(fullscreen) || !CreateDirect3DDevice() ||
        !CreateDepthBuffer())
        return false;
    m_device->GetCaps(&DeviceCaps);
    if (log_caps)
        LogCaps();
    return true;
}

bool cD3D7DeviceBuilder::CreateDirectDraw(bool fullscreen) {
    QV_LOG_MESSAGE("...Creating DirectDraw...");
    if (FAILED(DirectDrawCreateEx(m_driver->m_guid_ptr, reinterpret_cast<void**>(&m_directdraw), IID_IDirectDraw7,
                                  nullptr))) {
        m_directdraw = nullptr;
        QV_LOG_ERROR("Failed to create DirectDraw\n");
        return false;
    }

    // The flipping chain made later needs exclusive access, which a window does not take.
    // DDSCL_FPUSETUP tells Direct3D that the FPU stays set up for it, so it need not do that each
    // time.
    const DWORD level = fullscreen ? DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_EXCLUSIVE | DDSCL_FPUSETUP
                                   : DDSCL_NORMAL | DDSCL_FPUSETUP;
    QV_LOG_MESSAGE("......Setting cooperative level...");
    if (FAILED(m_directdraw->SetCooperativeLevel(m_window, level))) {
        QV_LOG_ERROR("Failed to set DirectDraw cooperative level");
        return false;
    }

    DDSURFACEDESC2 display;
    // Tested before any mode switch, so this judges the desktop's depth even for full screen: 16
    // bits pass, 8-bit palette modes do not.
    if (FAILED(m_directdraw->GetDisplayMode(&display)) || display.ddpfPixelFormat.dwRGBBitCount <= 8) {
        QV_LOG_ERROR("Invalid DirectDraw display mode");
        return false;
    }
    return true;
}

bool cD3D7DeviceBuilder::CreateScreenBuffers(bool fullscreen) {
    QV_LOG_MESSAGE("......Creating screen buffers...");
    g_video_settings.SizeUsed(m_width, m_height);
    const bool window_fullscreen = m_mode ? m_device_info->m_fullscreen : false;
    // Centres the window: 1024x768 on a 1920x1080 desktop gives x = 448 and y = 156; a window as
    // large as the desktop gets 0, 0.
    const int x = (static_cast<int>(m_driver->m_desktop.dmPelsWidth) - m_width) / 2;
    const int y = (static_cast<int>(m_driver->m_desktop.dmPelsHeight) - m_height) / 2;
    if (cApplication* app = cApplication::Instance())
        app->SetWindowMode(x, y, m_width, m_height, window_fullscreen);

    // Only full screen reads the mode here, so it relies on one being current; a window keeps the
    // desktop's mode.
    if (fullscreen &&
        FAILED(m_directdraw->SetDisplayMode(m_mode->width, m_mode->height, m_mode->desc->ddpfPixelFormat.dwRGBBitCount,
                                            m_mode->desc->dwRefreshRate, 0))) {
        QV_LOG_ERROR("Failed to set display mode");
        return false;
    }

    DDSURFACEDESC2 primary;
    primary.dwFlags = DDSD_CAPS;
    primary.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    // One back buffer makes a chain of two surfaces created together; DDSCAPS_3DDEVICE lets the
    // Direct3D device render into it.
    if (fullscreen) {
        primary.dwFlags |= DDSD_BACKBUFFERCOUNT;
        primary.dwBackBufferCount = 1;
        primary.ddsCaps.dwCaps |= DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE;
    }
    if (FAILED(m_directdraw->CreateSurface(&primary, &m_system.m_primary, nullptr))) {
        m_system.m_primary = nullptr;
        QV_LOG_ERROR("Failed to create primary surface");
        return false;
    }
    return CreateBackBuffer(fullscreen);
}

bool cD3D7DeviceBuilder::CreateBackBuffer(bool fullscreen) {
    if (fullscreen) {
        DDSCAPS2 caps;
        caps.dwCaps = DDSCAPS_BACKBUFFER;
        if (FAILED(m_system.m_primary->GetAttachedSurface(&caps, &m_system.m_back_buffer))) {
            m_system.m_back_buffer = nullptr;
            QV_LOG_ERROR("Failed to create back buffer");
            return false;
        }
    } else {
        // In a window the primary surface is the whole visible desktop; the clipper keeps blits to
        // it inside this window's visible area.
        IDirectDrawClipper* clipper = nullptr;
        if (FAILED(m_directdraw->CreateClipper(0, &clipper, nullptr))) {
            QV_LOG_ERROR("Failed to create clipper");
            return false;
        }
        clipper->SetHWnd(0, m_window);
        m_system.m_primary->SetClipper(clipper);
        // The primary surface holds its own reference to the clipper, so giving up this one does
        // not destroy it.
        clipper->Release();
        DDSURFACEDESC2 back;
        back.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        back.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE;
        back.dwWidth = static_cast<DWORD>(m_width);
        back.dwHeight = static_cast<DWORD>(m_height);
        if (FAILED(m_directdraw->CreateSurface(&back, &m_system.m_back_buffer, nullptr))) {
            m_system.m_back_buffer = nullptr;
            QV_LOG_ERROR("Failed to create back buffer");
            return false;
        }
    }
    // Read back rather than assembled, so both paths deliver the real size and pixel format to
    // CreateDepthBuffer.
    m_system.m_back_buffer->GetSurfaceDesc(&m_system.m_back_buffer_desc);
    return true;
}

bool cD3D7DeviceBuilder::CreateDirect3DDevice() {
    QV_LOG_MESSAGE("...Creating m_d3d...");
    if (FAILED(m_directdraw->QueryInterface(IID_IDirect3D7, reinterpret_cast<void**>(&m_d3d)))) {
        m_d3d = nullptr;
        QV_LOG_ERROR("Failed to create m_d3d");
        return false;
    }

    QV_LOG_MESSAGE("...Creating m_d3d device...");
    if (FAILED(m_d3d->CreateDevice(m_device_info->m_guid, m_system.m_back_buffer, &m_device))) {
        m_device = nullptr;
        QV_LOG_ERROR("Failed to create m_d3d device");
        return false;
    }

    QV_LOG_MESSAGE("......Setting viewport...");
    D3DVIEWPORT7 viewport;
    viewport.dwWidth = static_cast<DWORD>(m_width);
    viewport.dwHeight = static_cast<DWORD>(m_height);
    viewport.dvMinZ = 0.0f;
    viewport.dvMaxZ = 1.0f;
    if (FAILED(m_device->SetViewport(&viewport))) {
        QV_LOG_ERROR("Failed to set viewport");
        return false;
    }
    return true;
}

bool cD3D7DeviceBuilder::CreateDepthBuffer() {
    QV_LOG_MESSAGE("......Creating Z Buffer...");
    // A device that removes hidden surfaces without one needs none.
    if (m_device_info->m_desc.dpcTriCaps.dwRasterCaps & D3DPRASTERCAPS_ZBUFFERLESSHSR)
        return true;
    ZFormatSearch search;
    // A depth buffer as deep as the colour buffer is preferred, since some hardware needs the two
    // to match. For a 32-bit back buffer and a device offering only 16 and 24, the 16-bit format
    // is taken.
    search.wanted_bits = m_system.m_back_buffer_desc.ddpfPixelFormat.dwRGBBitCount;
    m_d3d->EnumZBufferFormats(m_device_info->m_guid, ZFormatCallback, &search);
    DDSURFACEDESC2 z;
    z.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    // Hardware devices need their depth buffer in video memory; software rasterizers work on one
    // in system memory.
    const bool hal =
        m_device_info->m_guid == IID_IDirect3DHALDevice || m_device_info->m_guid == IID_IDirect3DTnLHalDevice;
    z.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | (hal ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY);
    z.dwWidth = m_system.m_back_buffer_desc.dwWidth;
    z.dwHeight = m_system.m_back_buffer_desc.dwHeight;
    if (!search.found_exact && !search.found_16) {
        QV_LOG_ERROR("Failed to create Z Buffer");
        return false;
    }
    z.ddpfPixelFormat = search.found_exact ? search.exact : search.sixteen;
    if (FAILED(m_directdraw->CreateSurface(&z, &m_system.m_depth_buffer, nullptr))) {
        m_system.m_depth_buffer = nullptr;
        QV_LOG_ERROR("Failed to create Z Buffer");
        return false;
    }
    if (FAILED(m_system.m_back_buffer->AddAttachedSurface(m_system.m_depth_buffer))) {
        QV_LOG_ERROR("Failed to create Z Buffer");
        return false;
    }
    // The device was created before the depth buffer was attached; setting the same target again
    // makes it take the depth buffer into use.
    if (FAILED(m_device->SetRenderTarget(m_system.m_back_buffer, 0))) {
        QV_LOG_ERROR("Failed to set render target");
        return false;
    }
    return true;
}

void cD3D7DeviceBuilder::LogCaps() const {
    QV_LOG_MESSAGE("........................................................");
    QV_LOG_MESSAGE("......Capabilities:");
    QV_LOG_MESSAGE(".........Maximal texture units: %u", static_cast<unsigned>(DeviceCaps.wMaxSimultaneousTextures));
    QV_LOG_MESSAGE(".........Maximal texture size: %ux%u", DeviceCaps.dwMaxTextureWidth, DeviceCaps.dwMaxTextureHeight);
    QV_LOG_MESSAGE(".........Maximal texture anisotropy: %u", DeviceCaps.dwMaxAnisotropy);
}
