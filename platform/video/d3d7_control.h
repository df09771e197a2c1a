// Backend choice and test controls of the DirectDraw / Direct3D layer. The backends stand behind one
// interface (d3d7_backend.h), one file each: d3d7_gl.cpp and d3d7_recording.cpp.
//
// The OpenGL backend draws into the window's GL context (SDL2), reports SDL's display modes and two
// devices, a hardware TnL device and a software RGB device, both on the same context. The recording
// backend keeps everything in memory, reports the drivers, devices and modes a test describes and
// records every device call, for unit tests of the code above the layer; only tests link it
// (d3d7_recording.h). Faults (a hardware device that cannot be created, a lost device) can be forced on
// either backend.
#pragma once

#include "platform/video/d3d7.h"

#include <string>
#include <vector>

enum class D3D7Backend { OpenGL, Recording };

struct D3D7ModeSpec {
    DWORD width = 0;
    DWORD height = 0;
    DWORD bits = 32;
    DWORD refresh = 60;
};

struct D3D7DeviceSpec {
    GUID guid;
    std::string name;
    std::string description;
    bool hardware = false;
    DWORD render_depths = DDBD_16 | DDBD_24 | DDBD_32;
    bool zbufferless = false;
};

struct D3D7DriverSpec {
    bool primary = true; // a secondary driver has a GUID of its own
    GUID guid;
    std::string description = "Primary display driver";
    std::string name = "display";
    bool can_render_windowed = true;
    std::vector<D3D7ModeSpec> modes;
    std::vector<D3D7DeviceSpec> devices;
};

struct D3D7Control {
    D3D7Backend backend = D3D7Backend::OpenGL;

    // Recording backend: the drivers it reports (empty: one primary driver with the default devices
    // and the modes below) and the desktop.
    std::vector<D3D7DriverSpec> drivers;
    std::vector<D3D7ModeSpec> modes{{640, 480, 32, 60}, {800, 600, 32, 60}, {1024, 768, 32, 60}, {1280, 1024, 32, 60}};
    D3D7ModeSpec desktop{1280, 1024, 32, 60};
    std::vector<DWORD> zbuffer_depths{16, 24, 32};

    // Device capabilities the recording backend reports (the GL backend reads them from the context).
    WORD texture_units = 8;
    DWORD max_texture_size = 2048;
    DWORD max_anisotropy = 16;

    // Faults, on either backend.
    bool fail_hardware_device = false; // IDirect3D7::CreateDevice of a hardware device fails
    bool fail_software_device = false; // the same for software devices
    HRESULT cooperative_level = DD_OK; // TestCooperativeLevel answers this while it is not DD_OK
    HRESULT restore_result = DD_OK;    // RestoreAllSurfaces answers this while it is not DD_OK
    int lost_begin_scenes = 0;         // the next BeginScene calls answer DDERR_SURFACELOST
    DWORD display_bits_override = 0;   // when not 0: GetDisplayMode reports this many bits per pixel
    bool fail_texture_uploads = false; // the GL backend cannot upload textures (as with no video memory left)

    // The GL backend makes mip levels for DDGenerateMipLevels on a software rasteriser too (it always
    // does on hardware).
    bool software_mip_levels = false;
};

// The layer's settings; tests change them before the objects are created.
D3D7Control& D3D7GetControl();
// Back to the defaults (OpenGL backend, no faults); clears the call log.
void D3D7ResetControl();

// One recorded device call: its name and up to three arguments (pointers are recorded as 0 or 1).
struct D3D7Call {
    std::string op;
    DWORD a = 0;
    DWORD b = 0;
    DWORD c = 0;
    bool operator==(const D3D7Call&) const = default;
};
// The calls recorded since the last clear (recording backend only).
std::vector<D3D7Call>& D3D7CallLog();

// Number of layer objects (DirectDraw, Direct3D, devices, surfaces, clippers) alive.
int D3D7LiveObjects();

// The GL backend's framebuffer size in pixels (0 x 0 without a context).
void D3D7GetFramebufferSize(int* width, int* height);
// Whether the GL backend draws straight into the window's own framebuffer (its surface has the back
// buffer's size) rather than into an off-screen one blitted onto the window at present time.
bool D3D7PresentsDirectly();
