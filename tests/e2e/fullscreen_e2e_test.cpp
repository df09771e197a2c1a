// Full screen under a display larger than the game's mode: the display keeps its mode, the picture fills it
// between two black bars, and a click on the scaled picture reaches the thing drawn under it.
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

// The logo lies over the menu, taking every click, until its animation has played.
constexpr milliseconds LOGO_TIME(5000);

// The 1024x768 picture scaled onto a 1920x1080 display: 1440x1080, between bars 240 pixels wide.
constexpr double SCALE = 1080.0 / 768.0;
constexpr int BAR = 240;
int ScreenX(int x) {
    return BAR + static_cast<int>(x * SCALE);
}
int ScreenY(int y) {
    return static_cast<int>(y * SCALE);
}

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
        launch.arguments = {m_display, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"};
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

} // namespace

TEST(FullScreen, ScaledPictureFillsTheDisplayBetweenBarsAndClicksMapBack) {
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
    // Past the logo, the menu asks for a first name; then a new game.
    std::this_thread::sleep_for(LOGO_TIME);
    auto press = [&](int px, int py) {
        x.Tool("xdotool mousemove " + std::to_string(px) + " " + std::to_string(py));
        std::this_thread::sleep_for(milliseconds(150));
        x.Tool("xdotool mousedown 1");
        std::this_thread::sleep_for(milliseconds(120));
        x.Tool("xdotool mouseup 1");
        std::this_thread::sleep_for(milliseconds(300));
    };
    x.Tool("xdotool type --delay 80 Player");
    press(ScreenX(412), ScreenY(464));
    press(ScreenX(512), ScreenY(270));
    ASSERT_TRUE(WaitUntil([] { return LogHas("Location loaded: location_1\\location_1"); }, seconds(30))) << Log();
    std::this_thread::sleep_for(milliseconds(1500)); // the loading cover fades out

    EXPECT_NE(x.Tool("xdpyinfo 2>/dev/null | grep dimensions").find("1920x1080"), std::string::npos)
        << "the display's mode changed";
    const fs::path shot = TestHome() / "fullscreen.png";
    x.Tool("import -window root '" + shot.string() + "'");
    for (const auto& [px, py] : {std::pair{5, 5}, {BAR - 3, 540}, {1920 - BAR + 2, 540}, {1914, 1074}})
        EXPECT_EQ(Pixel(shot, px, py), "0,0,0") << px << "," << py << " lies on a bar";
    // The study's wall and floor, and the brass key, where the scaled picture puts them.
    const std::string wall = Pixel(shot, ScreenX(600), ScreenY(250));
    const std::string floor = Pixel(shot, ScreenX(60), ScreenY(720));
    const std::string key = Pixel(shot, ScreenX(370), ScreenY(578));
    EXPECT_GT(Channel(wall, 2), Channel(wall, 1)) << wall;
    EXPECT_GT(Channel(floor, 0), Channel(floor, 2)) << floor;
    EXPECT_GT(Channel(key, 0), 200) << key;
    // The picture reaches the bars: its first and last columns are the scene's, not black.
    EXPECT_NE(Pixel(shot, BAR + 2, ScreenY(720)), "0,0,0");
    EXPECT_NE(Pixel(shot, 1920 - BAR - 3, ScreenY(720)), "0,0,0");

    auto click = [&](int px, int py) {
        x.Tool("xdotool mousemove " + std::to_string(ScreenX(px)) + " " + std::to_string(ScreenY(py)));
        std::this_thread::sleep_for(milliseconds(150));
        x.Tool("xdotool mousedown 1");
        std::this_thread::sleep_for(milliseconds(120));
        x.Tool("xdotool mouseup 1");
        std::this_thread::sleep_for(milliseconds(300));
    };
    click(900, 650);
    click(900, 650);
    click(360, 577);
    EXPECT_TRUE(WaitUntil([] { return LogHas("Click: key"); }, seconds(10))) << Log();

    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, seconds(20)), 0);
}
