// The OpenGL backend: the displays, the context on the application's window and the backend's one
// instance (d3d7_gl.h says how the backend works).
#include "platform/video/d3d7_gl.h"
#include "platform/window/window.h"

#include <algorithm>
#include <string>

namespace d3d7::gl {
namespace {

bool InitVideo() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Displays and the context

std::vector<D3D7ModeSpec> cD3D7GlBackend::DisplayModes() {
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
        const DWORD bits = SDL_BYTESPERPIXEL(mode.format) >= 3 ? 32 : 16;
        modes.push_back(
            {static_cast<DWORD>(mode.w), static_cast<DWORD>(mode.h), bits, static_cast<DWORD>(mode.refresh_rate)});
    }
    // The desktop's own mode is always available.
    const D3D7ModeSpec desktop = Desktop();
    const bool listed = std::any_of(modes.begin(), modes.end(), [&](const D3D7ModeSpec& m) {
        return m.width == desktop.width && m.height == desktop.height && m.bits == desktop.bits;
    });
    if (!listed)
        modes.push_back(desktop);
    // Full screen scales the back buffer onto the desktop's mode, so every usual size that fits is offered.
    static const DWORD usual[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 960}, {1280, 1024}};
    for (const auto& size : usual)
        for (const DWORD bits : {DWORD{16}, DWORD{32}}) {
            if (size[0] > desktop.width || size[1] > desktop.height)
                continue;
            const bool known = std::any_of(modes.begin(), modes.end(), [&](const D3D7ModeSpec& m) {
                return m.width == size[0] && m.height == size[1] && m.bits == bits;
            });
            if (!known)
                modes.push_back({size[0], size[1], bits, desktop.refresh});
        }
    return modes;
}

D3D7ModeSpec cD3D7GlBackend::Desktop() {
    SDL_DisplayMode mode;
    if (!InitVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return {1024, 768, 32, 60};
    const DWORD bits = SDL_BYTESPERPIXEL(mode.format) >= 3 ? 32 : SDL_BITSPERPIXEL(mode.format);
    return {static_cast<DWORD>(mode.w), static_cast<DWORD>(mode.h), bits, static_cast<DWORD>(mode.refresh_rate)};
}

HRESULT cD3D7GlBackend::TestCooperativeLevel(DWORD level) {
    if ((level & DDSCL_EXCLUSIVE) && WindowMinimized())
        return DDERR_NOEXCLUSIVEMODE;
    return DD_OK;
}

bool cD3D7GlBackend::WindowMinimized() const {
    return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED);
}

// The display keeps its mode: full screen is the desktop's own (the window layer), and the back buffer of
// the mode asked for is scaled onto it at present time.
void cD3D7GlBackend::SetDisplayMode(DWORD, DWORD, DWORD, DWORD) {}

// GL's state may differ from what was last sent: everything goes again on the next draw, and nothing is
// known of the frames before.
void cD3D7GlBackend::ForgetShadow() {
    m_shadow.Forget();
    m_frames = FrameStages{};
    m_changed = CHANGED_ALL;
}

HRESULT cD3D7GlBackend::CreateDevice(HWND window, const D3D7DeviceSpec&, const cSurface& target) {
    if (!Attach(window, static_cast<int>(target.m_desc.dwWidth), static_cast<int>(target.m_desc.dwHeight)))
        return DDERR_NODIRECTDRAWSUPPORT;
    // A new device starts from its own defaults: send everything again on the first draw.
    ForgetShadow();
    return D3D_OK;
}

bool cD3D7GlBackend::Attach(HWND window, int width, int height) {
    if (!InitVideo())
        return false;
    width = std::max(1, width);
    height = std::max(1, height);
    SDL_Window* sdl = window ? PlatformWindowSdl(window) : nullptr;
    // A new context on the window: give the window a surface of its own size first where the video
    // driver needs that, so that the device draws and presents straight into it.
    if (sdl && !(m_context && m_window == sdl))
        sdl = FitPlatformWindowSurface(window);
    if (!sdl) {
        if (!m_own_window) {
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            m_own_window = SDL_CreateWindow("device", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                            SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            if (!m_own_window)
                return false;
        } else {
            SDL_SetWindowSize(m_own_window, width, height);
        }
        sdl = m_own_window;
    }
    if (!(SDL_GetWindowFlags(sdl) & SDL_WINDOW_OPENGL))
        return false;
    if (m_context && m_window == sdl) {
        if (SDL_GL_MakeCurrent(sdl, m_context) != 0)
            return false;
        EnsureTarget(width, height);
        return true;
    }
    if (m_context) {
        // Texels that only the old context holds come back into system memory first, for the new one.
        if (SDL_GL_MakeCurrent(sdl, m_context) == 0)
            m_textures.BringBack();
        SDL_GL_DeleteContext(m_context);
    }
    m_textures.Forget();
    ForgetShadow();
    m_context = SDL_GL_CreateContext(sdl);
    m_window = m_context ? sdl : nullptr;
    m_pacer.ContextCreated();
    m_fbo = m_color_buffer = m_depth_buffer = 0;
    m_fbo_width = m_fbo_height = 0;
    if (!m_context)
        return false;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    m_fbo_supported = (version && version[0] >= '3') || SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object");
    const bool base_vertex = (version && (version[0] > '3' || (version[0] == '3' && version[2] >= '2'))) ||
                             SDL_GL_ExtensionSupported("GL_ARB_draw_elements_base_vertex");
    m_draw_base_vertex = base_vertex ? reinterpret_cast<PFNGLDRAWRANGEELEMENTSBASEVERTEXPROC>(
                                           SDL_GL_GetProcAddress("glDrawRangeElementsBaseVertex"))
                                     : nullptr;
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string renderer_name = renderer ? renderer : "";
    m_software_renderer = false;
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        m_software_renderer = m_software_renderer || renderer_name.find(software) != std::string::npos;
    EnsureTarget(width, height);
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &m_texture_units);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_max_texture_size);
    m_textures.ContextCreated();
    InitContextState();
    return true;
}

// Whether the window's own framebuffer can stand for a back buffer of this size: a depth buffer as
// deep as the back buffer's own, and really of this size. Some video drivers keep the size a window
// was created with whatever size they report, so a pixel in the far corner is tried. An off-screen
// window may have a single buffer, which then is the one drawn into and read.
bool cD3D7GlBackend::WindowFramebufferFits(int width, int height) {
    int window_width = 0, window_height = 0;
    SDL_GL_GetDrawableSize(m_window, &window_width, &window_height);
    if (window_width != width || window_height != height)
        return false;
    GLboolean double_buffered = GL_FALSE;
    GLint depth_bits = 0;
    glGetBooleanv(GL_DOUBLEBUFFER, &double_buffered);
    glGetIntegerv(GL_DEPTH_BITS, &depth_bits);
    m_window_back = double_buffered ? GL_BACK : GL_FRONT;
    if (depth_bits < 24)
        return false;
    // The whole buffer is cleared: a clear cut by a scissor is a draw, whose shaders a driver may have to
    // build first, while nothing else at start-up needs them. It is left black, as a new window is.
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    uint8_t probe[4] = {};
    glReadBuffer(m_window_back);
    glReadPixels(width - 1, height - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, probe);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    m_shadow.ForgetClearColor();
    return probe[0] == 255 && probe[1] == 0 && probe[2] == 255 && probe[3] == 255;
}

// The states no Direct3D state maps to, set once: Direct3D's implicit defaults.
void cD3D7GlBackend::InitContextState() {
    glShadeModel(GL_SMOOTH);
    glDisable(GL_FOG);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DITHER);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
    glDepthFunc(GL_LEQUAL);
    glCullFace(GL_BACK);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

void cD3D7GlBackend::EnsureTarget(int width, int height) {
    m_changed |= CHANGED_VIEWPORT; // the viewport counts from the target's bottom
    m_target_width = width;
    m_target_height = height;
    SDL_GL_GetDrawableSize(m_window, &m_window_width, &m_window_height);
    if (m_fbo_supported)
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_direct = !m_fbo_supported || WindowFramebufferFits(width, height);
    if (m_direct)
        return;
    if (!m_fbo) {
        glGenFramebuffers(1, &m_fbo);
        glGenRenderbuffers(1, &m_color_buffer);
        glGenRenderbuffers(1, &m_depth_buffer);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    if (width == m_fbo_width && height == m_fbo_height)
        return;
    glBindRenderbuffer(GL_RENDERBUFFER, m_color_buffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth_buffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_color_buffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depth_buffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        m_fbo_supported = false;
        m_direct = true;
        return;
    }
    m_fbo_width = width;
    m_fbo_height = height;
}

void cD3D7GlBackend::ReadCaps(D3DDEVICEDESC7& caps) {
    if (!m_context)
        return;
    caps.wMaxSimultaneousTextures = static_cast<WORD>(std::clamp<GLint>(m_texture_units, 1, D3D7_MAX_STAGES));
    caps.wMaxTextureBlendStages = caps.wMaxSimultaneousTextures;
    caps.dwMaxTextureWidth = static_cast<DWORD>(m_max_texture_size);
    caps.dwMaxTextureHeight = static_cast<DWORD>(m_max_texture_size);
    caps.dwMaxAnisotropy = m_textures.Anisotropic() ? static_cast<DWORD>(m_textures.MaxAnisotropy()) : 1;
}

void cD3D7GlBackend::FramebufferSize(int* width, int* height) const {
    *width = m_context ? m_target_width : 0;
    *height = m_context ? m_target_height : 0;
}

cD3D7GlBackend g_gl;

} // namespace d3d7::gl

namespace d3d7 {

cD3D7Backend& GlBackend() {
    return gl::g_gl;
}

} // namespace d3d7

void D3D7GetFramebufferSize(int* width, int* height) {
    d3d7::gl::g_gl.FramebufferSize(width, height);
}

bool D3D7PresentsDirectly() {
    return d3d7::gl::g_gl.PresentsDirectly();
}
