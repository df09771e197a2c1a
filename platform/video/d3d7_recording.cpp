// Recording backend of the Direct3D layer: no GPU and no window. It reports the drivers, modes and
// desktop the control describes and logs each call the object model hands on, with up to three of its
// arguments, for unit tests of the code above the layer. Screen surfaces read back as black.
#include "platform/video/d3d7_recording.h"

#include "platform/video/d3d7_internal.h"

namespace d3d7 {
namespace {

// Logs the object model's calls as D3D7Call entries and answers its questions from the control, so
// a test can check what the layer did without a GPU. The entries go through Record into the shared
// log in ddraw.cpp, in the order of the calls. A draw also leaves a byte copy of the whole device
// state in D3D7RecordedDrawStates. The class has no fields of its own: its answers depend on the
// control, and its output lives in those two lists until someone clears them.
class cD3D7RecordingBackend final : public cD3D7Backend {
public:
    std::vector<D3D7DriverSpec> Drivers() override {
        const D3D7Control& control = D3D7GetControl();
        // A driver list in the control replaces the default one entirely. With an empty list there
        // is one primary driver, which offers the control's modes.
        if (!control.drivers.empty())
            return control.drivers;
        return {PrimaryDriver(control.modes)};
    }
    D3D7ModeSpec Desktop() override { return D3D7GetControl().desktop; }
    void SetCooperativeLevel(HWND, DWORD flags) override { Record("SetCooperativeLevel", flags); }
    // Succeeding here leaves the result to the control: cDirectDraw returns the control's
    // cooperative_level before asking the backend when that is not DD_OK.
    HRESULT TestCooperativeLevel(DWORD) override { return DD_OK; }
    void RestoreAllSurfaces() override { Record("RestoreAllSurfaces"); }
    void SetDisplayMode(DWORD width, DWORD height, DWORD bits, DWORD) override {
        Record("SetDisplayMode", width, height, bits);
    }
    void WaitForVerticalBlank(DWORD flags) override { Record("WaitForVerticalBlank", flags); }

    void SurfaceCreated(DWORD caps) override { Record("CreateSurface", caps); }
    void ZBufferAttached(cSurface&) override { Record("AddAttachedSurface"); }
    // Lock has already filled the surface with zeros, so leaving it untouched is what makes the
    // screen read back as black.
    void ReadScreen(cSurface&) override {}
    void ReleaseTexture(cSurface&) override {}
    void PresentBlt(DWORD flags, bool) override { Record("Blt", flags); }
    void PresentFlip(DWORD flags) override { Record("Flip", flags); }

    HRESULT CreateDevice(HWND, const D3D7DeviceSpec& spec, const cSurface&) override {
        Record("CreateDevice", spec.hardware ? 1 : 0);
        return D3D_OK;
    }
    void ReadCaps(D3DDEVICEDESC7&) override {}
    void BeginScene() override { Record("BeginScene"); }
    void EndScene() override { Record("EndScene"); }
    void SetRenderTarget(const cSurface&) override { Record("SetRenderTarget"); }
    void Clear(const DeviceState&, DWORD flags, D3DCOLOR color, float, DWORD) override {
        Record("Clear", flags, color);
    }
    void SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX&) override { Record("SetTransform", type); }
    void SetViewport(const D3DVIEWPORT7& viewport) override {
        Record("SetViewport", viewport.dwWidth, viewport.dwHeight);
    }
    void SetMaterial(const D3DMATERIAL7&) override { Record("SetMaterial"); }
    void SetLight(DWORD index, const D3DLIGHT7& light) override { Record("SetLight", index, light.dltType); }
    void LightEnable(DWORD index, bool enable) override { Record("LightEnable", index, enable ? 1 : 0); }
    void SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override { Record("SetRenderState", state, value); }
    // Logs whether a texture is bound, not which one, so the entry does not depend on an object's
    // address.
    void SetTexture(DWORD stage, const cSurface* texture) override { Record("SetTexture", stage, texture ? 1 : 0); }
    void SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) override {
        Record("SetTextureStageState", stage, state, value);
    }
    HRESULT DrawIndexedPrimitive(const DeviceState& state, D3DPRIMITIVETYPE type, DWORD, const void*,
                                 DWORD vertex_count, const WORD*, DWORD index_count) override {
        Record("DrawIndexedPrimitive", type, vertex_count, index_count);
        // The state is copied at the draw because the device goes on changing the same object
        // afterwards. Neither vertices nor indices are read.
        D3D7RecordedDrawStates().push_back(Bytes(state));
        return D3D_OK;
    }

private:
    // Copies the object representation, so T must be a plain value without owned memory. An array
    // binds as a whole: sizeof covers all its elements, not a pointer.
    template <class T> static void Append(std::string& bytes, const T& value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    static std::string Bytes(const DeviceState& state) {
        std::string bytes;
        Append(bytes, state.render);
        Append(bytes, state.stage);
        // These are the surface pointers themselves, so two draws compare equal only when they use
        // the same texture objects, whatever the pixels hold.
        Append(bytes, state.texture);
        Append(bytes, state.world);
        Append(bytes, state.view);
        Append(bytes, state.projection);
        Append(bytes, state.texture_matrix);
        Append(bytes, state.viewport);
        Append(bytes, state.material);
        // The map is walked in index order, so the order in which lights were set does not change
        // the bytes. The index goes in too, which keeps equal lights in different slots apart.
        for (const auto& [index, light] : state.lights) {
            Append(bytes, index);
            Append(bytes, light);
        }
        for (const auto& [index, enabled] : state.light_enabled) {
            Append(bytes, index);
            Append(bytes, enabled);
        }
        Append(bytes, state.target);
        return bytes;
    }
    void Record(const char* op, DWORD a = 0, DWORD b = 0, DWORD c = 0) {
        D3D7CallLog().push_back(D3D7Call{op, a, b, c});
    }
};

cD3D7RecordingBackend g_recording;

} // namespace

} // namespace d3d7

// D3D7ResetControl does not touch this list, so a test that counts draws has to clear it itself.
std::vector<std::string>& D3D7RecordedDrawStates() {
    static std::vector<std::string> states;
    return states;
}

// Registering does not select it: SelectedBackend also wants the control's backend set to
// Recording.
void D3D7RegisterRecordingBackend() {
    d3d7::RegisterRecordingBackend(&d3d7::g_recording);
}
