// What the tests that drive the real program under Xvfb share: an X server of the test's own, the tools
// run on it, screenshots and their pixels, mouse clicks, and the program's folder of user data.
#pragma once

#include "test_support.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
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

// An X server of its own for the test process. Xvfb picks the display itself: it takes the first number
// whose lock it can create and tells it through a pipe once it accepts connections, so no test draws on
// or clicks into a display that another program holds.
class XServer {
public:
    // A screen of the game's own size unless another is given ("1920x1080").
    explicit XServer(const std::string& screen = "1024x768") {
        int pipe_ends[2];
        if (pipe2(pipe_ends, O_CLOEXEC) != 0)
            return;
        // The write end as fd 3 of Xvfb: dup2 clears its close-on-exec there only.
        constexpr int DISPLAY_FD = 3;
        std::vector<std::string> words = {"/usr/bin/Xvfb", "-displayfd", std::to_string(DISPLAY_FD), "-screen", "0",
                                          screen + "x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        const std::string log = (TestHome() / "xvfb.log").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], DISPLAY_FD);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(pipe_ends[1]);
        if (m_pid > 0)
            m_display = ReadDisplay(pipe_ends[0]);
        close(pipe_ends[0]);
        m_ready = !m_display.empty();
    }
    ~XServer() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            if (WaitForExit(m_pid, seconds(10)) == -1) {
                kill(m_pid, SIGKILL);
                WaitForExit(m_pid, seconds(10));
            }
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    std::string Tool(const std::string& command) const { return Run("DISPLAY=" + m_display + " " + command); }
    std::string m_display;
    pid_t m_pid = -1;
    bool m_ready = false;

private:
    // ":N" from the number Xvfb writes when it is ready; empty when it ends or says nothing within a minute.
    static std::string ReadDisplay(int fd) {
        std::string number;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd ready = {fd, POLLIN, 0};
            if (poll(&ready, 1, 1000) <= 0)
                continue;
            char c = 0;
            if (read(fd, &c, 1) != 1)
                return {}; // Xvfb ended without a display
            if (c == '\n')
                return number.empty() ? std::string() : ":" + number;
            if (c < '0' || c > '9')
                return {};
            number += c;
        }
        return {};
    }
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

// Window pixels (y down) of a point of the screen.
struct ScreenPoint {
    int x;
    int y;
};
// The phone's keys: three columns 90 apart, 1 2 3 at the top, 0 below 8.
inline ScreenPoint PhoneKey(char digit) {
    const int d = digit - '0';
    const int column = d == 0 ? 1 : (d - 1) % 3;
    const int row = d == 0 ? 3 : (d - 1) / 3;
    return {422 + 90 * column, 288 + 90 * row};
}
// The safe's keys: three columns 90 apart, 1 2 3 at the top, then clear, 0 and enter ("E") in the fourth row.
inline ScreenPoint SafeKey(char key) {
    if (key == '0')
        return {512, 578};
    if (key == 'E')
        return {602, 578};
    const int d = key - '1';
    return {422 + 90 * (d % 3), 308 + 90 * (d / 3)};
}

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

// The text after the last occurrence of prefix in the log, up to the end of its line.
inline std::string LastLogValue(const std::string& prefix) {
    const std::string log = Log();
    const size_t at = log.rfind(prefix);
    if (at == std::string::npos)
        return {};
    const size_t start = at + prefix.size();
    const size_t end = log.find_first_of("<\r\n", start);
    return log.substr(start, end - start);
}

// A thing to find in an i-spy search.
struct Thing {
    std::string name;
    int x;
    int y;
};

// The things of a search form as its model sources place them, in window pixels (y down).
inline std::vector<Thing> SearchThings(const std::string& form) {
    std::string folder = form;
    for (char& c : folder)
        if (c == '\\')
            c = '/';
    const fs::path root = fs::path(QV_SOURCE_DIR) / "content" / "data" / folder;
    std::vector<Thing> things;
    std::ifstream list(root.string() + ".resource");
    std::string line;
    while (std::getline(list, line)) {
        const size_t at = line.find("<window name=\"");
        if (at == std::string::npos || line.find("item=\"true\"") == std::string::npos)
            continue;
        const size_t start = at + 14;
        const std::string name = line.substr(start, line.find('"', start) - start);
        std::ifstream model(root / (name + ".model"));
        std::string model_line;
        while (std::getline(model, model_line))
            if (model_line.rfind("box ", 0) == 0) {
                std::istringstream box(model_line.substr(4));
                float x0, y0, z0, x1, y1;
                box >> x0 >> y0 >> z0 >> x1 >> y1;
                things.push_back({name, static_cast<int>((x0 + x1) / 2), 768 - static_cast<int>((y0 + y1) / 2)});
                break;
            }
    }
    return things;
}

// Clicks away the search's first tutorial steps, one click each: the pointers, whose popup holds the
// input until then, and the hero's phrase in its bubble at the top.
inline void ClickAwayTutorialSteps(const XServer& x) {
    size_t seen = 0;
    for (int i = 0; i < 6; ++i) {
        std::this_thread::sleep_for(milliseconds(900));
        size_t shown = 0;
        const std::string log = Log();
        for (size_t at = log.find("Tutorial pointer: ispy"); at != std::string::npos;
             at = log.find("Tutorial pointer: ispy", at + 1))
            ++shown;
        const std::string bubble = Pixel(Shot(x, "ispy_step"), 240, 180);
        const bool phrase = Channel(bubble, 2) > Channel(bubble, 0) + 20;
        if (shown == seen && !phrase)
            return;
        seen = shown;
        Click(x, 512, 740);
    }
}

} // namespace e2e
