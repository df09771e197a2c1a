// OpenGL backend of the Direct3D layer: one GL 2.1 compatibility context (fixed function) on the
// application's SDL window, created once and kept across device releases. Direct3D conventions are
// converted here: depth 0..1, viewport origin at the top, on-screen winding, row-vector matrices, the
// texture-transform translation row, per-stage sampler state and BGRA colours.
#include "platform/d3d7_internal.h"
#include "platform/window.h"

#include <SDL2/SDL.h>
// Turns the device state into fixed-function GL calls, all working on one global context record.
// Attach has to succeed first, since it makes the context current and binds the render target;
// without a context, drawing, clearing, presenting and reading back return at once. Draw sets up
// its state from the device state on each call and uploads changed textures on the way. Present
// copies the offscreen target to the window and binds it again, so the next frame's calls land in
// it.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL2/SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#define GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT 0x84FF
#endif

namespace d3d7::gl {
namespace {

// The object names in here belong to the current context, so Attach zeroes them when it replaces
// that context.
struct Context {
    SDL_Window* window = nullptr;
    // A hidden window made when the caller has none with an SDL window behind it; it is kept and
    // resized on later attaches.
    SDL_Window* own_window = nullptr;
    SDL_GLContext context = nullptr;
    // -1 matches neither interval Present can ask for, so the first Present on a new context
    // always sets it.
    int swap_interval = -1;
    bool anisotropic = false;
    float max_anisotropy = 1.0f;
    GLint texture_units = 1;
    GLint max_texture_size = 64;
    // The back buffer: a framebuffer object of the back buffer's size, blitted to the window at
    // present time (the window's own framebuffer when framebuffer objects are missing).
    bool use_fbo = false;
    GLuint fbo = 0;
    GLuint color_buffer = 0;
    GLuint depth_buffer = 0;
    // The size the renderbuffers were last allocated with; 0 makes EnsureTarget allocate.
    int target_width = 0;
    int target_height = 0;
};
Context g;

// Gives the size that viewport and read-back flips must use. Without the framebuffer object this
// is the window's drawable size in pixels, which can differ from its logical size on high-density
// displays.
void TargetSize(int* width, int* height) {
    if (g.use_fbo) {
        *width = g.target_width;
        *height = g.target_height;
    } else {
        SDL_GL_GetDrawableSize(g.window, width, height);
    }
}

// Makes the offscreen target exist at the given size and leaves it bound for the drawing calls
// that follow. Callers pass at least 1 for each side.
void EnsureTarget(int width, int height) {
    if (!g.use_fbo)
        return;
    if (!g.fbo) {
        glGenFramebuffers(1, &g.fbo);
        glGenRenderbuffers(1, &g.color_buffer);
        glGenRenderbuffers(1, &g.depth_buffer);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    // The bind comes before this test, so an unchanged size still ends with the target bound but
    // keeps its storage and contents.
    if (width == g.target_width && height == g.target_height)
        return;
    glBindRenderbuffer(GL_RENDERBUFFER, g.color_buffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, g.depth_buffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g.color_buffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, g.depth_buffer);
    // A driver that rejects this combination sends drawing to the window's own framebuffer;
    // use_fbo is decided anew only when Attach creates another context.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        g.use_fbo = false;
        return;
    }
    g.target_width = width;
    g.target_height = height;
}

bool InitVideo() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// Unpacks 0xAARRGGBB into red, green, blue, alpha floats: 0x80FF0000 gives 1, 0, 0 and about
// 0.502.
void ColorOf(D3DCOLOR color, float out[4]) {
    out[0] = ((color >> 16) & 0xFF) / 255.0f;
    out[1] = ((color >> 8) & 0xFF) / 255.0f;
    out[2] = (color & 0xFF) / 255.0f;
    out[3] = ((color >> 24) & 0xFF) / 255.0f;
}

void ColorOf(const D3DCOLORVALUE& c, float out[4]) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// Factors without a case here fall back to GL_ONE.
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

// The low four bits select the source and the modifier bits above them are dropped. GL_PREVIOUS on
// unit 0 is the primary colour, which agrees with Direct3D's CURRENT in the first stage.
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

struct UploadFormat {
    GLint internal;
    GLenum format;
    GLenum type;
};

// Picks the GL layout from the bit count and alpha mask alone. For 16-bit pixels, mask 0x8000
// means 1-5-5-5, 0xF000 means 4-4-4-4, and anything else is taken as 5-6-5.
UploadFormat UploadFormatOf(const DDPIXELFORMAT& pf) {
    // Without an alpha mask the fourth byte is padding; the GL_RGB8 internal format drops it, so
    // sampling returns alpha 1.
    if (pf.dwRGBBitCount == 32)
        return pf.dwRGBAlphaBitMask ? UploadFormat{GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE}
                                    : UploadFormat{GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE};
    if (pf.dwRGBAlphaBitMask == 0x8000)
        return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    if (pf.dwRGBAlphaBitMask == 0xF000)
        return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
    return {GL_RGB5, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
}

// Binds the root surface's texture, creating it on first use, and sends the pixels only when they
// changed. The binding is made even for an unchanged texture, because ApplySampler then writes to
// whatever is bound.
void Upload(cSurface* root) {
    if (!root->m_gl_texture)
        glGenTextures(1, &root->m_gl_texture);
    glBindTexture(GL_TEXTURE_2D, root->m_gl_texture);
    if (!root->m_dirty)
        return;
    const std::vector<cSurface*> levels = root->Levels();
    const UploadFormat format = UploadFormatOf(root->m_desc.ddpfPixelFormat);
    const int bytes = root->m_desc.ddpfPixelFormat.dwRGBBitCount == 32 ? 4 : 2;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (size_t i = 0; i < levels.size(); ++i) {
        const cSurface* level = levels[i];
        // GL counts the row length in pixels and lPitch is in bytes: a pitch of 512 with 2-byte
        // pixels gives 256.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, level->m_desc.lPitch / bytes);
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), format.internal, static_cast<GLsizei>(level->m_desc.dwWidth),
                     static_cast<GLsizei>(level->m_desc.dwHeight), 0, format.format, format.type,
                     level->m_pixels.data());
    }
    // The row length is global unpack state, so it goes back to 0 to keep it from affecting other
    // uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // A chain without mip levels stays complete under a mip filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size() - 1));
    // One flag on the root covers the whole chain, so a change makes every level go up again.
    root->m_dirty = false;
}

// The stage's sampler state goes onto the texture bound to it now.
void ApplySampler(const DWORD* ts) {
    const bool mag_linear = ts[D3DTSS_MAGFILTER] != D3DTFG_POINT;
    const bool min_linear = ts[D3DTSS_MINFILTER] != D3DTFN_POINT;
    // Direct3D keeps the minification and mip filters apart while GL joins them in one value:
    // linear minification with a point mip filter becomes GL_LINEAR_MIPMAP_NEAREST. With no mip
    // filter, only the base level is sampled.
    GLint min_filter = min_linear ? GL_LINEAR : GL_NEAREST;
    if (ts[D3DTSS_MIPFILTER] == D3DTFP_POINT)
        min_filter = min_linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    else if (ts[D3DTSS_MIPFILTER] == D3DTFP_LINEAR)
        min_filter = min_linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag_linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min_filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S,
                    ts[D3DTSS_ADDRESSU] == D3DTADDRESS_CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T,
                    ts[D3DTSS_ADDRESSV] == D3DTADDRESS_CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    if (g.anisotropic) {
        // The amount is stored in the texture object, so it is written back to 1 when the stage
        // does not ask for it. A request of 16 on a driver with a maximum of 8 is held to 8.
        const bool aniso = ts[D3DTSS_MAGFILTER] == D3DTFG_ANISOTROPIC || ts[D3DTSS_MINFILTER] == D3DTFN_ANISOTROPIC;
        const float amount =
            aniso ? std::clamp(static_cast<float>(ts[D3DTSS_MAXANISOTROPY]), 1.0f, g.max_anisotropy) : 1.0f;
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, amount);
    }
}

// Maps the stage to GL's combiner. SELECTARG1 becomes GL_REPLACE, which reads source 0 only, and
// other operations modulate the two arguments. A disabled colour operation does not get here,
// since Draw ends the chain first.
void ApplyCombine(const DWORD* ts) {
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    const DWORD color_op = ts[D3DTSS_COLOROP];
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, color_op == D3DTOP_SELECTARG1 ? GL_REPLACE : GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, ArgOf(ts[D3DTSS_COLORARG1]));
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, ArgOf(ts[D3DTSS_COLORARG2]));
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
    const DWORD alpha_op = ts[D3DTSS_ALPHAOP];
    if (alpha_op == D3DTOP_DISABLE) {
        // The alpha of the stage before passes through.
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_PREVIOUS);
    } else {
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, alpha_op == D3DTOP_SELECTARG1 ? GL_REPLACE : GL_MODULATE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, ArgOf(ts[D3DTSS_ALPHAARG1]));
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, ArgOf(ts[D3DTSS_ALPHAARG2]));
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
}

// Direct3D pads 2D texture coordinates as (u, v, 1, 0), GL as (s, t, 0, 1): rows 2 and 3 change places
// and the fourth output stays 1, so no projective divide happens.
void LoadTextureMatrix(const DWORD* ts, const D3DMATRIX& matrix) {
    glMatrixMode(GL_TEXTURE);
    // The matrix stays with the texture unit between draws, so a stage without a two-coordinate
    // transform must load identity to shed an earlier one.
    if (ts[D3DTSS_TEXTURETRANSFORMFLAGS] != D3DTTFF_COUNT2) {
        glLoadIdentity();
        return;
    }
    D3DMATRIX m = matrix;
    // A scroll of 0.25 in m[2][0] moves to m[3][0], which GL multiplies by the constant fourth
    // coordinate 1, so it is added to s. The old row 3 lands where the third coordinate is 0 and
    // has no effect.
    for (int c = 0; c < 4; ++c)
        std::swap(m.m[2][c], m.m[3][c]);
    m.m[0][3] = m.m[1][3] = m.m[2][3] = 0.0f;
    m.m[3][3] = 1.0f;
    glLoadMatrixf(&m.m[0][0]);
}

// Packs the enabled lights into GL's units from 0 up: enabled indices 3 and 7 take GL_LIGHT0 and
// GL_LIGHT1. The modelview matrix must hold only the view when this runs, because GL transforms
// positions and directions by it at the moment they are set, and the lights are in world space.
void ApplyLights(const DeviceState& state) {
    int unit = 0;
    for (const auto& [index, enabled] : state.light_enabled) {
        // GL guarantees eight lights; enabled ones beyond the eighth are left out.
        if (!enabled || unit >= 8)
            continue;
        auto found = state.lights.find(index);
        if (found == state.lights.end())
            continue;
        const D3DLIGHT7& light = found->second;
        const GLenum id = GL_LIGHT0 + unit++;
        float c[4];
        glEnable(id);
        ColorOf(light.dcvDiffuse, c);
        glLightfv(id, GL_DIFFUSE, c);
        ColorOf(light.dcvSpecular, c);
        glLightfv(id, GL_SPECULAR, c);
        ColorOf(light.dcvAmbient, c);
        glLightfv(id, GL_AMBIENT, c);
        if (light.dltType == D3DLIGHT_DIRECTIONAL) {
            // GL wants the vector towards the light, so the direction is negated; a fourth
            // component of 0 marks it as infinitely far away.
            const float direction[4] = {-light.dvDirection.x, -light.dvDirection.y, -light.dvDirection.z, 0.0f};
            glLightfv(id, GL_POSITION, direction);
            glLightf(id, GL_SPOT_CUTOFF, 180.0f);
            glLightf(id, GL_CONSTANT_ATTENUATION, 1.0f);
            glLightf(id, GL_LINEAR_ATTENUATION, 0.0f);
            glLightf(id, GL_QUADRATIC_ATTENUATION, 0.0f);
            continue;
        }
        const float position[4] = {light.dvPosition.x, light.dvPosition.y, light.dvPosition.z, 1.0f};
        glLightfv(id, GL_POSITION, position);
        // GL divides by the attenuation sum, so three zeros would divide by zero; a constant of 1
        // leaves the light at full strength instead.
        const bool no_attenuation =
            light.dvAttenuation0 == 0.0f && light.dvAttenuation1 == 0.0f && light.dvAttenuation2 == 0.0f;
        glLightf(id, GL_CONSTANT_ATTENUATION, no_attenuation ? 1.0f : light.dvAttenuation0);
        glLightf(id, GL_LINEAR_ATTENUATION, light.dvAttenuation1);
        glLightf(id, GL_QUADRATIC_ATTENUATION, light.dvAttenuation2);
        if (light.dltType == D3DLIGHT_SPOT) {
            const float direction[3] = {light.dvDirection.x, light.dvDirection.y, light.dvDirection.z};
            glLightfv(id, GL_SPOT_DIRECTION, direction);
            // dvPhi is the full cone in radians and GL takes half of it in degrees: 1.5708 becomes
            // 45. Apart from the special value 180, GL accepts only 0 to 90.
            const float cutoff = std::clamp(light.dvPhi * 0.5f * 57.29578f, 0.0f, 90.0f);
            glLightf(id, GL_SPOT_CUTOFF, cutoff);
            // Direct3D lights the whole inner cone fully; with the inner cone as wide as the outer one the
            // edge is hard. GL's exponent fades with the angle from the axis, so it stays 0 then.
            const float exponent = light.dvTheta >= light.dvPhi ? 0.0f : light.dvFalloff;
            glLightf(id, GL_SPOT_EXPONENT, std::clamp(exponent, 0.0f, 128.0f));
        } else {
            // 180 means no cone; it must be set because this unit may have held a spotlight in an
            // earlier draw.
            glLightf(id, GL_SPOT_CUTOFF, 180.0f);
        }
    }
    // Continues from the first unit not used above, turning off lights left on by an earlier draw.
    for (; unit < 8; ++unit)
        glDisable(GL_LIGHT0 + unit);
}

} // namespace

// Lists the modes of the first display, or nothing when video cannot start. Modes that differ only
// in refresh rate stay separate entries.
std::vector<D3D7ModeSpec> DisplayModes() {
    std::vector<D3D7ModeSpec> modes;
    if (!InitVideo())
        return modes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) != 0)
            continue;
        // Some video drivers list placeholder modes without a size.
        if (mode.w <= 0 || mode.h <= 0)
            continue;
        // Formats of three or more bytes per pixel are reported as 32 bits.
        const DWORD bits = SDL_BYTESPERPIXEL(mode.format) >= 3 ? 32 : 16;
        modes.push_back(
            {static_cast<DWORD>(mode.w), static_cast<DWORD>(mode.h), bits, static_cast<DWORD>(mode.refresh_rate)});
    }
    // The desktop's own mode is always available.
    const D3D7ModeSpec desktop = Desktop();
    // The refresh rate is left out of the comparison, so a desktop size already listed at another
    // rate is not added again.
    const bool listed = std::any_of(modes.begin(), modes.end(), [&](const D3D7ModeSpec& m) {
        return m.width == desktop.width && m.height == desktop.height && m.bits == desktop.bits;
    });
    if (!listed)
        modes.push_back(desktop);
    return modes;
}

D3D7ModeSpec Desktop() {
    SDL_DisplayMode mode;
    // Callers always get a usable mode, even when SDL cannot report one.
    if (!InitVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return {1024, 768, 32, 60};
    const DWORD bits = SDL_BYTESPERPIXEL(mode.format) >= 3 ? 32 : SDL_BITSPERPIXEL(mode.format);
    return {static_cast<DWORD>(mode.w), static_cast<DWORD>(mode.h), bits, static_cast<DWORD>(mode.refresh_rate)};
}

// Makes a context current on the window and readies the back buffer at the given size. The same
// window keeps its context and textures; another window gets a new context. It fails when video,
// the fallback window or the context cannot be set up, or when the window was made without OpenGL
// support.
bool Attach(HWND window, int width, int height) {
    if (!InitVideo())
        return false;
    SDL_Window* sdl = window ? PlatformWindowSdl(window) : nullptr;
    if (!sdl) {
        if (!g.own_window) {
            // These attributes shape the window's pixel format, so they must be set before the
            // window is created.
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            g.own_window =
                SDL_CreateWindow("device", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, std::max(1, width),
                                 std::max(1, height), SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            if (!g.own_window)
                return false;
        } else {
            SDL_SetWindowSize(g.own_window, std::max(1, width), std::max(1, height));
        }
        sdl = g.own_window;
    }
    if (!(SDL_GetWindowFlags(sdl) & SDL_WINDOW_OPENGL))
        return false;
    // Nothing but the target size can have changed here, so the limits read at creation still
    // hold.
    if (g.context && g.window == sdl) {
        if (SDL_GL_MakeCurrent(sdl, g.context) != 0)
            return false;
        EnsureTarget(std::max(1, width), std::max(1, height));
        return true;
    }
    // Deleting the context takes its framebuffer objects and textures with it.
    if (g.context)
        SDL_GL_DeleteContext(g.context);
    g.context = SDL_GL_CreateContext(sdl);
    g.window = g.context ? sdl : nullptr;
    g.swap_interval = -1;
    // With the names and sizes at 0, EnsureTarget generates and allocates new objects rather than
    // using names from the old context.
    g.fbo = g.color_buffer = g.depth_buffer = 0;
    g.target_width = g.target_height = 0;
    if (!g.context)
        return false;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // The version string starts with the major number, so "4.6" passes by itself while "2.1" needs
    // the extension.
    g.use_fbo = (version && version[0] >= '3') || SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object");
    EnsureTarget(std::max(1, width), std::max(1, height));
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &g.texture_units);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &g.max_texture_size);
    g.anisotropic = SDL_GL_ExtensionSupported("GL_EXT_texture_filter_anisotropic") == SDL_TRUE;
    if (g.anisotropic)
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &g.max_anisotropy);
    // From here to the end is state that Draw does not set again, so it is established once for
    // each new context.
    glShadeModel(GL_SMOOTH);
    glDisable(GL_FOG);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DITHER);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    return true;
}

bool HasContext() {
    return g.context != nullptr;
}

// Overwrites only the limits that depend on the driver, and leaves the caller's values alone when
// there is no context. The stage count is capped at D3D7_MAX_STAGES, the same bound Draw puts on
// its stage loop.
void ReadCaps(D3DDEVICEDESC7& caps) {
    if (!g.context)
        return;
    caps.wMaxSimultaneousTextures = static_cast<WORD>(std::clamp<GLint>(g.texture_units, 1, D3D7_MAX_STAGES));
    caps.wMaxTextureBlendStages = caps.wMaxSimultaneousTextures;
    caps.dwMaxTextureWidth = static_cast<DWORD>(g.max_texture_size);
    caps.dwMaxTextureHeight = static_cast<DWORD>(g.max_texture_size);
    caps.dwMaxAnisotropy = g.anisotropic ? static_cast<DWORD>(g.max_anisotropy) : 1;
}

// Clears the parts named in flags over the whole target; the viewport does not limit it.
void Clear(DWORD flags, D3DCOLOR color, float z, DWORD stencil) {
    if (!g.context)
        return;
    GLbitfield bits = 0;
    if (flags & D3DCLEAR_TARGET) {
        float c[4];
        ColorOf(color, c);
        glClearColor(c[0], c[1], c[2], c[3]);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_ZBUFFER) {
        glClearDepth(z);
        // glClear obeys the write masks, and a draw with depth writes off leaves this one closed,
        // which would make the clear do nothing. Draw sets the mask again from its render state.
        glDepthMask(GL_TRUE);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_STENCIL) {
        glClearStencil(static_cast<GLint>(stencil));
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    glDisable(GL_SCISSOR_TEST);
    glClear(bits);
}

// Draws indexed triangles with the state held by the device. The vertices must start with an
// untransformed three-float position, and both arrays are client memory that GL reads during the
// final call, so they must stay valid until this returns. Indices must be below vertex_count.
void Draw(DeviceState& state, D3DPRIMITIVETYPE type, DWORD fvf, const void* vertices, DWORD vertex_count,
          const WORD* indices, DWORD index_count) {
    if (!g.context)
        return;
    const DWORD* rs = state.render;

    // Viewport: Direct3D counts y from the top of the target, GL from the bottom.
    int fb_width = 0, fb_height = 0;
    TargetSize(&fb_width, &fb_height);
    const D3DVIEWPORT7& vp = state.viewport;
    // On a target 480 high, a viewport at y 20 with height 100 starts at 480 - 120 = 360 from the
    // bottom.
    glViewport(static_cast<GLint>(vp.dwX), fb_height - static_cast<GLint>(vp.dwY + vp.dwHeight),
               static_cast<GLsizei>(vp.dwWidth), static_cast<GLsizei>(vp.dwHeight));
    glDepthRange(vp.dvMinZ, vp.dvMaxZ);

    // Row-vector matrices load as GL's column-major ones; clip z 0..w becomes -w..w.
    static const float depth_remap[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, -1, 1};
    glMatrixMode(GL_PROJECTION);
    // Loaded before the projection, so it acts on that matrix's result: z becomes 2z - w. With w
    // at 1, depths 0, 0.5 and 1 become -1, 0 and 1.
    glLoadMatrixf(depth_remap);
    glMultMatrixf(&state.projection.m[0][0]);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(&state.view.m[0][0]);
    ApplyLights(state);
    // The world matrix joins only after the lights are placed; otherwise they would move with each
    // object.
    glMultMatrixf(&state.world.m[0][0]);

    // Lighting and material.
    float c[4];
    if (rs[D3DRENDERSTATE_LIGHTING])
        glEnable(GL_LIGHTING);
    else
        glDisable(GL_LIGHTING);
    ColorOf(rs[D3DRENDERSTATE_AMBIENT], c);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, c);
    ColorOf(state.material.ambient, c);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, c);
    ColorOf(state.material.diffuse, c);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, c);
    ColorOf(state.material.specular, c);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, c);
    ColorOf(state.material.emissive, c);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, c);
    // GL rejects a shininess outside 0 to 128 and would keep the previous one.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(state.material.power, 0.0f, 128.0f));
    if (rs[D3DRENDERSTATE_COLORVERTEX] && rs[D3DRENDERSTATE_DIFFUSEMATERIALSOURCE] == D3DMCS_COLOR1 &&
        (fvf & D3DFVF_DIFFUSE)) {
        // Chosen before enabling, because GL's default also tracks ambient and enabling copies the
        // current colour into whatever is tracked.
        glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
    } else {
        glDisable(GL_COLOR_MATERIAL);
    }
    if (rs[D3DRENDERSTATE_NORMALIZENORMALS])
        glEnable(GL_NORMALIZE);
    else
        glDisable(GL_NORMALIZE);

    // Blending, depth and culling.
    if (rs[D3DRENDERSTATE_ALPHABLENDENABLE]) {
        glEnable(GL_BLEND);
        glBlendFunc(BlendOf(rs[D3DRENDERSTATE_SRCBLEND]), BlendOf(rs[D3DRENDERSTATE_DESTBLEND]));
    } else {
        glDisable(GL_BLEND);
    }
    // The offscreen target always has a depth buffer, so a surface without one needs the test
    // switched off; GL then writes no depth either.
    if (rs[D3DRENDERSTATE_ZENABLE] && state.target->ZBuffer()) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(rs[D3DRENDERSTATE_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The picture is not mirrored, so the winding seen on screen is the same in both conventions.
    switch (rs[D3DRENDERSTATE_CULLMODE]) {
    // Direct3D names the winding to remove: dropping clockwise faces makes the counter-clockwise
    // ones the front.
    case D3DCULL_CW:
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glCullFace(GL_BACK);
        break;
    case D3DCULL_CCW:
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        break;
    default:
        glDisable(GL_CULL_FACE);
        break;
    }

    // Vertex layout from the format.
    const auto* base = static_cast<const uint8_t*>(vertices);
    // Fields follow each other in a fixed order after the 12-byte position. Position, normal,
    // diffuse and one texture set put the normal at 12, the colour at 24 and the coordinates at
    // 28, with a stride of 36. Specular only takes up space, and each texture set counts as two
    // floats.
    size_t offset = 12;
    const size_t normal_offset = offset;
    if (fvf & D3DFVF_NORMAL)
        offset += 12;
    const size_t diffuse_offset = offset;
    if (fvf & D3DFVF_DIFFUSE)
        offset += 4;
    if (fvf & D3DFVF_SPECULAR)
        offset += 4;
    const size_t tex_offset = offset;
    const DWORD tex_sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    offset += 8 * tex_sets;
    const auto stride = static_cast<GLsizei>(offset);

    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, base);
    if (fvf & D3DFVF_NORMAL) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, stride, base + normal_offset);
    } else {
        glDisableClientState(GL_NORMAL_ARRAY);
        // Drawing with an array enabled leaves the current normal undefined, so it needs a fresh
        // value here; the same goes for the white colour below.
        glNormal3f(0, 0, 1);
    }
    if (fvf & D3DFVF_DIFFUSE) {
        glEnableClientState(GL_COLOR_ARRAY);
        // Passing GL_BGRA as the size makes GL read the colour in D3DCOLOR's byte order, so the
        // vertices need no conversion.
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, base + diffuse_offset);
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
        glColor4f(1, 1, 1, 1);
    }

    // Texture stages: a disabled stage ends the chain; a stage without texture passes the colour on.
    const int units = std::clamp<GLint>(g.texture_units, 1, D3D7_MAX_STAGES);
    bool chain = true;
    for (int s = 0; s < units; ++s) {
        const DWORD* ts = state.stage[s];
        // The first selector governs the texture, combiner and matrix, the second the coordinate
        // array; both must name the same unit.
        glActiveTexture(GL_TEXTURE0 + s);
        glClientActiveTexture(GL_TEXTURE0 + s);
        if (ts[D3DTSS_COLOROP] == D3DTOP_DISABLE)
            chain = false;
        cSurface* texture = state.texture[s];
        // The loop runs on after the chain has ended, so that units left enabled by an earlier
        // draw are switched off.
        if (!chain || !texture || tex_sets == 0) {
            glDisable(GL_TEXTURE_2D);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            continue;
        }
        glEnable(GL_TEXTURE_2D);
        // Upload must come first: the sampler settings go to the texture it binds.
        Upload(texture->Root());
        ApplySampler(ts);
        ApplyCombine(ts);
        LoadTextureMatrix(ts, state.texture_matrix[s]);
        // The low 16 bits hold the set number, the upper ones generation flags that are ignored. A
        // set the vertices do not have falls back to the first.
        DWORD set = ts[D3DTSS_TEXCOORDINDEX] & 0xFFFF;
        if (set >= tex_sets)
            set = 0;
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, stride, base + tex_offset + 8 * set);
    }
    glActiveTexture(GL_TEXTURE0);
    glClientActiveTexture(GL_TEXTURE0);
    glMatrixMode(GL_MODELVIEW);

    // The range end is the last vertex index; the test for 0 keeps the unsigned subtraction from
    // wrapping. Types other than a strip are drawn as a triangle list.
    glDrawRangeElements(type == D3DPT_TRIANGLESTRIP ? GL_TRIANGLE_STRIP : GL_TRIANGLES, 0,
                        vertex_count ? vertex_count - 1 : 0, static_cast<GLsizei>(index_count), GL_UNSIGNED_SHORT,
                        indices);
}

// Shows the finished frame, changing the swap interval only when the vsync request differs from
// the last one applied.
void Present(bool vsync) {
    if (!g.context)
        return;
    const int interval = vsync ? 1 : 0;
    if (interval != g.swap_interval) {
        SDL_GL_SetSwapInterval(interval);
        g.swap_interval = interval;
    }
    if (g.use_fbo) {
        int width = 0, height = 0;
        SDL_GL_GetDrawableSize(g.window, &width, &height);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, g.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // The scissor test would cut the blit as well.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Equal sizes copy pixel for pixel; otherwise the picture is stretched to the window with
        // linear filtering.
        const bool same = width == g.target_width && height == g.target_height;
        glBlitFramebuffer(0, 0, g.target_width, g.target_height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          same ? GL_NEAREST : GL_LINEAR);
        SDL_GL_SwapWindow(g.window);
        // Draw and Clear do not bind a target themselves, so without this the next frame would go
        // straight to the window.
        glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
        return;
    }
    SDL_GL_SwapWindow(g.window);
}

// Copies the front or back buffer into destination as BGRA rows from the top down. Only the area
// common to the request and the framebuffer is written, so the remainder of destination keeps its
// contents. The pitch is in bytes and must hold at least one copied row.
void ReadPixels(uint8_t* destination, int width, int height, int pitch, bool front) {
    if (!g.context)
        return;
    int fb_width = 0, fb_height = 0;
    if (front)
        SDL_GL_GetDrawableSize(g.window, &fb_width, &fb_height);
    else
        TargetSize(&fb_width, &fb_height);
    const int w = std::min(width, fb_width);
    const int h = std::min(height, fb_height);
    if (w <= 0 || h <= 0)
        return;
    std::vector<uint8_t> rows(static_cast<size_t>(w) * h * 4);
    // The front buffer belongs to the window, not to the framebuffer object, so reading moves
    // there for the moment.
    if (g.use_fbo && front)
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(front ? GL_FRONT : (g.use_fbo ? GL_COLOR_ATTACHMENT0 : GL_BACK));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows from the bottom, so the top h rows start at fb_height - h: 480 rows of a
    // 600-high buffer start at 120.
    glReadPixels(0, fb_height - h, w, h, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
    // Restores the read binding and read buffer that were in use for the back buffer.
    if (g.use_fbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, g.fbo);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
    } else {
        glReadBuffer(GL_BACK);
    }
    // The rows arrive bottom first, so they are copied in reverse: of 480 rows, the first written
    // is row 479.
    for (int y = 0; y < h; ++y)
        std::memcpy(destination + static_cast<size_t>(y) * pitch, &rows[static_cast<size_t>(h - 1 - y) * w * 4],
                    static_cast<size_t>(w) * 4);
}

// Does nothing for name 0, which stands for a texture not created yet, or without a context.
void DeleteTexture(unsigned texture) {
    if (g.context && texture) {
        const GLuint id = texture;
        glDeleteTextures(1, &id);
    }
}

// Stores the mode SDL will use while the window is fullscreen; it does not make the window
// fullscreen itself. The application's main window is preferred over the one the context is on,
// and without either nothing happens.
void SetFullscreenMode(DWORD width, DWORD height, DWORD bits, DWORD refresh) {
    SDL_Window* window = g.window ? g.window : g.own_window;
    HWND main = MainPlatformWindow();
    if (main && PlatformWindowSdl(main))
        window = PlatformWindowSdl(main);
    if (!window)
        return;
    SDL_DisplayMode mode{};
    // Depths other than 16 all ask for the 32-bit format.
    mode.format = bits == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
    mode.w = static_cast<int>(width);
    mode.h = static_cast<int>(height);
    mode.refresh_rate = static_cast<int>(refresh);
    SDL_SetWindowDisplayMode(window, &mode);
}

bool WindowMinimized() {
    return g.window && (SDL_GetWindowFlags(g.window) & SDL_WINDOW_MINIMIZED);
}

// Reports 0 by 0 until a context exists.
void FramebufferSize(int* width, int* height) {
    *width = *height = 0;
    if (g.context)
        TargetSize(width, height);
}

} // namespace d3d7::gl

void D3D7GetFramebufferSize(int* width, int* height) {
    d3d7::gl::FramebufferSize(width, height);
}
