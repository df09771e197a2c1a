// RenderSystem_D3D7: the render system on DirectDraw 7 and Direct3D 7. Its constructor lists the
// drivers, devices and modes, chooses a device (hardware first, software as the fallback), places the
// window in the configured mode and creates every surface, so the device exists before any other
// renderer service.
#pragma once

#include "engine/render/deviceobject.h"
#include "engine/render/rendersystem.h"

class RenderSystem_D3D7 : public RenderSystem, public DeviceObject {
public:
    // Allocates and constructs the render system (fatal entries unwind out of it).
    static RenderSystem_D3D7* Create();

    RenderSystem_D3D7();
    ~RenderSystem_D3D7() override;

    void SetDefaultStates() override;
    void CheckModeChanged() override;
    void Reset(uint32_t flags) override;
    void TestDevice() override;
    void BeginFrame() override;
    void EndFrame() override;
    void Present() override;
    void DrawIndexedColored(bool strip, uint32_t base_vertex, uint32_t first_vertex, uint32_t vertex_count,
                            uint32_t first_index, uint32_t primitive_count, const cColor& color) override;
    void DrawIndexed(bool strip, uint32_t base_vertex, uint32_t first_vertex, uint32_t vertex_count,
                     uint32_t first_index, uint32_t primitive_count) override;
    void SetWorldMatrix(const cMatrix4& matrix) override;
    void SetAmbient(const cColor& color) override;
    void SetBlend(uint32_t source, uint32_t destination) override;
    void SetMaxAnisotropy(uint32_t stage, uint32_t value) override;
    void SetFilter(uint32_t stage, uint32_t mode) override;
    void SetTextureTransform(uint32_t stage, const cMatrix4& matrix) override;
    void SetCullMode(uint32_t mode) override;
    void SetAddressU(uint32_t stage, bool wrap) override;
    void SetAddressV(uint32_t stage, bool wrap) override;
    void SetAlphaBlend(bool on) override;
    void SetLighting(bool on) override;
    void SetNormalizeNormals(bool on) override;
    void SetZEnable(bool on) override;
    void SetZWrite(bool on) override;
    void UnbindTexture(int stage) override;

    // Device enumeration and creation.
    // Fills the driver list; fatal when no usable device exists.
    void BuildDeviceList();
    // Sets the current driver and its current device.
    void ChooseDevice(bool software);
    // Chooses a device when none is current and creates it, falling back once to software.
    void CreateDeviceWithFallback(bool log_caps);
    // Sets the current device's current mode and full-screen choice from the video settings.
    void ChooseDisplayMode();
    // Creates everything for the current device and mode; false (after an error entry) on failure.
    bool CreateDevice(bool log_caps);
    // Releases the device, the surfaces, Direct3D and DirectDraw.
    void ReleaseDevice();

    IDirectDrawSurface7* m_depth_buffer = nullptr;
    IDirectDrawSurface7* m_primary = nullptr;
    IDirectDrawSurface7* m_back_buffer = nullptr;
    DDSURFACEDESC2 m_back_buffer_desc;
    bool m_lighting = false;
    bool m_alpha_blend = false;

private:
    void Draw(bool strip, uint32_t base_vertex, uint32_t first_vertex, uint32_t vertex_count, uint32_t first_index,
              uint32_t primitive_count);
    // Releases what a failed creation left, without the checks of ReleaseDevice.
    void ReleasePartialDevice();
};

// The engine's blend codes as D3DBLEND values.
D3DBLEND GetBlendD3D(uint32_t code);
D3DCULL GetCullModeD3D(uint32_t mode);
D3DTEXTUREADDRESS GetTextureAdressD3D(bool wrap);
