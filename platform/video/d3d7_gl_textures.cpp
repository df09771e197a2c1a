// The OpenGL backend's texture objects (d3d7_gl_textures.h): uploads, read-backs and sampler state.
#include "platform/video/d3d7_gl_textures.h"

#include <algorithm>

namespace d3d7::gl {
namespace {

// One pixel layout as glTexImage2D wants it; Read hands the same format and type to glGetTexImage,
// so texels come back in the layout they went up in.
struct UploadFormat {
    GLint internal;
    GLenum format;
    GLenum type;
};

// The choice rests on bit count and alpha mask, not on the colour masks: 16 bits with mask 0xF000
// give GL_RGBA4, and a 16-bit format with neither alpha mask is taken as 5-6-5.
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

// Needs a current context. The limit is queried only where the extension exists, as GL would
// otherwise raise an error for the unknown name.
void cGlTextures::ContextCreated() {
    m_anisotropic = SDL_GL_ExtensionSupported("GL_EXT_texture_filter_anisotropic") == SDL_TRUE;
    if (m_anisotropic)
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &m_max_anisotropy);
}

// Has to run before Forget and while the context lives: once Forget has zeroed the names, Read
// returns without fetching texels.
void cGlTextures::BringBack() {
    for (cSurface* texture : m_textures)
        for (cSurface* level : texture->Levels())
            level->Pixels();
}

// Drops the names without deleting them in GL. The dirty flag makes MakeReady generate a name and
// upload again, and the sampler cache goes because a new context may hand out the same numbers
// with default parameters.
void cGlTextures::Forget() {
    for (cSurface* texture : m_textures) {
        texture->m_backend_texture = 0;
        texture->m_dirty = true;
    }
    m_textures.clear();
    m_samplers.clear();
    m_white = 0;
}

// Leaves the texture bound to the unit whether it succeeds or not. After false the texture is
// still dirty, so the next call tries the upload again.
bool cGlTextures::MakeReady(int unit, cSurface* root, bool generate_by_framebuffer) {
    if (!root->m_backend_texture) {
        glGenTextures(1, &root->m_backend_texture);
        m_textures.insert(root);
    }
    const GLuint name = root->m_backend_texture;
    m_shadow.BindTexture(unit, name);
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
    // Fetching pixels can go through Read, which selects unit 0; with unit 1 wanted, the uploads
    // below would otherwise act on the wrong unit.
    m_shadow.BindTexture(unit, name);
    m_shadow.SelectUnit(unit);
    const UploadFormat format = UploadFormatOf(root->m_desc.ddpfPixelFormat);
    const int bytes = root->m_desc.ddpfPixelFormat.dwRGBBitCount == 32 ? 4 : 2;
    // This flag has to be set before level 0 is given, because GL then builds the lower levels as
    // that level arrives; glGenerateMipmap works from a level 0 already present and so follows the
    // loop.
    if (root->m_generated_levels && !generate_by_framebuffer)
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    for (size_t i = 0; i < given; ++i) {
        const cSurface* level = levels[i];
        // GL counts row length in pixels and lPitch is in bytes: a 16-bit level with a pitch of
        // 512 gives 256.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, level->m_desc.lPitch / bytes);
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), format.internal, static_cast<GLsizei>(level->m_desc.dwWidth),
                     static_cast<GLsizei>(level->m_desc.dwHeight), 0, format.format, format.type,
                     level->m_pixels.data());
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    if (root->m_generated_levels && generate_by_framebuffer)
        glGenerateMipmap(GL_TEXTURE_2D);
    // A chain without mip levels stays complete under a mip filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size() - 1));
    // Leaving here keeps the pixels in memory, ready for another attempt.
    if (glGetError() != GL_NO_ERROR)
        return false;
    // GL holds the texels now; a lock or a blit takes them back (ReadTexture).
    for (cSurface* level : levels) {
        // A locked level keeps its storage, since freeing it would invalidate pointers into it.
        if (level->m_locked)
            continue;
        // Assigning an empty vector gives the memory back, where clear() would keep the capacity.
        level->m_pixels = std::vector<uint8_t>();
        level->m_in_backend = true;
    }
    root->m_dirty = false;
    return true;
}

// The texel is made on first use and again after Forget. Modulating with it changes nothing, as 1
// times a colour is that colour.
GLuint cGlTextures::BindWhite(int unit) {
    if (!m_white) {
        glGenTextures(1, &m_white);
        m_shadow.BindTexture(unit, m_white);
        m_shadow.SelectUnit(unit);
        const uint8_t texel[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, texel);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        return m_white;
    }
    m_shadow.BindTexture(unit, m_white);
    return m_white;
}

// Fills m_pixels in place, so the vector must already have room for the level's pitch times its
// height. The dirty and in-backend flags are left as they are.
void cGlTextures::Read(cSurface& level) {
    cSurface* root = level.Root();
    if (!root->m_backend_texture)
        return;
    const std::vector<cSurface*> levels = root->Levels();
    // The position in the chain is also the GL mip level, matching the order of upload.
    const auto at = std::find(levels.begin(), levels.end(), &level);
    if (at == levels.end())
        return;
    m_shadow.BindTexture(0, root->m_backend_texture);
    m_shadow.SelectUnit(0);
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

// Without a context the GL delete is skipped but the bookkeeping still happens. The sampler entry
// must go too: GL may reuse the name, and ApplySampler would then trust parameters the new texture
// never received.
void cGlTextures::Release(cSurface& texture, bool context) {
    const GLuint name = texture.m_backend_texture;
    if (!name)
        return;
    if (context)
        glDeleteTextures(1, &name);
    m_shadow.TextureDeleted(name);
    m_samplers.erase(name);
    m_textures.erase(&texture);
    texture.m_backend_texture = 0;
}

// GL keeps these parameters in the texture object, so the cache is keyed by texture name, not by
// unit. The texture must already be bound to the unit, as the calls act on that binding.
void cGlTextures::ApplySampler(int unit, GLuint texture, const DWORD* ts) {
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
        // Held between 1, the least GL accepts, and the driver's limit: a request of 16 with a
        // limit of 8 gives 8, and 0 gives 1.
        wanted.anisotropy =
            aniso ? std::clamp(static_cast<float>(ts[D3DTSS_MAXANISOTROPY]), 1.0f, m_max_anisotropy) : 1.0f;
    }
    // A fresh entry says nothing about what GL holds, so all parameters are sent for it; a known
    // one sends just the differences.
    auto [known, fresh] = m_samplers.try_emplace(texture);
    Sampler& current = known->second;
    if (!fresh && current == wanted)
        return;
    m_shadow.SelectUnit(unit);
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

} // namespace d3d7::gl
