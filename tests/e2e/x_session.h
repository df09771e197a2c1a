// Helpers of the end-to-end tests that drive the real program under an X server of their own: the
// server, xdotool clicks, screenshot pixels, the program's log and the saved profile's records.
#pragma once

#include "test_support.h"

#include <chrono>
#include <csignal>
#include <cstdint>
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

// The logo lies over the first location, taking every click, until its animation has played.
inline constexpr milliseconds LOGO_TIME(5000);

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
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    std::string Tool(const std::string& command) const { return Run("DISPLAY=" + m_display + " " + command); }
    void MoveTo(int px, int py) const {
        Tool("xdotool mousemove " + std::to_string(px) + " " + std::to_string(py));
        std::this_thread::sleep_for(milliseconds(200));
    }
    // Held over a few frames, so that the frame's poll sees the press.
    void Press() const {
        Tool("xdotool mousedown 1");
        std::this_thread::sleep_for(milliseconds(200));
    }
    void Release() const {
        Tool("xdotool mouseup 1");
        std::this_thread::sleep_for(milliseconds(300));
    }
    void Click(int px, int py) const {
        MoveTo(px, py);
        Press();
        Release();
    }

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

inline std::string Profile() {
    return ReadWholeFile(UserFolder() / "usersdata" / "profiles" / "8010897121101114.prf");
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

} // namespace e2e
