// Device enumeration, device choice, the software fallback and the display-mode choice, fed
// synthetic drivers, devices and modes through the recording device.
#include "render_fixture.h"

#include <string>

namespace {

using DeviceChoiceTest = RecordingRenderTest;

// The GUID that Driver() gives to a driver that is not primary. A primary driver keeps a default
// GUID.
constexpr GUID SECONDARY{7, 7, 7, {7, 7, 7, 7, 7, 7, 7, 7}};
// A device GUID that matches none of the IID_ constants used below, so a device carrying it can be
// preferred for its hardware flag but not for a known GUID.
constexpr GUID OTHER_HAL{9, 9, 9, {9, 9, 9, 9, 9, 9, 9, 9}};

// Sets only the fields that the choice tests vary. The rest keep the defaults of D3D7DeviceSpec,
// and a test that needs another one changes the returned copy, as the zbufferless case does.
D3D7DeviceSpec Device(const GUID& guid, bool hardware) {
    D3D7DeviceSpec spec;
    spec.guid = guid;
    spec.hardware = hardware;
    spec.name = spec.description = hardware ? "hardware" : "software";
    return spec;
}

// With the default arguments this describes a primary driver that can render in a window, so most
// cases need only a device list. Passing false for primary changes the GUID and the flag but
// leaves windowed true.
D3D7DriverSpec Driver(std::vector<D3D7DeviceSpec> devices, bool primary = true, bool windowed = true) {
    D3D7DriverSpec driver;
    driver.primary = primary;
    driver.guid = primary ? GUID{} : SECONDARY;
    driver.can_render_windowed = windowed;
    driver.modes = {{640, 480, 32, 60}, {1024, 768, 32, 60}};
    driver.devices = std::move(devices);
    return driver;
}

// Follows the current driver to its current device without checking either pointer, so it may be
// called only after Create() has chosen a device. The reference points into the device entry and
// must not be used once the render system is destroyed.
const GUID& Chosen(const RenderSystem_D3D7& rs) {
    return rs.m_current_driver->m_current_device->m_guid;
}

// No driver list is set here, so the choice is made among the devices that the recording control
// offers by default.
TEST_F(DeviceChoiceTest, HardwareTnLIsPreferred) {
    RenderSystem_D3D7& rs = Create();
    EXPECT_EQ(Chosen(rs), IID_IDirect3DTnLHalDevice);
    EXPECT_TRUE(rs.m_current_driver->m_current_device->m_hardware);
    EXPECT_NE(m_device, nullptr);
    EXPECT_NE(rs.m_depth_buffer, nullptr);
}

// Each case gives a driver list and the GUID that must win. In the first one the reference device
// is listed before the RGB device and still loses, so the result cannot come from list order. In
// the last one even a hardware TnL device loses, because it belongs to the secondary driver.
TEST_F(DeviceChoiceTest, CandidatesInOrderOfPreference) {
    const struct {
        const char* name;
        std::vector<D3D7DriverSpec> drivers;
        GUID expected;
    } cases[] = {
        {"software only",
         {Driver({Device(IID_IDirect3DRefDevice, false), Device(IID_IDirect3DRGBDevice, false)})},
         IID_IDirect3DRGBDevice},
        {"reference only", {Driver({Device(IID_IDirect3DRefDevice, false)})}, IID_IDirect3DRefDevice},
        {"other hardware over software",
         {Driver({Device(IID_IDirect3DRGBDevice, false), Device(OTHER_HAL, true)})},
         OTHER_HAL},
        {"secondary driver never chosen",
         {Driver({Device(IID_IDirect3DRGBDevice, false)}), Driver({Device(IID_IDirect3DTnLHalDevice, true)}, false)},
         IID_IDirect3DRGBDevice},
    };
    for (const auto& c : cases) {
        // The list has to be replaced before Create(), which picks the device from it.
        D3D7GetControl().drivers = c.drivers;
        RenderSystem_D3D7& rs = Create();
        EXPECT_EQ(Chosen(rs), c.expected) << c.name;
        // Ends this case's render system before the next one is made. The reference rs is dangling
        // from here on.
        system.reset();
    }
}

TEST_F(DeviceChoiceTest, SecondaryDriverKeepsOnlyHardwareDevices) {
    D3D7GetControl().drivers = {Driver({Device(IID_IDirect3DRGBDevice, false)}),
                                Driver({Device(IID_IDirect3DRGBDevice, false), Device(OTHER_HAL, true)}, false)};
    RenderSystem_D3D7& rs = Create();
    ASSERT_EQ(rs.m_drivers.size(), 2u);
    // The secondary driver was given one software and one hardware device, so a size of one means
    // that the software device was dropped.
    ASSERT_EQ(rs.m_drivers[1]->m_devices.size(), 1u);
    EXPECT_TRUE(rs.m_drivers[1]->m_devices[0]->m_hardware);
    // Driver() left can_render_windowed true in the spec, so this false follows from the driver
    // not being primary and not from the flag it was given.
    EXPECT_FALSE(rs.m_drivers[1]->m_can_render_windowed);
}

TEST_F(DeviceChoiceTest, ModesAreFilteredAndSorted) {
    D3D7DriverSpec driver = Driver({Device(IID_IDirect3DRGBDevice, false)});
    // Seven modes in mixed order. 320x240 and 640x399 must disappear while 640x400 stays, which
    // puts a height of 400 just inside the limit. The rest are sorted from large to small, and at
    // equal size 32 bits comes before 16.
    driver.modes = {{800, 600, 16, 60}, {320, 240, 32, 60},  {1024, 768, 16, 60}, {640, 400, 32, 60},
                    {800, 600, 32, 60}, {1024, 768, 32, 60}, {640, 399, 32, 60}};
    D3D7GetControl().drivers = {driver};
    RenderSystem_D3D7& rs = Create();
    std::vector<std::string> order;
    for (const DisplayModeEntry* mode : rs.m_drivers[0]->m_devices[0]->m_modes)
        order.push_back(std::to_string(mode->width) + "x" + std::to_string(mode->height) + "x" +
                        std::to_string(mode->depth));
    EXPECT_EQ(order,
              (std::vector<std::string>{"1024x768x32", "1024x768x16", "800x600x32", "800x600x16", "640x400x32"}));
}

TEST_F(DeviceChoiceTest, FailingHardwareFallsBackToSoftware) {
    // Only hardware creation fails, so Create() can still succeed by moving on to the software
    // device.
    D3D7GetControl().fail_hardware_device = true;
    RenderSystem_D3D7& rs = Create();
    EXPECT_EQ(Chosen(rs), IID_IDirect3DRGBDevice);
    EXPECT_NE(m_device, nullptr);
    // The failed attempt left nothing behind.
    rs.ReleaseDevice();
    // The count covers all live objects, so it says something about the failed attempt only after
    // the working device has been released as well.
    EXPECT_EQ(D3D7LiveObjects(), 0);
}

// Each case must make Create() throw a std::string that contains the given message. The 8-bit
// desktop gives the creation message and not the "no compatible devices" one, so its devices are
// still found and the failure comes later.
TEST_F(DeviceChoiceTest, FatalFailures) {
    const struct {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; each one changes
        // the control it is handed.
        void (*arrange)(D3D7Control&);
        const char* message;
    } cases[] = {
        {"software device fails", [](D3D7Control& c) { c.fail_hardware_device = c.fail_software_device = true; },
         "RenderSystem_D3D7: Failed to create m_d3d device"},
        {"no device at all", [](D3D7Control& c) { c.drivers = {Driver({})}; },
         "RenderSystem_D3D7: Failed to find any compatible m_d3d devices"},
        {"no windowed driver",
         [](D3D7Control& c) { c.drivers = {Driver({Device(IID_IDirect3DRGBDevice, false)}, true, false)}; },
         "RenderSystem_D3D7: Failed to find any compatible m_d3d devices"},
        {"8-bit desktop", [](D3D7Control& c) { c.display_bits_override = 8; },
         "RenderSystem_D3D7: Failed to create m_d3d device"},
    };
    for (const auto& c : cases) {
        // Clears what the previous case arranged. The recording backend is selected again after
        // the reset and before the case makes its own changes, which would otherwise be wiped.
        D3D7ResetControl();
        D3D7GetControl().backend = D3D7Backend::Recording;
        c.arrange(D3D7GetControl());
        std::string thrown;
        try {
            // Calls the class's own Create() and not the fixture's helper. If it returns instead
            // of throwing, the object is deleted and thrown stays empty, so the search below fails
            // and reports the case.
            delete RenderSystem_D3D7::Create();
        } catch (const std::string& text) {
            thrown = text;
        }
        EXPECT_NE(thrown.find(c.message), std::string::npos) << c.name << ": " << thrown;
        // When Create() throws, the test holds no render system to destroy, so these pointers are
        // set to null by hand and the next case starts without a device.
        m_directdraw = nullptr;
        m_d3d = nullptr;
        m_device = nullptr;
    }
}

TEST_F(DeviceChoiceTest, DepthBufferFormatAndZBufferlessDevices) {
    D3D7GetControl().zbuffer_depths = {24, 16};
    RenderSystem_D3D7& rs = Create();
    ASSERT_NE(rs.m_depth_buffer, nullptr);
    DDSURFACEDESC2 desc;
    rs.m_depth_buffer->GetSurfaceDesc(&desc);
    // The control lists 24 before 16, so a depth of 16 shows that the first format offered is not
    // simply taken.
    EXPECT_EQ(desc.ddpfPixelFormat.ZBufferBitDepth(), 16u);
    EXPECT_TRUE(desc.ddsCaps.dwCaps & DDSCAPS_VIDEOMEMORY);
    // The first system must be gone before the driver list changes and a second one is made; rs
    // and the surface it owned are not used again.
    system.reset();

    D3D7DeviceSpec device = Device(IID_IDirect3DTnLHalDevice, true);
    device.zbufferless = true;
    D3D7GetControl().drivers = {Driver({device})};
    RenderSystem_D3D7& hsr = Create();
    EXPECT_EQ(hsr.m_depth_buffer, nullptr);
    // Direct3D 7 needs SetRenderTarget() to notice a depth buffer attached after the device was
    // made. With no depth buffer there is nothing to announce.
    EXPECT_TRUE(Calls("SetRenderTarget").empty());
}

// One row of the display-mode table: the size and depth asked for, the desktop and modes that the
// recording device reports, and the outcome. The outcome fields are zero where they do not apply.
struct ModeCase {
    const char* name;
    bool fullscreen;
    int width, height, depth;
    D3D7ModeSpec desktop;
    std::vector<D3D7ModeSpec> modes;
    // Tells whether the device entry ends up with a current mode. This is not the same as full
    // screen: a window as large as the desktop also gets one.
    bool expect_mode;
    // A set_bits of zero means that SetDisplayMode() must not be called. In the 1152x864 case the
    // back buffer takes the size of a mode while the display itself stays as it is.
    DWORD mode_width, mode_height, set_bits;
};

TEST_F(DeviceChoiceTest, DisplayModeChoice) {
    const std::vector<D3D7ModeSpec> modes{{640, 480, 32, 60},  {800, 600, 32, 60},  {1024, 768, 32, 60},
                                          {1152, 864, 32, 60}, {1280, 960, 32, 60}, {1280, 1024, 32, 60}};
    // A 1280x1024 window on a 1280x1024 desktop gets 1152x864, and not 1280x960, which is as wide
    // as the desktop. When the list holds only 640x480 and the desktop's own mode, neither is
    // taken and the window keeps its configured size. On the 1440x900 desktop, full screen uses
    // the desktop's mode even though the requested 1024x768 is listed.
    const ModeCase cases[] = {
        {"window smaller than the desktop", false, 1024, 768, 32, {1280, 1024, 32, 60}, modes, false, 0, 0, 0},
        {"window as large as the desktop", false, 1280, 1024, 32, {1280, 1024, 32, 60}, modes, true, 1152, 864, 0},
        {"window with no 4:3 mode below the desktop",
         false,
         1280,
         1024,
         32,
         {1280, 1024, 32, 60},
         {{640, 480, 32, 60}, {1280, 1024, 32, 60}},
         false,
         0,
         0,
         0},
        {"full screen exact", true, 1024, 768, 32, {1280, 1024, 32, 60}, modes, true, 1024, 768, 32},
        {"full screen on a wide desktop takes the desktop mode",
         true,
         1024,
         768,
         32,
         {1440, 900, 32, 60},
         {{1024, 768, 32, 60}, {1440, 900, 32, 60}},
         true,
         1440,
         900,
         32},
        {"24-bit mode matches depth 32",
         true,
         1024,
         768,
         32,
         {1280, 1024, 32, 60},
         {{1024, 768, 24, 60}, {1024, 768, 16, 60}},
         true,
         1024,
         768,
         24},
        {"32-bit mode before the 24-bit one",
         true,
         1024,
         768,
         32,
         {1280, 1024, 32, 60},
         {{1024, 768, 24, 60}, {1024, 768, 32, 60}},
         true,
         1024,
         768,
         32},
        {"full screen without the mode uses a window",
         true,
         1000,
         700,
         32,
         {1280, 1024, 32, 60},
         modes,
         false,
         0,
         0,
         0},
    };
    for (const ModeCase& c : cases) {
        D3D7ResetControl();
        D3D7GetControl().backend = D3D7Backend::Recording;
        D3D7GetControl().desktop = c.desktop;
        D3D7GetControl().modes = c.modes;
        g_video_settings.fullscreen = c.fullscreen;
        g_video_settings.width = c.width;
        g_video_settings.height = c.height;
        g_video_settings.depth = c.depth;
        // The settings keep their own measure of the desktop, separate from the one in the
        // control, so both are given the same numbers before the device is made.
        g_video_settings.MeasureDesktop(static_cast<int>(c.desktop.width), static_cast<int>(c.desktop.height),
                                        static_cast<int>(c.desktop.bits));
        RenderSystem_D3D7& rs = Create();
        // The device made by Create() is released and the log emptied, so that the calls examined
        // below all belong to the CreateDevice() that follows.
        system->ReleaseDevice();
        D3D7CallLog().clear();
        ASSERT_TRUE(rs.CreateDevice(false)) << c.name;
        // Null means that no display mode was picked and the back buffer has the configured size.
        const DisplayModeEntry* mode = rs.m_current_driver->m_current_device->m_current_mode;
        ASSERT_EQ(mode != nullptr, c.expect_mode) << c.name;
        DDSURFACEDESC2 back;
        rs.m_back_buffer->GetSurfaceDesc(&back);
        if (mode) {
            EXPECT_EQ(mode->width, c.mode_width) << c.name;
            EXPECT_EQ(mode->height, c.mode_height) << c.name;
            EXPECT_EQ(back.dwWidth, c.mode_width) << c.name;
        } else {
            EXPECT_EQ(back.dwWidth, static_cast<DWORD>(c.width)) << c.name;
            EXPECT_EQ(back.dwHeight, static_cast<DWORD>(c.height)) << c.name;
        }
        const std::vector<D3D7Call> set = Calls("SetDisplayMode");
        if (c.set_bits) {
            ASSERT_EQ(set.size(), 1u) << c.name;
            // The field c of a recorded call is its third argument, which for SetDisplayMode() is
            // the bit depth. With only a 24-bit mode to match a request for 32, the call must pass
            // 24.
            EXPECT_EQ(set[0].c, c.set_bits) << c.name;
            EXPECT_EQ(Calls("SetCooperativeLevel")[0].a, 0x813u) << c.name;
        } else {
            EXPECT_TRUE(set.empty()) << c.name;
            // The same flags are expected for a real window, for a window that got a mode and for
            // a full-screen request that ended in a window.
            EXPECT_EQ(Calls("SetCooperativeLevel")[0].a, 0x808u) << c.name;
        }
        system.reset();
    }
}

// A configured size too small to play, or one the desktop cannot show, is refused: the entry names it
// with the size the device is made at, and the settings (written back to the configuration) keep that.
TEST_F(DeviceChoiceTest, RefusedSizesAreNamedWithTheSizeUsed) {
    const std::vector<D3D7ModeSpec> modes{{640, 480, 32, 60}, {800, 600, 32, 60}, {1024, 768, 32, 60}};
    const struct {
        const char* name;
        bool fullscreen;
        int width, height;
        D3D7ModeSpec desktop;
        int used_width, used_height;
        // Also decides what the settings must hold afterwards: the size used if there is an entry,
        // the configured size if there is none.
        const char* entry; // null: no entry
    } cases[] = {
        {"a window of one pixel", false, 1, 1, {1280, 1024, 32, 60}, 1024, 768, "1x1 cannot be shown: using 1024x768"},
        {"one pixel on a desktop of the default size",
         false,
         1,
         1,
         {1024, 768, 32, 60},
         800,
         600,
         "1x1 cannot be shown: using 800x600"},
        {"a full screen beyond every mode",
         true,
         16384,
         16384,
         {1280, 1024, 32, 60},
         1024,
         768,
         "16384x16384 cannot be shown: using 1024x768"},
        {"a window beyond a small desktop",
         false,
         3000,
         2000,
         {640, 480, 32, 60},
         640,
         480,
         "3000x2000 cannot be shown: using 640x480"},
        {"a window that fits", false, 800, 600, {1280, 1024, 32, 60}, 800, 600, nullptr},
    };
    // The replacement depends on the desktop: 1x1 becomes 1024x768 on a 1280x1024 desktop but
    // 800x600 on a 1024x768 one. On a 640x480 desktop, 3000x2000 becomes 640x480, the only listed
    // mode that fits.
    for (const auto& c : cases) {
        D3D7ResetControl();
        D3D7GetControl().backend = D3D7Backend::Recording;
        D3D7GetControl().desktop = c.desktop;
        D3D7GetControl().modes = modes;
        // Creating the device can rewrite the configured size, so every case starts from fresh
        // settings, and the minimum size has to be set again.
        g_video_settings = VideoSettings{};
        g_video_settings.min_width = 640; // as the game sets it
        g_video_settings.min_height = 480;
        g_video_settings.fullscreen = c.fullscreen;
        g_video_settings.width = c.width;
        g_video_settings.height = c.height;
        g_video_settings.CheckSizes();
        g_video_settings.MeasureDesktop(static_cast<int>(c.desktop.width), static_cast<int>(c.desktop.height), 32);
        // Capturing starts after CheckSizes() and MeasureDesktop(), so the entry looked for below
        // must be written during Create().
        testing::internal::CaptureStderr();
        Create();
        const std::string log = testing::internal::GetCapturedStderr();
        DDSURFACEDESC2 back;
        system->m_back_buffer->GetSurfaceDesc(&back);
        EXPECT_EQ(back.dwWidth, static_cast<DWORD>(c.used_width)) << c.name;
        EXPECT_EQ(back.dwHeight, static_cast<DWORD>(c.used_height)) << c.name;
        EXPECT_EQ(g_video_settings.width, c.entry ? c.used_width : c.width) << c.name;
        EXPECT_EQ(g_video_settings.height, c.entry ? c.used_height : c.height) << c.name;
        if (c.entry)
            EXPECT_NE(log.find(std::string("Warning: Video size ") + c.entry), std::string::npos) << c.name << log;
        else
            EXPECT_EQ(log.find("Video size"), std::string::npos) << c.name << log;
        system.reset();
    }
    // The settings are global; this keeps the minimum size set above from reaching later code.
    g_video_settings = VideoSettings{};
}

TEST(VideoSettingsTest, WideDesktop) {
    const struct {
        int width, height;
        bool wide;
    } cases[] = {{1280, 1024, false}, {1440, 900, true}, {1366, 768, true}, {1400, 1000, false}, {1024, 768, false}};
    for (const auto& c : cases) {
        VideoSettings settings;
        settings.MeasureDesktop(c.width, c.height, 32);
        EXPECT_EQ(settings.wide_desktop, c.wide) << c.width << "x" << c.height;
    }
}

} // namespace
