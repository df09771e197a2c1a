// OpenGL backend of the Direct3D layer: one GL 2.1 compatibility context (fixed function) on the
// application's SDL window, created once and kept across device releases. Direct3D conventions are
// converted here: depth 0..1, viewport origin at the top, on-screen winding, row-vector matrices, the
// texture-transform translation row, per-stage sampler state and BGRA colours.
//
// Every state reaches GL at draw time, through a shadow copy of what was last set, so that a draw
// issues only what changed since the one before. The shadow is forgotten whenever GL's own state may
// differ from it (a new context, a new device), and a deleted texture leaves the units it was bound to.
// The device draws straight into the window's back buffer while the two have the same size; otherwise
// into a framebuffer object of the back buffer's size that is scaled onto the window at present time.
#include "platform/video/d3d7_internal.h"
#include "platform/window/window.h"

#include <SDL2/SDL.h>
#define GL_GLEXT_PROTOTYPES 1
#include <SDL2/SDL_opengl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#define GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT 0x84FF
#endif

namespace d3d7 {
namespace {

constexpr int MAX_LIGHTS = 8;

bool InitVideo() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

std::array<float, 4> ColorOf(D3DCOLOR color) {
    return {((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, (color & 0xFF) / 255.0f,
            ((color >> 24) & 0xFF) / 255.0f};
}

std::array<float, 4> ColorOf(const D3DCOLORVALUE& c) {
    return {c.r, c.g, c.b, c.a};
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

// Both the colour and the alpha of the stage are the texture's times the vertex colour's (the current
// colour is the vertex colour in the first stage), with no argument modifier.
bool ModulatesTextureWithDiffuse(const DWORD* ts) {
    const auto texture_times_diffuse = [](DWORD op, DWORD arg1, DWORD arg2) {
        const auto diffuse = [](DWORD arg) { return arg == D3DTA_DIFFUSE || arg == D3DTA_CURRENT; };
        return op == D3DTOP_MODULATE &&
               ((arg1 == D3DTA_TEXTURE && diffuse(arg2)) || (arg2 == D3DTA_TEXTURE && diffuse(arg1)));
    };
    return texture_times_diffuse(ts[D3DTSS_COLOROP], ts[D3DTSS_COLORARG1], ts[D3DTSS_COLORARG2]) &&
           texture_times_diffuse(ts[D3DTSS_ALPHAOP], ts[D3DTSS_ALPHAARG1], ts[D3DTSS_ALPHAARG2]);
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

// A plain struct compared byte for byte: equal bytes are equal values, anything else is sent again.
template <class T> struct Bytes {
    T value;
    bool operator==(const Bytes& other) const { return std::memcmp(&value, &other.value, sizeof(T)) == 0; }
};

// Stores the wanted value; true when it differs from the one known (or none is known).
template <class T> bool Update(std::optional<T>& known, const T& wanted) {
    if (known && *known == wanted)
        return false;
    known = wanted;
    return true;
}

// What a texture unit's environment combines.
struct Combine {
    GLint rgb = 0;
    GLint rgb_source0 = 0;
    GLint rgb_source1 = 0;
    GLint alpha = 0;
    GLint alpha_source0 = 0;
    GLint alpha_source1 = 0;
    bool operator==(const Combine&) const = default;
};

// The sampler parameters GL keeps with each texture object (Direct3D keeps them per stage).
struct Sampler {
    GLint mag = 0;
    GLint min = 0;
    GLint wrap_s = 0;
    GLint wrap_t = 0;
    float anisotropy = 0;
    bool operator==(const Sampler&) const = default;
};

struct ClientArray {
    std::optional<bool> enabled;
    const void* pointer = nullptr;
    GLsizei stride = -1;
};

struct UnitShadow {
    std::optional<GLuint> texture;
    std::optional<bool> enabled;
    std::optional<Combine> combine;
    std::optional<Bytes<D3DMATRIX>> matrix;
    ClientArray coords;
};

struct LightShadow {
    std::optional<bool> enabled;
    std::optional<Bytes<D3DLIGHT7>> light;
};

// The GL state as this backend last set it; empty means not known.
struct Shadow {
    std::optional<int> active_unit;
    std::optional<int> client_unit;
    std::optional<GLenum> matrix_mode;
    std::optional<std::array<GLint, 4>> viewport;
    std::optional<std::array<float, 2>> depth_range;
    std::optional<Bytes<D3DMATRIX>> projection;
    std::optional<Bytes<D3DMATRIX>> view;
    std::optional<Bytes<D3DMATRIX>> world;
    LightShadow lights[MAX_LIGHTS];
    std::optional<bool> lighting, blend, depth_test, cull, normalize, color_material;
    std::optional<std::array<GLenum, 2>> blend_func;
    std::optional<bool> depth_mask;
    std::optional<GLenum> front_face;
    std::optional<std::array<float, 4>> ambient;
    std::optional<Bytes<D3DMATERIAL7>> material;
    ClientArray vertices, normals, colors;
    std::optional<DWORD> array_format; // the vertex format the arrays point into
    // The current normal (0, 0, 1) and colour (white) the draws without those arrays use.
    bool default_normal = false;
    bool default_color = false;
    std::optional<std::array<float, 4>> clear_color;
    std::optional<double> clear_depth;
    std::optional<GLint> clear_stencil;
    UnitShadow units[D3D7_MAX_STAGES];
};

// Where each part of a vertex of a format lies.
struct VertexLayout {
    GLsizei stride = 12;
    size_t normal = 0;
    size_t diffuse = 0;
    size_t tex = 0;
    DWORD tex_sets = 0;
};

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

class cD3D7GlBackend final : public cD3D7Backend {
public:
    std::vector<D3D7DriverSpec> Drivers() override { return {PrimaryDriver(DisplayModes())}; }
    D3D7ModeSpec Desktop() override;
    void SetCooperativeLevel(HWND, DWORD) override {}
    HRESULT TestCooperativeLevel(DWORD level) override;
    void RestoreAllSurfaces() override {}
    void SetDisplayMode(DWORD width, DWORD height, DWORD bits, DWORD refresh) override;
    // The swap interval follows the request at present time.
    void WaitForVerticalBlank(DWORD) override {}

    void SurfaceCreated(DWORD) override {}
    void ZBufferAttached(cSurface&) override {}
    void ReadScreen(cSurface& surface) override;
    void ReleaseTexture(cSurface& texture) override;
    void ReadTexture(cSurface& level) override;
    // A software rasteriser halves on the CPU as the caller would, and compiles a shader for it at its
    // first use (150 ms of the study's load under llvmpipe): there the caller's own chain is cheaper.
    bool GeneratesMipLevels() override {
        return m_context && (!m_software_renderer || D3D7GetControl().software_mip_levels);
    }
    void PresentBlt(DWORD, bool vsync) override { Present(vsync); }
    void PresentFlip(DWORD flags) override { Present((flags & DDFLIP_NOVSYNC) == 0); }

    HRESULT CreateDevice(HWND window, const D3D7DeviceSpec& spec, const cSurface& target) override;
    void ReadCaps(D3DDEVICEDESC7& caps) override;
    void BeginScene() override {}
    void EndScene() override {}
    // There is one render target, the back buffer.
    void SetRenderTarget(const cSurface&) override {}
    void Clear(const DeviceState& state, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;
    // States, transforms, lights and textures reach GL when a draw needs them.
    // The groups they change are compared with the shadow at the next draw; the others are not.
    void SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX&) override {
        if (type < D3DTRANSFORMSTATE_TEXTURE0)
            m_changed |= CHANGED_TRANSFORMS;
    }
    void SetViewport(const D3DVIEWPORT7&) override { m_changed |= CHANGED_VIEWPORT; }
    void SetMaterial(const D3DMATERIAL7&) override { m_changed |= CHANGED_MATERIAL; }
    void SetLight(DWORD, const D3DLIGHT7&) override { m_changed |= CHANGED_LIGHTS; }
    void LightEnable(DWORD, bool) override { m_changed |= CHANGED_LIGHTS; }
    void SetRenderState(D3DRENDERSTATETYPE, DWORD) override {}
    void SetTexture(DWORD, const cSurface*) override {}
    void SetTextureStageState(DWORD, D3DTEXTURESTAGESTATETYPE, DWORD) override {}
    HRESULT DrawIndexedPrimitive(const DeviceState& state, D3DPRIMITIVETYPE type, DWORD fvf, const void* vertices,
                                 DWORD vertex_count, const WORD* indices, DWORD index_count) override;

    void FramebufferSize(int* width, int* height) const;
    bool PresentsDirectly() const { return m_context && m_direct; }

private:
    std::vector<D3D7ModeSpec> DisplayModes();
    // Makes the context current on the window (an own hidden window when null); creates it once.
    bool Attach(HWND window, int width, int height);
    void InitContextState();
    bool WindowFramebufferFits(int width, int height);
    // Draws into the window itself when it has the target's size, else into a framebuffer object.
    void EnsureTarget(int width, int height);
    void Present(bool vsync);
    bool WindowMinimized() const;

    void ApplyViewport(const D3DVIEWPORT7& viewport);
    void ApplyTransforms(const DeviceState& state);
    void ApplyLights(const DeviceState& state, bool view_changed);
    void ApplyRenderStates(const DeviceState& state, DWORD fvf);
    DWORD AnchorVertices(DWORD fvf, const VertexLayout& layout, const uint8_t*& base, DWORD vertex_count);
    void ApplyArrays(DWORD fvf, const VertexLayout& layout, const uint8_t* base);
    bool ApplyStages(const DeviceState& state, const VertexLayout& layout, const uint8_t* base);
    bool MakeTextureReady(int unit, cSurface* root);
    GLuint BindWhiteTexture(int unit);
    void ApplySampler(int unit, GLuint texture, const DWORD* ts);
    void ApplyCombine(int unit, const DWORD* ts);
    void ApplyTextureMatrix(int unit, const DWORD* ts, const D3DMATRIX& matrix);

    void Switch(std::optional<bool>& known, GLenum cap, bool on);
    void SetClientArray(ClientArray& known, GLenum array, bool on);
    void SelectUnit(int unit);
    void SelectClientUnit(int unit);
    void SelectMatrix(GLenum mode);
    void PaceToRefresh();
    void BindTexture(int unit, GLuint texture);

    SDL_Window* m_window = nullptr;
    SDL_Window* m_own_window = nullptr;
    SDL_GLContext m_context = nullptr;
    int m_swap_interval = -1;
    // When the last synchronised present returned; paces presents where the swap does not wait.
    std::chrono::steady_clock::time_point m_last_present{}; // the present the pacing schedule stands at
    bool m_anisotropic = false;
    bool m_software_renderer = false; // the context rasterises on the CPU
    float m_max_anisotropy = 1.0f;
    GLint m_texture_units = 1;
    GLint m_max_texture_size = 64;
    // The back buffer: the window's own while it has the window's size (m_direct), otherwise a
    // framebuffer object of its size, scaled onto the window at present time.
    bool m_fbo_supported = false;
    bool m_direct = true;
    GLuint m_fbo = 0;
    GLuint m_color_buffer = 0;
    GLuint m_depth_buffer = 0;
    int m_fbo_width = 0;
    int m_fbo_height = 0;
    int m_target_width = 0;
    int m_target_height = 0;
    GLenum m_window_back = GL_BACK; // the window's buffer that is drawn into
    int m_window_width = 0;         // the window's size when the target was placed
    int m_window_height = 0;

    Shadow m_shadow;
    // What may differ from the shadow since the last draw, besides the render and stage states.
    enum : unsigned {
        CHANGED_VIEWPORT = 1,
        CHANGED_TRANSFORMS = 2,
        CHANGED_LIGHTS = 4,
        CHANGED_MATERIAL = 8,
        CHANGED_ALL = 15,
    };
    unsigned m_changed = CHANGED_ALL;
    const DeviceState* m_last_state = nullptr; // the device that drew last
    std::unordered_map<GLuint, Sampler> m_samplers;
    std::unordered_set<cSurface*> m_textures; // the textures that have a GL name in this context
    GLuint m_white = 0;                       // one white texel, for a stage without texture (ApplyStages)
    std::vector<WORD> m_indices;              // indices moved to anchored arrays
};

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

HRESULT cD3D7GlBackend::CreateDevice(HWND window, const D3D7DeviceSpec&, const cSurface& target) {
    if (!Attach(window, static_cast<int>(target.m_desc.dwWidth), static_cast<int>(target.m_desc.dwHeight)))
        return DDERR_NODIRECTDRAWSUPPORT;
    // A new device starts from its own defaults: send everything again on the first draw.
    m_shadow = Shadow{};
    m_changed = CHANGED_ALL;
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
            for (cSurface* texture : m_textures)
                for (cSurface* level : texture->Levels())
                    level->Pixels();
        SDL_GL_DeleteContext(m_context);
    }
    // The old context took its texture names with it.
    for (cSurface* texture : m_textures) {
        texture->m_backend_texture = 0;
        texture->m_dirty = true;
    }
    m_textures.clear();
    m_samplers.clear();
    m_white = 0;
    m_shadow = Shadow{};
    m_changed = CHANGED_ALL;
    m_context = SDL_GL_CreateContext(sdl);
    m_window = m_context ? sdl : nullptr;
    m_swap_interval = -1;
    m_fbo = m_color_buffer = m_depth_buffer = 0;
    m_fbo_width = m_fbo_height = 0;
    if (!m_context)
        return false;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    m_fbo_supported = (version && version[0] >= '3') || SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object");
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string renderer_name = renderer ? renderer : "";
    m_software_renderer = false;
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        m_software_renderer = m_software_renderer || renderer_name.find(software) != std::string::npos;
    EnsureTarget(width, height);
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &m_texture_units);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_max_texture_size);
    m_anisotropic = SDL_GL_ExtensionSupported("GL_EXT_texture_filter_anisotropic") == SDL_TRUE;
    if (m_anisotropic)
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &m_max_anisotropy);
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
    m_shadow.clear_color.reset();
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
    caps.dwMaxAnisotropy = m_anisotropic ? static_cast<DWORD>(m_max_anisotropy) : 1;
}

void cD3D7GlBackend::FramebufferSize(int* width, int* height) const {
    *width = m_context ? m_target_width : 0;
    *height = m_context ? m_target_height : 0;
}

// ---------------------------------------------------------------------------------------------
// Frames

void cD3D7GlBackend::Clear(const DeviceState& state, DWORD flags, D3DCOLOR color, float z, DWORD stencil) {
    if (!m_context)
        return;
    if (!state.target->ZBuffer())
        flags &= ~(D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL);
    GLbitfield bits = 0;
    if (flags & D3DCLEAR_TARGET) {
        const std::array<float, 4> c = ColorOf(color);
        if (Update(m_shadow.clear_color, c))
            glClearColor(c[0], c[1], c[2], c[3]);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_ZBUFFER) {
        if (Update(m_shadow.clear_depth, static_cast<double>(z)))
            glClearDepth(z);
        if (Update(m_shadow.depth_mask, true))
            glDepthMask(GL_TRUE);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_STENCIL) {
        if (Update(m_shadow.clear_stencil, static_cast<GLint>(stencil)))
            glClearStencil(static_cast<GLint>(stencil));
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    if (bits)
        glClear(bits);
}

void cD3D7GlBackend::Present(bool vsync) {
    if (!m_context)
        return;
    const int interval = vsync ? 1 : 0;
    if (interval != m_swap_interval) {
        SDL_GL_SetSwapInterval(interval);
        m_swap_interval = interval;
    }
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(m_window, &width, &height);
    if (m_direct) {
        SDL_GL_SwapWindow(m_window);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        const bool same = width == m_target_width && height == m_target_height;
        // In full screen the picture keeps its proportions, between black bars.
        LetterboxRect area{0, 0, width, height};
        if (!same && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN)) {
            area = FitLetterbox(width, height, m_target_width, m_target_height);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            m_shadow.clear_color.reset();
        }
        // GL counts rows from the bottom.
        const int top = height - area.y - area.height;
        glBlitFramebuffer(0, 0, m_target_width, m_target_height, area.x, top, area.x + area.width, top + area.height,
                          GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
        SDL_GL_SwapWindow(m_window);
        glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    }
    if (vsync)
        PaceToRefresh();
    // The window changed size since the target was placed: the next frame goes where it fits.
    if (m_fbo_supported && (width != m_window_width || height != m_window_height))
        EnsureTarget(m_target_width, m_target_height);
}

// A display without a vertical blank (a virtual X server, a software context) returns from the swap at
// once; presenting on a schedule of one refresh period a frame keeps a synchronised present at the
// display's rate. The schedule advances by whole periods, so that the time a frame's own sleep overshoots
// is not added to the next; a frame that is late (or a swap that waited for the blank) starts it anew. The
// period is a little shorter than the reported rate's, so that a display a little faster than its rounded
// rate is never waited past.
void cD3D7GlBackend::PaceToRefresh() {
    using clock = std::chrono::steady_clock;
    SDL_DisplayMode mode{};
    const int display = m_window ? SDL_GetWindowDisplayIndex(m_window) : 0;
    const int rate = SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0
                         ? mode.refresh_rate
                         : 60;
    const auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(0.995 / rate));
    const auto now = clock::now();
    const auto next = m_last_present + period;
    if (now >= next) {
        m_last_present = now;
        return;
    }
    std::this_thread::sleep_until(next);
    m_last_present = next;
}

void cD3D7GlBackend::ReadScreen(cSurface& surface) {
    if (!m_context)
        return;
    const bool front = surface.m_kind == SurfaceKind::Primary;
    int fb_width = m_target_width, fb_height = m_target_height;
    if (front)
        SDL_GL_GetDrawableSize(m_window, &fb_width, &fb_height);
    const int w = std::min(static_cast<int>(surface.m_desc.dwWidth), fb_width);
    const int h = std::min(static_cast<int>(surface.m_desc.dwHeight), fb_height);
    if (w <= 0 || h <= 0)
        return;
    // Rows in the surface's own format: X8R8G8B8, or R5G6B5 for 16-bit surfaces.
    const bool sixteen = surface.m_desc.ddpfPixelFormat.dwRGBBitCount == 16;
    const size_t row_bytes = static_cast<size_t>(w) * (sixteen ? 2 : 4);
    std::vector<uint8_t> rows(row_bytes * h);
    if (!m_direct && front)
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(front ? GL_FRONT : (m_direct ? m_window_back : GL_COLOR_ATTACHMENT0));
    glReadPixels(0, fb_height - h, w, h, sixteen ? GL_RGB : GL_BGRA,
                 sixteen ? GL_UNSIGNED_SHORT_5_6_5 : GL_UNSIGNED_BYTE, rows.data());
    if (!m_direct) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
    } else {
        glReadBuffer(m_window_back);
    }
    for (int y = 0; y < h; ++y)
        std::memcpy(surface.m_pixels.data() + static_cast<size_t>(y) * surface.m_desc.lPitch,
                    &rows[static_cast<size_t>(h - 1 - y) * row_bytes], row_bytes);
}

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

void cD3D7GlBackend::ApplyRenderStates(const DeviceState& state, DWORD fvf) {
    const DWORD* rs = state.render;

    // Lighting and material.
    Switch(m_shadow.lighting, GL_LIGHTING, rs[D3DRENDERSTATE_LIGHTING] != 0);
    const std::array<float, 4> ambient = ColorOf(rs[D3DRENDERSTATE_AMBIENT]);
    if (Update(m_shadow.ambient, ambient))
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient.data());
    if ((m_changed & CHANGED_MATERIAL) && Update(m_shadow.material, Bytes<D3DMATERIAL7>{state.material})) {
        const D3DMATERIAL7& m = state.material;
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ColorOf(m.ambient).data());
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, ColorOf(m.diffuse).data());
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, ColorOf(m.specular).data());
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, ColorOf(m.emissive).data());
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m.power, 0.0f, 128.0f));
    }
    Switch(m_shadow.color_material, GL_COLOR_MATERIAL,
           rs[D3DRENDERSTATE_COLORVERTEX] && rs[D3DRENDERSTATE_DIFFUSEMATERIALSOURCE] == D3DMCS_COLOR1 &&
               (fvf & D3DFVF_DIFFUSE));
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

// Vertices of the same format that lie further on in memory than those the arrays point at are drawn
// from the same arrays with moved indices, so that a run of draws from one buffer sets the arrays once.
// The vertices read are exactly the caller's: base + i * stride.
DWORD cD3D7GlBackend::AnchorVertices(DWORD fvf, const VertexLayout& layout, const uint8_t*& base, DWORD vertex_count) {
    const auto anchor = reinterpret_cast<uintptr_t>(m_shadow.vertices.pointer);
    const auto wanted = reinterpret_cast<uintptr_t>(base);
    if (m_shadow.vertices.enabled != true || m_shadow.array_format != fvf ||
        m_shadow.vertices.stride != layout.stride || wanted < anchor)
        return 0;
    const uintptr_t distance = wanted - anchor;
    const auto stride = static_cast<uintptr_t>(layout.stride);
    if (distance % stride != 0 || distance / stride + vertex_count > 0x10000)
        return 0;
    base = static_cast<const uint8_t*>(m_shadow.vertices.pointer);
    return static_cast<DWORD>(distance / stride);
}

void cD3D7GlBackend::ApplyArrays(DWORD fvf, const VertexLayout& layout, const uint8_t* base) {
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
    const bool colors = (fvf & D3DFVF_DIFFUSE) != 0;
    SetClientArray(m_shadow.colors, GL_COLOR_ARRAY, colors);
    if (colors) {
        const uint8_t* pointer = base + layout.diffuse;
        if (m_shadow.colors.pointer != pointer || m_shadow.colors.stride != layout.stride) {
            glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, layout.stride, pointer);
            m_shadow.colors.pointer = pointer;
            m_shadow.colors.stride = layout.stride;
        }
    } else if (!m_shadow.default_color) {
        glColor4f(1, 1, 1, 1);
        m_shadow.default_color = true;
    }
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

void cD3D7GlBackend::ApplyCombine(int unit, const DWORD* ts) {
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
bool cD3D7GlBackend::ApplyStages(const DeviceState& state, const VertexLayout& layout, const uint8_t* base) {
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
        // it, so a driver that builds a shader for each combination of states builds none for it.
        const bool white = !texture && s == 0 && ModulatesTextureWithDiffuse(ts);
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
        if (white) {
            name = BindWhiteTexture(s);
        } else {
            cSurface* root = texture->Root();
            if (!MakeTextureReady(s, root))
                return false;
            name = root->m_backend_texture;
        }
        ApplySampler(s, name, ts);
        ApplyCombine(s, ts);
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

HRESULT cD3D7GlBackend::DrawIndexedPrimitive(const DeviceState& state, D3DPRIMITIVETYPE type, DWORD fvf,
                                             const void* vertices, DWORD vertex_count, const WORD* indices,
                                             DWORD index_count) {
    if (!m_context || index_count == 0)
        return D3D_OK;
    const VertexLayout layout = LayoutOf(fvf);
    auto* base = static_cast<const uint8_t*>(vertices);
    const DWORD first = AnchorVertices(fvf, layout, base, vertex_count);
    // Textures first: a texture that cannot be uploaded fails the draw before anything is drawn.
    if (&state != m_last_state) {
        m_last_state = &state;
        m_changed = CHANGED_ALL;
    }
    if (!ApplyStages(state, layout, base))
        return DDERR_OUTOFVIDEOMEMORY;
    ApplyViewport(state.viewport);
    ApplyTransforms(state);
    ApplyRenderStates(state, fvf);
    ApplyArrays(fvf, layout, base);
    if (first > 0) {
        m_indices.resize(index_count);
        for (DWORD i = 0; i < index_count; ++i)
            m_indices[i] = static_cast<WORD>(indices[i] + first);
        indices = m_indices.data();
    }
    glDrawRangeElements(type == D3DPT_TRIANGLESTRIP ? GL_TRIANGLE_STRIP : GL_TRIANGLES, first,
                        first + (vertex_count ? vertex_count - 1 : 0), static_cast<GLsizei>(index_count),
                        GL_UNSIGNED_SHORT, indices);
    // Drawing from arrays leaves GL's current normal and colour undefined, and a tracked material
    // colour leaves the material's diffuse colour at the last vertex colour.
    if (m_shadow.normals.enabled == true)
        m_shadow.default_normal = false;
    if (fvf & D3DFVF_DIFFUSE)
        m_shadow.default_color = false;
    m_changed = 0;
    if (m_shadow.color_material == true) {
        m_shadow.material.reset();
        m_changed |= CHANGED_MATERIAL;
    }
    return D3D_OK;
}

cD3D7GlBackend g_gl;

} // namespace

cD3D7Backend& GlBackend() {
    return g_gl;
}

} // namespace d3d7

void D3D7GetFramebufferSize(int* width, int* height) {
    d3d7::g_gl.FramebufferSize(width, height);
}

bool D3D7PresentsDirectly() {
    return d3d7::g_gl.PresentsDirectly();
}
