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
//
// Internal to the backend, shared by its files: d3d7_gl.cpp (displays and the context),
// d3d7_gl_frame.cpp (clears, presents and their pacing, reading the screen), d3d7_gl_state.cpp (the
// shadowed state and the draw) and d3d7_gl_texture.cpp (textures, samplers and stage combiners).
#pragma once

#include "platform/video/d3d7_internal.h"

#include <SDL2/SDL.h>
#define GL_GLEXT_PROTOTYPES 1
#include <SDL2/SDL_opengl.h>

#include <array>
#include <chrono>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#define GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT 0x84FF
#endif

namespace d3d7::gl {

constexpr int MAX_LIGHTS = 8;

// The first stage's colour or alpha is the texture's times the vertex colour's, or its alpha the vertex
// colour's (d3d7_gl_texture.cpp).
bool FirstStageTakesDiffuse(const DWORD* ts);

inline std::array<float, 4> ColorOf(D3DCOLOR color) {
    return {((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, (color & 0xFF) / 255.0f,
            ((color >> 24) & 0xFF) / 255.0f};
}

inline std::array<float, 4> ColorOf(const D3DCOLORVALUE& c) {
    return {c.r, c.g, c.b, c.a};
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
    // The current normal (0, 0, 1) and colour the draws without those arrays use.
    bool default_normal = false;
    std::optional<std::array<float, 4>> current_color;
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
    void ForgetShadow();
    bool WindowFramebufferFits(int width, int height);
    // Draws into the window itself when it has the target's size, else into a framebuffer object.
    void EnsureTarget(int width, int height);
    void Present(bool vsync);
    bool WindowMinimized() const;

    void ApplyViewport(const D3DVIEWPORT7& viewport);
    void ApplyTransforms(const DeviceState& state);
    void ApplyLights(const DeviceState& state, bool view_changed);
    // lit_color: the colour of a lit draw that is the same at every vertex, drawn unlit.
    void ApplyRenderStates(const DeviceState& state, DWORD fvf, const std::optional<std::array<float, 4>>& lit_color);
    DWORD AnchorVertices(DWORD fvf, const VertexLayout& layout, const uint8_t*& base, DWORD vertex_count);
    void ApplyArrays(DWORD fvf, const VertexLayout& layout, const uint8_t* base,
                     const std::optional<std::array<float, 4>>& lit_color);
    // white_diffuse: every vertex colour of the draw is opaque white (looked at only while the frame has
    // had no tinted first stage, and the first stage takes the vertex colour).
    bool ApplyStages(const DeviceState& state, const VertexLayout& layout, const uint8_t* base, bool white_diffuse);
    bool MakeTextureReady(int unit, cSurface* root);
    GLuint BindWhiteTexture(int unit);
    void ApplySampler(int unit, GLuint texture, const DWORD* ts);
    void ApplyCombine(int unit, const DWORD* ts, bool opaque_texture, bool white_diffuse);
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
    // Whether the first stage drew a texture in this frame and in the last one presented (none known
    // before the first present).
    bool m_frame_textured = false;
    std::optional<bool> m_last_frame_textured;
    // Whether a first stage modulated its texture with vertex colours other than opaque white in this
    // frame and in the last one presented (none known before the first present).
    bool m_frame_tinted = false;
    std::optional<bool> m_last_frame_tinted;
    const DeviceState* m_last_state = nullptr; // the device that drew last
    std::unordered_map<GLuint, Sampler> m_samplers;
    std::unordered_set<cSurface*> m_textures; // the textures that have a GL name in this context
    GLuint m_white = 0;                       // one white texel, for a stage without texture (ApplyStages)
    std::vector<WORD> m_indices;              // indices moved to anchored arrays, without a base vertex
    // The draw that adds a base vertex to each index (GL 3.2 or ARB_draw_elements_base_vertex), if any.
    PFNGLDRAWRANGEELEMENTSBASEVERTEXPROC m_draw_base_vertex = nullptr;
};

} // namespace d3d7::gl
