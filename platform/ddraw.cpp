// DirectDraw objects of the layer: the control block, the call log, drivers and display modes,
// the DirectDraw object, surfaces and clippers.
#include "platform/d3d7_internal.h"

#include <algorithm>
#include <cstring>

namespace d3d7 {
namespace {

// Serves the DirectDraw calls in two ways: through the gl functions, or, under the Recording
// backend, by logging calls and answering from g_control. DirectDrawCreateEx picks a driver index
// and makes a cDirectDraw, which needs an exclusive cooperative level before SetDisplayMode and
// then creates the surfaces. A surface's kind decides whether it owns pixel memory or stands for
// the screen. Surfaces hold a reference on their DirectDraw object, and a parent surface holds one
// on each child. Texture writes end in a dirty mark on the root surface; a Blt from a screen
// surface to the primary, or a Flip, presents the frame.
D3D7Control g_control;
std::vector<D3D7Call> g_calls;
int g_live_objects = 0;

// The full-screen mode set through SetDisplayMode (width 0: the desktop mode).
D3D7ModeSpec g_display_mode;

// Depth 16 gives the 5-6-5 layout; any other depth gets 8-8-8 masks, while dwRGBBitCount keeps the
// value passed in.
DDPIXELFORMAT RgbFormat(DWORD bits) {
    DDPIXELFORMAT format;
    format.dwFlags = DDPF_RGB;
    format.dwRGBBitCount = bits;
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

// A mode set by SetDisplayMode wins over the desktop, so a primary surface created afterwards
// takes the full-screen size.
D3D7ModeSpec CurrentMode() {
    if (g_display_mode.width != 0)
        return g_display_mode;
    return g_control.backend == D3D7Backend::Recording ? g_control.desktop : gl::Desktop();
}

// Exact for the 16 and 32 bit formats that CreateSurface admits for surfaces with memory; a count
// of 0 would also give 2.
DWORD BytesPerPixel(const DDPIXELFORMAT& format) {
    return format.dwRGBBitCount <= 16 ? 2 : 4;
}

} // namespace

bool Recording() {
    return g_control.backend == D3D7Backend::Recording;
}

// Outside the Recording backend this does nothing, so callers need no check of their own before
// logging.
void Record(const char* op, DWORD a, DWORD b, DWORD c) {
    if (Recording())
        g_calls.push_back(D3D7Call{op, a, b, c});
}

void ObjectCreated() {
    ++g_live_objects;
}
void ObjectDestroyed() {
    --g_live_objects;
}

// The order matters to whoever walks the list: software first, then the hardware device.
std::vector<D3D7DeviceSpec> DefaultDevices() {
    D3D7DeviceSpec software;
    software.guid = IID_IDirect3DRGBDevice;
    software.name = "RGB Rasterizer";
    software.description = "Software RGB rasterizer";
    D3D7DeviceSpec tnl;
    tnl.guid = IID_IDirect3DTnLHalDevice;
    tnl.name = "TnL HAL";
    tnl.description = "Hardware transform, lighting and rasterization";
    tnl.hardware = true;
    return {software, tnl};
}

// Builds a fresh list on each call. A configured list is used as it stands, and only while
// recording; an empty one falls through to the single default driver. cDirectDraw keeps just an
// index into this list, so its methods check the index against the current size.
std::vector<D3D7DriverSpec> Drivers() {
    if (Recording() && !g_control.drivers.empty())
        return g_control.drivers;
    D3D7DriverSpec primary;
    primary.modes = Recording() ? g_control.modes : gl::DisplayModes();
    primary.devices = DefaultDevices();
    return {primary};
}

// Mixes two sources: the kind of device, its raster caps and render depths come from the spec,
// while texture size, anisotropy and texture units come from g_control and are therefore the same
// for every device.
D3DDEVICEDESC7 DescribeDevice(const D3D7DeviceSpec& spec) {
    D3DDEVICEDESC7 desc;
    desc.dwDevCaps = spec.hardware ? D3DDEVCAPS_HWRASTERIZATION : 0;
    desc.dpcTriCaps.dwRasterCaps = spec.zbufferless ? D3DPRASTERCAPS_ZBUFFERLESSHSR : 0;
    desc.dwDeviceRenderBitDepth = spec.render_depths;
    desc.dwDeviceZBufferBitDepth = DDBD_16 | DDBD_24 | DDBD_32;
    desc.dwMinTextureWidth = 1;
    desc.dwMinTextureHeight = 1;
    desc.dwMaxTextureWidth = g_control.max_texture_size;
    desc.dwMaxTextureHeight = g_control.max_texture_size;
    desc.dwMaxAnisotropy = g_control.max_anisotropy;
    desc.wMaxTextureBlendStages = g_control.texture_units;
    desc.wMaxSimultaneousTextures = g_control.texture_units;
    desc.dwMaxActiveLights = 8;
    desc.deviceGUID = spec.guid;
    return desc;
}

// ---------------------------------------------------------------------------------------------
// Surfaces

cSurface::cSurface(cDirectDraw* owner, SurfaceKind kind, const DDSURFACEDESC2& desc)
    : m_owner(owner), m_kind(kind), m_desc(desc) {
    // Keeps the DirectDraw object alive as long as the surface; the destructor gives this
    // reference back as its last step.
    m_owner->AddRef();
    // CreateSurface may have filled in size or format itself, so the flags are set here for
    // GetSurfaceDesc to report those fields as present.
    m_desc.dwFlags |= DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | DDSD_PITCH;
    if (kind != SurfaceKind::ZBuffer) {
        // Rows are packed without padding: a 256 pixel wide surface at 16 bits has a pitch of 512
        // bytes.
        m_desc.lPitch = static_cast<LONG>(m_desc.dwWidth * BytesPerPixel(m_desc.ddpfPixelFormat));
        // Only textures and system surfaces own memory from the start, zero-filled; a screen
        // surface gets its copy when it is locked.
        if (kind == SurfaceKind::Texture || kind == SurfaceKind::System)
            m_pixels.assign(static_cast<size_t>(m_desc.lPitch) * m_desc.dwHeight, 0);
    }
}

cSurface::~cSurface() {
    for (cSurface* child : m_attached) {
        // The caller may still hold this child. With m_parent cleared, a surviving z-buffer
        // doesn't point at a dead surface and AddAttachedSurface accepts it again.
        child->m_parent = nullptr;
        child->m_root = nullptr;
        child->Release();
    }
    if (m_clipper)
        m_clipper->Release();
    if (m_gl_texture)
        gl::DeleteTexture(m_gl_texture);
    m_owner->Release();
}

// Takes a reference of its own, so a creator that wants the parent to be the sole holder must
// release its own afterwards, as CreateSurface does.
void cSurface::Attach(cSurface* child) {
    child->AddRef();
    child->m_parent = this;
    m_attached.push_back(child);
}

// Walks down from this surface, each level being the texture child of the one before, and stops at
// the level without one. Called on a lower level it returns only the rest of the chain. The
// pointers carry no added references.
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

// Returns a borrowed pointer: unlike GetAttachedSurface it adds no reference.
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
        // The child must have every requested bit, though it may have more. The first match in
        // order of attachment wins, and a request of 0 matches the first child.
        if ((child->m_desc.ddsCaps.dwCaps & caps->dwCaps) == caps->dwCaps) {
            // The caller owns this reference and must release it.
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
    // Mip levels and back buffers are attached inside CreateSurface; from outside only a z-buffer
    // may be added, and only to a screen surface.
    if (child->m_kind != SurfaceKind::ZBuffer || !IsScreen())
        return DDERR_CANNOTATTACHSURFACE;
    // One z-buffer per surface and one parent per z-buffer, since m_parent can hold a single
    // pointer.
    if (ZBuffer() || child->m_parent)
        return DDERR_SURFACEALREADYATTACHED;
    Attach(child);
    Record("AddAttachedSurface");
    return DD_OK;
}

HRESULT cSurface::GetSurfaceDesc(DDSURFACEDESC2* description) {
    if (!description)
        return DDERR_INVALIDPARAMS;
    *description = m_desc;
    // Pixel addresses are handed out by Lock alone.
    description->lpSurface = nullptr;
    return DD_OK;
}

// Locks the whole surface or nothing: a rectangle is refused. The pointer it returns leads into
// m_pixels, and m_locked keeps a second Lock or a memory Blt away until Unlock.
HRESULT cSurface::Lock(RECT* rect, DDSURFACEDESC2* description, DWORD, HANDLE) {
    if (!description || rect)
        return DDERR_INVALIDPARAMS;
    if (m_kind == SurfaceKind::ZBuffer)
        return DDERR_CANTLOCKSURFACE;
    if (m_locked)
        return DDERR_SURFACEBUSY;
    if (IsScreen()) {
        // Sized and cleared on each lock, so without a GL context, or while recording, the caller
        // reads zeros rather than the pixels of an earlier lock.
        m_pixels.assign(static_cast<size_t>(m_desc.lPitch) * m_desc.dwHeight, 0);
        if (!Recording() && gl::HasContext())
            gl::ReadPixels(m_pixels.data(), static_cast<int>(m_desc.dwWidth), static_cast<int>(m_desc.dwHeight),
                           m_desc.lPitch, m_kind == SurfaceKind::Primary);
    }
    m_locked = true;
    *description = m_desc;
    description->lpSurface = m_pixels.data();
    return DD_OK;
}

HRESULT cSurface::Unlock(RECT*) {
    if (!m_locked)
        return DDERR_NOTLOCKED;
    m_locked = false;
    // The caller may have written to the pixels, so the mark goes to the root of the mip chain,
    // whichever level was locked. Other kinds set no mark.
    if (m_kind == SurfaceKind::Texture)
        Root()->m_dirty = true;
    return DD_OK;
}

// Has two separate paths. Screen surface to primary presents the frame and ignores the rectangles;
// otherwise it copies whole surfaces between textures and system memory, without rectangles.
HRESULT cSurface::Blt(RECT* dest_rect, IDirectDrawSurface7* source, RECT* source_rect, DWORD flags, void*) {
    auto* src = static_cast<cSurface*>(source);
    if (!src)
        return DDERR_INVALIDPARAMS;
    if (m_kind == SurfaceKind::Primary && src->IsScreen()) {
        // The back buffer reaches the window: one buffer swap.
        Record("Blt", flags);
        if (!Recording())
            gl::Present(m_owner->m_vsync_requested);
        // A WaitForVerticalBlank counts for one present only; the next Blt runs without vsync
        // unless it is asked for again.
        m_owner->m_vsync_requested = false;
        return DD_OK;
    }
    if (dest_rect || source_rect)
        return DDERR_UNSUPPORTED;
    const bool src_memory = src->m_kind == SurfaceKind::Texture || src->m_kind == SurfaceKind::System;
    const bool dst_memory = m_kind == SurfaceKind::Texture || m_kind == SurfaceKind::System;
    // The copy below works on m_pixels, which the other kinds don't hold permanently.
    if (!src_memory || !dst_memory)
        return DDERR_UNSUPPORTED;
    // Only the bit counts are compared; pixels are copied as raw bytes and channel masks are not
    // converted.
    if (src->m_desc.ddpfPixelFormat.dwRGBBitCount != m_desc.ddpfPixelFormat.dwRGBBitCount)
        return DDERR_INVALIDPIXELFORMAT;
    if (src->m_locked || m_locked)
        return DDERR_SURFACEBUSY;
    // Same format: a copy, row by row when the sizes agree, else stretched to the nearest pixel.
    const DWORD bytes = BytesPerPixel(m_desc.ddpfPixelFormat);
    if (src->m_desc.dwWidth == m_desc.dwWidth && src->m_desc.dwHeight == m_desc.dwHeight) {
        const size_t row = static_cast<size_t>(m_desc.dwWidth) * bytes;
        // Each side steps by its own pitch, while row covers just the visible pixels.
        for (DWORD y = 0; y < m_desc.dwHeight; ++y)
            std::memcpy(&m_pixels[y * m_desc.lPitch], &src->m_pixels[y * src->m_desc.lPitch], row);
        Root()->m_dirty = true;
        return DD_OK;
    }
    for (DWORD y = 0; y < m_desc.dwHeight; ++y) {
        // Integer division picks the source row. From 4 rows to 8, row 5 reads 5 * 4 / 8 = 2; from
        // 8 to 4, row 3 reads 6. The 16384 limit in CreateSurface keeps the product within a
        // DWORD.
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
    // The attached list is non-empty when a back buffer was created with the primary; a primary
    // without any attached surface can't flip.
    if (m_kind != SurfaceKind::Primary || m_attached.empty())
        return DDERR_NOTFLIPPABLE;
    Record("Flip", flags);
    // Here vsync depends on the flag alone; m_vsync_requested is neither read nor cleared.
    if (!Recording())
        gl::Present((flags & DDFLIP_NOVSYNC) == 0);
    return DD_OK;
}

HRESULT cSurface::SetClipper(IDirectDrawClipper* clipper) {
    // The new clipper gains its reference before the old one loses its own, so setting the same
    // clipper again can't destroy it in between. Null just removes the current one.
    if (clipper)
        clipper->AddRef();
    if (m_clipper)
        m_clipper->Release();
    m_clipper = clipper;
    return DD_OK;
}

// ---------------------------------------------------------------------------------------------
// DirectDraw

cDirectDraw::cDirectDraw(int driver) : m_driver(driver) {}

cDirectDraw::~cDirectDraw() {
    // Each surface holds a reference on this object, so this runs after its last surface is gone,
    // and CurrentMode then reports the desktop again.
    g_display_mode = D3D7ModeSpec{};
}

HRESULT cDirectDraw::QueryInterface(const GUID& iid, void** object) {
    if (!object)
        return DDERR_INVALIDPARAMS;
    *object = nullptr;
    if (iid == IID_IDirectDraw7) {
        AddRef();
        *object = static_cast<IDirectDraw7*>(this);
        return DD_OK;
    }
    // Every such query makes a new cDirect3D on top of this object; asking for IID_IDirectDraw7
    // returns this object with one more reference.
    if (iid == IID_IDirect3D7) {
        *object = static_cast<IDirect3D7*>(new cDirect3D(this));
        return DD_OK;
    }
    return E_NOINTERFACE;
}

HRESULT cDirectDraw::GetCaps(DDCAPS* hardware, DDCAPS* emulation) {
    const std::vector<D3D7DriverSpec> drivers = Drivers();
    // The driver list may have shrunk since creation; an index past its end counts as not windowed
    // instead of failing the call.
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
    const std::vector<D3D7DriverSpec> drivers = Drivers();
    if (m_driver >= static_cast<int>(drivers.size()))
        return DDERR_INVALIDOBJECT;
    for (const D3D7ModeSpec& mode : drivers[m_driver].modes) {
        DDSURFACEDESC2 desc;
        desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_REFRESHRATE;
        desc.dwWidth = mode.width;
        desc.dwHeight = mode.height;
        desc.dwRefreshRate = mode.refresh;
        desc.ddpfPixelFormat = RgbFormat(mode.bits);
        // Bits are rounded up to whole bytes: 640 pixels at 16 bits give 1280, and 15 bits would
        // give the same.
        desc.lPitch = static_cast<LONG>(mode.width * ((mode.bits + 7) / 8));
        // A cancel from the callback ends the walk early but still counts as success.
        if (callback(&desc, context) == DDENUMRET_CANCEL)
            break;
    }
    return DD_OK;
}

HRESULT cDirectDraw::SetCooperativeLevel(HWND window, DWORD flags) {
    Record("SetCooperativeLevel", flags);
    m_window = window;
    // Kept because SetDisplayMode and TestCooperativeLevel look for the exclusive bit in it.
    m_level = flags;
    return DD_OK;
}

HRESULT cDirectDraw::TestCooperativeLevel() {
    // A result configured in g_control comes first, under either backend; only when it is DD_OK is
    // the window itself looked at.
    if (g_control.cooperative_level != DD_OK)
        return g_control.cooperative_level;
    if (!Recording() && (m_level & DDSCL_EXCLUSIVE) && gl::WindowMinimized())
        return DDERR_NOEXCLUSIVEMODE;
    return DD_OK;
}

HRESULT cDirectDraw::RestoreAllSurfaces() {
    Record("RestoreAllSurfaces");
    return g_control.restore_result;
}

HRESULT cDirectDraw::GetDisplayMode(DDSURFACEDESC2* description) {
    if (!description)
        return DDERR_INVALIDPARAMS;
    D3D7ModeSpec mode = CurrentMode();
    // Changes only the reported depth, with the format and pitch below following it; the stored
    // mode stays as it is.
    if (g_control.display_bits_override)
        mode.bits = g_control.display_bits_override;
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
    // Logged before the checks, so refused calls appear in the log too.
    Record("SetDisplayMode", width, height, bits);
    if (!(m_level & DDSCL_EXCLUSIVE))
        return DDERR_NOEXCLUSIVEMODE;
    // Width 0 in g_display_mode means that no mode is set, so it must not be stored as a mode.
    if (width == 0 || height == 0)
        return DDERR_INVALIDMODE;
    g_display_mode = D3D7ModeSpec{width, height, bits, refresh};
    if (!Recording())
        gl::SetFullscreenMode(width, height, bits, refresh);
    return DD_OK;
}

// Chooses the kind from the caps, fills in missing values, validates, and only then allocates, so
// an error return leaves no surface behind and *surface null.
HRESULT cDirectDraw::CreateSurface(DDSURFACEDESC2* description, IDirectDrawSurface7** surface, IUnknown*) {
    if (!description || !surface)
        return DDERR_INVALIDPARAMS;
    *surface = nullptr;
    DDSURFACEDESC2 desc = *description;
    // Caps count only when their flag is set; without it they are 0 and the surface becomes a
    // System one.
    const DWORD caps = (desc.dwFlags & DDSD_CAPS) ? desc.ddsCaps.dwCaps : 0;

    SurfaceKind kind;
    // The order of the tests decides when several caps are set. An off-screen plain surface needs
    // the 3D device cap as well to become Offscreen; with the first alone it falls through to
    // System.
    if (caps & DDSCAPS_PRIMARYSURFACE) {
        kind = SurfaceKind::Primary;
        const D3D7ModeSpec mode = CurrentMode();
        // The caller's size and format are overwritten: the primary takes the current mode's size
        // and is 32 bits even in a 16 bit mode.
        desc.dwWidth = mode.width;
        desc.dwHeight = mode.height;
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
    // The primary is exempt, having taken its size from the mode.
    if (kind != SurfaceKind::Primary) {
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

    // The counts are cleared so that each surface starts without them; they are set again below
    // only where a back buffer or a mip chain is built.
    DDSURFACEDESC2 own = desc;
    own.dwBackBufferCount = 0;
    own.dwMipMapCount = 0;
    auto* top = new cSurface(this, kind, own);

    if (kind == SurfaceKind::Primary && (caps & DDSCAPS_FLIP) && (desc.dwFlags & DDSD_BACKBUFFERCOUNT) &&
        desc.dwBackBufferCount >= 1) {
        DDSURFACEDESC2 back = own;
        // These caps let GetAttachedSurface find the back buffer by DDSCAPS_BACKBUFFER.
        back.ddsCaps.dwCaps = DDSCAPS_BACKBUFFER | DDSCAPS_3DDEVICE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        auto* back_buffer = new cSurface(this, SurfaceKind::BackBuffer, back);
        top->Attach(back_buffer);
        // Attach took its own reference, so dropping this one leaves the primary as the holder.
        back_buffer->Release();
        // One back buffer is made however many were requested, and the count says so.
        top->m_desc.dwBackBufferCount = 1;
    }
    if (kind == SurfaceKind::Texture && (caps & DDSCAPS_MIPMAP) && (desc.dwFlags & DDSD_MIPMAPCOUNT) &&
        desc.dwMipMapCount > 1) {
        top->m_desc.dwMipMapCount = desc.dwMipMapCount;
        cSurface* level = top;
        DWORD width = desc.dwWidth;
        DWORD height = desc.dwHeight;
        // Halves each side down to at least 1 and stops after 1x1 even if more levels were asked
        // for. An 8x2 texture with count 4 gets 4x1, 2x1 and 1x1, whose own counts are 3, 2 and 1.
        for (DWORD i = 1; i < desc.dwMipMapCount && (width > 1 || height > 1); ++i) {
            width = std::max<DWORD>(1, width / 2);
            height = std::max<DWORD>(1, height / 2);
            DDSURFACEDESC2 next = own;
            next.dwWidth = width;
            next.dwHeight = height;
            next.dwMipMapCount = desc.dwMipMapCount - i;
            auto* child = new cSurface(this, SurfaceKind::Texture, next);
            child->m_root = top;
            // Each level hangs under the previous one, not under the top, which is the shape
            // Levels walks; m_root leads straight back to the top.
            level->Attach(child);
            child->Release();
            level = child;
        }
    }
    Record("CreateSurface", caps);
    *surface = top;
    return DD_OK;
}

HRESULT cDirectDraw::CreateClipper(DWORD, IDirectDrawClipper** clipper, IUnknown*) {
    if (!clipper)
        return DDERR_INVALIDPARAMS;
    *clipper = new cClipper();
    return DD_OK;
}

// Returns at once: the wait is only noted and takes effect in the next Blt to the primary.
HRESULT cDirectDraw::WaitForVerticalBlank(DWORD flags, HANDLE) {
    Record("WaitForVerticalBlank", flags);
    m_vsync_requested = true;
    return DD_OK;
}

} // namespace d3d7

using namespace d3d7;

// Hands out the live object, so a change applies from the next call that reads it.
D3D7Control& D3D7GetControl() {
    return g_control;
}

// Leaves the live object count and the display mode alone, since objects may still exist.
void D3D7ResetControl() {
    g_control = D3D7Control{};
    g_calls.clear();
}

std::vector<D3D7Call>& D3D7CallLog() {
    return g_calls;
}

int D3D7LiveObjects() {
    return g_live_objects;
}

HRESULT DirectDrawEnumerateExA(LPDDENUMCALLBACKEXA callback, void* context, DWORD) {
    if (!callback)
        return DDERR_INVALIDPARAMS;
    // The GUID and both strings live only as long as this loop needs them, so a callback that
    // wants to keep them must copy them. The primary driver is passed with a null GUID.
    for (D3D7DriverSpec& driver : Drivers()) {
        std::string description = driver.description;
        std::string name = driver.name;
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
    const std::vector<D3D7DriverSpec> drivers = Drivers();
    for (size_t i = 0; i < drivers.size(); ++i) {
        // A null GUID selects the primary driver; a given GUID is compared with the others only,
        // so the primary's own GUID finds no match.
        const bool match = guid ? (!drivers[i].primary && drivers[i].guid == *guid) : drivers[i].primary;
        if (match) {
            *object = static_cast<IDirectDraw7*>(new cDirectDraw(static_cast<int>(i)));
            return DD_OK;
        }
    }
    return DDERR_INVALIDDIRECTDRAWGUID;
}

BOOL EnumDisplaySettingsA(const char*, DWORD, DEVMODEA* settings) {
    if (!settings)
        return 0;
    // Asks for the desktop, not CurrentMode, so the answer ignores a mode set through
    // SetDisplayMode.
    const D3D7ModeSpec desktop = Recording() ? g_control.desktop : gl::Desktop();
    settings->dmPelsWidth = desktop.width;
    settings->dmPelsHeight = desktop.height;
    settings->dmBitsPerPel = desktop.bits;
    settings->dmDisplayFrequency = desktop.refresh;
    return 1;
}

DesktopDisplay GetDesktopDisplay() {
    const D3D7ModeSpec desktop = Recording() ? g_control.desktop : gl::Desktop();
    return DesktopDisplay{static_cast<int>(desktop.width), static_cast<int>(desktop.height),
                          static_cast<int>(desktop.bits)};
}
