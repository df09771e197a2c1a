// The OpenGL backend's shadowed state and its draw: what a draw needs reaches GL only where it differs
// from what was last set.
#include "platform/video/d3d7_gl.h"

#include <algorithm>
#include <cmath>

namespace d3d7::gl {
namespace {

GLenum BlendOf(DWORD blend) {
    switch (blend) {
    case D3DBLEND_ZERO:
        return GL_ZERO;
    case D3DBLEND_ONE:
        return GL_ONE;
    case D3DBLEND_SRCCOLOR:
        return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
        return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
        return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
        return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT:
        return GL_SRC_ALPHA_SATURATE;
    default:
        return GL_ONE;
    }
}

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

// Whether lighting takes the material's diffuse colour from the vertices.
bool TracksVertexColor(const DWORD* rs, DWORD fvf) {
    return rs[D3DRENDERSTATE_COLORVERTEX] && rs[D3DRENDERSTATE_DIFFUSEMATERIALSOURCE] == D3DMCS_COLOR1 &&
           (fvf & D3DFVF_DIFFUSE);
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

} // namespace

// ---------------------------------------------------------------------------------------------
// Shadowed state

void cD3D7GlBackend::Switch(std::optional<bool>& known, GLenum cap, bool on) {
    if (!Update(known, on))
        return;
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
}

void cD3D7GlBackend::SetClientArray(ClientArray& known, GLenum array, bool on) {
    if (!Update(known.enabled, on))
        return;
    if (on)
        glEnableClientState(array);
    else
        glDisableClientState(array);
}

void cD3D7GlBackend::SelectUnit(int unit) {
    if (Update(m_shadow.active_unit, unit))
        glActiveTexture(GL_TEXTURE0 + unit);
}

void cD3D7GlBackend::SelectClientUnit(int unit) {
    if (Update(m_shadow.client_unit, unit))
        glClientActiveTexture(GL_TEXTURE0 + unit);
}

void cD3D7GlBackend::SelectMatrix(GLenum mode) {
    if (Update(m_shadow.matrix_mode, mode))
        glMatrixMode(mode);
}

void cD3D7GlBackend::BindTexture(int unit, GLuint texture) {
    if (m_shadow.units[unit].texture == texture)
        return;
    SelectUnit(unit);
    glBindTexture(GL_TEXTURE_2D, texture);
    m_shadow.units[unit].texture = texture;
}

void cD3D7GlBackend::ReleaseTexture(cSurface& texture) {
    const GLuint name = texture.m_backend_texture;
    if (!name)
        return;
    if (m_context)
        glDeleteTextures(1, &name);
    // GL unbinds a deleted texture, and its name may come back for the next one.
    for (UnitShadow& unit : m_shadow.units)
        if (unit.texture == name)
            unit.texture = 0;
    m_samplers.erase(name);
    m_textures.erase(&texture);
    texture.m_backend_texture = 0;
}

// Direct3D counts the viewport's y from the top of the target, GL from the bottom.
void cD3D7GlBackend::ApplyViewport(const D3DVIEWPORT7& vp) {
    if (!(m_changed & CHANGED_VIEWPORT))
        return;
    const std::array<GLint, 4> rect{static_cast<GLint>(vp.dwX),
                                    m_target_height - static_cast<GLint>(vp.dwY + vp.dwHeight),
                                    static_cast<GLint>(vp.dwWidth), static_cast<GLint>(vp.dwHeight)};
    if (Update(m_shadow.viewport, rect))
        glViewport(rect[0], rect[1], rect[2], rect[3]);
    if (Update(m_shadow.depth_range, {vp.dvMinZ, vp.dvMaxZ}))
        glDepthRange(vp.dvMinZ, vp.dvMaxZ);
}

// Row-vector matrices load as GL's column-major ones; clip z 0..w becomes -w..w. Lights are set with
// the view alone on the model-view stack, so that GL keeps them in eye space.
void cD3D7GlBackend::ApplyTransforms(const DeviceState& state) {
    if (!(m_changed & (CHANGED_TRANSFORMS | CHANGED_LIGHTS)))
        return;
    if (Update(m_shadow.projection, Bytes<D3DMATRIX>{state.projection})) {
        static const float depth_remap[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, -1, 1};
        SelectMatrix(GL_PROJECTION);
        glLoadMatrixf(depth_remap);
        glMultMatrixf(&state.projection.m[0][0]);
    }
    const bool view_changed = Update(m_shadow.view, Bytes<D3DMATRIX>{state.view});
    const bool world_changed = Update(m_shadow.world, Bytes<D3DMATRIX>{state.world});
    if (view_changed || world_changed) {
        SelectMatrix(GL_MODELVIEW);
        glLoadMatrixf(&state.view.m[0][0]);
    }
    if (view_changed || (m_changed & CHANGED_LIGHTS))
        ApplyLights(state, view_changed);
    if (view_changed || world_changed)
        glMultMatrixf(&state.world.m[0][0]);
}

// The enabled lights take GL's lights in the order of their indices; a changed view moves them all.
void cD3D7GlBackend::ApplyLights(const DeviceState& state, bool view_changed) {
    int unit = 0;
    for (const auto& [index, enabled] : state.light_enabled) {
        if (!enabled || unit >= MAX_LIGHTS)
            continue;
        auto found = state.lights.find(index);
        if (found == state.lights.end())
            continue;
        const D3DLIGHT7& light = found->second;
        const GLenum id = GL_LIGHT0 + unit;
        LightShadow& known = m_shadow.lights[unit++];
        Switch(known.enabled, id, true);
        if (!Update(known.light, Bytes<D3DLIGHT7>{light}) && !view_changed)
            continue;
        if (!view_changed) {
            // Only the light changed: the model-view stack still holds view x world.
            SelectMatrix(GL_MODELVIEW);
            glPushMatrix();
            glLoadMatrixf(&state.view.m[0][0]);
        }
        glLightfv(id, GL_DIFFUSE, ColorOf(light.dcvDiffuse).data());
        glLightfv(id, GL_SPECULAR, ColorOf(light.dcvSpecular).data());
        glLightfv(id, GL_AMBIENT, ColorOf(light.dcvAmbient).data());
        if (light.dltType == D3DLIGHT_DIRECTIONAL) {
            const float direction[4] = {-light.dvDirection.x, -light.dvDirection.y, -light.dvDirection.z, 0.0f};
            glLightfv(id, GL_POSITION, direction);
            glLightf(id, GL_SPOT_CUTOFF, 180.0f);
        } else {
            const float position[4] = {light.dvPosition.x, light.dvPosition.y, light.dvPosition.z, 1.0f};
            glLightfv(id, GL_POSITION, position);
            const bool no_attenuation =
                light.dvAttenuation0 == 0.0f && light.dvAttenuation1 == 0.0f && light.dvAttenuation2 == 0.0f;
            glLightf(id, GL_CONSTANT_ATTENUATION, no_attenuation ? 1.0f : light.dvAttenuation0);
            glLightf(id, GL_LINEAR_ATTENUATION, light.dvAttenuation1);
            glLightf(id, GL_QUADRATIC_ATTENUATION, light.dvAttenuation2);
            if (light.dltType == D3DLIGHT_SPOT) {
                const float direction[3] = {light.dvDirection.x, light.dvDirection.y, light.dvDirection.z};
                glLightfv(id, GL_SPOT_DIRECTION, direction);
                const float cutoff = std::clamp(light.dvPhi * 0.5f * 57.29578f, 0.0f, 90.0f);
                glLightf(id, GL_SPOT_CUTOFF, cutoff);
                // Direct3D lights the whole inner cone fully; with the inner cone as wide as the outer one the
                // edge is hard. GL's exponent fades with the angle from the axis, so it stays 0 then.
                const float exponent = light.dvTheta >= light.dvPhi ? 0.0f : light.dvFalloff;
                glLightf(id, GL_SPOT_EXPONENT, std::clamp(exponent, 0.0f, 128.0f));
            } else {
                glLightf(id, GL_SPOT_CUTOFF, 180.0f);
            }
        }
        if (!view_changed)
            glPopMatrix();
    }
    for (; unit < MAX_LIGHTS; ++unit)
        Switch(m_shadow.lights[unit].enabled, GL_LIGHT0 + unit, false);
}

void cD3D7GlBackend::ApplyRenderStates(const DeviceState& state, DWORD fvf,
                                       const std::optional<std::array<float, 4>>& lit_color) {
    const DWORD* rs = state.render;

    // Lighting and material; a draw of one lit colour leaves the material for the next lit one.
    Switch(m_shadow.lighting, GL_LIGHTING, rs[D3DRENDERSTATE_LIGHTING] != 0 && !lit_color);
    const std::array<float, 4> ambient = ColorOf(rs[D3DRENDERSTATE_AMBIENT]);
    if (Update(m_shadow.ambient, ambient))
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient.data());
    if (!lit_color && (m_changed & CHANGED_MATERIAL) &&
        Update(m_shadow.material, Bytes<D3DMATERIAL7>{state.material})) {
        const D3DMATERIAL7& m = state.material;
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ColorOf(m.ambient).data());
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, ColorOf(m.diffuse).data());
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, ColorOf(m.specular).data());
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, ColorOf(m.emissive).data());
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m.power, 0.0f, 128.0f));
    }
    Switch(m_shadow.color_material, GL_COLOR_MATERIAL, TracksVertexColor(rs, fvf));
    Switch(m_shadow.normalize, GL_NORMALIZE, rs[D3DRENDERSTATE_NORMALIZENORMALS] != 0);

    // Blending, depth and culling.
    const bool blend = rs[D3DRENDERSTATE_ALPHABLENDENABLE] != 0;
    Switch(m_shadow.blend, GL_BLEND, blend);
    if (blend) {
        const std::array<GLenum, 2> factors{BlendOf(rs[D3DRENDERSTATE_SRCBLEND]),
                                            BlendOf(rs[D3DRENDERSTATE_DESTBLEND])};
        if (Update(m_shadow.blend_func, factors))
            glBlendFunc(factors[0], factors[1]);
    }
    Switch(m_shadow.depth_test, GL_DEPTH_TEST, rs[D3DRENDERSTATE_ZENABLE] && state.target->ZBuffer());
    const bool depth_write = rs[D3DRENDERSTATE_ZWRITEENABLE] != 0;
    if (Update(m_shadow.depth_mask, depth_write))
        glDepthMask(depth_write ? GL_TRUE : GL_FALSE);
    // The picture is not mirrored, so the winding seen on screen is the same in both conventions.
    const DWORD cull = rs[D3DRENDERSTATE_CULLMODE];
    const bool culling = cull == D3DCULL_CW || cull == D3DCULL_CCW;
    Switch(m_shadow.cull, GL_CULL_FACE, culling);
    if (culling) {
        const GLenum front = cull == D3DCULL_CW ? GL_CCW : GL_CW;
        if (Update(m_shadow.front_face, front))
            glFrontFace(front);
    }
}

// Vertices of the same format that lie further on in memory than those the arrays point at, a whole
// number of vertices further, are drawn from the same arrays with a base vertex (or, without one, with
// moved 16-bit indices), so that draws from many buffers set the arrays once: changing an array's
// pointer costs a driver more than the draw. The vertices read are exactly the caller's:
// base + i * stride. The reach is kept within 2 GiB, which a driver's offsets hold.
DWORD cD3D7GlBackend::AnchorVertices(DWORD fvf, const VertexLayout& layout, const uint8_t*& base, DWORD vertex_count) {
    const auto anchor = reinterpret_cast<uintptr_t>(m_shadow.vertices.pointer);
    const auto wanted = reinterpret_cast<uintptr_t>(base);
    if (m_shadow.vertices.enabled != true || m_shadow.array_format != fvf ||
        m_shadow.vertices.stride != layout.stride || wanted < anchor)
        return 0;
    const uintptr_t distance = wanted - anchor;
    const auto stride = static_cast<uintptr_t>(layout.stride);
    const uintptr_t reach = m_draw_base_vertex ? uintptr_t{0x7FFFFFFF} / stride : 0x10000;
    if (distance % stride != 0 || distance / stride + vertex_count > reach)
        return 0;
    base = static_cast<const uint8_t*>(m_shadow.vertices.pointer);
    return static_cast<DWORD>(distance / stride);
}

void cD3D7GlBackend::ApplyArrays(DWORD fvf, const VertexLayout& layout, const uint8_t* base,
                                 const std::optional<std::array<float, 4>>& lit_color) {
    m_shadow.array_format = fvf;
    SetClientArray(m_shadow.vertices, GL_VERTEX_ARRAY, true);
    if (m_shadow.vertices.pointer != base || m_shadow.vertices.stride != layout.stride) {
        glVertexPointer(3, GL_FLOAT, layout.stride, base);
        m_shadow.vertices.pointer = base;
        m_shadow.vertices.stride = layout.stride;
    }
    // Normals only matter to lighting (no texture coordinates are generated from them).
    const bool normals = (fvf & D3DFVF_NORMAL) && m_shadow.lighting == true;
    SetClientArray(m_shadow.normals, GL_NORMAL_ARRAY, normals);
    if (normals) {
        const uint8_t* pointer = base + layout.normal;
        if (m_shadow.normals.pointer != pointer || m_shadow.normals.stride != layout.stride) {
            glNormalPointer(GL_FLOAT, layout.stride, pointer);
            m_shadow.normals.pointer = pointer;
            m_shadow.normals.stride = layout.stride;
        }
    } else if (!m_shadow.default_normal) {
        glNormal3f(0, 0, 1);
        m_shadow.default_normal = true;
    }
    // Lighting without colour material does not read the vertex colours.
    const bool colors = (fvf & D3DFVF_DIFFUSE) && !lit_color;
    SetClientArray(m_shadow.colors, GL_COLOR_ARRAY, colors);
    if (colors) {
        const uint8_t* pointer = base + layout.diffuse;
        if (m_shadow.colors.pointer != pointer || m_shadow.colors.stride != layout.stride) {
            glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, layout.stride, pointer);
            m_shadow.colors.pointer = pointer;
            m_shadow.colors.stride = layout.stride;
        }
    } else {
        const std::array<float, 4> color = lit_color.value_or(std::array<float, 4>{1, 1, 1, 1});
        if (Update(m_shadow.current_color, color))
            glColor4fv(color.data());
    }
}

HRESULT cD3D7GlBackend::DrawIndexedPrimitive(const DeviceState& state, D3DPRIMITIVETYPE type, DWORD fvf,
                                             const void* vertices, DWORD vertex_count, const WORD* indices,
                                             DWORD index_count) {
    if (!m_context || index_count == 0)
        return D3D_OK;
    const VertexLayout layout = LayoutOf(fvf);
    auto* base = static_cast<const uint8_t*>(vertices);
    const std::optional<std::array<float, 4>> lit_color = ConstantLitColor(state, fvf);
    // Once a frame has a tinted first stage, its white draws keep the tinted ones' combiner.
    const bool white_diffuse = !m_frame_tinted && FirstStageTakesDiffuse(state.stage[0]) &&
                               WhiteDiffuse(state.render, lit_color, fvf, layout, base, vertex_count);
    const DWORD first = AnchorVertices(fvf, layout, base, vertex_count);
    // Textures first: a texture that cannot be uploaded fails the draw before anything is drawn.
    if (&state != m_last_state) {
        m_last_state = &state;
        m_changed = CHANGED_ALL;
    }
    if (!ApplyStages(state, layout, base, white_diffuse))
        return DDERR_OUTOFVIDEOMEMORY;
    ApplyViewport(state.viewport);
    ApplyTransforms(state);
    ApplyRenderStates(state, fvf, lit_color);
    ApplyArrays(fvf, layout, base, lit_color);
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
    // Drawing from arrays leaves GL's current normal and colour undefined, and a tracked material
    // colour leaves the material's diffuse colour at the last vertex colour.
    if (m_shadow.normals.enabled == true)
        m_shadow.default_normal = false;
    if (m_shadow.colors.enabled == true)
        m_shadow.current_color.reset();
    m_changed = lit_color ? m_changed & CHANGED_MATERIAL : 0;
    if (m_shadow.color_material == true) {
        m_shadow.material.reset();
        m_changed |= CHANGED_MATERIAL;
    }
    return D3D_OK;
}

} // namespace d3d7::gl
