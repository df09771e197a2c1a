// The Direct3D 7 render system's device: enumerating the drivers, devices and modes, choosing and creating
// the device with its fallbacks (the creation's steps in d3d7devicebuilder.cpp), testing it every frame
// and resetting or releasing it. The states, frames and draws stand in rendersystem_d3d7.cpp.
#include "engine/render/rendersystem_d3d7.h"

#include "engine/core/log/logger.h"
#include "engine/render/checkdirectxresult.h"
#include "engine/render/d3d7devicebuilder.h"
#include "engine/render/videosettings.h"
#include "gui/sources/application.h"

#include <algorithm>
#include <cstring>

namespace {

// Null when there is no application object, so callers can pass the result on without checking for
// one first.
HWND ApplicationWindow() {
    cApplication* app = cApplication::Instance();
    return app ? app->m_hwnd : nullptr;
}

// The pointer is taken by reference and cleared, so a second call on the same member does nothing.
// The release methods below rely on this when creation stopped halfway and some members are still
// null.
template <class T> void ReleaseAndClear(T*& object) {
    if (object)
        object->Release();
    object = nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Device lifecycle

void RenderSystem_D3D7::CheckModeChanged() {
    // Set before the base call, so the flag already stands for whatever the base class does with
    // the change. Reset calls the device objects' lost and restore handlers only while this flag
    // is set.
    m_needs_restore = true;
    RenderSystem::CheckModeChanged();
}

// Turns the state of the cooperative level into flags and recreates nothing itself: m_device_ready
// tells whether drawing is possible, m_needs_reset and m_needs_restore ask for a Reset later.
void RenderSystem_D3D7::TestDevice() {
    if (!m_directdraw) {
        m_device_ready = false;
        return;
    }
    const HRESULT result = m_directdraw->TestCooperativeLevel();
    if (SUCCEEDED(result)) {
        // The first success after a loss: the surfaces have lost their memory and must be restored
        // before the device counts as ready. If that fails, m_device_ready stays false and a full
        // reset is asked for.
        if (!m_device_ready) {
            if (SUCCEEDED(m_directdraw->RestoreAllSurfaces())) {
                m_device_ready = true;
            } else {
                m_needs_reset = true;
                m_needs_restore = true;
            }
        }
        return;
    }
    m_device_ready = false;
    // In a window this result means that the desktop's mode has changed under the surfaces, so
    // waiting does not help and they must be made again. Other failures, such as another program
    // holding exclusive mode, only leave the device not ready until a later test succeeds.
    if (result == DDERR_WRONGMODE && !g_video_settings.fullscreen) {
        m_needs_reset = true;
        m_needs_restore = true;
    }
}

// Bit 1 of the flags recreates the device, bit 2 restores the device objects; with 3 both happen
// in that order, so the objects are restored on the new device.
void RenderSystem_D3D7::Reset(uint32_t flags) {
    std::vector<DeviceObject*>& objects = DeviceObjectList();
    // The objects must let go of their device resources before ReleaseDevice, which ends in a
    // fatal entry if the device or the DirectDraw object is still referenced. The default states
    // come last because a new device knows nothing of the old one's states.
    if (flags & 1) {
        QV_LOG_WARNING("\nReseting m_d3d device:");
        if (m_needs_restore)
            for (size_t i = 0; i < objects.size(); ++i)
                objects[i]->OnDeviceLost();
        QV_LOG_WARNING("........................................................");
        ReleaseDevice();
        QV_LOG_WARNING("........................................................");
        CreateDeviceWithFallback(false);
        QV_LOG_WARNING("........................................................");
        SetDefaultStates();
    }
    if ((flags & 2) && m_needs_restore)
        for (size_t i = 0; i < objects.size(); ++i)
            objects[i]->OnDeviceRestore();
    RenderSystem::Reset(flags);
}

// ---------------------------------------------------------------------------------------------
// Enumeration

namespace {

// Collects the driver's modes of at least 640 x 400 and lets the enumeration go on. 640 x 480 is
// kept, 512 x 384 is dropped.
HRESULT ModeCallback(DDSURFACEDESC2* mode, void* context) {
    auto* driver = static_cast<DisplayDriverInfo*>(context);
    if (mode->dwWidth >= 640 && mode->dwHeight >= 400)
        driver->m_modes.push_back(*mode);
    return DDENUMRET_OK;
}

// Tells whether the device can render to a target of that many bits per pixel. Depths other than
// 16, 24 and 32, such as 8-bit palette modes, are refused.
bool RendersDepth(const D3DDEVICEDESC7& desc, DWORD bits) {
    switch (bits) {
    case 32:
        return (desc.dwDeviceRenderBitDepth & DDBD_32) != 0;
    case 24:
        return (desc.dwDeviceRenderBitDepth & DDBD_24) != 0;
    case 16:
        return (desc.dwDeviceRenderBitDepth & DDBD_16) != 0;
    default:
        return false;
    }
}

// Runs once for each Direct3D device of a driver and pairs it with the driver's modes it can
// render to. The modes must already be collected and sorted, since the entries are built from them
// here.
HRESULT DeviceCallback(char* description, char* name, D3DDEVICEDESC7* desc, void* context) {
    auto* driver = static_cast<DisplayDriverInfo*>(context);
    auto* device = new Direct3DDeviceInfo();
    device->m_desc = *desc;
    device->m_guid = desc->deviceGUID;
    device->m_guid_ptr = &device->m_guid;
    std::strncpy(device->m_name, name, sizeof(device->m_name) - 1);
    std::strncpy(device->m_description, description, sizeof(device->m_description) - 1);
    device->m_hardware = (desc->dwDevCaps & D3DDEVCAPS_HWRASTERIZATION) != 0;
    // A driver with a GUID is not the primary display; only its hardware devices are listed, so
    // the software rasterizers come from the primary driver alone.
    if (driver->m_guid_ptr && !device->m_hardware) {
        delete device;
        return DDENUMRET_OK;
    }
    for (const DDSURFACEDESC2& mode : driver->m_modes) {
        const DWORD bits = mode.ddpfPixelFormat.dwRGBBitCount;
        if (!RendersDepth(*desc, bits))
            continue;
        // The entry keeps the address of an element of driver->m_modes, so that vector must not
        // grow or be reordered from here on. A 24-bit mode is recorded as 32, so a wanted depth of
        // 32 matches it too.
        device->m_modes.push_back(new DisplayModeEntry{mode.dwWidth, mode.dwHeight, bits == 16 ? 16u : 32u, &mode});
    }
    if (device->m_modes.empty())
        delete device;
    else
        driver->m_devices.push_back(device);
    return DDENUMRET_OK;
}

// Opens each DirectDraw driver just long enough to record its capabilities, modes and devices. It
// returns TRUE even on failure, so that one unusable driver does not end the enumeration of the
// others.
BOOL DriverCallback(GUID* guid, char* description, char*, void* context, void*) {
    auto* system = static_cast<RenderSystem_D3D7*>(context);
    IDirectDraw7* directdraw = nullptr;
    if (FAILED(DirectDrawCreateEx(guid, reinterpret_cast<void**>(&directdraw), IID_IDirectDraw7, nullptr)))
        return TRUE;
    IDirect3D7* d3d = nullptr;
    if (FAILED(directdraw->QueryInterface(IID_IDirect3D7, reinterpret_cast<void**>(&d3d)))) {
        directdraw->Release();
        return TRUE;
    }
    auto* driver = new DisplayDriverInfo();
    system->m_drivers.push_back(driver);
    std::strncpy(driver->m_description, description, sizeof(driver->m_description) - 1);
    directdraw->GetCaps(&driver->m_hardware_caps, &driver->m_emulation_caps);
    if (guid) {
        driver->m_guid = *guid;
        driver->m_guid_ptr = &driver->m_guid;
    }
    // The primary display is enumerated with a null GUID, so this is true for the primary driver
    // at most. ChooseDevice considers no other driver.
    driver->m_can_render_windowed = (driver->m_hardware_caps.dwCaps2 & DDCAPS2_CANRENDERWINDOWED) && !guid;
    EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &driver->m_desktop);
    directdraw->EnumDisplayModes(0, nullptr, driver, ModeCallback);
    // Widest first, then highest, then deepest. ChooseDisplayMode searches in this order, so of a
    // 32-bit and a 24-bit mode of equal size it meets the 32-bit one first. The sort must come
    // before EnumDevices, whose callback stores pointers into this vector.
    std::stable_sort(driver->m_modes.begin(), driver->m_modes.end(),
                     [](const DDSURFACEDESC2& a, const DDSURFACEDESC2& b) {
                         if (a.dwWidth != b.dwWidth)
                             return a.dwWidth > b.dwWidth;
                         if (a.dwHeight != b.dwHeight)
                             return a.dwHeight > b.dwHeight;
                         return a.ddpfPixelFormat.dwRGBBitCount > b.ddpfPixelFormat.dwRGBBitCount;
                     });
    d3d->EnumDevices(DeviceCallback, driver);
    d3d->Release();
    directdraw->Release();
    return TRUE;
}

} // namespace

void RenderSystem_D3D7::BuildDeviceList() {
    QV_LOG_MESSAGE("...Building device list...");
    DirectDrawEnumerateExA(DriverCallback, this,
                           DDENUM_ATTACHEDSECONDARYDEVICES | DDENUM_DETACHEDSECONDARYDEVICES |
                               DDENUM_NONDISPLAYDEVICES);
    if (m_drivers.empty() || m_drivers.front()->m_devices.empty())
        QV_LOG_FATAL("RenderSystem_D3D7: Failed to find any compatible m_d3d devices");
}

// Sorts the devices of the usable drivers into four kinds and takes the best one present:
// transform and lighting hardware, other hardware, software, then the reference rasterizer. With
// software set, the two hardware kinds are passed over. Where a kind occurs more than once, the
// last one found stands.
void RenderSystem_D3D7::ChooseDevice(bool software) {
    struct Candidate {
        DisplayDriverInfo* driver = nullptr;
        Direct3DDeviceInfo* device = nullptr;
    } tnl, hardware, soft, reference;
    for (DisplayDriverInfo* driver : m_drivers) {
        if (!driver->m_can_render_windowed)
            continue;
        for (Direct3DDeviceInfo* device : driver->m_devices) {
            if (device->m_hardware) {
                if (device->m_guid == IID_IDirect3DTnLHalDevice)
                    tnl = {driver, device};
                else
                    hardware = {driver, device};
            } else if (!(device->m_guid == IID_IDirect3DRefDevice)) {
                soft = {driver, device};
            } else {
                reference = {driver, device};
            }
        }
    }
    Candidate choice;
    if (!software && tnl.device)
        choice = tnl;
    else if (!software && hardware.device)
        choice = hardware;
    else if (soft.device)
        choice = soft;
    else if (reference.device)
        choice = reference;
    if (!choice.device)
        QV_LOG_FATAL("RenderSystem_D3D7: Failed to find any compatible m_d3d devices");
    m_current_driver = choice.driver;
    m_current_driver->m_current_device = choice.device;
}

// Tries the chosen device and, if a hardware device fails, once more with a software one. The
// software choice has m_hardware false, so its failure ends at the fatal entry instead of going
// round again.
void RenderSystem_D3D7::CreateDeviceWithFallback(bool log_caps) {
    // The choice is made only once: a later reset keeps the current driver and device, including a
    // software device that an earlier failure led to.
    if (!m_current_driver)
        ChooseDevice(false);
    for (;;) {
        if (CreateDevice(log_caps))
            return;
        // A failed creation may have made some of the objects; they are released before the next
        // attempt fills the same members.
        ReleasePartialDevice();
        if (!m_current_driver->m_current_device->m_hardware)
            QV_LOG_FATAL("RenderSystem_D3D7: Failed to create m_d3d device");
        QV_LOG_WARNING("......RenderSystem_D3D7: Switching to the software rasterizer");
        ChooseDevice(true);
        log_caps = true;
    }
}

// Settles the mode, and whether the device is full screen, before each creation. A null
// m_current_mode afterwards means a window of the size in g_video_settings, which FitWindow may
// have changed.
void RenderSystem_D3D7::ChooseDisplayMode() {
    Direct3DDeviceInfo* device = m_current_driver->m_current_device;
    device->m_current_mode = nullptr;
    const DesktopDisplay desktop = GetDesktopDisplay();
    const bool fullscreen = g_video_settings.fullscreen;
    // On a wide desktop full screen takes the desktop's own size and depth, not the configured
    // ones: with a 1920 x 1080 desktop, a configured 1024 x 768 is ignored.
    const bool use_desktop = g_video_settings.wide_desktop && fullscreen;
    const uint32_t wanted_width = use_desktop ? g_video_settings.desktop_width : g_video_settings.width;
    const uint32_t wanted_height = use_desktop ? g_video_settings.desktop_height : g_video_settings.height;
    const uint32_t wanted_depth = use_desktop ? g_video_settings.desktop_depth : g_video_settings.depth;
    // A negative size becomes 0 before the cast; unsigned, it would turn into a huge desktop that
    // everything fits.
    const auto desktop_width = static_cast<uint32_t>(std::max(0, desktop.width));
    const auto desktop_height = static_cast<uint32_t>(std::max(0, desktop.height));

    if (!fullscreen) {
        if (!(wanted_width < desktop_width && wanted_height < desktop_height)) {
            // The largest 4:3-divisible mode that still fits inside the desktop.
            uint32_t best_width = 640;
            uint32_t best_height = 480;
            for (DisplayModeEntry* mode : device->m_modes) {
                // Both sizes must grow for a mode to replace the best, and the list runs widest
                // first, so the first fitting mode stays. A 1280 x 1024 window wanted on a desktop
                // of that size becomes 1152 x 864, if listed.
                if (mode->width % 4 == 0 && mode->height % 3 == 0 && mode->width < desktop_width &&
                    mode->height < desktop_height && mode->width > best_width && mode->height > best_height) {
                    best_width = mode->width;
                    best_height = mode->height;
                    device->m_current_mode = mode;
                }
            }
        }
    } else {
        for (DisplayModeEntry* mode : device->m_modes) {
            if (mode->width == wanted_width && mode->height == wanted_height && mode->depth == wanted_depth) {
                device->m_current_mode = mode;
                break;
            }
        }
    }
    device->m_fullscreen = fullscreen;
    // Without a mode of exactly the wanted size and depth, full screen cannot be set: use a window.
    if (fullscreen && !device->m_current_mode) {
        QV_LOG_WARNING("......No display mode %ux%ux%u: using a window", wanted_width, wanted_height, wanted_depth);
        device->m_fullscreen = false;
    }
    // A window of the configured size must fit on the desktop.
    if (!device->m_current_mode)
        g_video_settings.FitWindow(desktop.width, desktop.height);
}

// The mode is chosen anew for each attempt because the mode list belongs to the device, and the
// fallback may have switched to another one.
bool RenderSystem_D3D7::CreateDevice(bool log_caps) {
    ChooseDisplayMode();
    return cD3D7DeviceBuilder(*this, ApplicationWindow()).Build(log_caps);
}

// Cleans up after a failed creation, when any of the members may be null. Unlike ReleaseDevice it
// does not look at the remaining reference counts.
void RenderSystem_D3D7::ReleasePartialDevice() {
    if (m_directdraw)
        m_directdraw->SetCooperativeLevel(ApplicationWindow(), DDSCL_NORMAL);
    ReleaseAndClear(m_device);
    ReleaseAndClear(m_back_buffer);
    ReleaseAndClear(m_depth_buffer);
    ReleaseAndClear(m_primary);
    ReleaseAndClear(m_d3d);
    ReleaseAndClear(m_directdraw);
}

void RenderSystem_D3D7::ReleaseDevice() {
    // Leaves exclusive mode while the DirectDraw object still exists; after its release there is
    // nothing left to make the call on.
    if (m_directdraw)
        m_directdraw->SetCooperativeLevel(ApplicationWindow(), DDSCL_NORMAL);
    QV_LOG_WARNING("...Releasing device...");
    // The device goes first because it holds references to its render surfaces, and the DirectDraw
    // object that made them goes last. The counts are kept and judged only at the end, when every
    // member is already cleared.
    const ULONG device_left = m_device ? m_device->Release() : 0;
    m_device = nullptr;
    QV_LOG_WARNING("...Releasing surfaces...");
    ReleaseAndClear(m_back_buffer);
    ReleaseAndClear(m_depth_buffer);
    ReleaseAndClear(m_primary);
    QV_LOG_WARNING("...Releasing m_d3d...");
    ReleaseAndClear(m_d3d);
    QV_LOG_WARNING("...Releasing DirectDraw...");
    const ULONG directdraw_left = m_directdraw ? m_directdraw->Release() : 0;
    m_directdraw = nullptr;
    if (device_left)
        QV_LOG_FATAL("RenderSystem_D3D7: device object is still referenced");
    else if (directdraw_left)
        QV_LOG_FATAL("RenderSystem_D3D7: DirectDraw object is still referenced");
}
