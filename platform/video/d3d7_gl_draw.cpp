// The OpenGL backend's draw: a draw's vertices, its lit colour and its texture stages, sent through the
// state shadow.
#include "platform/video/d3d7_gl.h"

#include <algorithm>

namespace d3d7::gl {
namespace {

VertexLayout LayoutOf(DWORD fvf) {
    VertexLayout layout;
    size_t offset = 12;
    layout.normal = offset;
    if (fvf & D3DFVF_NORMAL)
        offset += 12;
    layout.diffuse = offset;
    if (fvf & D3DFVF_DIFFUSE)
        offset += 4;
    if (fvf & D3DFVF_SPECULAR)
        offset += 4;
    layout.tex = offset;
    layout.tex_sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    offset += 8 * layout.tex_sets;
    layout.stride = static_cast<GLsizei>(offset);
    return layout;
}

// A lit draw without a light and without the vertex colour as material has one colour: the emissive
// plus the scene's ambient times the material's, the alpha the material's diffuse (as GL lights it, in
// the same float steps); none when the draw is not lit so.
std::optional<std::array<float, 4>> ConstantLitColor(const DeviceState& state, DWORD fvf) {
    const DWORD* rs = state.render;
    if (!rs[D3DRENDERSTATE_LIGHTING] || TracksVertexColor(rs, fvf))
        return std::nullopt;
    for (const auto& [index, enabled] : state.light_enabled)
        if (enabled && state.lights.count(index))
            return std::nullopt;
    const std::array<float, 4> scene = ColorOf(rs[D3DRENDERSTATE_AMBIENT]);
    const std::array<float, 4> ambient = ColorOf(state.material.ambient);
    const std::array<float, 4> emissive = ColorOf(state.material.emissive);
    std::array<float, 4> color{};
    for (int i = 0; i < 3; ++i) {
        const float product = scene[i] * ambient[i];
        color[i] = std::clamp(product + emissive[i], 0.0f, 1.0f);
    }
    color[3] = std::clamp(state.material.diffuse.a, 0.0f, 1.0f);
    return color;
}

// Whether the colour of every vertex of the draw is opaque white: a lit draw's one colour, or an unlit
// draw's vertex colours, none given (Direct3D's default) or each of a few hundred at most looked at.
bool WhiteDiffuse(const DWORD* rs, const std::optional<std::array<float, 4>>& lit_color, DWORD fvf,
                  const VertexLayout& layout, const uint8_t* vertices, DWORD vertex_count) {
    constexpr DWORD MOST_LOOKED_AT = 256;
    if (lit_color)
        return *lit_color == std::array<float, 4>{1, 1, 1, 1};
    if (rs[D3DRENDERSTATE_LIGHTING] != 0)
        return false;
    if (!(fvf & D3DFVF_DIFFUSE))
        return true;
    if (vertex_count > MOST_LOOKED_AT)
        return false;
    for (DWORD i = 0; i < vertex_count; ++i) {
        DWORD color = 0;
        std::memcpy(&color, vertices + static_cast<size_t>(i) * layout.stride + layout.diffuse, sizeof color);
        if (color != 0xFFFFFFFF)
            return false;
    }
    return true;
}

GLint ArgOf(DWORD arg) {
    switch (arg & 0xF) {
    case D3DTA_TEXTURE:
        return GL_TEXTURE;
    case D3DTA_CURRENT:
        return GL_PREVIOUS;
    default:
        return GL_PRIMARY_COLOR;
    }
}

// The argument is the vertex colour (the current colour is the vertex colour in the first stage), with
// no modifier.
bool IsDiffuse(DWORD arg) {
    return arg == D3DTA_DIFFUSE || arg == D3DTA_CURRENT;
}

// The operation is the texture times the vertex colour, with no argument modifier.
bool TextureTimesDiffuse(DWORD op, DWORD arg1, DWORD arg2) {
    return op == D3DTOP_MODULATE &&
           ((arg1 == D3DTA_TEXTURE && IsDiffuse(arg2)) || (arg2 == D3DTA_TEXTURE && IsDiffuse(arg1)));
}

// Both the colour and the alpha of the first stage are the texture's times the vertex colour's.
bool ModulatesTextureWithDiffuse(const DWORD* ts) {
    return TextureTimesDiffuse(ts[D3DTSS_COLOROP], ts[D3DTSS_COLORARG1], ts[D3DTSS_COLORARG2]) &&
           TextureTimesDiffuse(ts[D3DTSS_ALPHAOP], ts[D3DTSS_ALPHAARG1], ts[D3DTSS_ALPHAARG2]);
}

// The first stage's colour or alpha is the texture's times the vertex colour's, or its alpha the vertex
// colour's.
bool FirstStageTakesDiffuse(const DWORD* ts) {
    return TextureTimesDiffuse(ts[D3DTSS_COLOROP], ts[D3DTSS_COLORARG1], ts[D3DTSS_COLORARG2]) ||
           TextureTimesDiffuse(ts[D3DTSS_ALPHAOP], ts[D3DTSS_ALPHAARG1], ts[D3DTSS_ALPHAARG2]) ||
           (ts[D3DTSS_ALPHAOP] == D3DTOP_SELECTARG1 && IsDiffuse(ts[D3DTSS_ALPHAARG1]));
}

} // namespace

HRESULT cD3D7GlBackend::DrawIndexedPrimitive(const DeviceState& state, D3DPRIMITIVETYPE type, DWORD fvf,
                                             const void* vertices, DWORD vertex_count, const WORD* indices,
                                             DWORD index_count) {
    if (!m_context || index_count == 0)
        return D3D_OK;
    const VertexLayout layout = LayoutOf(fvf);
    auto* base = static_cast<const uint8_t*>(vertices);
    const std::optional<std::array<float, 4>> lit_color = ConstantLitColor(state, fvf);
    // Once a frame has a tinted first stage, its white draws keep the tinted ones' combiner.
    const bool white_diffuse = !m_frames.tinted && FirstStageTakesDiffuse(state.stage[0]) &&
                               WhiteDiffuse(state.render, lit_color, fvf, layout, base, vertex_count);
    const DWORD first = m_shadow.AnchorVertices(fvf, layout, base, vertex_count, m_draw_base_vertex != nullptr);
    // Textures first: a texture that cannot be uploaded fails the draw before anything is drawn.
    if (&state != m_last_state) {
        m_last_state = &state;
        m_changed = CHANGED_ALL;
    }
    if (!ApplyStages(state, layout, base, white_diffuse))
        return DDERR_OUTOFVIDEOMEMORY;
    if (m_changed & CHANGED_VIEWPORT)
        m_shadow.Viewport(state.viewport, m_target_height);
    if (m_changed & (CHANGED_TRANSFORMS | CHANGED_LIGHTS))
        m_shadow.Transforms(state, (m_changed & CHANGED_LIGHTS) != 0);
    m_shadow.RenderStates(state, fvf, lit_color, (m_changed & CHANGED_MATERIAL) != 0);
    m_shadow.Arrays(fvf, layout, base, lit_color);
    const GLenum mode = type == D3DPT_TRIANGLESTRIP ? GL_TRIANGLE_STRIP : GL_TRIANGLES;
    const DWORD last = vertex_count ? vertex_count - 1 : 0;
    if (first > 0 && m_draw_base_vertex) {
        m_draw_base_vertex(mode, 0, last, static_cast<GLsizei>(index_count), GL_UNSIGNED_SHORT, indices,
                           static_cast<GLint>(first));
    } else {
        if (first > 0) {
            m_indices.resize(index_count);
            for (DWORD i = 0; i < index_count; ++i)
                m_indices[i] = static_cast<WORD>(indices[i] + first);
            indices = m_indices.data();
        }
        glDrawRangeElements(mode, first, first + last, static_cast<GLsizei>(index_count), GL_UNSIGNED_SHORT, indices);
    }
    const bool material_forgotten = m_shadow.Drawn();
    m_changed = lit_color ? m_changed & CHANGED_MATERIAL : 0;
    if (material_forgotten)
        m_changed |= CHANGED_MATERIAL;
    return D3D_OK;
}

// A texture without alpha samples an alpha of exactly 1, so that selecting an alpha argument and
// modulating it with the texture's alpha give the same result: such a stage takes the modulating
// combiner, the one its textured neighbours use, and a driver that builds a shader for each combiner
// keeps the one it has. Vertex colours of opaque white (white_diffuse) leave a first stage's texture
// modulated by them as it is, to the bit: such a stage takes the texture alone, which spares the driver
// the colours' interpolation at every pixel. It does so only in frames whose first stages modulate their
// textures with white alone (the last one presented, and this one so far), so that a frame of white and
// tinted draws keeps one combiner rather than changing the driver's shader between them.
void cD3D7GlBackend::ApplyCombine(int unit, const DWORD* ts, bool opaque_texture, bool white_diffuse) {
    Combine wanted;
    wanted.rgb = ts[D3DTSS_COLOROP] == D3DTOP_SELECTARG1 ? GL_REPLACE : GL_MODULATE;
    wanted.rgb_source0 = ArgOf(ts[D3DTSS_COLORARG1]);
    wanted.rgb_source1 = ArgOf(ts[D3DTSS_COLORARG2]);
    const DWORD alpha_op = ts[D3DTSS_ALPHAOP];
    if (alpha_op == D3DTOP_DISABLE) {
        // The alpha of the stage before passes through.
        wanted.alpha = GL_REPLACE;
        wanted.alpha_source0 = GL_PREVIOUS;
    } else {
        wanted.alpha = alpha_op == D3DTOP_SELECTARG1 ? GL_REPLACE : GL_MODULATE;
        wanted.alpha_source0 = ArgOf(ts[D3DTSS_ALPHAARG1]);
    }
    wanted.alpha_source1 = ArgOf(ts[D3DTSS_ALPHAARG2]);
    if (opaque_texture && wanted.alpha == GL_REPLACE && wanted.alpha_source0 != GL_TEXTURE) {
        wanted.alpha = GL_MODULATE;
        wanted.alpha_source1 = wanted.alpha_source0;
        wanted.alpha_source0 = GL_TEXTURE;
    }
    if (unit == 0) {
        const bool rgb_modulated = TextureTimesDiffuse(ts[D3DTSS_COLOROP], ts[D3DTSS_COLORARG1], ts[D3DTSS_COLORARG2]);
        const bool alpha_modulated =
            TextureTimesDiffuse(alpha_op, ts[D3DTSS_ALPHAARG1], ts[D3DTSS_ALPHAARG2]) ||
            (opaque_texture && alpha_op == D3DTOP_SELECTARG1 && IsDiffuse(ts[D3DTSS_ALPHAARG1]));
        if ((rgb_modulated || alpha_modulated) && !white_diffuse)
            m_frames.tinted = true;
        if (white_diffuse && !m_frames.tinted && m_frames.last_tinted == false) {
            if (rgb_modulated) {
                wanted.rgb = GL_REPLACE;
                wanted.rgb_source0 = GL_TEXTURE;
            }
            if (alpha_modulated) {
                wanted.alpha = GL_REPLACE;
                wanted.alpha_source0 = GL_TEXTURE;
            }
        }
    }
    m_shadow.SetCombine(unit, wanted);
}

// A disabled stage ends the chain; a stage without texture passes the colour on.
bool cD3D7GlBackend::ApplyStages(const DeviceState& state, const VertexLayout& layout, const uint8_t* base,
                                 bool white_diffuse) {
    const int units = std::clamp<GLint>(m_texture_units, 1, D3D7_MAX_STAGES);
    // Whether no stage up to this one is disabled, looked at only as far as a stage that can draw.
    bool chain = true;
    int looked = 0;
    for (int s = 0; s < units; ++s) {
        cSurface* texture = state.texture[s];
        // A stage past the first without a texture draws without one, whatever its states.
        if (s > 0 && !texture) {
            m_shadow.EnableUnit(s, false);
            m_shadow.DisableCoords(s);
            continue;
        }
        for (; chain && looked <= s; ++looked)
            chain = state.stage[looked][D3DTSS_COLOROP] != D3DTOP_DISABLE;
        const DWORD* ts = state.stage[s];
        // A first stage that modulates its texture with the vertex colour passes that colour on without a
        // texture. Drawn with a white texel instead, it is the same GL state as the textured draws beside
        // it, so a driver that builds a shader for each combination of states builds none for it. Where
        // no draw beside it is textured (none yet in this frame nor in the last one presented), the texel
        // would only cost its sampling at every pixel, and the stage is drawn without texture.
        const bool white = !texture && s == 0 && ModulatesTextureWithDiffuse(ts) &&
                           (m_frames.textured || m_frames.last_textured.value_or(true));
        if (s == 0 && texture && chain && layout.tex_sets > 0)
            m_frames.textured = true;
        if (!chain || (!texture && !white) || layout.tex_sets == 0) {
            m_shadow.EnableUnit(s, false);
            m_shadow.DisableCoords(s);
            continue;
        }
        GLuint name = 0;
        bool opaque = true; // the white texel's alpha is 1
        if (white) {
            name = m_textures.BindWhite(s);
        } else {
            cSurface* root = texture->Root();
            if (!m_textures.MakeReady(s, root, m_fbo_supported))
                return false;
            name = root->m_backend_texture;
            opaque = root->m_desc.ddpfPixelFormat.dwRGBAlphaBitMask == 0;
        }
        m_textures.ApplySampler(s, name, ts);
        ApplyCombine(s, ts, opaque, white_diffuse);
        m_shadow.TextureMatrix(s, ts, state.texture_matrix[s]);
        m_shadow.EnableUnit(s, true);
        DWORD set = ts[D3DTSS_TEXCOORDINDEX] & 0xFFFF;
        if (set >= layout.tex_sets)
            set = 0;
        m_shadow.Coords(s, base + layout.tex + 8 * set, layout.stride);
    }
    return true;
}

} // namespace d3d7::gl
