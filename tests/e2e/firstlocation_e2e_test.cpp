// The real program on the sample game under Xvfb: it starts into the first location, the player clicks
// through the opening dialog, takes the six things lying in the study and plays the level to its end, and
// the game saves the room's state into the player's profile when it goes on to the next level. A
// screenshot shows the scene.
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

// The logo lies over the first location, taking every click, until its animation has played.
constexpr milliseconds LOGO_TIME(5000);

// Window pixels (y down) of the six things to find, as the study's picture places them.
struct Find {
    const char* name;
    int x;
    int y;
};
constexpr Find FINDS[] = {{"key", 360, 577},   {"cup", 285, 315},     {"book", 412, 417},
                          {"apple", 885, 277}, {"feather", 607, 578}, {"candle", 787, 385}};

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

} // namespace

TEST(FirstLocation, ClicksTakeTheFindsAndTheProfileKeepsThem) {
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

    const fs::path before = TestHome() / "before.png";
    x.Tool("import -window root '" + before.string() + "'");
    // The wall above the desk and the floor in the front are the study's background.
    const std::string wall = Pixel(before, 600, 250);
    const std::string floor = Pixel(before, 60, 720);
    EXPECT_GT(Channel(wall, 2), Channel(wall, 1)) << wall;    // violet
    EXPECT_GT(Channel(floor, 0), Channel(floor, 2)) << floor; // brown
    const std::string key_before = Pixel(before, 370, 578);
    EXPECT_GT(Channel(key_before, 0), 200) << key_before; // the brass key

    // Two clicks read the opening dialog, then every find is clicked once.
    auto click = [&](int px, int py) {
        x.Tool("xdotool mousemove " + std::to_string(px) + " " + std::to_string(py));
        std::this_thread::sleep_for(milliseconds(150));
        // Held over a few frames, so that the frame's poll sees the press.
        x.Tool("xdotool mousedown 1");
        std::this_thread::sleep_for(milliseconds(120));
        x.Tool("xdotool mouseup 1");
        std::this_thread::sleep_for(milliseconds(300));
    };
    click(900, 650);
    click(900, 650);
    // A find fades out for a second, and the script takes no other click until it has gone.
    for (const Find& find : FINDS) {
        click(find.x, find.y);
        std::this_thread::sleep_for(milliseconds(1000));
    }
    for (const Find& find : FINDS)
        EXPECT_TRUE(WaitUntil([&] { return LogHas(std::string("Click: ") + find.name); }, seconds(10)))
            << find.name << "\n"
            << Log();
    std::this_thread::sleep_for(milliseconds(1500)); // the last fade out

    const fs::path after = TestHome() / "after.png";
    x.Tool("import -window root '" + after.string() + "'");
    EXPECT_NE(Pixel(after, 370, 578), key_before) << "the key is still drawn";
    EXPECT_EQ(Pixel(after, 600, 250), wall);

    // The key, taken from its slot of the panel, opens the drawer's close-up; taking both things in it
    // closes it, and the note that then fades in ends the level. The game goes on to the second level.
    click(182, 718);
    for (const Find& find : {Find{"drawer", 520, 473}, Find{"coin", 392, 332}, Find{"ring", 612, 282}}) {
        click(find.x, find.y);
        EXPECT_TRUE(WaitUntil([&] { return LogHas(std::string("Click: ") + find.name); }, seconds(10))) << find.name;
        std::this_thread::sleep_for(milliseconds(1200));
    }
    // The drawer closes once the flights and their trails are over; then the note fades in.
    for (int i = 0; i < 12 && !LogHas("Click: note"); ++i) {
        std::this_thread::sleep_for(milliseconds(1000));
        click(520, 414);
    }
    EXPECT_TRUE(WaitUntil([] { return LogHas("Location loaded: location_2\\location_2"); }, seconds(20))) << Log();

    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, seconds(20)), 0);

    // The study was saved as it was left: each find disabled, faded out and hidden.
    const std::string profile = ReadWholeFile(UserFolder() / "usersdata" / "profiles" / "8010897121101114.prf");
    ASSERT_FALSE(profile.empty());
    EXPECT_NE(profile.find(Le32(10) + "location_1"), std::string::npos);
    for (const Find& find : FINDS) {
        const std::string name = find.name;
        const std::string record = Le32(static_cast<uint32_t>(name.size())) + name + std::string("\x00", 1);
        const size_t at = profile.find(record);
        ASSERT_NE(at, std::string::npos) << name;
        EXPECT_EQ(profile.substr(at + record.size() + 1, 8), Le32(0) + Le32(0)) << name;
    }

    // A second run resumes the game in the second level, where it was saved.
    fs::remove(UserFolder() / "qvlmar.html");
    const pid_t again = StartProgram(launch);
    ASSERT_GT(again, 0);
    ASSERT_TRUE(WaitUntil([] { return LogHas("Location loaded: location_2\\location_2"); }, seconds(30)));
    EXPECT_FALSE(LogHas("Location loaded: location_1\\location_1"));
    kill(again, SIGTERM);
    EXPECT_EQ(WaitForExit(again, seconds(20)), 0);
}
