// The OpenGL backend's state shadow (d3d7_gl_shadow.h): what a draw needs reaches GL only where it
// differs from what was last set.
#include "platform/video/d3d7_gl_shadow.h"

#include <algorithm>
#include <cmath>

namespace d3d7::gl {
namespace {

// Stores the wanted value; true when it differs from the one known (or none is known).
template <class T> bool Update(std::optional<T>& known, const T& wanted) {
    if (known && *known == wanted)
        return false;
    known = wanted;
    return true;
}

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

} // namespace

bool TracksVertexColor(const DWORD* rs, DWORD fvf) {
    return rs[D3DRENDERSTATE_COLORVERTEX] && rs[D3DRENDERSTATE_DIFFUSEMATERIALSOURCE] == D3DMCS_COLOR1 &&
           (fvf & D3DFVF_DIFFUSE);
}

void cGlStateShadow::Forget() {
    m_known = Shadow{};
}

void cGlStateShadow::Switch(std::optional<bool>& known, GLenum cap, bool on) {
    if (!Update(known, on))
        return;
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
}

void cGlStateShadow::SetClientArray(ClientArray& known, GLenum array, bool on) {
    if (!Update(known.enabled, on))
        return;
    if (on)
        glEnableClientState(array);
    else
        glDisableClientState(array);
}

void cGlStateShadow::SelectUnit(int unit) {
    if (Update(m_known.active_unit, unit))
        glActiveTexture(GL_TEXTURE0 + unit);
}

void cGlStateShadow::SelectClientUnit(int unit) {
    if (Update(m_known.client_unit, unit))
        glClientActiveTexture(GL_TEXTURE0 + unit);
}

void cGlStateShadow::SelectMatrix(GLenum mode) {
    if (Update(m_known.matrix_mode, mode))
        glMatrixMode(mode);
}

void cGlStateShadow::BindTexture(int unit, GLuint texture) {
    if (m_known.units[unit].texture == texture)
        return;
    SelectUnit(unit);
    glBindTexture(GL_TEXTURE_2D, texture);
    m_known.units[unit].texture = texture;
}

void cGlStateShadow::TextureDeleted(GLuint name) {
    for (UnitShadow& unit : m_known.units)
        if (unit.texture == name)
            unit.texture = 0;
}

void cGlStateShadow::Clear(DWORD flags, D3DCOLOR color, float z, DWORD stencil) {
    GLbitfield bits = 0;
    if (flags & D3DCLEAR_TARGET) {
        const std::array<float, 4> c = ColorOf(color);
        if (Update(m_known.clear_color, c))
            glClearColor(c[0], c[1], c[2], c[3]);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_ZBUFFER) {
        if (Update(m_known.clear_depth, static_cast<double>(z)))
            glClearDepth(z);
        if (Update(m_known.depth_mask, true))
            glDepthMask(GL_TRUE);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_STENCIL) {
        if (Update(m_known.clear_stencil, static_cast<GLint>(stencil)))
            glClearStencil(static_cast<GLint>(stencil));
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    if (bits)
        glClear(bits);
}

void cGlStateShadow::Viewport(const D3DVIEWPORT7& vp, int target_height) {
    const std::array<GLint, 4> rect{static_cast<GLint>(vp.dwX),
                                    target_height - static_cast<GLint>(vp.dwY + vp.dwHeight),
                                    static_cast<GLint>(vp.dwWidth), static_cast<GLint>(vp.dwHeight)};
    if (Update(m_known.viewport, rect))
        glViewport(rect[0], rect[1], rect[2], rect[3]);
    if (Update(m_known.depth_range, {vp.dvMinZ, vp.dvMaxZ}))
        glDepthRange(vp.dvMinZ, vp.dvMaxZ);
}

// Row-vector matrices load as GL's column-major ones; clip z 0..w becomes -w..w. Lights are set with
// the view alone on the model-view stack, so that GL keeps them in eye space.
void cGlStateShadow::Transforms(const DeviceState& state, bool lights_changed) {
    if (Update(m_known.projection, Bytes<D3DMATRIX>{state.projection})) {
        static const float depth_remap[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, -1, 1};
        SelectMatrix(GL_PROJECTION);
        glLoadMatrixf(depth_remap);
        glMultMatrixf(&state.projection.m[0][0]);
    }
    const bool view_changed = Update(m_known.view, Bytes<D3DMATRIX>{state.view});
    const bool world_changed = Update(m_known.world, Bytes<D3DMATRIX>{state.world});
    if (view_changed || world_changed) {
        SelectMatrix(GL_MODELVIEW);
        glLoadMatrixf(&state.view.m[0][0]);
    }
    if (view_changed || lights_changed)
        Lights(state, view_changed);
    if (view_changed || world_changed)
        glMultMatrixf(&state.world.m[0][0]);
}

// The enabled lights take GL's lights in the order of their indices; a changed view moves them all.
void cGlStateShadow::Lights(const DeviceState& state, bool view_changed) {
    int unit = 0;
    for (const auto& [index, enabled] : state.light_enabled) {
        if (!enabled || unit >= MAX_LIGHTS)
            continue;
        auto found = state.lights.find(index);
        if (found == state.lights.end())
            continue;
        const D3DLIGHT7& light = found->second;
        const GLenum id = GL_LIGHT0 + unit;
        LightShadow& known = m_known.lights[unit++];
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
        Switch(m_known.lights[unit].enabled, GL_LIGHT0 + unit, false);
}

void cGlStateShadow::RenderStates(const DeviceState& state, DWORD fvf,
                                  const std::optional<std::array<float, 4>>& lit_color, bool material_changed) {
    const DWORD* rs = state.render;

    // Lighting and material; a draw of one lit colour leaves the material for the next lit one.
    Switch(m_known.lighting, GL_LIGHTING, rs[D3DRENDERSTATE_LIGHTING] != 0 && !lit_color);
    const std::array<float, 4> ambient = ColorOf(rs[D3DRENDERSTATE_AMBIENT]);
    if (Update(m_known.ambient, ambient))
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient.data());
    if (!lit_color && material_changed && Update(m_known.material, Bytes<D3DMATERIAL7>{state.material})) {
        const D3DMATERIAL7& m = state.material;
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ColorOf(m.ambient).data());
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, ColorOf(m.diffuse).data());
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, ColorOf(m.specular).data());
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, ColorOf(m.emissive).data());
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m.power, 0.0f, 128.0f));
    }
    Switch(m_known.color_material, GL_COLOR_MATERIAL, TracksVertexColor(rs, fvf));
    Switch(m_known.normalize, GL_NORMALIZE, rs[D3DRENDERSTATE_NORMALIZENORMALS] != 0);

    // Blending, depth and culling.
    const bool blend = rs[D3DRENDERSTATE_ALPHABLENDENABLE] != 0;
    Switch(m_known.blend, GL_BLEND, blend);
    if (blend) {
        const std::array<GLenum, 2> factors{BlendOf(rs[D3DRENDERSTATE_SRCBLEND]),
                                            BlendOf(rs[D3DRENDERSTATE_DESTBLEND])};
        if (Update(m_known.blend_func, factors))
            glBlendFunc(factors[0], factors[1]);
    }
    Switch(m_known.depth_test, GL_DEPTH_TEST, rs[D3DRENDERSTATE_ZENABLE] && state.target->ZBuffer());
    const bool depth_write = rs[D3DRENDERSTATE_ZWRITEENABLE] != 0;
    if (Update(m_known.depth_mask, depth_write))
        glDepthMask(depth_write ? GL_TRUE : GL_FALSE);
    // The picture is not mirrored, so the winding seen on screen is the same in both conventions.
    const DWORD cull = rs[D3DRENDERSTATE_CULLMODE];
    const bool culling = cull == D3DCULL_CW || cull == D3DCULL_CCW;
    Switch(m_known.cull, GL_CULL_FACE, culling);
    if (culling) {
        const GLenum front = cull == D3DCULL_CW ? GL_CCW : GL_CW;
        if (Update(m_known.front_face, front))
            glFrontFace(front);
    }
}

// Vertices of the same format that lie further on in memory than those the arrays point at, a whole
// number of vertices further, are drawn from the same arrays with a base vertex (or, without one, with
// moved 16-bit indices), so that draws from many buffers set the arrays once: changing an array's
// pointer costs a driver more than the draw. The vertices read are exactly the caller's:
// base + i * stride. The reach is kept within 2 GiB, which a driver's offsets hold.
DWORD cGlStateShadow::AnchorVertices(DWORD fvf, const VertexLayout& layout, const uint8_t*& base, DWORD vertex_count,
                                     bool base_vertex) const {
    const auto anchor = reinterpret_cast<uintptr_t>(m_known.vertices.pointer);
    const auto wanted = reinterpret_cast<uintptr_t>(base);
    if (m_known.vertices.enabled != true || m_known.array_format != fvf || m_known.vertices.stride != layout.stride ||
        wanted < anchor)
        return 0;
    const uintptr_t distance = wanted - anchor;
    const auto stride = static_cast<uintptr_t>(layout.stride);
    const uintptr_t reach = base_vertex ? uintptr_t{0x7FFFFFFF} / stride : 0x10000;
    if (distance % stride != 0 || distance / stride + vertex_count > reach)
        return 0;
    base = static_cast<const uint8_t*>(m_known.vertices.pointer);
    return static_cast<DWORD>(distance / stride);
}

void cGlStateShadow::Arrays(DWORD fvf, const VertexLayout& layout, const uint8_t* base,
                            const std::optional<std::array<float, 4>>& lit_color) {
    m_known.array_format = fvf;
    SetClientArray(m_known.vertices, GL_VERTEX_ARRAY, true);
    if (m_known.vertices.pointer != base || m_known.vertices.stride != layout.stride) {
        glVertexPointer(3, GL_FLOAT, layout.stride, base);
        m_known.vertices.pointer = base;
        m_known.vertices.stride = layout.stride;
    }
    // Normals only matter to lighting (no texture coordinates are generated from them).
    const bool normals = (fvf & D3DFVF_NORMAL) && m_known.lighting == true;
    SetClientArray(m_known.normals, GL_NORMAL_ARRAY, normals);
    if (normals) {
        const uint8_t* pointer = base + layout.normal;
        if (m_known.normals.pointer != pointer || m_known.normals.stride != layout.stride) {
            glNormalPointer(GL_FLOAT, layout.stride, pointer);
            m_known.normals.pointer = pointer;
            m_known.normals.stride = layout.stride;
        }
    } else if (!m_known.default_normal) {
        glNormal3f(0, 0, 1);
        m_known.default_normal = true;
    }
    // Lighting without colour material does not read the vertex colours.
    const bool colors = (fvf & D3DFVF_DIFFUSE) && !lit_color;
    SetClientArray(m_known.colors, GL_COLOR_ARRAY, colors);
    if (colors) {
        const uint8_t* pointer = base + layout.diffuse;
        if (m_known.colors.pointer != pointer || m_known.colors.stride != layout.stride) {
            glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, layout.stride, pointer);
            m_known.colors.pointer = pointer;
            m_known.colors.stride = layout.stride;
        }
    } else {
        const std::array<float, 4> color = lit_color.value_or(std::array<float, 4>{1, 1, 1, 1});
        if (Update(m_known.current_color, color))
            glColor4fv(color.data());
    }
}

bool cGlStateShadow::Drawn() {
    // Drawing from arrays leaves GL's current normal and colour undefined, and a tracked material
    // colour leaves the material's diffuse colour at the last vertex colour.
    if (m_known.normals.enabled == true)
        m_known.default_normal = false;
    if (m_known.colors.enabled == true)
        m_known.current_color.reset();
    if (m_known.color_material != true)
        return false;
    m_known.material.reset();
    return true;
}

void cGlStateShadow::EnableUnit(int unit, bool on) {
    if (m_known.units[unit].enabled == on)
        return;
    SelectUnit(unit);
    Switch(m_known.units[unit].enabled, GL_TEXTURE_2D, on);
}

void cGlStateShadow::DisableCoords(int unit) {
    ClientArray& coords = m_known.units[unit].coords;
    if (coords.enabled == false)
        return;
    SelectClientUnit(unit);
    SetClientArray(coords, GL_TEXTURE_COORD_ARRAY, false);
}

void cGlStateShadow::Coords(int unit, const uint8_t* pointer, GLsizei stride) {
    ClientArray& coords = m_known.units[unit].coords;
    if (coords.enabled == true && coords.pointer == pointer && coords.stride == stride)
        return;
    SelectClientUnit(unit);
    SetClientArray(coords, GL_TEXTURE_COORD_ARRAY, true);
    glTexCoordPointer(2, GL_FLOAT, stride, pointer);
    coords.pointer = pointer;
    coords.stride = stride;
}

void cGlStateShadow::SetCombine(int unit, const Combine& wanted) {
    std::optional<Combine>& known = m_known.units[unit].combine;
    if (known && *known == wanted)
        return;
    SelectUnit(unit);
    const bool fresh = !known;
    if (fresh) {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
    }
    const Combine current = fresh ? Combine{} : *known;
    const struct {
        GLenum name;
        GLint Combine::*field;
    } fields[] = {{GL_COMBINE_RGB, &Combine::rgb},
                  {GL_SOURCE0_RGB, &Combine::rgb_source0},
                  {GL_SOURCE1_RGB, &Combine::rgb_source1},
                  {GL_COMBINE_ALPHA, &Combine::alpha},
                  {GL_SOURCE0_ALPHA, &Combine::alpha_source0},
                  {GL_SOURCE1_ALPHA, &Combine::alpha_source1}};
    for (const auto& field : fields)
        if (fresh || current.*field.field != wanted.*field.field)
            glTexEnvi(GL_TEXTURE_ENV, field.name, wanted.*field.field);
    known = wanted;
}

// Direct3D pads 2D texture coordinates as (u, v, 1, 0), GL as (s, t, 0, 1): rows 2 and 3 change places
// and the fourth output stays 1, so no projective divide happens.
void cGlStateShadow::TextureMatrix(int unit, const DWORD* ts, const D3DMATRIX& matrix) {
    D3DMATRIX m;
    if (ts[D3DTSS_TEXTURETRANSFORMFLAGS] == D3DTTFF_COUNT2) {
        m = matrix;
        for (int c = 0; c < 4; ++c)
            std::swap(m.m[2][c], m.m[3][c]);
        m.m[0][3] = m.m[1][3] = m.m[2][3] = 0.0f;
        m.m[3][3] = 1.0f;
        // GL's third input is 0 and its third output unread by 2D textures: both are left as the
        // identity's, and negative zeros made positive, so that a transform that moves nothing loads the
        // identity (which GL then skips) and equal transforms compare equal.
        for (int i = 0; i < 4; ++i) {
            m.m[2][i] = m.m[i][2] = i == 2 ? 1.0f : 0.0f;
            for (float& element : m.m[i])
                element += 0.0f;
        }
    }
    if (!Update(m_known.units[unit].matrix, Bytes<D3DMATRIX>{m}))
        return;
    SelectUnit(unit);
    SelectMatrix(GL_TEXTURE);
    glLoadMatrixf(&m.m[0][0]);
}

} // namespace d3d7::gl
