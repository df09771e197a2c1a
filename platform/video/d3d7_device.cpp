// Direct3D objects of the layer: device enumeration and creation, and the device, which checks every
// call, remembers every state and hands each call that gets through to its backend.
#include "platform/video/d3d7_internal.h"

#include <cstring>

namespace d3d7 {
namespace {

// The result points into the vector passed in, so it is valid only while the caller keeps that
// vector alive and unchanged. An unknown GUID gives null, which CreateDevice turns into
// DDERR_NOTFOUND.
const D3D7DeviceSpec* FindDevice(const std::vector<D3D7DeviceSpec>& devices, const GUID& guid) {
    for (const D3D7DeviceSpec& device : devices)
        if (device.guid == guid)
            return &device;
    return nullptr;
}

// An alpha mask of 0 leaves DDPF_ALPHAPIXELS out, so the same 32 bits describe a format with alpha
// (mask 0xFF000000) or one whose top byte is unused (mask 0).
DDPIXELFORMAT TextureFormat(DWORD bits, DWORD a, DWORD r, DWORD g, DWORD b) {
    DDPIXELFORMAT format;
    format.dwFlags = DDPF_RGB | (a ? DDPF_ALPHAPIXELS : 0);
    format.dwRGBBitCount = bits;
    format.dwRGBAlphaBitMask = a;
    format.dwRBitMask = r;
    format.dwGBitMask = g;
    format.dwBBitMask = b;
    return format;
}

bool ValidStage(DWORD stage) {
    return stage < D3D7_MAX_STAGES;
}

// Callers use only the sign: -1 means the device keeps no matrix for this state. World, view,
// projection and the D3D7_MAX_STAGES texture matrices pass.
int TransformSlot(D3DTRANSFORMSTATETYPE state) {
    if (state == D3DTRANSFORMSTATE_WORLD || state == D3DTRANSFORMSTATE_VIEW || state == D3DTRANSFORMSTATE_PROJECTION)
        return static_cast<int>(state);
    if (state >= D3DTRANSFORMSTATE_TEXTURE0 && state < D3DTRANSFORMSTATE_TEXTURE0 + D3D7_MAX_STAGES)
        return static_cast<int>(state);
    return -1;
}

// Call this only after TransformSlot has accepted the type. The default branch takes every other
// value for a texture matrix and indexes without a check: D3DTRANSFORMSTATE_TEXTURE0 + 2 gives
// texture_matrix[2].
D3DMATRIX* TransformOf(DeviceState& state, D3DTRANSFORMSTATETYPE type) {
    switch (type) {
    case D3DTRANSFORMSTATE_WORLD:
        return &state.world;
    case D3DTRANSFORMSTATE_VIEW:
        return &state.view;
    case D3DTRANSFORMSTATE_PROJECTION:
        return &state.projection;
    default:
        return &state.texture_matrix[type - D3DTRANSFORMSTATE_TEXTURE0];
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Direct3D

cDirect3D::cDirect3D(cDirectDraw* owner) : m_owner(owner) {
    // The reference keeps the DirectDraw object alive, because its backend, driver index and
    // window are read through m_owner on later calls.
    m_owner->AddRef();
}

cDirect3D::~cDirect3D() {
    m_owner->Release();
}

HRESULT cDirect3D::EnumDevices(LPD3DENUMDEVICESCALLBACK7 callback, void* context) {
    if (!callback)
        return DDERR_INVALIDPARAMS;
    // The list is fetched anew on each call and held as a local copy, so the loop below does not
    // depend on what the callback does to the backend's settings. The driver index was chosen
    // earlier and may no longer fit, hence the range check.
    const std::vector<D3D7DriverSpec> drivers = m_owner->m_backend.Drivers();
    if (m_owner->m_driver >= static_cast<int>(drivers.size()))
        return DDERR_INVALIDOBJECT;
    for (const D3D7DeviceSpec& device : drivers[m_owner->m_driver].devices) {
        // The callback takes writable strings, so it gets copies that live for one round of the
        // loop; an application that wants to keep them must copy them. Cancelling ends the
        // enumeration early but still counts as success.
        std::string description = device.description;
        std::string name = device.name;
        D3DDEVICEDESC7 desc = DescribeDevice(device);
        if (callback(description.data(), name.data(), &desc, context) == DDENUMRET_CANCEL)
            break;
    }
    return DD_OK;
}

HRESULT cDirect3D::CreateDevice(const GUID& guid, IDirectDrawSurface7* target, IDirect3DDevice7** device) {
    if (!device)
        return DDERR_INVALIDPARAMS;
    *device = nullptr;
    auto* surface = static_cast<cSurface*>(target);
    // The target must be a screen surface created with DDSCAPS_3DDEVICE. A null target gets the
    // same answer, and the output pointer is already null by then, so a caller never sees a stale
    // device after a failure.
    if (!surface || !surface->IsScreen() || !(surface->m_desc.ddsCaps.dwCaps & DDSCAPS_3DDEVICE))
        return DDERR_INVALIDCAPS;
    const std::vector<D3D7DriverSpec> drivers = m_owner->m_backend.Drivers();
    if (m_owner->m_driver >= static_cast<int>(drivers.size()))
        return DDERR_INVALIDOBJECT;
    const D3D7DeviceSpec* spec = FindDevice(drivers[m_owner->m_driver].devices, guid);
    if (!spec)
        return DDERR_NOTFOUND;
    // Forced faults are answered before the backend is asked, so it sees no CreateDevice call for
    // them. Hardware and software devices fail with different codes, which lets a caller's
    // fallback from one to the other be tested.
    const D3D7Control& control = D3D7GetControl();
    if (spec->hardware ? control.fail_hardware_device : control.fail_software_device)
        return spec->hardware ? DDERR_NODIRECTDRAWHW : DDERR_OUTOFMEMORY;
    // The backend has to be ready before the cDevice is built, since the constructor immediately
    // asks it for its capabilities.
    const HRESULT created = m_owner->m_backend.CreateDevice(m_owner->m_window, *spec, *surface);
    if (FAILED(created))
        return created;
    *device = new cDevice(this, *spec, surface);
    return D3D_OK;
}

// The device GUID is ignored: every device reports the depths listed in the control, by default
// 16, 24 and 32 bits.
HRESULT cDirect3D::EnumZBufferFormats(const GUID&, LPD3DENUMPIXELFORMATSCALLBACK callback, void* context) {
    if (!callback)
        return DDERR_INVALIDPARAMS;
    for (DWORD depth : D3D7GetControl().zbuffer_depths) {
        DDPIXELFORMAT format;
        format.dwFlags = DDPF_ZBUFFER;
        format.ZBufferBitDepth() = depth;
        if (callback(&format, context) == DDENUMRET_CANCEL)
            break;
    }
    return DD_OK;
}

// ---------------------------------------------------------------------------------------------
// Device

cDevice::cDevice(cDirect3D* owner, const D3D7DeviceSpec& spec, cSurface* target)
    : m_owner(owner), m_spec(spec), m_caps(DescribeDevice(spec)) {
    // The device holds one reference on its Direct3D object and one on its render target; the
    // destructor gives both back.
    m_owner->AddRef();
    target->AddRef();
    m_state.target = target;
    // The description of the spec comes first and the backend then overwrites what it knows
    // better. SetTexture later takes its stage limit from the result.
    Backend().ReadCaps(m_caps);

    // Direct3D's own defaults.
    DWORD* rs = m_state.render;
    // Depth testing starts enabled only if a depth buffer is attached at this moment; attaching
    // one later does not change the state.
    rs[D3DRENDERSTATE_ZENABLE] = target->ZBuffer() ? 1 : 0;
    rs[D3DRENDERSTATE_ZWRITEENABLE] = 1;
    rs[D3DRENDERSTATE_SRCBLEND] = D3DBLEND_ONE;
    rs[D3DRENDERSTATE_DESTBLEND] = D3DBLEND_ZERO;
    rs[D3DRENDERSTATE_CULLMODE] = D3DCULL_CCW;
    rs[D3DRENDERSTATE_LIGHTING] = 1;
    rs[D3DRENDERSTATE_COLORVERTEX] = 1;
    rs[D3DRENDERSTATE_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    // Only stage 0 starts active: it modulates the texture with the current colour and takes its
    // alpha from the texture. The later stages are disabled, yet each already points at the
    // texture coordinate set of its own number. These values go straight into m_state, without a
    // backend call for each.
    for (DWORD s = 0; s < D3D7_MAX_STAGES; ++s) {
        DWORD* ts = m_state.stage[s];
        ts[D3DTSS_COLOROP] = s == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        ts[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        ts[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        ts[D3DTSS_ALPHAOP] = s == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        ts[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        ts[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        ts[D3DTSS_TEXCOORDINDEX] = s;
        ts[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
        ts[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
        ts[D3DTSS_MAGFILTER] = D3DTFG_POINT;
        ts[D3DTSS_MINFILTER] = D3DTFN_POINT;
        ts[D3DTSS_MIPFILTER] = D3DTFP_NONE;
        ts[D3DTSS_MAXANISOTROPY] = 1;
        ts[D3DTSS_TEXTURETRANSFORMFLAGS] = D3DTTFF_DISABLE;
    }
    // The viewport starts out covering the whole target.
    m_state.viewport.dwWidth = target->m_desc.dwWidth;
    m_state.viewport.dwHeight = target->m_desc.dwHeight;
}

// Bound textures are released along with the target. The target needs no null check, because the
// constructor sets it and SetRenderTarget refuses null.
cDevice::~cDevice() {
    for (cSurface*& texture : m_state.texture) {
        if (texture)
            texture->Release();
        texture = nullptr;
    }
    m_state.target->Release();
    m_owner->Release();
}

HRESULT cDevice::GetCaps(D3DDEVICEDESC7* desc) {
    if (!desc)
        return DDERR_INVALIDPARAMS;
    *desc = m_caps;
    return D3D_OK;
}

HRESULT cDevice::EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, void* context) {
    if (!callback)
        return DDERR_INVALIDPARAMS;
    // The callback gets a pointer into this local array, so it must copy any format it wants to
    // keep. The order is the order of the enumeration: 32 bits with and without alpha, then 16
    // bits as 5-6-5, 1-5-5-5 and 4-4-4-4.
    DDPIXELFORMAT formats[] = {
        TextureFormat(32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF),
        TextureFormat(32, 0, 0x00FF0000, 0x0000FF00, 0x000000FF),
        TextureFormat(16, 0, 0xF800, 0x07E0, 0x001F),
        TextureFormat(16, 0x8000, 0x7C00, 0x03E0, 0x001F),
        TextureFormat(16, 0xF000, 0x0F00, 0x00F0, 0x000F),
    };
    for (DDPIXELFORMAT& format : formats)
        if (callback(&format, context) == DDENUMRET_CANCEL)
            break;
    return D3D_OK;
}

HRESULT cDevice::BeginScene() {
    // The backend is told first, even when the call then answers with an error.
    Backend().BeginScene();
    D3D7Control& control = D3D7GetControl();
    // Each forced loss uses up one call and leaves m_in_scene alone. With lost_begin_scenes at 2,
    // two calls answer DDERR_SURFACELOST and the third can open the scene.
    if (control.lost_begin_scenes > 0) {
        --control.lost_begin_scenes;
        return DDERR_SURFACELOST;
    }
    if (m_in_scene)
        return D3DERR_SCENE_IN_SCENE;
    m_in_scene = true;
    return D3D_OK;
}

HRESULT cDevice::EndScene() {
    Backend().EndScene();
    if (!m_in_scene)
        return D3DERR_SCENE_NOT_IN_SCENE;
    m_in_scene = false;
    return D3D_OK;
}

HRESULT cDevice::SetRenderTarget(IDirectDrawSurface7* surface, DWORD) {
    auto* target = static_cast<cSurface*>(surface);
    if (!target || !target->IsScreen())
        return DDERR_INVALIDPARAMS;
    Backend().SetRenderTarget(*target);
    // The new target gains its reference before the old one loses its own. If both are the same
    // surface, the reverse order could destroy it in between. The viewport is left as it was.
    target->AddRef();
    m_state.target->Release();
    m_state.target = target;
    return D3D_OK;
}

HRESULT cDevice::Clear(DWORD count, D3DRECT* rects, DWORD flags, D3DCOLOR color, D3DVALUE z, DWORD stencil) {
    // Only clearing the whole target is supported; a rectangle list, or a count without one, is
    // refused before the backend sees it.
    if (count != 0 || rects)
        return DDERR_UNSUPPORTED;
    Backend().Clear(m_state, flags, color, z, stencil);
    return D3D_OK;
}

HRESULT cDevice::SetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
    // This check is what makes the unchecked indexing in TransformOf valid, for the getter below
    // as well.
    if (!matrix || TransformSlot(state) < 0)
        return DDERR_INVALIDPARAMS;
    *TransformOf(m_state, state) = *matrix;
    Backend().SetTransform(state, *matrix);
    return D3D_OK;
}

HRESULT cDevice::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
    if (!matrix || TransformSlot(state) < 0)
        return DDERR_INVALIDPARAMS;
    *matrix = *TransformOf(m_state, state);
    return D3D_OK;
}

HRESULT cDevice::SetViewport(D3DVIEWPORT7* viewport) {
    if (!viewport)
        return DDERR_INVALIDPARAMS;
    m_state.viewport = *viewport;
    Backend().SetViewport(*viewport);
    return D3D_OK;
}

HRESULT cDevice::GetViewport(D3DVIEWPORT7* viewport) {
    if (!viewport)
        return DDERR_INVALIDPARAMS;
    *viewport = m_state.viewport;
    return D3D_OK;
}

HRESULT cDevice::SetMaterial(D3DMATERIAL7* material) {
    if (!material)
        return DDERR_INVALIDPARAMS;
    m_state.material = *material;
    Backend().SetMaterial(*material);
    return D3D_OK;
}

HRESULT cDevice::GetMaterial(D3DMATERIAL7* material) {
    if (!material)
        return DDERR_INVALIDPARAMS;
    *material = m_state.material;
    return D3D_OK;
}

HRESULT cDevice::SetLight(DWORD index, D3DLIGHT7* light) {
    // The range test relies on the light types being consecutive, from point through spot to
    // directional.
    if (!light || light->dltType < D3DLIGHT_POINT || light->dltType > D3DLIGHT_DIRECTIONAL)
        return DDERR_INVALIDPARAMS;
    // Lights are kept by index in a map, so indices may be sparse and setting one again replaces
    // it.
    m_state.lights[index] = *light;
    Backend().SetLight(index, *light);
    return D3D_OK;
}

HRESULT cDevice::GetLight(DWORD index, D3DLIGHT7* light) {
    // An index fails here until SetLight has stored a light or LightEnable has put the default one
    // in its place.
    auto found = m_state.lights.find(index);
    if (!light || found == m_state.lights.end())
        return DDERR_INVALIDPARAMS;
    *light = found->second;
    return D3D_OK;
}

HRESULT cDevice::LightEnable(DWORD index, BOOL enable) {
    Backend().LightEnable(index, enable != 0);
    // Enabling a light that was never set gives it Direct3D's default: a white directional light.
    if (enable && m_state.lights.find(index) == m_state.lights.end()) {
        D3DLIGHT7 light;
        light.dltType = D3DLIGHT_DIRECTIONAL;
        light.dcvDiffuse = {1, 1, 1, 0};
        light.dvDirection = {0, 0, 1};
        m_state.lights[index] = light;
    }
    // Disabling an unknown light records only the flag and creates no light, so GetLight still
    // fails for it.
    m_state.light_enabled[index] = enable != 0;
    return D3D_OK;
}

HRESULT cDevice::GetLightEnable(DWORD index, BOOL* enable) {
    if (!enable)
        return DDERR_INVALIDPARAMS;
    // An index never enabled or disabled reads as off and is no error, unlike in GetLight.
    auto found = m_state.light_enabled.find(index);
    *enable = found != m_state.light_enabled.end() && found->second;
    return D3D_OK;
}

HRESULT cDevice::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    // The state number indexes a fixed array, so this bound protects it; the value itself is
    // stored and passed on unchecked.
    if (state >= D3D7_RENDER_STATE_COUNT)
        return DDERR_INVALIDPARAMS;
    m_state.render[state] = value;
    Backend().SetRenderState(state, value);
    return D3D_OK;
}

HRESULT cDevice::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
    if (!value || state >= D3D7_RENDER_STATE_COUNT)
        return DDERR_INVALIDPARAMS;
    *value = m_state.render[state];
    return D3D_OK;
}

HRESULT cDevice::SetTexture(DWORD stage, IDirectDrawSurface7* texture) {
    // Two limits apply: what the device reports and what the state arrays hold. With 2
    // simultaneous textures reported, stage 2 is refused here, though GetTexture still accepts it
    // and returns null.
    if (stage >= m_caps.wMaxSimultaneousTextures || !ValidStage(stage))
        return DDERR_INVALIDPARAMS;
    auto* surface = static_cast<cSurface*>(texture);
    if (surface && surface->m_kind != SurfaceKind::Texture)
        return DDERR_INVALIDSURFACETYPE;
    Backend().SetTexture(stage, surface);
    // As with the render target, the new reference is taken before the old one is dropped, so
    // binding the same texture again cannot destroy it. A null texture just empties the stage.
    if (surface)
        surface->AddRef();
    if (m_state.texture[stage])
        m_state.texture[stage]->Release();
    m_state.texture[stage] = surface;
    return D3D_OK;
}

HRESULT cDevice::GetTexture(DWORD stage, IDirectDrawSurface7** texture) {
    if (!texture || !ValidStage(stage))
        return DDERR_INVALIDPARAMS;
    *texture = m_state.texture[stage];
    // The caller receives a reference of its own and must release it. An empty stage gives null
    // and still succeeds.
    if (*texture)
        (*texture)->AddRef();
    return D3D_OK;
}

HRESULT cDevice::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) {
    // Only the array bounds count here, so states can be set for stages beyond the number of
    // textures the device reports.
    if (!ValidStage(stage) || state >= D3D7_STAGE_STATE_COUNT)
        return DDERR_INVALIDPARAMS;
    m_state.stage[stage][state] = value;
    Backend().SetTextureStageState(stage, state, value);
    return D3D_OK;
}

HRESULT cDevice::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD* value) {
    if (!value || !ValidStage(stage) || state >= D3D7_STAGE_STATE_COUNT)
        return DDERR_INVALIDPARAMS;
    *value = m_state.stage[stage][state];
    return D3D_OK;
}

HRESULT cDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, void* vertices, DWORD vertex_count,
                                      WORD* indices, DWORD index_count, DWORD) {
    // Only triangle lists and strips whose vertices carry an untransformed position are accepted.
    if (!vertices || !indices || (type != D3DPT_TRIANGLELIST && type != D3DPT_TRIANGLESTRIP) || !(fvf & D3DFVF_XYZ))
        return DDERR_INVALIDPARAMS;
    // An index past the vertices would make the device read outside the caller's memory.
    for (DWORD i = 0; i < index_count; ++i)
        if (indices[i] >= vertex_count)
            return DDERR_INVALIDPARAMS;
    // With 4 vertices, indices 0 to 3 get this far and a 4 refuses the whole call. The backend's
    // own result goes back to the caller, since a texture may still fail to become ready.
    return Backend().DrawIndexedPrimitive(m_state, type, fvf, vertices, vertex_count, indices, index_count);
}

} // namespace d3d7
