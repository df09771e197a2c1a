// Internals of the DirectDraw / Direct3D layer shared by its source files: the object classes and the
// device state. Nothing outside platform/video/ includes this file.
#pragma once

#include "platform/video/d3d7_backend.h"

#include <cstdint>
#include <map>
#include <vector>

namespace d3d7 {

void ObjectCreated();
void ObjectDestroyed();

// Reference counting shared by every layer object.
template <class Interface> class cObject : public Interface {
public:
    cObject() { ObjectCreated(); }
    ~cObject() override { ObjectDestroyed(); }
    HRESULT QueryInterface(const GUID&, void** object) override {
        if (object)
            *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override {
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    ULONG m_refs = 1;
};

class cDirectDraw;

enum class SurfaceKind { Primary, BackBuffer, Offscreen, ZBuffer, Texture, System };

class cSurface final : public cObject<IDirectDrawSurface7> {
public:
    cSurface(cDirectDraw* owner, SurfaceKind kind, const DDSURFACEDESC2& desc);
    ~cSurface() override;

    HRESULT GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** surface) override;
    HRESULT AddAttachedSurface(IDirectDrawSurface7* surface) override;
    HRESULT GetSurfaceDesc(DDSURFACEDESC2* description) override;
    HRESULT Lock(RECT* rect, DDSURFACEDESC2* description, DWORD flags, HANDLE event) override;
    HRESULT Unlock(RECT* rect) override;
    HRESULT Blt(RECT* dest_rect, IDirectDrawSurface7* source, RECT* source_rect, DWORD flags, void* fx) override;
    HRESULT Flip(IDirectDrawSurface7* target, DWORD flags) override;
    HRESULT SetClipper(IDirectDrawClipper* clipper) override;
    HRESULT IsLost() override { return DD_OK; }
    HRESULT Restore() override { return DD_OK; }

    bool IsScreen() const {
        return m_kind == SurfaceKind::Primary || m_kind == SurfaceKind::BackBuffer || m_kind == SurfaceKind::Offscreen;
    }
    // The top level of a mip chain (the surface itself when it is no mip level).
    cSurface* Root() { return m_root ? m_root : this; }
    // The levels of a texture, top first.
    std::vector<cSurface*> Levels();
    // The pixels in system memory: a texture level gets them on first use (zero), or back from the
    // backend when it has taken them.
    std::vector<uint8_t>& Pixels();
    cSurface* ZBuffer();
    void Attach(cSurface* child);

    cDirectDraw* m_owner;
    SurfaceKind m_kind;
    DDSURFACEDESC2 m_desc;
    std::vector<uint8_t> m_pixels;
    std::vector<cSurface*> m_attached; // each holds one reference of ours
    cSurface* m_root = nullptr;        // set on mip levels
    cSurface* m_parent = nullptr;      // the surface we are attached to (not counted)
    IDirectDrawClipper* m_clipper = nullptr;
    bool m_locked = false;
    bool m_dirty = true;             // the pixels changed since the backend took them (textures)
    unsigned m_backend_texture = 0;  // the backend's own name for them (0: none yet)
    bool m_in_backend = false;       // a texture level's pixels are only in the backend (m_pixels freed)
    bool m_generated_levels = false; // the root of a chain whose levels the backend makes from the top
};

class cClipper final : public cObject<IDirectDrawClipper> {
public:
    HRESULT SetHWnd(DWORD, HWND window) override {
        m_window = window;
        return DD_OK;
    }
    HWND m_window = nullptr;
};

class cDirectDraw final : public cObject<IDirectDraw7> {
public:
    cDirectDraw(cD3D7Backend& backend, int driver);
    ~cDirectDraw() override;

    HRESULT QueryInterface(const GUID& iid, void** object) override;
    HRESULT GetCaps(DDCAPS* hardware, DDCAPS* emulation) override;
    HRESULT EnumDisplayModes(DWORD flags, DDSURFACEDESC2* filter, void* context,
                             LPDDENUMMODESCALLBACK2 callback) override;
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
    HRESULT TestCooperativeLevel() override;
    HRESULT RestoreAllSurfaces() override;
    HRESULT GetDisplayMode(DDSURFACEDESC2* description) override;
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bits, DWORD refresh, DWORD flags) override;
    HRESULT CreateSurface(DDSURFACEDESC2* description, IDirectDrawSurface7** surface, IUnknown* outer) override;
    HRESULT CreateClipper(DWORD flags, IDirectDrawClipper** clipper, IUnknown* outer) override;
    HRESULT WaitForVerticalBlank(DWORD flags, HANDLE event) override;

    cD3D7Backend& m_backend;
    int m_driver;
    HWND m_window = nullptr;
    DWORD m_level = 0;
    bool m_vsync_requested = false; // a vertical-blank wait came before the next present
};

// The primary display driver with the default devices (a software RGB device and a hardware TnL
// device) and the modes.
D3D7DriverSpec PrimaryDriver(std::vector<D3D7ModeSpec> modes);
D3DDEVICEDESC7 DescribeDevice(const D3D7DeviceSpec& spec);

class cDirect3D final : public cObject<IDirect3D7> {
public:
    explicit cDirect3D(cDirectDraw* owner);
    ~cDirect3D() override;
    HRESULT EnumDevices(LPD3DENUMDEVICESCALLBACK7 callback, void* context) override;
    HRESULT CreateDevice(const GUID& guid, IDirectDrawSurface7* target, IDirect3DDevice7** device) override;
    HRESULT EnumZBufferFormats(const GUID& device, LPD3DENUMPIXELFORMATSCALLBACK callback, void* context) override;

    cDirectDraw* m_owner;
};

// Everything the device remembers: what its Get calls return and what a backend draws with.
struct DeviceState {
    DWORD render[D3D7_RENDER_STATE_COUNT] = {};
    DWORD stage[D3D7_MAX_STAGES][D3D7_STAGE_STATE_COUNT] = {};
    cSurface* texture[D3D7_MAX_STAGES] = {};
    D3DMATRIX world, view, projection;
    D3DMATRIX texture_matrix[D3D7_MAX_STAGES];
    D3DVIEWPORT7 viewport;
    D3DMATERIAL7 material;
    std::map<DWORD, D3DLIGHT7> lights;
    std::map<DWORD, bool> light_enabled;
    cSurface* target = nullptr;
};

class cDevice final : public cObject<IDirect3DDevice7> {
public:
    cDevice(cDirect3D* owner, const D3D7DeviceSpec& spec, cSurface* target);
    ~cDevice() override;

    HRESULT GetCaps(D3DDEVICEDESC7* desc) override;
    HRESULT EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, void* context) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT SetRenderTarget(IDirectDrawSurface7* surface, DWORD flags) override;
    HRESULT Clear(DWORD count, D3DRECT* rects, DWORD flags, D3DCOLOR color, D3DVALUE z, DWORD stencil) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
    HRESULT SetViewport(D3DVIEWPORT7* viewport) override;
    HRESULT GetViewport(D3DVIEWPORT7* viewport) override;
    HRESULT SetMaterial(D3DMATERIAL7* material) override;
    HRESULT GetMaterial(D3DMATERIAL7* material) override;
    HRESULT SetLight(DWORD index, D3DLIGHT7* light) override;
    HRESULT GetLight(DWORD index, D3DLIGHT7* light) override;
    HRESULT LightEnable(DWORD index, BOOL enable) override;
    HRESULT GetLightEnable(DWORD index, BOOL* enable) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    HRESULT SetTexture(DWORD stage, IDirectDrawSurface7* texture) override;
    HRESULT GetTexture(DWORD stage, IDirectDrawSurface7** texture) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) override;
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD* value) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, void* vertices, DWORD vertex_count, WORD* indices,
                                 DWORD index_count, DWORD flags) override;

    cD3D7Backend& Backend() const { return m_owner->m_owner->m_backend; }

    cDirect3D* m_owner;
    D3D7DeviceSpec m_spec;
    D3DDEVICEDESC7 m_caps;
    DeviceState m_state;
    bool m_in_scene = false;
};

} // namespace d3d7
