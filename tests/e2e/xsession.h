// What the e2e tests that play the sample game share: an X server of their own, the tools run against it
// (xdotool, imagemagick), the program's log and user folder, and screenshot pixels.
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

namespace xsession {

namespace fs = std::filesystem;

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

// Xvfb, xdotool and imagemagick are all there.
inline bool HaveXTools() {
    return Have("Xvfb") && Have("xdotool") && Have("convert");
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
        m_ready = m_pid > 0 && WaitUntil([&] { return fs::exists(socket); }, std::chrono::seconds(10));
    }
    ~XServer() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            WaitForExit(m_pid, std::chrono::seconds(10));
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Points this process's SDL at the server, without sound.
    void UseForPrograms() const {
        setenv("DISPLAY", m_display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    std::string Tool(const std::string& command) const { return Run("DISPLAY=" + m_display + " " + command); }
    // A left click at a window pixel, held over a few frames so that the frame's poll sees the press.
    void Click(int x, int y) const {
        using std::chrono::milliseconds;
        Tool("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y));
        std::this_thread::sleep_for(milliseconds(150));
        Tool("xdotool mousedown 1");
        std::this_thread::sleep_for(milliseconds(120));
        Tool("xdotool mouseup 1");
        std::this_thread::sleep_for(milliseconds(300));
    }
    // Writes a screenshot of the whole screen.
    void Shoot(const fs::path& file) const { Tool("import -window root '" + file.string() + "'"); }

    std::string m_display;
    pid_t m_pid = -1;
    bool m_ready = false;
};

// The logo lies over the first location, taking every click, until its animation has played.
constexpr std::chrono::milliseconds LOGO_TIME(5000);

// Window pixels (y down) of the six things to find in the study, as its picture places them.
struct Find {
    const char* name;
    int x;
    int y;
};
constexpr Find FINDS[] = {{"key", 360, 577},   {"cup", 285, 315},     {"book", 412, 417},
                          {"apple", 885, 277}, {"feather", 607, 578}, {"candle", 787, 385}};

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
    const std::string at = "p{" + std::to_string(x) + "," + std::to_string(y) + "}";
    return Run("convert '" + shot.string() + "' -format '%[fx:int(255*" + at + ".r)],%[fx:int(255*" + at +
               ".g)],%[fx:int(255*" + at + ".b)]' info:");
}

inline int Channel(const std::string& rgb, int index) {
    size_t at = 0;
    for (int i = 0; i < index; ++i)
        at = rgb.find(',', at) + 1;
    return std::atoi(rgb.c_str() + at);
}

inline std::string Le32(uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

} // namespace xsession
