// The real program on the sample game under Xvfb: the telephone token on the study's floor opens the
// phone, the player dials its number on the keypad, and the won game takes the token away, which the
// player's profile keeps at exit.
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

std::string Le32(uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// Window pixels (y down) of the phone's keys: a grid of three columns, 90 apart, with 0 below 8.
struct Key {
    int x;
    int y;
};
Key PhoneKey(char digit) {
    const int d = digit - '0';
    const int column = d == 0 ? 1 : (d - 1) % 3;
    const int row = d == 0 ? 3 : (d - 1) / 3;
    return {422 + 90 * column, 288 + 90 * row};
}

} // namespace

TEST(MiniGameE2E, ThePhoneDialledInTheStudyTakesItsTokenAway) {
    if (!Have("Xvfb") || !Have("xdotool") || !Have("convert"))
        GTEST_SKIP() << "Xvfb, xdotool and imagemagick are needed";
    ASSERT_TRUE(fs::exists(fs::path(QV_BIN_DIR) / "data" / "minigames")) << "the sample data is not built";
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
    press(412, 464);
    press(512, 270);
    ASSERT_TRUE(WaitUntil([] { return LogHas("Location loaded: location_1\\location_1"); }, seconds(30))) << Log();
    std::this_thread::sleep_for(milliseconds(1500)); // the loading cover fades out

    auto click = [&](int px, int py) {
        x.Tool("xdotool mousemove " + std::to_string(px) + " " + std::to_string(py));
        std::this_thread::sleep_for(milliseconds(150));
        // Held over a few frames, so that the frame's poll sees the press.
        x.Tool("xdotool mousedown 1");
        std::this_thread::sleep_for(milliseconds(120));
        x.Tool("xdotool mouseup 1");
        std::this_thread::sleep_for(milliseconds(300));
    };
    // Two clicks read the opening dialog; the telephone token lies on the floor at the left of the row.
    click(900, 650);
    click(900, 650);
    click(328, 628);
    ASSERT_TRUE(WaitUntil([] { return LogHas("Click: telephone"); }, seconds(10))) << Log();
    std::this_thread::sleep_for(milliseconds(1000)); // the phone appears and its first input passes
    const fs::path open = TestHome() / "phone.png";
    x.Tool("import -window root '" + open.string() + "'");
    EXPECT_EQ(Pixel(open, 510, 210), "122,31,31") << "the phone's red body"; // between the keys
    for (char digit : std::string("8120943")) {
        const Key key = PhoneKey(digit);
        click(key.x, key.y);
    }
    std::this_thread::sleep_for(milliseconds(1500)); // the phone disappears, the script goes on

    const fs::path after = TestHome() / "after.png";
    x.Tool("import -window root '" + after.string() + "'");
    EXPECT_NE(Pixel(after, 510, 210), "122,31,31") << "the phone is still open";
    EXPECT_NE(Pixel(after, 328, 628), Pixel(open, 328, 628)) << "the telephone token is still there";

    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, seconds(20)), 0);

    // The study's saved state has the token disabled with no opacity left, and the next token as it was.
    const std::string profile = ReadWholeFile(UserFolder() / "usersdata" / "profiles" / "8010897121101114.prf");
    ASSERT_FALSE(profile.empty());
    EXPECT_NE(profile.find(Le32(9) + "telephone" + std::string("\x00\x01", 2) + Le32(0) + Le32(0)), std::string::npos);
    EXPECT_NE(profile.find(Le32(4) + "till" + std::string("\x01\x01", 2)), std::string::npos);
}
