// OpenGL backend of the Direct3D layer: one GL 2.1 compatibility context (fixed function) on the
// application's SDL window, created once and kept across device releases. Direct3D conventions are
// converted on the way to GL: depth 0..1, viewport origin at the top, on-screen winding, row-vector
// matrices, the texture-transform translation row, per-stage sampler state and BGRA colours.
//
// Every state reaches GL at draw time, through a shadow copy of what was last set (cGlStateShadow), so
// that a draw issues only what changed since the one before. The shadow is forgotten whenever GL's own
// state may differ from it (a new context, a new device), and a deleted texture leaves the units it was
// bound to. The device draws straight into the window's back buffer while the two have the same size;
// otherwise into a framebuffer object of the back buffer's size that is scaled onto the window at
// present time.
//
// Internal to the backend, shared by its files: d3d7_gl.cpp (displays and the context),
// d3d7_gl_frame.cpp (clears, presents, reading the screen), d3d7_gl_draw.cpp (the draw and its stages),
// and the classes it is made of: the state shadow (d3d7_gl_shadow.h), the texture objects
// (d3d7_gl_textures.h) and the frame pacing (d3d7_gl_pacer.h).
#pragma once

#include "platform/video/d3d7_gl_pacer.h"
#include "platform/video/d3d7_gl_shadow.h"
#include "platform/video/d3d7_gl_textures.h"

#include <optional>
#include <vector>

namespace d3d7::gl {

// What the first stages drew in this frame and in the last one presented (none known before the first
// present): a texture, and a texture modulated with vertex colours other than opaque white.
struct FrameStages {
    bool textured = false;
    std::optional<bool> last_textured;
    bool tinted = false;
    std::optional<bool> last_tinted;
    void Presented() {
        last_textured = textured;
        textured = false;
        last_tinted = tinted;
        tinted = false;
    }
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
    void ReleaseTexture(cSurface& texture) override { m_textures.Release(texture, m_context != nullptr); }
    void ReadTexture(cSurface& level) override {
        if (m_context)
            m_textures.Read(level);
    }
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

    // white_diffuse: every vertex colour of the draw is opaque white (looked at only while the frame has
    // had no tinted first stage, and the first stage takes the vertex colour).
    bool ApplyStages(const DeviceState& state, const VertexLayout& layout, const uint8_t* base, bool white_diffuse);
    void ApplyCombine(int unit, const DWORD* ts, bool opaque_texture, bool white_diffuse);

    SDL_Window* m_window = nullptr;
    SDL_Window* m_own_window = nullptr;
    SDL_GLContext m_context = nullptr;
    bool m_software_renderer = false; // the context rasterises on the CPU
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

    cGlStateShadow m_shadow;
    cGlTextures m_textures{m_shadow};
    cGlFramePacer m_pacer;
    // What may differ from the shadow since the last draw, besides the render and stage states.
    enum : unsigned {
        CHANGED_VIEWPORT = 1,
        CHANGED_TRANSFORMS = 2,
        CHANGED_LIGHTS = 4,
        CHANGED_MATERIAL = 8,
        CHANGED_ALL = 15,
    };
    unsigned m_changed = CHANGED_ALL;
    FrameStages m_frames;
    const DeviceState* m_last_state = nullptr; // the device that drew last
    std::vector<WORD> m_indices;               // indices moved to anchored arrays, without a base vertex
    // The draw that adds a base vertex to each index (GL 3.2 or ARB_draw_elements_base_vertex), if any.
    PFNGLDRAWRANGEELEMENTSBASEVERTEXPROC m_draw_base_vertex = nullptr;
};

} // namespace d3d7::gl
