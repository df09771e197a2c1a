// The real program on the sample game under Xvfb: the player reads the opening dialog, takes the six
// finds of the study into the inventory, takes the key from its slot and opens the drawer with it, takes
// the coin and the ring, and takes the note that ends the level; the game travels to the second level and
// saves there. A second run finds the game in the second level.
#include "test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

// Runs a command line of fixed words (no text from outside), returning its standard output.
std::string Run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    pclose(pipe);
    return out;
}

bool Have(const char* tool) {
    return Run(std::string("command -v ") + tool).find(tool) != std::string::npos;
}

// An X server of its own for the test process.
class XServer {
public:
    XServer() {
        m_display = ":" + std::to_string(200 + getpid() % 500);
        ProgramLaunch launch;
        launch.program = "/usr/bin/Xvfb";
        launch.arguments = {m_display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"};
        launch.error_file = TestHome() / "xvfb.log";
        m_pid = StartProgram(launch);
        const fs::path socket = "/tmp/.X11-unix/X" + m_display.substr(1);
        m_ready = m_pid > 0 && WaitUntil([&] { return fs::exists(socket); }, seconds(10));
    }
    ~XServer() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            WaitForExit(m_pid, seconds(10));
        }
    }
    std::string Tool(const std::string& command) const { return Run("DISPLAY=" + m_display + " " + command); }
    std::string m_display;
    pid_t m_pid = -1;
    bool m_ready = false;
};

fs::path UserFolder() {
    return TestHome() / "data" / "Larkmoth games" / "qvlmar";
}

std::string Log() {
    return ReadWholeFile(UserFolder() / "qvlmar.html");
}

bool LogHas(const std::string& text) {
    return Log().find(text) != std::string::npos;
}

// The colour of a screenshot pixel as "r,g,b".
std::string Pixel(const fs::path& shot, int x, int y) {
    std::string text = Run("convert '" + shot.string() + "' -format '%[fx:int(255*p{" + std::to_string(x) + "," +
                           std::to_string(y) + "}.r)],%[fx:int(255*p{" + std::to_string(x) + "," + std::to_string(y) +
                           "}.g)],%[fx:int(255*p{" + std::to_string(x) + "," + std::to_string(y) + "}.b)]' info:");
    return text;
}

int Channel(const std::string& rgb, int index) {
    size_t at = 0;
    for (int i = 0; i < index; ++i)
        at = rgb.find(',', at) + 1;
    return std::atoi(rgb.c_str() + at);
}

std::string Le32(uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// Window pixels (y down) of what the player clicks, as the sample's models place them.
struct Point {
    int x;
    int y;
};
// The logo lies over the first screen this long.
constexpr milliseconds LOGO_TIME(5000);
constexpr Point FINDS[] = {{360, 577}, {285, 315}, {412, 417}, {885, 277}, {607, 578}, {787, 385}};
constexpr Point FIRST_SLOT{182, 718};
constexpr Point DRAWER{520, 473};
constexpr Point COIN{392, 332};
constexpr Point RING{612, 282};
constexpr Point NOTE{520, 414};

} // namespace

TEST(Levels, TheFirstLevelEndsAndTheGameResumesInTheSecond) {
    if (!Have("Xvfb") || !Have("xdotool") || !Have("convert"))
        GTEST_SKIP() << "Xvfb, xdotool and imagemagick are needed";
    ASSERT_TRUE(fs::exists(fs::path(QV_BIN_DIR) / "data" / "levels")) << "the sample data is not built";
    XServer x;
    ASSERT_TRUE(x.m_ready);
    setenv("DISPLAY", x.m_display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    ProgramLaunch launch;
    launch.working_dir = TestHome();
    launch.error_file = TestHome() / "stderr.log";
    const pid_t pid = StartProgram(launch);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitUntil([] { return LogHas("Location loaded: location_1\\location_1"); }, seconds(30))) << Log();
    std::this_thread::sleep_for(LOGO_TIME);

    auto click = [&](Point point) {
        x.Tool("xdotool mousemove " + std::to_string(point.x) + " " + std::to_string(point.y));
        std::this_thread::sleep_for(milliseconds(150));
        // Held over a few frames, so that the frame's poll sees the press.
        x.Tool("xdotool mousedown 1");
        std::this_thread::sleep_for(milliseconds(120));
        x.Tool("xdotool mouseup 1");
        std::this_thread::sleep_for(milliseconds(300));
    };
    click({900, 650});
    click({900, 650});
    // Each find fades out and flies into its slot; the script takes no other click until it has gone.
    for (const Point& find : FINDS) {
        click(find);
        std::this_thread::sleep_for(milliseconds(1200));
    }
    ASSERT_TRUE(WaitUntil([] { return LogHas("Click: candle"); }, seconds(10))) << Log();
    std::this_thread::sleep_for(milliseconds(1500));

    // The key lies in the first slot of the panel.
    const fs::path panel = TestHome() / "panel.png";
    x.Tool("import -window root '" + panel.string() + "'");
    const std::string key = Pixel(panel, FIRST_SLOT.x, FIRST_SLOT.y);
    EXPECT_GT(Channel(key, 0), 200) << key;
    EXPECT_GT(Channel(key, 1), 150) << key;

    // The key from its slot opens the drawer; both things in it fly into the inventory.
    click(FIRST_SLOT);
    click(DRAWER);
    ASSERT_TRUE(WaitUntil([] { return LogHas("Click: drawer"); }, seconds(10))) << Log();
    std::this_thread::sleep_for(milliseconds(800));
    click(COIN);
    std::this_thread::sleep_for(milliseconds(1500));
    click(RING);
    ASSERT_TRUE(WaitUntil([] { return LogHas("Click: ring"); }, seconds(10))) << Log();
    // The drawer closes once the flights and their trails are over; then the note turns up on the desk.
    for (int i = 0; i < 12 && !LogHas("Click: note"); ++i) {
        std::this_thread::sleep_for(milliseconds(1000));
        click(NOTE);
    }
    ASSERT_TRUE(WaitUntil([] { return LogHas("Location loaded: location_2\\location_2"); }, seconds(20))) << Log();
    EXPECT_TRUE(LogHas("Transition map from location 1 to 2")) << Log();
    std::this_thread::sleep_for(milliseconds(1500));

    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, seconds(20)), 0);
    const std::string profile = ReadWholeFile(UserFolder() / "usersdata" / "profiles" / "8010897121101114.prf");
    ASSERT_FALSE(profile.empty());
    EXPECT_NE(profile.find(Le32(10) + "location_2"), std::string::npos);
    for (const char* item : {"key", "cup", "candle", "coin", "ring"})
        EXPECT_NE(profile.find(Le32(static_cast<uint32_t>(std::string(item).size())) + item + Le32(1)),
                  std::string::npos)
            << item;

    // A second run goes straight back to the second level.
    fs::remove(UserFolder() / "qvlmar.html");
    const pid_t again = StartProgram(launch);
    ASSERT_GT(again, 0);
    ASSERT_TRUE(WaitUntil([] { return LogHas("Location loaded: location_2\\location_2"); }, seconds(30))) << Log();
    EXPECT_FALSE(LogHas("Location loaded: location_1\\location_1"));
    std::this_thread::sleep_for(LOGO_TIME);
    const fs::path restored = TestHome() / "restored.png";
    x.Tool("import -window root '" + restored.string() + "'");
    EXPECT_EQ(Pixel(restored, FIRST_SLOT.x, FIRST_SLOT.y), key) << "the inventory is restored";
    kill(again, SIGTERM);
    EXPECT_EQ(WaitForExit(again, seconds(20)), 0);
}
