// The device backend of the DirectDraw / Direct3D layer: what the object model hands on to the machine
// below it. The objects check their arguments and keep the state the Get calls return; every call
// that gets through reaches the backend in the order the application made it. Two implementations,
// one file each: OpenGL (d3d7_gl.cpp) draws, the recording backend (d3d7_recording.cpp) keeps a log
// of the calls for unit tests. The DirectDraw object takes the backend the control selects when it
// is created, and every surface, Direct3D object and device made from it uses the same one.
#pragma once

#include "platform/video/d3d7_control.h"

#include <vector>

namespace d3d7 {

class cSurface;
struct DeviceState;

class cD3D7Backend {
public:
    virtual ~cD3D7Backend() = default;

    // Display drivers, their devices and modes.
    virtual std::vector<D3D7DriverSpec> Drivers() = 0;
    virtual D3D7ModeSpec Desktop() = 0;
    virtual void SetCooperativeLevel(HWND window, DWORD flags) = 0;
    // DD_OK, or why the application cannot draw at this cooperative level now.
    virtual HRESULT TestCooperativeLevel(DWORD level) = 0;
    virtual void RestoreAllSurfaces() = 0;
    // A full-screen mode the application may use (the level allows it; the size is not 0).
    virtual void SetDisplayMode(DWORD width, DWORD height, DWORD bits, DWORD refresh) = 0;
    virtual void WaitForVerticalBlank(DWORD flags) = 0;

    // Surfaces.
    virtual void SurfaceCreated(DWORD caps) = 0;
    virtual void ZBufferAttached(cSurface& target) = 0;
    // Fills a screen surface's pixels in its own format with what was drawn (the primary: what is shown).
    virtual void ReadScreen(cSurface& surface) = 0;
    // A texture goes away: whatever the backend made of its pixels goes with it.
    virtual void ReleaseTexture(cSurface& texture) = 0;
    // Fills a texture level's pixels from the backend, which took them (m_in_backend). A backend that
    // never takes them has nothing to do.
    virtual void ReadTexture(cSurface&) {}
    // Whether the backend makes a mip chain's lower levels from its top level (DDGenerateMipLevels).
    virtual bool GeneratesMipLevels() { return false; }
    // The back buffer reaches the window: a Blt to the primary surface, or a Flip.
    virtual void PresentBlt(DWORD flags, bool vsync) = 0;
    virtual void PresentFlip(DWORD flags) = 0;

    // The device.
    virtual HRESULT CreateDevice(HWND window, const D3D7DeviceSpec& spec, const cSurface& target) = 0;
    // Overrides the capabilities the backend knows better than the device description.
    virtual void ReadCaps(D3DDEVICEDESC7& caps) = 0;
    virtual void BeginScene() = 0;
    virtual void EndScene() = 0;
    virtual void SetRenderTarget(const cSurface& target) = 0;
    // Clears the state's render target; depth and stencil only when it has a depth buffer.
    virtual void Clear(const DeviceState& state, DWORD flags, D3DCOLOR color, float z, DWORD stencil) = 0;
    virtual void SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX& matrix) = 0;
    virtual void SetViewport(const D3DVIEWPORT7& viewport) = 0;
    virtual void SetMaterial(const D3DMATERIAL7& material) = 0;
    virtual void SetLight(DWORD index, const D3DLIGHT7& light) = 0;
    virtual void LightEnable(DWORD index, bool enable) = 0;
    virtual void SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
    virtual void SetTexture(DWORD stage, const cSurface* texture) = 0;
    virtual void SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) = 0;
    // Draws with the state; indices are known to lie inside the vertices. Fails when a texture the
    // draw needs cannot be made ready; nothing is drawn then.
    virtual HRESULT DrawIndexedPrimitive(const DeviceState& state, D3DPRIMITIVETYPE type, DWORD fvf,
                                         const void* vertices, DWORD vertex_count, const WORD* indices,
                                         DWORD index_count) = 0;
};

// The OpenGL backend; it lives as long as the process.
cD3D7Backend& GlBackend();
// The recording backend stands in the test library, which registers it (d3d7_recording.h); the program
// has none, and there the OpenGL backend serves every selection.
void RegisterRecordingBackend(cD3D7Backend* backend);
// The one the control selects now.
cD3D7Backend& SelectedBackend();

} // namespace d3d7
