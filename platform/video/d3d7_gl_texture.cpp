// The OpenGL backend's texture stages: texture uploads and read-backs, per-texture sampler state and
// the stages' combiners.
#include "platform/video/d3d7_gl.h"

#include <algorithm>

namespace d3d7::gl {
namespace {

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

struct UploadFormat {
    GLint internal;
    GLenum format;
    GLenum type;
};

UploadFormat UploadFormatOf(const DDPIXELFORMAT& pf) {
    if (pf.dwRGBBitCount == 32)
        return pf.dwRGBAlphaBitMask ? UploadFormat{GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE}
                                    : UploadFormat{GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE};
    if (pf.dwRGBAlphaBitMask == 0x8000)
        return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    if (pf.dwRGBAlphaBitMask == 0xF000)
        return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
    return {GL_RGB5, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
}

} // namespace

// The first stage's colour or alpha is the texture's times the vertex colour's, or its alpha the vertex
// colour's.
bool FirstStageTakesDiffuse(const DWORD* ts) {
    return TextureTimesDiffuse(ts[D3DTSS_COLOROP], ts[D3DTSS_COLORARG1], ts[D3DTSS_COLORARG2]) ||
           TextureTimesDiffuse(ts[D3DTSS_ALPHAOP], ts[D3DTSS_ALPHAARG1], ts[D3DTSS_ALPHAARG2]) ||
           (ts[D3DTSS_ALPHAOP] == D3DTOP_SELECTARG1 && IsDiffuse(ts[D3DTSS_ALPHAARG1]));
}

// ---------------------------------------------------------------------------------------------
// Texture stages

bool cD3D7GlBackend::MakeTextureReady(int unit, cSurface* root) {
    if (!root->m_backend_texture) {
        glGenTextures(1, &root->m_backend_texture);
        m_textures.insert(root);
    }
    const GLuint name = root->m_backend_texture;
    BindTexture(unit, name);
    if (!root->m_dirty)
        return true;
    if (D3D7GetControl().fail_texture_uploads)
        return false;
    // Errors left from before are not this upload's.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    // Levels that GL alone holds come back before the chain is given again; the device makes the
    // lower levels of a generated chain itself.
    const std::vector<cSurface*> levels = root->Levels();
    const size_t given = root->m_generated_levels ? 1 : levels.size();
    for (size_t i = 0; i < given; ++i)
        levels[i]->Pixels();
    BindTexture(unit, name);
    SelectUnit(unit);
    const UploadFormat format = UploadFormatOf(root->m_desc.ddpfPixelFormat);
    const int bytes = root->m_desc.ddpfPixelFormat.dwRGBBitCount == 32 ? 4 : 2;
    if (root->m_generated_levels && !m_fbo_supported)
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    for (size_t i = 0; i < given; ++i) {
        const cSurface* level = levels[i];
        glPixelStorei(GL_UNPACK_ROW_LENGTH, level->m_desc.lPitch / bytes);
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), format.internal, static_cast<GLsizei>(level->m_desc.dwWidth),
                     static_cast<GLsizei>(level->m_desc.dwHeight), 0, format.format, format.type,
                     level->m_pixels.data());
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    if (root->m_generated_levels && m_fbo_supported)
        glGenerateMipmap(GL_TEXTURE_2D);
    // A chain without mip levels stays complete under a mip filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size() - 1));
    if (glGetError() != GL_NO_ERROR)
        return false;
    // GL holds the texels now; a lock or a blit takes them back (ReadTexture).
    for (cSurface* level : levels) {
        if (level->m_locked)
            continue;
        level->m_pixels = std::vector<uint8_t>();
        level->m_in_backend = true;
    }
    root->m_dirty = false;
    return true;
}

void cD3D7GlBackend::ReadTexture(cSurface& level) {
    cSurface* root = level.Root();
    if (!m_context || !root->m_backend_texture)
        return;
    const std::vector<cSurface*> levels = root->Levels();
    const auto at = std::find(levels.begin(), levels.end(), &level);
    if (at == levels.end())
        return;
    BindTexture(0, root->m_backend_texture);
    SelectUnit(0);
    const DDPIXELFORMAT& pf = level.m_desc.ddpfPixelFormat;
    const UploadFormat format = UploadFormatOf(pf);
    const bool wide = pf.dwRGBBitCount == 32;
    glPixelStorei(GL_PACK_ROW_LENGTH, level.m_desc.lPitch / (wide ? 4 : 2));
    glGetTexImage(GL_TEXTURE_2D, static_cast<GLint>(at - levels.begin()), format.format, format.type,
                  level.m_pixels.data());
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // GL answers an opaque alpha for a format without one; the surface keeps the zero it was given.
    if (wide && pf.dwRGBAlphaBitMask == 0)
        for (size_t i = 0; i + 3 < level.m_pixels.size(); i += 4)
            level.m_pixels[i + 3] = 0;
}

// The stage's sampler state goes onto the texture bound to it now.
void cD3D7GlBackend::ApplySampler(int unit, GLuint texture, const DWORD* ts) {
    Sampler wanted;
    const bool min_linear = ts[D3DTSS_MINFILTER] != D3DTFN_POINT;
    wanted.mag = ts[D3DTSS_MAGFILTER] != D3DTFG_POINT ? GL_LINEAR : GL_NEAREST;
    wanted.min = min_linear ? GL_LINEAR : GL_NEAREST;
    if (ts[D3DTSS_MIPFILTER] == D3DTFP_POINT)
        wanted.min = min_linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    else if (ts[D3DTSS_MIPFILTER] == D3DTFP_LINEAR)
        wanted.min = min_linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    wanted.wrap_s = ts[D3DTSS_ADDRESSU] == D3DTADDRESS_CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    wanted.wrap_t = ts[D3DTSS_ADDRESSV] == D3DTADDRESS_CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    if (m_anisotropic) {
        const bool aniso = ts[D3DTSS_MAGFILTER] == D3DTFG_ANISOTROPIC || ts[D3DTSS_MINFILTER] == D3DTFN_ANISOTROPIC;
        wanted.anisotropy =
            aniso ? std::clamp(static_cast<float>(ts[D3DTSS_MAXANISOTROPY]), 1.0f, m_max_anisotropy) : 1.0f;
    }
    auto [known, fresh] = m_samplers.try_emplace(texture);
    Sampler& current = known->second;
    if (!fresh && current == wanted)
        return;
    SelectUnit(unit);
    if (fresh || current.mag != wanted.mag)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, wanted.mag);
    if (fresh || current.min != wanted.min)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, wanted.min);
    if (fresh || current.wrap_s != wanted.wrap_s)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wanted.wrap_s);
    if (fresh || current.wrap_t != wanted.wrap_t)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wanted.wrap_t);
    if (m_anisotropic && (fresh || current.anisotropy != wanted.anisotropy))
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, wanted.anisotropy);
    current = wanted;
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
            m_frame_tinted = true;
        if (white_diffuse && !m_frame_tinted && m_last_frame_tinted == false) {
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
    std::optional<Combine>& known = m_shadow.units[unit].combine;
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
void cD3D7GlBackend::ApplyTextureMatrix(int unit, const DWORD* ts, const D3DMATRIX& matrix) {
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
    if (!Update(m_shadow.units[unit].matrix, Bytes<D3DMATRIX>{m}))
        return;
    SelectUnit(unit);
    SelectMatrix(GL_TEXTURE);
    glLoadMatrixf(&m.m[0][0]);
}

GLuint cD3D7GlBackend::BindWhiteTexture(int unit) {
    if (!m_white) {
        glGenTextures(1, &m_white);
        BindTexture(unit, m_white);
        SelectUnit(unit);
        const uint8_t texel[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, texel);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        return m_white;
    }
    BindTexture(unit, m_white);
    return m_white;
}

// A disabled stage ends the chain; a stage without texture passes the colour on.
bool cD3D7GlBackend::ApplyStages(const DeviceState& state, const VertexLayout& layout, const uint8_t* base,
                                 bool white_diffuse) {
    const int units = std::clamp<GLint>(m_texture_units, 1, D3D7_MAX_STAGES);
    bool chain = true;
    for (int s = 0; s < units; ++s) {
        const DWORD* ts = state.stage[s];
        UnitShadow& unit = m_shadow.units[s];
        if (ts[D3DTSS_COLOROP] == D3DTOP_DISABLE)
            chain = false;
        cSurface* texture = state.texture[s];
        // A first stage that modulates its texture with the vertex colour passes that colour on without a
        // texture. Drawn with a white texel instead, it is the same GL state as the textured draws beside
        // it, so a driver that builds a shader for each combination of states builds none for it. Where
        // no draw beside it is textured (none yet in this frame nor in the last one presented), the texel
        // would only cost its sampling at every pixel, and the stage is drawn without texture.
        const bool white = !texture && s == 0 && ModulatesTextureWithDiffuse(ts) &&
                           (m_frame_textured || m_last_frame_textured.value_or(true));
        if (s == 0 && texture && chain && layout.tex_sets > 0)
            m_frame_textured = true;
        if (!chain || (!texture && !white) || layout.tex_sets == 0) {
            if (unit.enabled != false) {
                SelectUnit(s);
                Switch(unit.enabled, GL_TEXTURE_2D, false);
            }
            if (unit.coords.enabled != false) {
                SelectClientUnit(s);
                SetClientArray(unit.coords, GL_TEXTURE_COORD_ARRAY, false);
            }
            continue;
        }
        GLuint name = 0;
        bool opaque = true; // the white texel's alpha is 1
        if (white) {
            name = BindWhiteTexture(s);
        } else {
            cSurface* root = texture->Root();
            if (!MakeTextureReady(s, root))
                return false;
            name = root->m_backend_texture;
            opaque = root->m_desc.ddpfPixelFormat.dwRGBAlphaBitMask == 0;
        }
        ApplySampler(s, name, ts);
        ApplyCombine(s, ts, opaque, white_diffuse);
        ApplyTextureMatrix(s, ts, state.texture_matrix[s]);
        if (unit.enabled != true) {
            SelectUnit(s);
            Switch(unit.enabled, GL_TEXTURE_2D, true);
        }
        DWORD set = ts[D3DTSS_TEXCOORDINDEX] & 0xFFFF;
        if (set >= layout.tex_sets)
            set = 0;
        const uint8_t* pointer = base + layout.tex + 8 * set;
        if (unit.coords.enabled != true || unit.coords.pointer != pointer || unit.coords.stride != layout.stride) {
            SelectClientUnit(s);
            SetClientArray(unit.coords, GL_TEXTURE_COORD_ARRAY, true);
            glTexCoordPointer(2, GL_FLOAT, layout.stride, pointer);
            unit.coords.pointer = pointer;
            unit.coords.stride = layout.stride;
        }
    }
    return true;
}

} // namespace d3d7::gl
