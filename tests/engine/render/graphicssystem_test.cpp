/*
 * Checks how the graphics system binds its video settings to the configuration, refuses sizes it
 * cannot use, and runs the frame listeners. Tests on the fixture write a configuration file if
 * they need one, call StartConfig(), and then create the graphics system through Instance(), which
 * fills the global g_video_settings. That order matters, because saved values must be readable
 * when the system starts. Listeners and device objects add themselves to a list when constructed
 * and leave it when destroyed, and the tests check this even after the graphics system is gone.
 */
#include "engine/core/log/logger.h"
#include "engine/core/service_fixture.h"
#include "engine/render/deviceobject.h"
#include "engine/render/framelistener.h"
#include "engine/render/graphicssystem.h"
#include "engine/render/videosettings.h"
#include "engine/texture/texturemanager.h"
#include "platform/video/d3d7_control.h"

#include <algorithm>

namespace {

// Puts the recording device and default settings in place before each test. The device control and
// g_video_settings are global, so both are also reset afterwards.
class GraphicsSystemTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        cLogger::Instance(); // created first, as at start-up, so it outlives the graphics system
        D3D7ResetControl();
        D3D7GetControl().backend = D3D7Backend::Recording;
        g_video_settings = VideoSettings{};
    }
    void TearDown() override {
        ServiceTest::TearDown();
        // Counted after the base class has torn down its services and before the control is reset,
        // so an object that outlived them is reported.
        EXPECT_EQ(D3D7LiveObjects(), 0);
        D3D7ResetControl();
        g_video_settings = VideoSettings{};
    }
    static std::filesystem::path ConfigFile() { return UserDir() / "qvlmar.xml"; }
};

// Writes its id into a shared vector each time it runs, which records the calling order. It keeps
// a reference, so the vector must outlive the listener.
class OrderListener : public FrameListener {
public:
    OrderListener(std::vector<int>& calls, int id) : m_calls(calls), m_id(id) {}
    void OnFrame() override { m_calls.push_back(m_id); }
    std::vector<int>& m_calls;
    int m_id;
};

TEST_F(GraphicsSystemTest, AllSixteenKeysAreSavedWithTheirDefaults) {
    cConfig* config = StartConfig();
    ASSERT_NE(GraphicsSystem::Instance(), nullptr);
    const std::vector<std::string> keys{"x_size",
                                        "m_video_mode.y_size",
                                        "m_video_mode.bpp",
                                        "video_fullscreen",
                                        "video_vsync",
                                        "video_brightness",
                                        "video_contrast",
                                        "video_gamma",
                                        "render_use_mip_mapping",
                                        "render_show_octree_nodes",
                                        "render_show_faces_edges",
                                        "render_show_faces_normals",
                                        "render_show_mip_maps",
                                        "render_texture_anisotropy",
                                        "controls_invert_mouse",
                                        "screen_capture_take_screenshot_format"};
    // Matched to the keys by index, so a key added above needs its value at the same place here.
    const std::vector<std::string> values{"1024",     "768",      "32",    "true",  "true",  "1.000000",
                                          "1.000000", "1.000000", "true",  "false", "false", "false",
                                          "false",    "1",        "false", "0"};
    // Keeps the order of the persisted keys and leaves out those of other services. Comparing the
    // whole list then catches a missing key, a repeated one and a changed order.
    std::vector<std::string> bound;
    for (const std::string& key : config->m_persisted_keys)
        if (std::find(keys.begin(), keys.end(), key) != keys.end())
            bound.push_back(key);
    EXPECT_EQ(bound, keys);
    ASSERT_TRUE(config->Save());
    const std::string saved = ReadFile(ConfigFile());
    size_t position = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string item = "<item id=\"" + keys[i] + "\" value=\"" + values[i] + "\"/>";
        // Each search starts where the last item was found, so the items must appear in the file
        // in the same order as the keys.
        const size_t found = saved.find(item, position);
        ASSERT_NE(found, std::string::npos) << item;
        position = found;
    }
}

TEST_F(GraphicsSystemTest, SavedValuesReplaceTheDefaults) {
    // Written before StartConfig() so that the values are there to be loaded.
    WriteFile(ConfigFile(), "<?xml version=\"1.0\"?>\n<config>\n\t<config>\n"
                            "\t\t<item id=\"x_size\" value=\"800\"/>\n"
                            "\t\t<item id=\"video_fullscreen\" value=\"false\"/>\n"
                            "\t\t<item id=\"render_texture_anisotropy\" value=\"4\"/>\n"
                            "\t</config>\n</config>\n");
    StartConfig();
    ASSERT_NE(GraphicsSystem::Instance(), nullptr);
    EXPECT_EQ(g_video_settings.width, 800);
    EXPECT_FALSE(g_video_settings.fullscreen);
    EXPECT_EQ(g_video_settings.texture_anisotropy, 4);
    // The file has no entry for the height, so the default stays next to the saved width of 800.
    EXPECT_EQ(g_video_settings.height, 768);
}

TEST_F(GraphicsSystemTest, SizesTheDeviceCannotCreateFallBackToTheDefaults) {
    // Zero, negative numbers, text that is no number, an empty value and sizes above 16384. One
    // bad side is enough to replace both: "800" with "-1" gives 1024x768 and does not keep the
    // 800.
    const struct {
        const char* width;
        const char* height;
    } cases[] = {{"0", "768"},         {"abc", "768"},   {"-1024", "768"},    {"1024", ""},
                 {"100000", "100000"}, {"16385", "600"}, {"2147483647", "1"}, {"800", "-1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.width) + " x " + c.height);
        // Begins a new run for each case, so that the graphics system is created again and reads
        // the file written below.
        Restart();
        g_video_settings = VideoSettings{};
        WriteFile(ConfigFile(), std::string("<config><config><item id=\"x_size\" value=\"") + c.width +
                                    "\"/><item id=\"m_video_mode.y_size\" value=\"" + c.height +
                                    "\"/></config></config>");
        StartConfig();
        // The warning is written while the graphics system is created, so only that call is
        // captured.
        testing::internal::CaptureStderr();
        EXPECT_NE(GraphicsSystem::Instance(), nullptr);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("Warning: Video size"), std::string::npos) << log;
        EXPECT_EQ(g_video_settings.width, 1024);
        EXPECT_EQ(g_video_settings.height, 768);
    }
}

// On a desktop that shows it (a window larger than the desktop is refused).
TEST_F(GraphicsSystemTest, LargestSizeTheDeviceCreatesIsKept) {
    D3D7GetControl().desktop = {16384, 16384, 32, 60};
    // 16384 is the largest side accepted, one less than the 16385 refused above. The width of 1 is
    // kept too, because no minimum size is set in this test.
    WriteFile(ConfigFile(), "<config><config><item id=\"x_size\" value=\"1\"/>"
                            "<item id=\"m_video_mode.y_size\" value=\"16384\"/></config></config>");
    StartConfig();
    ASSERT_NE(GraphicsSystem::Instance(), nullptr);
    EXPECT_EQ(g_video_settings.width, 1);
    EXPECT_EQ(g_video_settings.height, 16384);
}

TEST_F(GraphicsSystemTest, FrameListenersRunInOrderAfterTheDeviceTest) {
    StartConfig();
    GraphicsSystem* graphics = GraphicsSystem::Instance();
    std::vector<int> calls;
    // Constructing the listeners has already added them, in this order.
    OrderListener first(calls, 1), second(calls, 2);
    graphics->AddFrameListener(&first); // already listed
    // Adding a listener a second time must change nothing; otherwise it would run twice in each
    // frame.
    EXPECT_EQ(graphics->m_frame_listeners.size(), 2u);
    // With the device reported as lost, BeginRender() must still run both listeners, although the
    // render system is not ready.
    D3D7GetControl().cooperative_level = DDERR_NOEXCLUSIVEMODE;
    graphics->BeginRender();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_FALSE(graphics->m_render_system->m_device_ready);
    { OrderListener third(calls, 3); }
    // The third listener lived only inside its block, and its destructor took it off the list. A
    // pointer left there would be dangling at the next frame.
    EXPECT_EQ(graphics->m_frame_listeners.size(), 2u);
}

TEST_F(GraphicsSystemTest, ListenerDestroyedAfterTheSystemDoesNotCreateItAgain) {
    StartConfig();
    std::vector<int> calls;
    // Allocated by hand so that it can be deleted after the singletons are gone.
    auto* listener = new OrderListener(calls, 1);
    ASSERT_TRUE(GraphicsSystem::IsAlive());
    DestroyAllSingletons();
    EXPECT_FALSE(GraphicsSystem::IsAlive());
    // The destructor takes the listener off the graphics system's list, but must not create a new
    // system just to do so.
    delete listener;
    // Existing() only looks and does not create, so the check cannot itself bring the system back.
    EXPECT_EQ(GraphicsSystem::Existing(), nullptr);
    // The singletons were destroyed in the middle of the test, so their list is set up again
    // before the fixture's teardown runs.
    InitSingletonList();
}

TEST(DeviceObjectTest, ListKeepsConstructionOrder) {
    // Other device objects may already be listed, so every check below is relative to this size.
    const size_t before = DeviceObjectList().size();
    auto* a = new DeviceObject();
    DeviceObject b;
    auto* c = new DeviceObject();
    // Removing the oldest of the three must close the gap without swapping the other two.
    delete a;
    ASSERT_EQ(DeviceObjectList().size(), before + 2);
    EXPECT_EQ(DeviceObjectList()[before], &b);
    EXPECT_EQ(DeviceObjectList()[before + 1], c);
    // The first call takes the object off the list and returns true; the second finds nothing and
    // returns false. Deleting the object afterwards must not remove another entry, which leaves
    // only b above the starting size.
    EXPECT_TRUE(c->Unregister());
    EXPECT_FALSE(c->Unregister());
    delete c;
    EXPECT_EQ(DeviceObjectList().size(), before + 1);
}

TEST_F(GraphicsSystemTest, TheTextureCacheLivesWithTheGraphicsSystem) {
    StartConfig();
    GraphicsSystem* graphics = GraphicsSystem::Instance();
    ASSERT_NE(graphics, nullptr);
    ASSERT_NE(graphics->m_texture_manager, nullptr);
    // The manager found through Instance() must be the very one the graphics system holds, not a
    // second cache.
    EXPECT_EQ(TextureManager::Instance(), graphics->m_texture_manager);
}

} // namespace
