// The OpenGL backend's texture objects: the GL names of the textures in the current context, their
// uploads and read-backs, and the sampler parameters GL keeps with each texture object (Direct3D keeps
// them per stage). Binding goes through the state shadow. Internal to the OpenGL backend.
#pragma once

#include "platform/video/d3d7_gl_shadow.h"

#include <unordered_map>
#include <unordered_set>

#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#define GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT 0x84FF
#endif

namespace d3d7::gl {

class cGlTextures {
public:
    explicit cGlTextures(cGlStateShadow& shadow) : m_shadow(shadow) {}

    // A new context is current: learns its anisotropic filtering.
    void ContextCreated();
    bool Anisotropic() const { return m_anisotropic; }
    float MaxAnisotropy() const { return m_max_anisotropy; }
    // Texels that only the context holds come back into system memory (before it goes).
    void BringBack();
    // The context took its texture names with it: every texture is uploaded again at its next use.
    void Forget();

    // Binds the texture's GL name to the unit and uploads its chain when its pixels changed; false when
    // the upload failed. generate_by_framebuffer: the context makes mip levels as framebuffer objects do.
    bool MakeReady(int unit, cSurface* root, bool generate_by_framebuffer);
    // One white texel, for a stage without texture.
    GLuint BindWhite(int unit);
    // Fills a level's pixels from its texture object.
    void Read(cSurface& level);
    // Deletes the texture's GL name (deleting in GL only while there is a context).
    void Release(cSurface& texture, bool context);
    // The stage's sampler state goes onto the texture bound to it now.
    void ApplySampler(int unit, GLuint texture, const DWORD* ts);

private:
    // The sampler parameters of one texture object.
    struct Sampler {
        GLint mag = 0;
        GLint min = 0;
        GLint wrap_s = 0;
        GLint wrap_t = 0;
        float anisotropy = 0;
        bool operator==(const Sampler&) const = default;
    };

    cGlStateShadow& m_shadow;
    bool m_anisotropic = false;
    float m_max_anisotropy = 1.0f;
    std::unordered_map<GLuint, Sampler> m_samplers;
    std::unordered_set<cSurface*> m_textures; // the textures that have a GL name in this context
    GLuint m_white = 0;
};

} // namespace d3d7::gl
