/*
 * Drives a Direct3D 7 device: it turns the engine's codes into render, texture stage and transform
 * states, frames each picture and submits indexed triangles from the bound buffers' memory. The
 * state setters send nothing while there is no device. A picture runs through BeginFrame, the
 * draws, EndFrame and Present. Both public draws set up lighting, the colour source and stage 0,
 * then meet in Draw, which checks the ranges and submits. m_lighting and m_alpha_blend mirror the
 * last requested switches, and DrawIndexedColored relies on them to restore what it changed.
 */
#include "engine/render/rendersystem_d3d7.h"

#include "engine/core/log/logger.h"
#include "engine/render/checkdirectxresult.h"
#include "engine/render/indexbuffer.h"
#include "engine/render/vertexbuffer.h"
#include "engine/render/videosettings.h"
#include "gui/sources/application.h"

#include <algorithm>
#include <cstring>

namespace {

// Copies the 16 floats as they lie, without transposing, so cMatrix4 must keep the element order
// of D3DMATRIX.
D3DMATRIX ToD3D(const cMatrix4& matrix) {
    D3DMATRIX m;
    std::memcpy(&m.m[0][0], matrix.m, sizeof(m.m));
    return m;
}

} // namespace

// Codes 0 and 1 both mean one, and any code above 10 means zero. The pair 4, 5 is ordinary
// transparency: with a source alpha of 0.25 the result is 0.25 of the source plus 0.75 of the
// destination.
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

// The order matters: the list supplies the devices to choose from, creation provides the device
// and its DeviceCaps, and SetDefaultStates then loops over the stage count in DeviceCaps. Virtual
// calls made here reach this class's overrides, because its bases are already constructed.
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
    // Device objects are told of the loss while the device still exists, so they can let go of
    // what they hold before ReleaseDevice. The loop uses an index and rereads the size, so no
    // iterator can go stale if a callback changes the list. The base destructor deletes the driver
    // list afterwards.
    std::vector<DeviceObject*>& objects = DeviceObjectList();
    for (size_t i = 0; i < objects.size(); ++i)
        objects[i]->OnDeviceLost();
    ReleaseDevice();
}

// ---------------------------------------------------------------------------------------------
// States

void RenderSystem_D3D7::SetDefaultStates() {
    // The base part runs even without a device, which still brings m_lighting and m_alpha_blend to
    // false.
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
        // Each stage's matrix yields two coordinates, matching the identity transform set just
        // above until SetTextureTransform replaces it.
        QV_CHECK_DX(m_device->SetTextureStageState(i, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2),
                    "m_device->SetTextureStageState(i, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2)");
        // Every stage samples with the first coordinate set of the vertex.
        QV_CHECK_DX(m_device->SetTextureStageState(i, D3DTSS_TEXCOORDINDEX, 0),
                    "m_device->SetTextureStageState(i, D3DTSS_TEXCOORDINDEX, 0)");
        QV_CHECK_DX(m_device->SetTextureStageState(i, D3DTSS_COLOROP, D3DTOP_MODULATE),
                    "m_device->SetTextureStageState(i, D3DTSS_COLOROP, D3DTOP_MODULATE)");
        QV_CHECK_DX(m_device->SetTextureStageState(i, D3DTSS_ALPHAARG1, D3DTA_TEXTURE),
                    "m_device->SetTextureStageState(i, D3DTSS_ALPHAARG1, D3DTA_TEXTURE)");
        QV_CHECK_DX(m_device->SetTextureStageState(i, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE),
                    "m_device->SetTextureStageState(i, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE)");
        // Only stage 0 multiplies texture alpha by diffuse alpha; the later stages have their
        // alpha operation disabled.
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
    // With lighting on, colours then come from the material just set and not from the vertices.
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

// Sets the factors only; they have no effect until SetAlphaBlend turns blending on.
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

// Magnification, minification and mip filters have separate enumerations (D3DTFG, D3DTFN, D3DTFP)
// whose values do not all match, so a constant of one must not be passed for another. A mode above
// 2 leaves the stage as it was.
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
        // This picks only the kind of filter; the degree of anisotropy is a separate stage state,
        // set by SetMaxAnisotropy.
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
    // The texture transform states are consecutive, so stage 2 maps to D3DTRANSFORMSTATE_TEXTURE2.
    // Direct3D 7 defines eight of them, so the stage must be 0 to 7.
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
    // Recorded before the device test, so the mirror follows the request even without a device.
    // Blending must be switched through this method: a direct SetRenderState would leave the
    // mirror stale and mislead DrawIndexedColored.
    m_alpha_blend = on;
    if (!m_device)
        return;
    QV_CHECK_DX(m_device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, on),
                "m_device->SetRenderState( D3DRENDERSTATE_ALPHABLENDENABLE, _enable )");
}

void RenderSystem_D3D7::SetLighting(bool on) {
    // Mirrored for the same reason as m_alpha_blend.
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
    // The stage is signed, so negative values are refused before the cast to DWORD could turn them
    // into huge ones.
    if (!m_device || stage < 0 || stage >= static_cast<int>(DeviceCaps.wMaxSimultaneousTextures))
        return;
    QV_CHECK_DX(m_device->SetTexture(static_cast<DWORD>(stage), nullptr), "m_device->SetTexture( stage, 0 )");
}

// ---------------------------------------------------------------------------------------------
// Frames

void RenderSystem_D3D7::BeginFrame() {
    if (!m_device)
        return;
    if (d3d_clear_flags != 0) {
        // The engine's bits are translated one by one instead of being passed through; the default
        // of 3 gives target plus depth buffer.
        DWORD flags = 0;
        if (d3d_clear_flags & 1)
            flags |= D3DCLEAR_TARGET;
        if (d3d_clear_flags & 2)
            flags |= D3DCLEAR_ZBUFFER;
        if (d3d_clear_flags & 4)
            flags |= D3DCLEAR_STENCIL;
        const cColor color(clear_color.x, clear_color.y, clear_color.z, clear_color.w);
        // No rectangles means the whole viewport is cleared; depth 1.0 is the farthest value, so
        // anything drawn later can pass a nearer-than test.
        QV_CHECK_DX(m_device->Clear(0, nullptr, flags, PackColorTruncated(color), 1.0f, 0),
                    "m_device->Clear( 0, NULL, d3d_clear_flags, D3DRGBA(clear_color.x, clear_color.y, "
                    "clear_color.z, clear_color.w), 1.0f, 0 )");
    }
    // A lost surface is restored and the scene begun once more; the second result is not examined,
    // so there is no endless retry.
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
    // Nothing is shown until the device is ready and both surfaces exist.
    if (!m_device_ready || !m_primary || !m_back_buffer)
        return;
    cApplication* app = cApplication::Instance();
    HRESULT result;
    if (app && app->m_fullscreen) {
        // DDFLIP_WAIT makes the call wait while the hardware is busy instead of failing at once.
        DWORD flags = DDFLIP_WAIT;
        if (!g_video_settings.vsync)
            flags |= DDFLIP_NOVSYNC;
        result = m_primary->Flip(nullptr, flags);
    } else {
        // The window's client rectangle on the screen.
        RECT rect{};
        if (app) {
            // Both edges move by the window's left or top, so the size is kept: a client span of 4
            // to 644 in a window at 100 becomes 104 to 744, still 640 wide.
            rect = app->m_client_rect;
            rect.left += app->m_window_rect.left;
            rect.right += app->m_window_rect.left;
            rect.top += app->m_window_rect.top;
            rect.bottom += app->m_window_rect.top;
        }
        // A blit does not wait for the display by itself, so vsync in a window means blocking
        // until the vertical blank begins.
        if (g_video_settings.vsync)
            m_directdraw->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
        result = m_primary->Blt(&rect, m_back_buffer, nullptr, 0, nullptr);
    }
    // Restoring brings back the surfaces' memory, not their contents, so this picture is dropped
    // and the next frame draws anew.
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
    // Done before m_data is measured and its pointer taken, so both are read after the lock.
    if (vertices->m_fill_pending)
        vertices->Lock(0, 0);
    // A strip of 4 triangles needs 6 indices and a list of 4 needs 12. The counts are widened to
    // 64 bits before the arithmetic, because 2000000000 triangles times 3 would wrap in 32 bits
    // and slip past the range check.
    const uint64_t index_count = strip ? uint64_t{primitive_count} + 2 : uint64_t{primitive_count} * 3;
    // In bytes: with 32-byte vertices, base 10, first 5 and count 4, the span runs from 480 to
    // 608.
    const uint64_t vertex_start = (uint64_t{base_vertex} + first_vertex) * vertices->m_vertex_size;
    const uint64_t vertex_end = vertex_start + uint64_t{vertex_count} * vertices->m_vertex_size;
    // Indices are read as 16-bit words, hence 2 bytes each.
    const uint64_t index_start = uint64_t{first_index} * 2;
    // A draw past the end of either buffer is dropped rather than read out of bounds.
    if (vertex_end > vertices->m_data.size() || index_start + index_count * 2 > indices->m_data.size())
        return;
    // Tested this late so that the callers have set their states and a pending fill has been
    // handled; only the submission is skipped.
    if (m_states_only)
        return;
    // The vertex pointer already starts at base_vertex + first_vertex, so index 0 means that
    // vertex and index values must stay below vertex_count.
    m_device->DrawIndexedPrimitive(strip ? D3DPT_TRIANGLESTRIP : D3DPT_TRIANGLELIST, vertices->GetFormat(),
                                   const_cast<uint8_t*>(vertices->m_data.data() + vertex_start), vertex_count,
                                   reinterpret_cast<WORD*>(const_cast<uint8_t*>(indices->m_data.data() + index_start)),
                                   static_cast<DWORD>(index_count), 0);
}

// Lighting is turned off so that the diffuse colour comes straight from the vertices, and stage 0
// multiplies it by the texture. Nothing is put back afterwards: lighting stays off and the stage 0
// settings remain for later draws.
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
    // Taken from the mirrors before anything changes, so that only what this draw switched on is
    // switched off again at the end.
    const bool lighting_was_off = !m_lighting;
    const bool blend_was_off = !m_alpha_blend;
    if (lighting_was_off)
        SetLighting(true);
    if (blend_was_off) {
        SetAlphaBlend(true);
        // Factors are chosen only when blending was off; a caller that already blends keeps its
        // own. These two are not restored afterwards.
        SetBlend(4, 5);
    }
    D3DMATERIAL7 material;
    // The emissive part makes the colour show even with no light enabled; ambient and diffuse
    // light add to it, and the sum is limited to 1 per channel.
    material.diffuse = material.ambient = material.emissive = {color.r, color.g, color.b, color.a};
    material.specular = {0, 0, 0, 0};
    material.power = 0.0f;
    m_device->SetMaterial(&material);
    // Preset so that a defined value is restored below even if the query does not fill it in.
    DWORD source = D3DMCS_COLOR1;
    m_device->GetRenderState(D3DRENDERSTATE_DIFFUSEMATERIALSOURCE, &source);
    m_device->SetRenderState(D3DRENDERSTATE_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
    m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    m_device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    m_device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    if (blend_was_off) {
        // When the caller was not blending, the texture's alpha is ignored and the colour's alpha
        // alone sets the transparency. With colour alpha 0.5 and texel alpha 0.2 this branch gives
        // 0.5, while the other multiplies them to 0.1.
        m_device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        m_device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    } else {
        m_device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        m_device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        m_device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    }
    Draw(strip, base_vertex, first_vertex, vertex_count, first_index, primitive_count);
    // Reached even when Draw drops the call, since its early returns end only Draw. The material
    // and the stage 0 settings are left as this draw set them.
    m_device->SetRenderState(D3DRENDERSTATE_DIFFUSEMATERIALSOURCE, source);
    if (lighting_was_off)
        SetLighting(false);
    if (blend_was_off)
        SetAlphaBlend(false);
}
