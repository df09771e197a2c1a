// The enumerated display drivers, their Direct3D devices and the display modes each device renders.
#pragma once

#include "platform/video/d3d7.h"

#include <vector>

// A display mode a device can render in: depth 16 for 16-bit modes, 32 for 24- and 32-bit modes.
struct DisplayModeEntry {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;
    const DDSURFACEDESC2* desc = nullptr; // the driver's mode description (not owned)
};

struct Direct3DDeviceInfo {
    virtual ~Direct3DDeviceInfo();

    std::vector<DisplayModeEntry*> m_modes; // owned
    DisplayModeEntry* m_current_mode = nullptr;
    bool m_fullscreen = false; // the choice made with the current mode
    GUID m_guid;
    GUID* m_guid_ptr = nullptr;
    char m_name[64] = {};
    char m_description[64] = {};
    D3DDEVICEDESC7 m_desc;
    bool m_hardware = false;
};

struct DisplayDriverInfo {
    virtual ~DisplayDriverInfo();

    std::vector<Direct3DDeviceInfo*> m_devices; // owned
    Direct3DDeviceInfo* m_current_device = nullptr;
    GUID m_guid;
    GUID* m_guid_ptr = nullptr; // null for the primary display driver
    char m_description[64] = {};
    DDCAPS m_hardware_caps;
    DDCAPS m_emulation_caps;
    bool m_can_render_windowed = false;
    DEVMODEA m_desktop;
    std::vector<DDSURFACEDESC2> m_modes; // sorted widest, tallest, deepest first
};
