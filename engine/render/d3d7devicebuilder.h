// cD3D7DeviceBuilder: creates, for the render system's current driver, device and display mode, what its
// device stands on, in order: DirectDraw at its cooperative level, the window placed, the display mode,
// the primary surface and the back buffer, Direct3D, the device with its viewport, and the depth buffer.
// A failing step writes its error entry and ends the creation; what was made before stays with the render
// system, which releases it.
#pragma once

#include "engine/render/rendersystem_d3d7.h"

class cD3D7DeviceBuilder {
public:
    cD3D7DeviceBuilder(RenderSystem_D3D7& system, HWND window);

    // Creates everything; false on failure. With log_caps the device's capabilities are logged.
    bool Build(bool log_caps);

private:
    bool CreateDirectDraw(bool fullscreen);
    // Places the window, sets the display mode in full screen, and creates the primary surface and the
    // back buffer (a flipping chain in full screen, an off-screen surface behind a clipper otherwise).
    bool CreateScreenBuffers(bool fullscreen);
    bool CreateBackBuffer(bool fullscreen);
    bool CreateDirect3DDevice();
    bool CreateDepthBuffer();
    void LogCaps() const;

    RenderSystem_D3D7& m_system;
    const HWND m_window;
    DisplayDriverInfo* const m_driver;
    Direct3DDeviceInfo* const m_device_info;
    const DisplayModeEntry* const m_mode;
    // The back buffer's size: the mode's, or the configured one without a mode.
    const int m_width;
    const int m_height;
};
