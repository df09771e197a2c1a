// Direct3D 7 object model over OpenGL 2.1 (fixed function): device descriptions, states, transforms,
// materials, lights, the viewport and the IDirect3D7 / IDirect3DDevice7 interfaces, with our own
// values for the subset the renderer uses. The Direct3D conventions (depth range 0..1, viewport origin
// at the top, on-screen winding for culling, row-vector matrices, the texture-transform translation
// row, per-stage sampler state, BGRA colours) are converted inside the layer.
#pragma once

#include "platform/video/ddraw.h"

using D3DCOLOR = uint32_t;
using D3DVALUE = float;

// Direct3D results that have no DirectDraw counterpart.
constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x8A7E0001u);
// The high bit is set, as in COM failure codes.
constexpr HRESULT D3DERR_LIGHT_SET_FAILED = static_cast<HRESULT>(0x8A7E0002u);
constexpr HRESULT D3DERR_SCENE_IN_SCENE = static_cast<HRESULT>(0x8A7E0003u);
constexpr HRESULT D3DERR_SCENE_NOT_IN_SCENE = static_cast<HRESULT>(0x8A7E0004u);
constexpr HRESULT D3D_OK = DD_OK;

// Device identifiers.
inline constexpr GUID IID_IDirect3DRGBDevice{
    0x51d4a7e0, 0x0d01, 0x4c71, {0x9a, 0x11, 0x00, 0x00, 0x00, 0x00, 0xd0, 0x01}};
// The four identifiers differ only in their last byte, 0x01 to 0x04, so a comparison has to reach
// the end of the structure to tell devices apart.
inline constexpr GUID IID_IDirect3DRefDevice{
    0x51d4a7e0, 0x0d01, 0x4c71, {0x9a, 0x11, 0x00, 0x00, 0x00, 0x00, 0xd0, 0x02}};
inline constexpr GUID IID_IDirect3DHALDevice{
    0x51d4a7e0, 0x0d01, 0x4c71, {0x9a, 0x11, 0x00, 0x00, 0x00, 0x00, 0xd0, 0x03}};
inline constexpr GUID IID_IDirect3DTnLHalDevice{
    0x51d4a7e0, 0x0d01, 0x4c71, {0x9a, 0x11, 0x00, 0x00, 0x00, 0x00, 0xd0, 0x04}};

constexpr DWORD D3DDEVCAPS_HWRASTERIZATION = 0x00080000;
// Belongs in dwRasterCaps of a D3DPRIMCAPS, unlike the flag above, which belongs in dwDevCaps.
constexpr DWORD D3DPRASTERCAPS_ZBUFFERLESSHSR = 0x00008000;

struct D3DPRIMCAPS {
    DWORD dwSize = sizeof(D3DPRIMCAPS);
    DWORD dwRasterCaps = 0;
};

struct D3DDEVICEDESC7 {
    DWORD dwDevCaps = 0;
    D3DPRIMCAPS dpcLineCaps;
    D3DPRIMCAPS dpcTriCaps;
    DWORD dwDeviceRenderBitDepth = 0;
    DWORD dwDeviceZBufferBitDepth = 0;
    DWORD dwMinTextureWidth = 0;
    DWORD dwMinTextureHeight = 0;
    DWORD dwMaxTextureWidth = 0;
    DWORD dwMaxTextureHeight = 0;
    DWORD dwMaxAnisotropy = 0;
    // A stage can combine colours without a texture, so this may be larger than the number of
    // textures usable at once.
    WORD wMaxTextureBlendStages = 0;
    WORD wMaxSimultaneousTextures = 0;
    DWORD dwMaxActiveLights = 0;
    GUID deviceGUID;
};

// Starts as the identity. With row vectors the translation sits in m[3][0] to m[3][2]: the point
// (1, 2, 3) under an identity with m[3][0] = 5 moves to (6, 2, 3). Products read left to right,
// world, then view, then projection.
struct D3DMATRIX {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

struct D3DVECTOR {
    float x = 0, y = 0, z = 0;
};

struct D3DCOLORVALUE {
    float r = 0, g = 0, b = 0, a = 0;
};

// Starts out black with alpha 0. Lighting takes the output alpha from the diffuse source, so an
// opaque material needs diffuse.a set to 1.
struct D3DMATERIAL7 {
    D3DCOLORVALUE diffuse;
    D3DCOLORVALUE ambient;
    D3DCOLORVALUE specular;
    D3DCOLORVALUE emissive;
    float power = 0;
};

enum D3DLIGHTTYPE : DWORD { D3DLIGHT_POINT = 1, D3DLIGHT_SPOT = 2, D3DLIGHT_DIRECTIONAL = 3 };

// The default type 0 is none of the D3DLIGHTTYPE values, so a caller has to choose one before
// handing the light over.
struct D3DLIGHT7 {
    DWORD dltType = 0;
    D3DCOLORVALUE dcvDiffuse;
    D3DCOLORVALUE dcvSpecular;
    D3DCOLORVALUE dcvAmbient;
    D3DVECTOR dvPosition;
    D3DVECTOR dvDirection;
    float dvRange = 0;
    float dvFalloff = 0;
    // Direct3D divides the light by a0 + a1 * d + a2 * d * d at distance d, so the three must not
    // all stay 0 for a point or spot light. With 1, 0.5 and 0, a distance of 2 halves the light.
    float dvAttenuation0 = 0;
    float dvAttenuation1 = 0;
    float dvAttenuation2 = 0;
    // In Direct3D these are whole cone angles in radians, inner and then outer, with theta no
    // larger than phi. OpenGL's spot cutoff is a half angle in degrees: a phi of pi/2 corresponds
    // to 45.
    float dvTheta = 0;
    float dvPhi = 0;
};

// The default has no area, so width and height must be filled in. dwY counts down from the top: on
// a target 600 high, y 100 with height 200 is a lower edge at 300 in OpenGL's terms.
struct D3DVIEWPORT7 {
    DWORD dwX = 0;
    DWORD dwY = 0;
    DWORD dwWidth = 0;
    DWORD dwHeight = 0;
    float dvMinZ = 0;
    float dvMaxZ = 1;
};

// Two corners, not a corner and a size.
struct D3DRECT {
    LONG x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

enum D3DTRANSFORMSTATETYPE : DWORD {
    D3DTRANSFORMSTATE_WORLD = 1,
    D3DTRANSFORMSTATE_VIEW = 2,
    D3DTRANSFORMSTATE_PROJECTION = 3,
    // The texture matrix of stage n is 16 + n, so eight stages reach 23. The fixed underlying type
    // lets the enum hold those unnamed values.
    D3DTRANSFORMSTATE_TEXTURE0 = 16,
};
constexpr int D3D7_MAX_STAGES = 8;

enum D3DRENDERSTATETYPE : DWORD {
    D3DRENDERSTATE_ZENABLE = 7,
    D3DRENDERSTATE_ZWRITEENABLE = 14,
    D3DRENDERSTATE_SRCBLEND = 19,
    D3DRENDERSTATE_DESTBLEND = 20,
    D3DRENDERSTATE_CULLMODE = 22,
    D3DRENDERSTATE_ALPHABLENDENABLE = 27,
    D3DRENDERSTATE_AMBIENT = 139,
    D3DRENDERSTATE_COLORVERTEX = 141,
    // A scaling world matrix changes the length of transformed normals, and with it the
    // brightness, unless they are normalized again.
    D3DRENDERSTATE_NORMALIZENORMALS = 143,
    // Takes a D3DMATERIALCOLORSOURCE; vertex colours are used as a source only while COLORVERTEX
    // is on.
    D3DRENDERSTATE_DIFFUSEMATERIALSOURCE = 145,
    D3DRENDERSTATE_LIGHTING = 137,
};
// Lies above the largest state listed, 145, so an array of this size can be indexed by state. A
// new state must stay below it.
constexpr DWORD D3D7_RENDER_STATE_COUNT = 160;

// The factors scale source and destination before they are added. SRCALPHA with INVSRCALPHA at
// alpha 0.25, source 0.8 and destination 0.4 gives 0.2 + 0.3 = 0.5.
enum D3DBLEND : DWORD {
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCCOLOR = 3,
    D3DBLEND_INVSRCCOLOR = 4,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
    D3DBLEND_DESTALPHA = 7,
    D3DBLEND_INVDESTALPHA = 8,
    D3DBLEND_DESTCOLOR = 9,
    D3DBLEND_INVDESTCOLOR = 10,
    // The colour factor is the smaller of source alpha and 1 - destination alpha: 0.8 over 0.7
    // gives 0.3.
    D3DBLEND_SRCALPHASAT = 11,
};

// Culling by the winding a triangle shows on screen.
enum D3DCULL : DWORD { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };

// COLOR1 is the vertex's diffuse colour and COLOR2 its specular one.
enum D3DMATERIALCOLORSOURCE : DWORD { D3DMCS_MATERIAL = 0, D3DMCS_COLOR1 = 1, D3DMCS_COLOR2 = 2 };

enum D3DTEXTURESTAGESTATETYPE : DWORD {
    D3DTSS_COLOROP = 1,
    D3DTSS_COLORARG1 = 2,
    D3DTSS_COLORARG2 = 3,
    D3DTSS_ALPHAOP = 4,
    D3DTSS_ALPHAARG1 = 5,
    D3DTSS_ALPHAARG2 = 6,
    // Chooses the vertex coordinate set a stage reads, so two stages can share one set.
    D3DTSS_TEXCOORDINDEX = 11,
    D3DTSS_ADDRESSU = 13,
    D3DTSS_ADDRESSV = 14,
    D3DTSS_MAGFILTER = 16,
    D3DTSS_MINFILTER = 17,
    D3DTSS_MIPFILTER = 18,
    D3DTSS_MAXANISOTROPY = 21,
    D3DTSS_TEXTURETRANSFORMFLAGS = 24,
};
// Has to stay above the largest stage state, 24 here, for arrays indexed by state.
constexpr DWORD D3D7_STAGE_STATE_COUNT = 32;

// DISABLE as the colour operation ends the chain at that stage, and later stages have no effect.
// MODULATE multiplies its arguments: 0.5 by 0.5 gives 0.25.
enum D3DTEXTUREOP : DWORD { D3DTOP_DISABLE = 1, D3DTOP_SELECTARG1 = 2, D3DTOP_MODULATE = 4 };

// Texture arguments.
constexpr DWORD D3DTA_DIFFUSE = 0x0;
// The result of the stage before; at stage 0 it means the diffuse colour.
constexpr DWORD D3DTA_CURRENT = 0x1;
constexpr DWORD D3DTA_TEXTURE = 0x2;

enum D3DTEXTUREADDRESS : DWORD { D3DTADDRESS_WRAP = 1, D3DTADDRESS_CLAMP = 3 };
// The filter enums do not share their numbers: anisotropic is 5 for magnification but 3 for
// minification, and 3 means linear between mip levels. A value must not be carried from one filter
// state to another.
enum D3DTEXTUREMAGFILTER : DWORD { D3DTFG_POINT = 1, D3DTFG_LINEAR = 2, D3DTFG_ANISOTROPIC = 5 };
enum D3DTEXTUREMINFILTER : DWORD { D3DTFN_POINT = 1, D3DTFN_LINEAR = 2, D3DTFN_ANISOTROPIC = 3 };
enum D3DTEXTUREMIPFILTER : DWORD { D3DTFP_NONE = 1, D3DTFP_POINT = 2, D3DTFP_LINEAR = 3 };
enum D3DTEXTURETRANSFORMFLAGS : DWORD { D3DTTFF_DISABLE = 0, D3DTTFF_COUNT2 = 2 };

// Six indices make two triangles as a list but four as a strip. A strip's winding alternates, and
// culling has to allow for that.
enum D3DPRIMITIVETYPE : DWORD { D3DPT_TRIANGLELIST = 4, D3DPT_TRIANGLESTRIP = 5 };

// Flexible vertex format bits.
constexpr DWORD D3DFVF_XYZ = 0x002;
// Vertex fields follow a fixed order: position, normal, diffuse, specular, texture coordinates.
// XYZ, NORMAL and TEX1 together are 0x112 and take 12 + 12 + 8 = 32 bytes with two floats per
// coordinate set.
constexpr DWORD D3DFVF_NORMAL = 0x010;
constexpr DWORD D3DFVF_DIFFUSE = 0x040;
constexpr DWORD D3DFVF_SPECULAR = 0x080;
constexpr DWORD D3DFVF_TEX1 = 0x100;
// These bits hold a number and not flags: masked and shifted, 0x200 means two coordinate sets.
constexpr DWORD D3DFVF_TEXCOUNT_MASK = 0xF00;
constexpr DWORD D3DFVF_TEXCOUNT_SHIFT = 8;

constexpr DWORD D3DCLEAR_TARGET = 0x1;
constexpr DWORD D3DCLEAR_ZBUFFER = 0x2;
constexpr DWORD D3DCLEAR_STENCIL = 0x4;

// A colour packed as alpha, red, green, blue from the high byte down; channels in 0..1, truncated.
constexpr D3DCOLOR D3DRGBA(float r, float g, float b, float a) {
    // (1, 0.5, 0, 1) packs to 0xFFFF7F00, as 127.5 is cut to 127. Nothing clamps: a red of 2
    // becomes 510 and spills into the alpha bits.
    return (static_cast<D3DCOLOR>(a * 255.0f) << 24) | (static_cast<D3DCOLOR>(r * 255.0f) << 16) |
           (static_cast<D3DCOLOR>(g * 255.0f) << 8) | static_cast<D3DCOLOR>(b * 255.0f);
}

using LPD3DENUMDEVICESCALLBACK7 = HRESULT (*)(char* description, char* name, D3DDEVICEDESC7* desc, void* context);
using LPD3DENUMPIXELFORMATSCALLBACK = HRESULT (*)(DDPIXELFORMAT* format, void* context);

class IDirect3DDevice7 : public IUnknown {
public:
    virtual HRESULT GetCaps(D3DDEVICEDESC7* desc) = 0;
    virtual HRESULT EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, void* context) = 0;
    // Scenes do not nest: a second begin before the end, or an end without a begin, is what the
    // two D3DERR_SCENE results stand for.
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    virtual HRESULT SetRenderTarget(IDirectDrawSurface7* surface, DWORD flags) = 0;
    // Clears the whole render target (rects are not supported: count must be 0).
    virtual HRESULT Clear(DWORD count, D3DRECT* rects, DWORD flags, D3DCOLOR color, D3DVALUE z, DWORD stencil) = 0;
    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) = 0;
    virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) = 0;
    virtual HRESULT SetViewport(D3DVIEWPORT7* viewport) = 0;
    virtual HRESULT GetViewport(D3DVIEWPORT7* viewport) = 0;
    virtual HRESULT SetMaterial(D3DMATERIAL7* material) = 0;
    virtual HRESULT GetMaterial(D3DMATERIAL7* material) = 0;
    // Only stores the light's values; LightEnable decides whether it shines.
    virtual HRESULT SetLight(DWORD index, D3DLIGHT7* light) = 0;
    virtual HRESULT GetLight(DWORD index, D3DLIGHT7* light) = 0;
    virtual HRESULT LightEnable(DWORD index, BOOL enable) = 0;
    virtual HRESULT GetLightEnable(DWORD index, BOOL* enable) = 0;
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
    virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) = 0;
    virtual HRESULT SetTexture(DWORD stage, IDirectDrawSurface7* texture) = 0;
    virtual HRESULT GetTexture(DWORD stage, IDirectDrawSurface7** texture) = 0;
    virtual HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) = 0;
    virtual HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD* value) = 0;
    // Draws from client memory: vertices of the format, 16-bit indices.
    virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, void* vertices, DWORD vertex_count,
                                         WORD* indices, DWORD index_count, DWORD flags) = 0;
};

// The entry point to a device: EnumDevices describes the choices to the callback, and the
// deviceGUID of the chosen description is what the other two calls take.
class IDirect3D7 : public IUnknown {
public:
    virtual HRESULT EnumDevices(LPD3DENUMDEVICESCALLBACK7 callback, void* context) = 0;
    virtual HRESULT CreateDevice(const GUID& guid, IDirectDrawSurface7* target, IDirect3DDevice7** device) = 0;
    virtual HRESULT EnumZBufferFormats(const GUID& device, LPD3DENUMPIXELFORMATSCALLBACK callback, void* context) = 0;
};
