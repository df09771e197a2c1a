// DirectDraw objects of the layer: the control block, drivers and display modes, the DirectDraw
// object, surfaces and clippers.
#include "platform/video/d3d7_internal.h"

#include <algorithm>
#include <cstring>

namespace d3d7 {
namespace {

// Implements the DirectDraw side of the layer over a backend chosen when the DirectDraw object is
// created. Creation matches a driver and keeps its index; the object then makes surfaces, which
// hold a reference to it and reach the backend through it. Texture and system surfaces work on
// pixels in system memory and mark a texture's top level dirty after a change, while screen
// surfaces hand presentation to the backend. The control, the call log, the object count and the
// full-screen mode sit in one global LayerState, shared by all DirectDraw objects and accessed
// without locking.
struct LayerState {
    D3D7Control control;
    int live_objects = 0;
    // The full-screen mode set through SetDisplayMode (width 0: the desktop mode).
    D3D7ModeSpec display_mode;
    // What the recording backend logs, and the backend itself when a test library registered it.
    std::vector<D3D7Call> calls;
    cD3D7Backend* recording = nullptr;
};
LayerState g_layer;

DDPIXELFORMAT RgbFormat(DWORD bits) {
    DDPIXELFORMAT format;
    format.dwFlags = DDPF_RGB;
    format.dwRGBBitCount = bits;
    // Sixteen bits means 5-6-5. Every other depth gets 8-8-8 masks, and no alpha mask is set here.
    if (bits == 16) {
        format.dwRBitMask = 0xF800;
        format.dwGBitMask = 0x07E0;
        format.dwBBitMask = 0x001F;
    } else {
        format.dwRBitMask = 0x00FF0000;
        format.dwGBitMask = 0x0000FF00;
        format.dwBBitMask = 0x000000FF;
    }
    return format;
}

D3D7ModeSpec CurrentMode(cD3D7Backend& backend) {
    if (g_layer.display_mode.width != 0)
        return g_layer.display_mode;
    return backend.Desktop();
}

// Pixels take 2 or 4 bytes, nothing between. CreateSurface admits only 16 and 32 bits for textures
// and system surfaces, so the size is exact for them.
DWORD BytesPerPixel(const DDPIXELFORMAT& format) {
    return format.dwRGBBitCount <= 16 ? 2 : 4;
}

} // namespace

cD3D7Backend& SelectedBackend() {
    // Selecting the recording backend without having registered it falls through to OpenGL.
    if (g_layer.control.backend == D3D7Backend::Recording && g_layer.recording)
        return *g_layer.recording;
    return GlBackend();
}

// Only the pointer is kept, so the backend must outlive its use by the layer.
void RegisterRecordingBackend(cD3D7Backend* backend) {
    g_layer.recording = backend;
}

// cObject's constructor and destructor call this pair, so the count covers every object of the
// layer, including surfaces that only a parent holds.
void ObjectCreated() {
    ++g_layer.live_objects;
}
void ObjectDestroyed() {
    --g_layer.live_objects;
}

D3D7DriverSpec PrimaryDriver(std::vector<D3D7ModeSpec> modes) {
    D3D7DeviceSpec software;
    software.guid = IID_IDirect3DRGBDevice;
    software.name = "RGB Rasterizer";
    software.description = "Software RGB rasterizer";
    D3D7DeviceSpec tnl;
    tnl.guid = IID_IDirect3DTnLHalDevice;
    tnl.name = "TnL HAL";
    tnl.description = "Hardware transform, lighting and rasterization";
    tnl.hardware = true;
    D3D7DriverSpec primary;
    primary.modes = std::move(modes);
    primary.devices = {software, tnl};
    return primary;
}

// The limits are read from the control at each call, so a test has to set them before the
// description is made.
D3DDEVICEDESC7 DescribeDevice(const D3D7DeviceSpec& spec) {
    D3DDEVICEDESC7 desc;
    desc.dwDevCaps = spec.hardware ? D3DDEVCAPS_HWRASTERIZATION : 0;
    desc.dpcTriCaps.dwRasterCaps = spec.zbufferless ? D3DPRASTERCAPS_ZBUFFERLESSHSR : 0;
    desc.dwDeviceRenderBitDepth = spec.render_depths;
    desc.dwDeviceZBufferBitDepth = DDBD_16 | DDBD_24 | DDBD_32;
    desc.dwMinTextureWidth = 1;
    desc.dwMinTextureHeight = 1;
    desc.dwMaxTextureWidth = g_layer.control.max_texture_size;
    desc.dwMaxTextureHeight = g_layer.control.max_texture_size;
    desc.dwMaxAnisotropy = g_layer.control.max_anisotropy;
    desc.wMaxTextureBlendStages = g_layer.control.texture_units;
    desc.wMaxSimultaneousTextures = g_layer.control.texture_units;
    desc.dwMaxActiveLights = 8;
    desc.deviceGUID = spec.guid;
    return desc;
}

// ---------------------------------------------------------------------------------------------
// Surfaces

cSurface::cSurface(cDirectDraw* owner, SurfaceKind kind, const DDSURFACEDESC2& desc)
    : m_owner(owner), m_kind(kind), m_desc(desc) {
    // Each surface keeps its DirectDraw object alive, because its methods and its destructor reach
    // the backend through m_owner.
    m_owner->AddRef();
    m_desc.dwFlags |= DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | DDSD_PITCH;
    if (kind != SurfaceKind::ZBuffer) {
        // Rows are packed without padding: 640 pixels give a pitch of 1280 bytes at 16 bits and
        // 2560 at 32. A z-buffer gets neither a computed pitch nor pixels.
        m_desc.lPitch = static_cast<LONG>(m_desc.dwWidth * BytesPerPixel(m_desc.ddpfPixelFormat));
        // A texture's pixels are made when they are first used (Pixels).
        if (kind == SurfaceKind::System)
            m_pixels.assign(static_cast<size_t>(m_desc.lPitch) * m_desc.dwHeight, 0);
    }
}

cSurface::~cSurface() {
    // A child may outlive this surface when someone else holds a reference, so its back pointers
    // are cleared before ours is dropped. Clearing them after Release could write to a deleted
    // object.
    for (cSurface* child : m_attached) {
        child->m_parent = nullptr;
        child->m_root = nullptr;
        child->Release();
    }
    if (m_clipper)
        m_clipper->Release();
    if (m_kind == SurfaceKind::Texture)
        m_owner->m_backend.ReleaseTexture(*this);
    // This comes last: it may delete the DirectDraw object, whose backend reference the release of
    // the texture still needs.
    m_owner->Release();
}

// Takes a reference of its own. A caller that has just created the child must still release the
// one it got from new.
void cSurface::Attach(cSurface* child) {
    child->AddRef();
    child->m_parent = this;
    m_attached.push_back(child);
}

// Walks down from this surface, following the texture child of each level, so a call on a lower
// level leaves out those above it. Z-buffers and other attachments are passed over.
std::vector<cSurface*> cSurface::Levels() {
    std::vector<cSurface*> levels{this};
    for (cSurface* level = this;;) {
        cSurface* next = nullptr;
        for (cSurface* child : level->m_attached)
            if (child->m_kind == SurfaceKind::Texture)
                next = child;
        if (!next)
            break;
        levels.push_back(next);
        level = next;
    }
    return levels;
}

std::vector<uint8_t>& cSurface::Pixels() {
    if (m_kind == SurfaceKind::Texture && m_pixels.empty()) {
        // The buffer is sized before the backend is asked, so that it has room to read into. The
        // flag is cleared afterwards, because system memory now holds the pixels; a later call
        // finds the buffer filled and returns it directly.
        m_pixels.assign(static_cast<size_t>(m_desc.lPitch) * m_desc.dwHeight, 0);
        if (m_in_backend)
            m_owner->m_backend.ReadTexture(*this);
        m_in_backend = false;
    }
    return m_pixels;
}

cSurface* cSurface::ZBuffer() {
    for (cSurface* child : m_attached)
        if (child->m_kind == SurfaceKind::ZBuffer)
            return child;
    return nullptr;
}

HRESULT cSurface::GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** surface) {
    if (!caps || !surface)
        return DDERR_INVALIDPARAMS;
    *surface = nullptr;
    for (cSurface* child : m_attached) {
        // A child matches when it has all the requested bits; extra bits do not matter. The first
        // match in order of attachment wins, and the caller owns the reference added here.
        if ((child->m_desc.ddsCaps.dwCaps & caps->dwCaps) == caps->dwCaps) {
            child->AddRef();
            *surface = child;
            return DD_OK;
        }
    }
    return DDERR_NOTFOUND;
}

HRESULT cSurface::AddAttachedSurface(IDirectDrawSurface7* surface) {
    auto* child = static_cast<cSurface*>(surface);
    if (!child || child == this)
        return DDERR_INVALIDPARAMS;
    // Only a z-buffer can be attached from outside, and only to a screen surface. Back buffers and
    // mip levels are attached by CreateSurface through Attach, which makes none of these checks.
    if (child->m_kind != SurfaceKind::ZBuffer || !IsScreen())
        return DDERR_CANNOTATTACHSURFACE;
    // One z-buffer per surface and one parent per z-buffer: m_parent is a single pointer and could
    // not name two.
    if (ZBuffer() || child->m_parent)
        return DDERR_SURFACEALREADYATTACHED;
    Attach(child);
    m_owner->m_backend.ZBufferAttached(*this);
    return DD_OK;
}

HRESULT cSurface::GetSurfaceDesc(DDSURFACEDESC2* description) {
    if (!description)
        return DDERR_INVALIDPARAMS;
    *description = m_desc;
    description->lpSurface = nullptr;
    return DD_OK;
}

HRESULT cSurface::Lock(RECT* rect, DDSURFACEDESC2* description, DWORD, HANDLE) {
    // Only the whole surface can be locked; a rectangle is refused even if it covers everything.
    if (!description || rect)
        return DDERR_INVALIDPARAMS;
    if (m_kind == SurfaceKind::ZBuffer)
        return DDERR_CANTLOCKSURFACE;
    if (m_locked)
        return DDERR_SURFACEBUSY;
    if (IsScreen()) {
        // The copy is made anew at each lock, starting from zero. Nothing sends it back at Unlock,
        // so what a caller writes into a screen surface is gone at the next lock.
        m_pixels.assign(static_cast<size_t>(m_desc.lPitch) * m_desc.dwHeight, 0);
        m_owner->m_backend.ReadScreen(*this);
    }
    m_locked = true;
    *description = m_desc;
    // Pixels creates or fetches a texture level's memory if needed. The pointer leads straight
    // into m_pixels, so that vector must not be resized while the caller uses it.
    description->lpSurface = Pixels().data();
    return DD_OK;
}

HRESULT cSurface::Unlock(RECT*) {
    if (!m_locked)
        return DDERR_NOTLOCKED;
    m_locked = false;
    // The flag is kept on the top level for the whole chain, so a change to any mip level marks
    // the root.
    if (m_kind == SurfaceKind::Texture)
        Root()->m_dirty = true;
    return DD_OK;
}

HRESULT cSurface::Blt(RECT* dest_rect, IDirectDrawSurface7* source, RECT* source_rect, DWORD flags, void*) {
    auto* src = static_cast<cSurface*>(source);
    if (!src)
        return DDERR_INVALIDPARAMS;
    // A blit from a screen surface to the primary is a present: no pixels move here and the
    // rectangles are not looked at. A wait for vertical blank asked for earlier goes along once
    // and is then used up.
    if (m_kind == SurfaceKind::Primary && src->IsScreen()) {
        m_owner->m_backend.PresentBlt(flags, m_owner->m_vsync_requested);
        m_owner->m_vsync_requested = false;
        return DD_OK;
    }
    if (dest_rect || source_rect)
        return DDERR_UNSUPPORTED;
    const bool src_memory = src->m_kind == SurfaceKind::Texture || src->m_kind == SurfaceKind::System;
    const bool dst_memory = m_kind == SurfaceKind::Texture || m_kind == SurfaceKind::System;
    if (!src_memory || !dst_memory)
        return DDERR_UNSUPPORTED;
    // The bytes are copied without conversion, so both sides must have the same pixel size.
    if (src->m_desc.ddpfPixelFormat.dwRGBBitCount != m_desc.ddpfPixelFormat.dwRGBBitCount)
        return DDERR_INVALIDPIXELFORMAT;
    if (src->m_locked || m_locked)
        return DDERR_SURFACEBUSY;
    // Same format: a copy, row by row when the sizes agree, else stretched to the nearest pixel.
    src->Pixels();
    // Called on both surfaces for its effect: the loops below index m_pixels directly, which may
    // be empty until Pixels has filled it.
    Pixels();
    const DWORD bytes = BytesPerPixel(m_desc.ddpfPixelFormat);
    if (src->m_desc.dwWidth == m_desc.dwWidth && src->m_desc.dwHeight == m_desc.dwHeight) {
        const size_t row = static_cast<size_t>(m_desc.dwWidth) * bytes;
        for (DWORD y = 0; y < m_desc.dwHeight; ++y)
            std::memcpy(&m_pixels[y * m_desc.lPitch], &src->m_pixels[y * src->m_desc.lPitch], row);
        Root()->m_dirty = true;
        return DD_OK;
    }
    for (DWORD y = 0; y < m_desc.dwHeight; ++y) {
        // Integer division rounds down, so going from 4 rows to 8, row 5 reads 5 * 4 / 8 = 2. The
        // result stays below the source height, and with the 16384 limit of CreateSurface the
        // product fits in 32 bits.
        const DWORD sy = y * src->m_desc.dwHeight / m_desc.dwHeight;
        for (DWORD x = 0; x < m_desc.dwWidth; ++x) {
            const DWORD sx = x * src->m_desc.dwWidth / m_desc.dwWidth;
            std::memcpy(&m_pixels[y * m_desc.lPitch + x * bytes], &src->m_pixels[sy * src->m_desc.lPitch + sx * bytes],
                        bytes);
        }
    }
    Root()->m_dirty = true;
    return DD_OK;
}

HRESULT cSurface::Flip(IDirectDrawSurface7*, DWORD flags) {
    if (m_kind != SurfaceKind::Primary || m_attached.empty())
        return DDERR_NOTFLIPPABLE;
    m_owner->m_backend.PresentFlip(flags);
    return DD_OK;
}

HRESULT cSurface::SetClipper(IDirectDrawClipper* clipper) {
    // The new clipper is referenced before the old one is released, so setting the same clipper
    // again cannot destroy it in between. Null just removes the clipper.
    if (clipper)
        clipper->AddRef();
    if (m_clipper)
        m_clipper->Release();
    m_clipper = clipper;
    return DD_OK;
}

// ---------------------------------------------------------------------------------------------
// DirectDraw

cDirectDraw::cDirectDraw(cD3D7Backend& backend, int driver) : m_backend(backend), m_driver(driver) {}

// Surfaces hold references, so this runs after the last of them is gone. The layer then falls back
// to the desktop mode.
cDirectDraw::~cDirectDraw() {
    g_layer.display_mode = D3D7ModeSpec{};
}

HRESULT cDirectDraw::QueryInterface(const GUID& iid, void** object) {
    if (!object)
        return DDERR_INVALIDPARAMS;
    *object = nullptr;
    if (iid == IID_IDirectDraw7) {
        // The same object is handed out again and needs another reference, whereas the Direct3D
        // object below is new and already carries the caller's.
        AddRef();
        *object = static_cast<IDirectDraw7*>(this);
        return DD_OK;
    }
    if (iid == IID_IDirect3D7) {
        *object = static_cast<IDirect3D7*>(new cDirect3D(this));
        return DD_OK;
    }
    return E_NOINTERFACE;
}

HRESULT cDirectDraw::GetCaps(DDCAPS* hardware, DDCAPS* emulation) {
    const std::vector<D3D7DriverSpec> drivers = m_backend.Drivers();
    // The driver list is fetched anew at each call, so the index saved at creation is checked
    // against its present size.
    const bool windowed = m_driver < static_cast<int>(drivers.size()) && drivers[m_driver].can_render_windowed;
    if (hardware) {
        *hardware = DDCAPS{};
        hardware->dwCaps2 = windowed ? DDCAPS2_CANRENDERWINDOWED : 0;
    }
    if (emulation)
        *emulation = DDCAPS{};
    return DD_OK;
}

HRESULT cDirectDraw::EnumDisplayModes(DWORD, DDSURFACEDESC2*, void* context, LPDDENUMMODESCALLBACK2 callback) {
    if (!callback)
        return DDERR_INVALIDPARAMS;
    const std::vector<D3D7DriverSpec> drivers = m_backend.Drivers();
    if (m_driver >= static_cast<int>(drivers.size()))
        return DDERR_INVALIDOBJECT;
    for (const D3D7ModeSpec& mode : drivers[m_driver].modes) {
        DDSURFACEDESC2 desc;
        desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_REFRESHRATE;
        desc.dwWidth = mode.width;
        desc.dwHeight = mode.height;
        desc.dwRefreshRate = mode.refresh;
        desc.ddpfPixelFormat = RgbFormat(mode.bits);
        // Depth is rounded up to whole bytes: 15 bits count as 2 and 24 bits as 3, so a mode 800
        // wide at 24 bits has a pitch of 2400.
        desc.lPitch = static_cast<LONG>(mode.width * ((mode.bits + 7) / 8));
        if (callback(&desc, context) == DDENUMRET_CANCEL)
            break;
    }
    return DD_OK;
}

HRESULT cDirectDraw::SetCooperativeLevel(HWND window, DWORD flags) {
    m_backend.SetCooperativeLevel(window, flags);
    m_window = window;
    m_level = flags;
    return DD_OK;
}

HRESULT cDirectDraw::TestCooperativeLevel() {
    // A failure set in the control comes first, which lets a test simulate a lost device whatever
    // the backend would say.
    if (g_layer.control.cooperative_level != DD_OK)
        return g_layer.control.cooperative_level;
    return m_backend.TestCooperativeLevel(m_level);
}

HRESULT cDirectDraw::RestoreAllSurfaces() {
    m_backend.RestoreAllSurfaces();
    return g_layer.control.restore_result;
}

HRESULT cDirectDraw::GetDisplayMode(DDSURFACEDESC2* description) {
    if (!description)
        return DDERR_INVALIDPARAMS;
    D3D7ModeSpec mode = CurrentMode(m_backend);
    // The override changes only what is reported here, not the stored mode. It is applied before
    // the format and the pitch are worked out, so both agree with it.
    if (g_layer.control.display_bits_override)
        mode.bits = g_layer.control.display_bits_override;
    *description = DDSURFACEDESC2{};
    description->dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_REFRESHRATE;
    description->dwWidth = mode.width;
    description->dwHeight = mode.height;
    description->dwRefreshRate = mode.refresh;
    description->ddpfPixelFormat = RgbFormat(mode.bits);
    description->lPitch = static_cast<LONG>(mode.width * ((mode.bits + 7) / 8));
    return DD_OK;
}

HRESULT cDirectDraw::SetDisplayMode(DWORD width, DWORD height, DWORD bits, DWORD refresh, DWORD) {
    // SetCooperativeLevel must have been called with the exclusive flag first, since m_level
    // starts at 0.
    if (!(m_level & DDSCL_EXCLUSIVE))
        return DDERR_NOEXCLUSIVEMODE;
    if (width == 0 || height == 0)
        return DDERR_INVALIDMODE;
    // Later calls to GetDisplayMode and newly created primary surfaces take their size from this.
    // A zero width would read as no mode set, which is why it is refused above.
    g_layer.display_mode = D3D7ModeSpec{width, height, bits, refresh};
    m_backend.SetDisplayMode(width, height, bits, refresh);
    return DD_OK;
}

HRESULT cDirectDraw::CreateSurface(DDSURFACEDESC2* description, IDirectDrawSurface7** surface, IUnknown*) {
    if (!description || !surface)
        return DDERR_INVALIDPARAMS;
    *surface = nullptr;
    DDSURFACEDESC2 desc = *description;
    const DWORD caps = (desc.dwFlags & DDSD_CAPS) ? desc.ddsCaps.dwCaps : 0;

    SurfaceKind kind;
    // The first matching case wins, so the order matters: a surface with both the texture and the
    // off-screen bits becomes a texture. A description without DDSD_CAPS counts as having no caps
    // and ends up as System.
    if (caps & DDSCAPS_PRIMARYSURFACE) {
        kind = SurfaceKind::Primary;
        const D3D7ModeSpec mode = CurrentMode(m_backend);
        desc.dwWidth = mode.width;
        desc.dwHeight = mode.height;
        // The primary takes its size from the current mode but is always described as 32 bits,
        // whatever the depth of that mode.
        desc.ddpfPixelFormat = RgbFormat(32);
    } else if (caps & DDSCAPS_ZBUFFER) {
        kind = SurfaceKind::ZBuffer;
        if (!(desc.dwFlags & DDSD_PIXELFORMAT) || !(desc.ddpfPixelFormat.dwFlags & DDPF_ZBUFFER))
            return DDERR_INVALIDPIXELFORMAT;
    } else if (caps & DDSCAPS_TEXTURE) {
        kind = SurfaceKind::Texture;
    } else if ((caps & DDSCAPS_OFFSCREENPLAIN) && (caps & DDSCAPS_3DDEVICE)) {
        kind = SurfaceKind::Offscreen;
        if (!(desc.dwFlags & DDSD_PIXELFORMAT))
            desc.ddpfPixelFormat = RgbFormat(32);
    } else {
        kind = SurfaceKind::System;
    }
    if (kind != SurfaceKind::Primary) {
        // The primary is exempt because its size came from the mode. Everything else must state a
        // size above zero, so a texture's pixel buffer is empty only while it has not been made.
        if (!(desc.dwFlags & DDSD_WIDTH) || !(desc.dwFlags & DDSD_HEIGHT) || desc.dwWidth == 0 || desc.dwHeight == 0)
            return DDERR_INVALIDPARAMS;
        if (desc.dwWidth > 16384 || desc.dwHeight > 16384)
            return DDERR_TOOBIGSIZE;
    }
    if (kind == SurfaceKind::Texture || kind == SurfaceKind::System) {
        if (!(desc.dwFlags & DDSD_PIXELFORMAT))
            desc.ddpfPixelFormat = RgbFormat(32);
        const DWORD bits = desc.ddpfPixelFormat.dwRGBBitCount;
        if ((bits != 16 && bits != 32) || (desc.ddpfPixelFormat.dwFlags & DDPF_FOURCC))
            return DDERR_INVALIDPIXELFORMAT;
    }

    DDSURFACEDESC2 own = desc;
    // The counts are cleared in the copy and set again below only on surfaces that really get a
    // back buffer or a chain.
    own.dwBackBufferCount = 0;
    own.dwMipMapCount = 0;
    auto* top = new cSurface(this, kind, own);

    if (kind == SurfaceKind::Primary && (caps & DDSCAPS_FLIP) && (desc.dwFlags & DDSD_BACKBUFFERCOUNT) &&
        desc.dwBackBufferCount >= 1) {
        DDSURFACEDESC2 back = own;
        back.ddsCaps.dwCaps = DDSCAPS_BACKBUFFER | DDSCAPS_3DDEVICE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        auto* back_buffer = new cSurface(this, SurfaceKind::BackBuffer, back);
        top->Attach(back_buffer);
        // The back buffer started with one reference and Attach added another; dropping the first
        // leaves the primary as its only owner. One back buffer is made and reported, even when
        // more were asked for.
        back_buffer->Release();
        top->m_desc.dwBackBufferCount = 1;
    }
    if (kind == SurfaceKind::Texture && (caps & DDSCAPS_MIPMAP) && (desc.dwFlags & DDSD_MIPMAPCOUNT) &&
        desc.dwMipMapCount > 1) {
        top->m_desc.dwMipMapCount = desc.dwMipMapCount;
        cSurface* level = top;
        DWORD width = desc.dwWidth;
        DWORD height = desc.dwHeight;
        // Each level halves the one above, never going below 1, and the chain ends at 1x1 even if
        // more levels were requested. An 8x2 texture with a count of 5 gets 4x1, 2x1 and 1x1 below
        // the top.
        for (DWORD i = 1; i < desc.dwMipMapCount && (width > 1 || height > 1); ++i) {
            width = std::max<DWORD>(1, width / 2);
            height = std::max<DWORD>(1, height / 2);
            DDSURFACEDESC2 next = own;
            next.dwWidth = width;
            next.dwHeight = height;
            next.dwMipMapCount = desc.dwMipMapCount - i;
            auto* child = new cSurface(this, SurfaceKind::Texture, next);
            // Each level is attached to the one above it, but its root is the top of the chain,
            // where the dirty flag is kept.
            child->m_root = top;
            level->Attach(child);
            child->Release();
            level = child;
        }
    }
    // Reported once per call with the caller's caps; the back buffer and the mip levels are not
    // reported separately.
    m_backend.SurfaceCreated(caps);
    *surface = top;
    return DD_OK;
}

HRESULT cDirectDraw::CreateClipper(DWORD, IDirectDrawClipper** clipper, IUnknown*) {
    if (!clipper)
        return DDERR_INVALIDPARAMS;
    *clipper = new cClipper();
    return DD_OK;
}

HRESULT cDirectDraw::WaitForVerticalBlank(DWORD flags, HANDLE) {
    m_backend.WaitForVerticalBlank(flags);
    // Remembered until the next blit to the primary, which passes it to the backend and clears it.
    m_vsync_requested = true;
    return DD_OK;
}

} // namespace d3d7

using namespace d3d7;

D3D7Control& D3D7GetControl() {
    return g_layer.control;
}

// Resets only the control and the call log. The live object count, the display mode and the
// registered recording backend stay as they are.
void D3D7ResetControl() {
    g_layer.control = D3D7Control{};
    g_layer.calls.clear();
}

std::vector<D3D7Call>& D3D7CallLog() {
    return g_layer.calls;
}

int D3D7LiveObjects() {
    return g_layer.live_objects;
}

HRESULT DirectDrawEnumerateExA(LPDDENUMCALLBACKEXA callback, void* context, DWORD) {
    if (!callback)
        return DDERR_INVALIDPARAMS;
    for (D3D7DriverSpec& driver : SelectedBackend().Drivers()) {
        std::string description = driver.description;
        std::string name = driver.name;
        // The primary driver is announced with a null GUID, the same value that selects it in
        // DirectDrawCreateEx. The strings are local copies, so the pointers are good only during
        // the callback.
        if (!callback(driver.primary ? nullptr : &driver.guid, description.data(), name.data(), context, nullptr))
            break;
    }
    return DD_OK;
}

HRESULT DirectDrawCreateEx(GUID* guid, void** object, const GUID& iid, IUnknown*) {
    if (!object)
        return DDERR_INVALIDPARAMS;
    *object = nullptr;
    if (!(iid == IID_IDirectDraw7))
        return E_NOINTERFACE;
    cD3D7Backend& backend = SelectedBackend();
    const std::vector<D3D7DriverSpec> drivers = backend.Drivers();
    for (size_t i = 0; i < drivers.size(); ++i) {
        // Null picks the primary driver. A GUID matches only the others, so even the primary's own
        // GUID does not select it.
        const bool match = guid ? (!drivers[i].primary && drivers[i].guid == *guid) : drivers[i].primary;
        if (match) {
            *object = static_cast<IDirectDraw7*>(new cDirectDraw(backend, static_cast<int>(i)));
            return DD_OK;
        }
    }
    return DDERR_INVALIDDIRECTDRAWGUID;
}

HRESULT DDGenerateMipLevels(IDirectDrawSurface7* texture) {
    auto* root = static_cast<cSurface*>(texture);
    // Accepts only the top level of a texture, because both flags below are kept for the chain as
    // a whole.
    if (!root || root->m_kind != SurfaceKind::Texture || root->m_root)
        return DDERR_INVALIDPARAMS;
    if (!root->m_owner->m_backend.GeneratesMipLevels())
        return DDERR_UNSUPPORTED;
    root->m_generated_levels = true;
    // Marks the chain as changed even if no pixel was written, so that the backend takes it again
    // and makes the levels.
    root->m_dirty = true;
    return DD_OK;
}

BOOL EnumDisplaySettingsA(const char*, DWORD, DEVMODEA* settings) {
    if (!settings)
        return 0;
    // Asks the backend for the desktop mode, not CurrentMode, so a mode stored by SetDisplayMode
    // is not consulted. The device name and mode number are ignored.
    const D3D7ModeSpec desktop = SelectedBackend().Desktop();
    settings->dmPelsWidth = desktop.width;
    settings->dmPelsHeight = desktop.height;
    settings->dmBitsPerPel = desktop.bits;
    settings->dmDisplayFrequency = desktop.refresh;
    return 1;
}

DesktopDisplay GetDesktopDisplay() {
    const D3D7ModeSpec desktop = SelectedBackend().Desktop();
    return DesktopDisplay{static_cast<int>(desktop.width), static_cast<int>(desktop.height),
                          static_cast<int>(desktop.bits)};
}
