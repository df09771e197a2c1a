/*
 * Holds the process-wide device pointers and the part of the render system that does not depend on
 * a device. Ownership is a tree: the system deletes its drivers, each driver its devices, each
 * device its modes. Mode changes go through flags: CheckModeChanged raises m_needs_reset and Reset
 * clears it.
 */
#include "engine/render/rendersystem.h"

#include "engine/render/videosettings.h"

IDirectDraw7* m_directdraw = nullptr;
IDirect3D7* m_d3d = nullptr;
IDirect3DDevice7* m_device = nullptr;
D3DDEVICEDESC7 DeviceCaps;
VertexBuffer_D3D7* g_bound_vertex_buffer = nullptr;
IndexBuffer_D3D7* g_bound_index_buffer = nullptr;

Direct3DDeviceInfo::~Direct3DDeviceInfo() {
    for (DisplayModeEntry* mode : m_modes)
        delete mode;
}

DisplayDriverInfo::~DisplayDriverInfo() {
    for (Direct3DDeviceInfo* device : m_devices)
        delete device;
}

uint32_t PackColorTruncated(const cColor& color) {
    // A channel outside 0..1 would spill into its neighbour (or not convert at all when negative).
    const auto unit = [](float channel) { return channel > 0.0f ? (channel < 1.0f ? channel : 1.0f) : 0.0f; };
    return D3DRGBA(unit(color.r), unit(color.g), unit(color.b), unit(color.a));
}

RenderSystem::~RenderSystem() {
    for (DisplayDriverInfo* driver : m_drivers)
        delete driver;
    m_drivers.clear();
    m_current_driver = nullptr;
}

// The setters are pure virtual here, so the derived class supplies the effect of each call.
void RenderSystem::SetDefaultStates() {
    SetWorldMatrix(IDENTITY_MATRIX);
    SetAmbient(cColor(0, 0, 0, 1));
    SetAlphaBlend(false);
    SetBlend(0, 0);
    SetCullMode(0);
    SetLighting(false);
    SetNormalizeNormals(false);
    SetZEnable(false);
    SetZWrite(true);
}

void RenderSystem::CheckModeChanged() {
    const Direct3DDeviceInfo* device = m_current_driver ? m_current_driver->m_current_device : nullptr;
    const DisplayModeEntry* mode = device ? device->m_current_mode : nullptr;
    // A non-null mode implies a non-null device, so the later tests may dereference both. The flag
    // is only raised here, so a pending reset survives a matching mode.
    if (!mode || device->m_fullscreen != g_video_settings.fullscreen ||
        mode->width != static_cast<uint32_t>(g_video_settings.width) ||
        mode->height != static_cast<uint32_t>(g_video_settings.height) ||
        mode->depth != static_cast<uint32_t>(g_video_settings.depth))
        m_needs_reset = true;
}

void RenderSystem::Reset(uint32_t flags) {
    if (flags & 1) {
        m_needs_reset = false;
        m_device_ready = true;
    }
    if (flags & 2)
        m_needs_restore = false;
}
