// What the tests that drive the real program under Xvfb share: an X server of the test's own, the tools
// run on it, screenshots and their pixels, mouse clicks, and the program's folder of user data.
#pragma once

#include "test_support.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

namespace e2e {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

// Runs a command line of fixed words (no text from outside), returning its standard output.
inline std::string Run(const std::string& command) {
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

inline bool Have(const char* tool) {
    return Run(std::string("command -v ") + tool).find(tool) != std::string::npos;
}

// An X server of its own for the test process.
class XServer {
public:
    // A screen of the game's own size unless another is given ("1920x1080").
    explicit XServer(const std::string& screen = "1024x768") {
        m_display = ":" + std::to_string(200 + getpid() % 500);
        ProgramLaunch launch;
        launch.program = "/usr/bin/Xvfb";
        launch.arguments = {m_display, "-screen", "0", screen + "x24", "-nolisten", "tcp"};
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

inline fs::path UserFolder() {
    return TestHome() / "data" / "Larkmoth games" / "qvlmar";
}

inline std::string Log() {
    return ReadWholeFile(UserFolder() / "qvlmar.html");
}

inline bool LogHas(const std::string& text) {
    return Log().find(text) != std::string::npos;
}

// The colour of a screenshot pixel as "r,g,b".
inline std::string Pixel(const fs::path& shot, int x, int y) {
    std::string text = Run("convert '" + shot.string() + "' -format '%[fx:int(255*p{" + std::to_string(x) + "," +
                           std::to_string(y) + "}.r)],%[fx:int(255*p{" + std::to_string(x) + "," + std::to_string(y) +
                           "}.g)],%[fx:int(255*p{" + std::to_string(x) + "," + std::to_string(y) + "}.b)]' info:");
    return text;
}

inline int Channel(const std::string& rgb, int index) {
    size_t at = 0;
    for (int i = 0; i < index; ++i)
        at = rgb.find(',', at) + 1;
    return std::atoi(rgb.c_str() + at);
}

// Moves the pointer there and holds the left button over a few frames, so that the frame's poll sees it.
inline void Click(const XServer& x, int px, int py) {
    x.Tool("xdotool mousemove " + std::to_string(px) + " " + std::to_string(py));
    std::this_thread::sleep_for(milliseconds(150));
    x.Tool("xdotool mousedown 1");
    std::this_thread::sleep_for(milliseconds(120));
    x.Tool("xdotool mouseup 1");
    std::this_thread::sleep_for(milliseconds(300));
}

// A screenshot of the whole screen.
inline fs::path Shot(const XServer& x, const std::string& name) {
    const fs::path shot = TestHome() / (name + ".png");
    x.Tool("import -window root '" + shot.string() + "'");
    return shot;
}

// Window pixels of the sample game's menu and dialogs (y down).
constexpr int MENU_NEW_GAME_X = 512, MENU_NEW_GAME_Y = 270;
constexpr int DIALOG_LEFT_BUTTON_X = 412, DIALOG_RIGHT_BUTTON_X = 612, DIALOG_BUTTON_Y = 464;
constexpr int DIALOG_NAME_X = 512, DIALOG_NAME_Y = 410;

// The logo lies over the first screen, taking every click, until its animation has played.
constexpr milliseconds LOGO_TIME(5000);

// The yes/no box's deep blue panel shows below its buttons.
inline bool ShowsDialog(const fs::path& shot) {
    const std::string rgb = Pixel(shot, 600, 492);
    return Channel(rgb, 2) >= 55 && Channel(rgb, 0) <= 40 && Channel(rgb, 1) <= 45;
}

// The study's opening: the hero's two phrases, then the tutorial popup at the inventory that the next
// click closes, each clicked away on the empty floor.
inline void PassTheStudyIntro(const XServer& x) {
    for (int i = 0; i < 3; ++i)
        Click(x, 900, 650);
}

// Window pixels (y down) of the six things to find in the study.
struct Find {
    const char* name;
    int x;
    int y;
};
constexpr Find FINDS[] = {{"key", 360, 577},   {"cup", 285, 315},     {"book", 412, 417},
                          {"apple", 885, 277}, {"feather", 607, 578}, {"candle", 787, 385}};

// The little-endian bytes of a u32, as the player files store counts.
inline std::string Le32(uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// After the logo: types the first player's name into the enter-name dialog and accepts it.
inline void EnterFirstName(const XServer& x, const std::string& name) {
    x.Tool("xdotool mousemove " + std::to_string(DIALOG_NAME_X) + " " + std::to_string(DIALOG_NAME_Y));
    x.Tool("xdotool type --delay 80 '" + name + "'");
    std::this_thread::sleep_for(milliseconds(300));
    Click(x, DIALOG_LEFT_BUTTON_X, DIALOG_BUTTON_Y);
}

// Xvfb, xdotool and ImageMagick, which the tests drive the program with.
inline bool HaveXTools() {
    return Have("Xvfb") && Have("xdotool") && Have("convert");
}

// Programs started from now on draw on the test's X server and play no sound.
inline void UseXServer(const XServer& x) {
    setenv("DISPLAY", x.m_display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// The program in the test's home, its standard error kept in a file there.
inline ProgramLaunch HomeLaunch() {
    ProgramLaunch launch;
    launch.working_dir = TestHome();
    launch.error_file = TestHome() / "stderr.log";
    return launch;
}

// From the logo to the first location: the first player's name, then a new game; false when the
// location did not load.
inline bool StartNewGame(const XServer& x, const std::string& name) {
    std::this_thread::sleep_for(LOGO_TIME);
    EnterFirstName(x, name);
    Click(x, MENU_NEW_GAME_X, MENU_NEW_GAME_Y);
    if (!WaitUntil([] { return LogHas("Location loaded: location_1\\location_1"); }, seconds(30)))
        return false;
    std::this_thread::sleep_for(milliseconds(1500)); // the loading cover fades out
    return true;
}

// Between two levels: once the first stage window (a comics form) shows, clicks on the middle of the
// bottom of the screen, which moves a comics on and closes it after its prompt, until the log has the
// line that ends the stage (the next level loaded). False when the window does not show or the line
// does not come.
inline bool ClickThroughStage(const XServer& x, const std::string& first_window, const std::string& until) {
    if (!WaitUntil([&] { return LogHas("Stage window shown: " + first_window); }, seconds(20)))
        return false;
    for (int i = 0; i < 30 && !LogHas(until); ++i) {
        Click(x, 512, 740);
        std::this_thread::sleep_for(milliseconds(300));
    }
    return WaitUntil([&] { return LogHas(until); }, seconds(10));
}

// The profile file of the player named "Player".
inline fs::path PlayerFile() {
    return UserFolder() / "usersdata" / "profiles" / "8010897121101114.prf";
}

// The saved game moved from the study to the attic: the profile ends with the current location's name.
inline bool MoveSavedGameToTheAttic(const fs::path& file) {
    std::string profile = ReadWholeFile(file);
    const std::string study = Le32(10) + "location_1";
    if (profile.size() < study.size() || profile.compare(profile.size() - study.size(), study.size(), study) != 0)
        return false;
    profile.replace(profile.size() - study.size(), study.size(), Le32(10) + "location_3");
    WriteWholeFile(file, profile);
    return true;
}

// A game resumed in the attic: a first run makes the player "Player" and saves the game at exit, the saved
// game is moved to the attic, and a second run, pid, continues it there with a fresh log. False, with no
// run left, when a step fails.
inline bool ResumeInTheAttic(const XServer& x, const ProgramLaunch& launch, pid_t& pid) {
    pid = -1;
    const pid_t first = StartProgram(launch);
    if (first <= 0)
        return false;
    const bool started = StartNewGame(x, "Player");
    kill(first, SIGTERM);
    if (WaitForExit(first, seconds(20)) != 0 || !started || !MoveSavedGameToTheAttic(PlayerFile()))
        return false;
    fs::remove(UserFolder() / "qvlmar.html");
    pid = StartProgram(launch);
    if (pid <= 0)
        return false;
    std::this_thread::sleep_for(LOGO_TIME);
    Click(x, MENU_NEW_GAME_X, MENU_NEW_GAME_Y); // the player is current already
    if (!WaitUntil([] { return LogHas("Location loaded: location_3\\location_3"); }, seconds(30))) {
        kill(pid, SIGTERM);
        WaitForExit(pid, seconds(20));
        pid = -1;
        return false;
    }
    std::this_thread::sleep_for(milliseconds(1500)); // the loading cover fades out
    return true;
}

// The comics between the study and the garden hall.
constexpr const char* STUDY_TO_HALL_COMICS = "gui\\comics\\comics_1";

} // namespace e2e
