// What the tests that drive the real program under Xvfb share: an X server of the test's own, the tools
// run on it, screenshots and their pixels, mouse clicks, and the program's folder of user data.
#pragma once

#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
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

// The process ids of the test's running programs (its children named "qvlmar").
inline std::vector<pid_t> Programs() {
    std::vector<pid_t> programs;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // "pid (comm) state ppid ...": the name stands in brackets, the parent's id two words after.
        const std::string stat = ReadWholeFile(entry.path() / "stat");
        const size_t close = stat.rfind(')');
        if (close == std::string::npos || stat.find("(qvlmar)") == std::string::npos)
            continue;
        std::istringstream rest(stat.substr(close + 1));
        std::string state;
        pid_t parent = 0;
        rest >> state >> parent;
        if (parent == getpid())
            programs.push_back(static_cast<pid_t>(std::atoi(name.c_str())));
    }
    return programs;
}

// The CPU time (ns) the main threads of the test's running programs have had; -1 when none runs. Their
// frames are drawn there, so a screen that stands still while it grows shows frames that changed nothing.
inline int64_t ProgramRunTime() {
    const std::vector<pid_t> programs = Programs();
    if (programs.empty())
        return -1;
    int64_t total = 0;
    for (pid_t pid : programs)
        total += std::atoll(ReadWholeFile("/proc/" + std::to_string(pid) + "/schedstat").c_str());
    return total;
}

// QV_E2E_STALL_MS=n stops the test's programs for n ms out of every n + 250 ms (SIGSTOP, SIGCONT), as a
// machine loaded far beyond its cores starves them: a wait that the screen of a stopped program fools
// fails so. A click lets them run while it lasts, so that it is not lost to the pulses.
class StallPulses {
public:
    static StallPulses& Instance() {
        static StallPulses pulses;
        return pulses;
    }
    // While one is held the programs run.
    void Hold() {
        if (m_stop.count() == 0)
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_holds;
        Signal(SIGCONT);
    }
    void Release() {
        if (m_stop.count() == 0)
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_holds;
    }

private:
    StallPulses() : m_stop(std::atoi(std::getenv("QV_E2E_STALL_MS") ? std::getenv("QV_E2E_STALL_MS") : "0")) {
        if (m_stop.count() == 0)
            return;
        std::atexit([] { Signal(SIGCONT); });
        std::thread([this] {
            for (;;) {
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    if (m_holds == 0)
                        Signal(SIGSTOP);
                }
                std::this_thread::sleep_for(m_stop);
                Signal(SIGCONT);
                std::this_thread::sleep_for(milliseconds(250));
            }
        }).detach();
    }
    static void Signal(int signal) {
        for (pid_t pid : Programs())
            kill(pid, signal);
    }
    const milliseconds m_stop;
    std::mutex m_mutex;
    int m_holds = 0;
};

// An X server of its own for the test process, on a display whose lock file and sockets no other server
// holds: Xvfb's own pick looks at the lock alone, which a server in another mount namespace or one started
// with -displayfd does not write, and clients of a display whose socket another server holds reach that
// server. A display that does not come up is left for the next free one; m_failure
// names each that was tried when none came up.
class XServer {
public:
    // A screen of the game's own size unless another is given ("1920x1080").
    explicit XServer(const std::string& screen = "1024x768") {
        StallPulses::Instance();
        // Tests that start together begin at different numbers, so they seldom try the same one.
        constexpr int FIRST = 100, COUNT = 900, TRIES = 10;
        const int start = static_cast<int>(getpid()) % COUNT;
        int tries = 0;
        for (int i = 0; i < COUNT && tries < TRIES && !m_ready; ++i) {
            const int number = FIRST + (start + i) % COUNT;
            if (!DisplayFree(number))
                continue;
            ++tries;
            m_ready = Start(number, screen);
        }
        if (!m_ready)
            m_failure = "no X server came up: " + (m_failure.empty() ? std::string("no free display") : m_failure);
    }
    ~XServer() { Stop(); }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    std::string Tool(const std::string& command) const { return Run("DISPLAY=" + m_display + " " + command); }
    std::string m_display;
    pid_t m_pid = -1;
    bool m_ready = false;
    std::string m_failure;

    // No lock file, no socket file and no abstract socket of that display.
    static bool DisplayFree(int number) {
        const std::string n = std::to_string(number);
        std::error_code error;
        if (fs::exists("/tmp/.X" + n + "-lock", error) || fs::exists("/tmp/.X11-unix/X" + n, error))
            return false;
        const std::string name = "@/tmp/.X11-unix/X" + n;
        std::ifstream sockets("/proc/net/unix");
        std::string line;
        while (std::getline(sockets, line))
            if (line.size() >= name.size() && line.compare(line.size() - name.size(), name.size(), name) == 0)
                return false;
        return true;
    }

private:
    // Xvfb on that display; true once it accepts clients there and its socket file stands (it ends when
    // it cannot bind its sockets; with -displayfd it writes no lock file).
    bool Start(int number, const std::string& screen) {
        int pipe_ends[2];
        if (pipe2(pipe_ends, O_CLOEXEC) != 0)
            return false;
        // The write end as fd 3 of Xvfb: dup2 clears its close-on-exec there only.
        constexpr int DISPLAY_FD = 3;
        const std::string display = ":" + std::to_string(number);
        std::vector<std::string> words = {
            "/usr/bin/Xvfb", display,     "-displayfd", std::to_string(DISPLAY_FD), "-screen", "0",
            screen + "x24",  "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        const fs::path log = TestHome() / "xvfb.log";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], DISPLAY_FD);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(pipe_ends[1]);
        std::string ready;
        if (m_pid > 0)
            ready = ReadDisplay(pipe_ends[0]);
        close(pipe_ends[0]);
        std::string why;
        if (m_pid <= 0)
            why = "Xvfb did not start";
        else if (ready != display)
            why = "Xvfb ended or said nothing (" + LastLine(ReadWholeFile(log)) + ")";
        else if (std::error_code error; !fs::exists("/tmp/.X11-unix/X" + std::to_string(number), error))
            why = "its socket file is not there";
        if (why.empty()) {
            m_display = display;
            return true;
        }
        Stop();
        m_failure += (m_failure.empty() ? "" : "; ") + display + ": " + why;
        return false;
    }

    void Stop() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            if (WaitForExit(m_pid, seconds(10)) == -1) {
                kill(m_pid, SIGKILL);
                WaitForExit(m_pid, seconds(10));
            }
        }
        m_pid = -1;
    }

    // The last line of a text that is not empty.
    static std::string LastLine(const std::string& text) {
        std::istringstream lines(text);
        std::string line, last = "no output";
        while (std::getline(lines, line))
            if (!line.empty())
                last = line;
        return last;
    }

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

// How many times the log holds a text.
inline size_t LogCount(const std::string& text) {
    const std::string log = Log();
    size_t count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
        ++count;
    return count;
}

// The colour of a screenshot pixel as "r,g,b".
inline std::string Pixel(const fs::path& shot, int x, int y) {
    std::string text = Run("convert '" + shot.string() + "' -format '%[fx:int(255*p{" + std::to_string(x) + "," +
                           std::to_string(y) + "}.r)],%[fx:int(255*p{" + std::to_string(x) + "," + std::to_string(y) +
                           "}.g)],%[fx:int(255*p{" + std::to_string(x) + "," + std::to_string(y) + "}.b)]' info:");
    return text;
}

// The colours of several pixels of a screenshot, each as "r,g,b", read in one go.
inline std::vector<std::string> Pixels(const fs::path& shot, const std::vector<std::pair<int, int>>& points) {
    std::string format;
    for (const auto& [x, y] : points) {
        const std::string at = "p{" + std::to_string(x) + "," + std::to_string(y) + "}";
        format += "%[fx:int(255*" + at + ".r)],%[fx:int(255*" + at + ".g)],%[fx:int(255*" + at + ".b)] ";
    }
    std::istringstream words(Run("convert '" + shot.string() + "' -format '" + format + "' info:"));
    std::vector<std::string> colours(points.size());
    for (std::string& colour : colours)
        words >> colour;
    return colours;
}

inline int Channel(const std::string& rgb, int index) {
    size_t at = 0;
    for (int i = 0; i < index; ++i)
        at = rgb.find(',', at) + 1;
    return std::atoi(rgb.c_str() + at);
}

// Moves the pointer there and holds the left button over a few frames, so that the frame's poll sees it.
inline void Click(const XServer& x, int px, int py) {
    StallPulses::Instance().Hold();
    x.Tool("xdotool mousemove " + std::to_string(px) + " " + std::to_string(py));
    std::this_thread::sleep_for(milliseconds(150));
    x.Tool("xdotool mousedown 1");
    std::this_thread::sleep_for(milliseconds(120));
    x.Tool("xdotool mouseup 1");
    std::this_thread::sleep_for(milliseconds(300));
    StallPulses::Instance().Release();
}

// The last screenshot taken, which a failed wait names so that the screen can be looked at (the test's
// home is kept when a test fails).
inline fs::path& LastShot() {
    static fs::path shot;
    return shot;
}

// QV_E2E_SHOT_DELAY_MS=n waits that long before each screenshot: a screen that lasts less than that
// (the logo lasts three seconds) is then never seen, which no test may need.
inline milliseconds ShotDelay() {
    static const milliseconds delay(
        std::atoi(std::getenv("QV_E2E_SHOT_DELAY_MS") ? std::getenv("QV_E2E_SHOT_DELAY_MS") : "0"));
    return delay;
}

// A screenshot of the whole screen.
inline fs::path Shot(const XServer& x, const std::string& name) {
    if (ShotDelay().count() > 0)
        std::this_thread::sleep_for(ShotDelay());
    const fs::path shot = TestHome() / (name + ".png");
    x.Tool("import -window root '" + shot.string() + "'");
    LastShot() = shot;
    return shot;
}

// How long a wait for the program may take. The program's animations run on its own clock, which a
// loaded machine slows down: the bounds are generous, and a test waits for what it needs, never a time.
constexpr seconds WAIT_LIMIT(90);

// Polls a condition until it holds; on failure the result says what was awaited, for how long, and
// where the last screenshot lies.
inline testing::AssertionResult WaitFailed(const std::string& what, milliseconds limit) {
    return testing::AssertionFailure() << "waited " << limit.count() / 1000.0 << " s for " << what
                                       << "; last screenshot: "
                                       << (LastShot().empty() ? std::string("none") : LastShot().string());
}

template <typename Condition>
testing::AssertionResult WaitFor(const std::string& what, Condition condition, milliseconds limit = WAIT_LIMIT) {
    if (WaitUntil(condition, limit))
        return testing::AssertionSuccess();
    return WaitFailed(what, limit);
}

inline testing::AssertionResult WaitForLog(const std::string& text, milliseconds limit = WAIT_LIMIT) {
    return WaitFor(
        "the log line \"" + text + "\"", [&] { return LogHas(text); }, limit);
}

// Takes screenshots until one shows what the condition asks of it.
template <typename Condition>
testing::AssertionResult WaitForScreen(const XServer& x, const std::string& what, Condition condition,
                                       milliseconds limit = WAIT_LIMIT) {
    return WaitFor(
        "the screen to show " + what, [&] { return condition(Shot(x, "waiting")); }, limit);
}

// The screen's raw pixels.
inline std::string ScreenBytes(const XServer& x) {
    const fs::path raw = TestHome() / "still.rgb";
    x.Tool("import -window root -depth 8 'rgb:" + raw.string() + "'");
    return ReadWholeFile(raw);
}

// The pixels that differ between two raw screens of the same size; all of them when the sizes differ.
inline size_t ChangedPixels(const std::string& a, const std::string& b) {
    if (a.size() != b.size() || a.empty())
        return std::max(a.size(), b.size()) / 3 + 1;
    size_t changed = 0;
    for (size_t i = 0; i + 2 < a.size(); i += 3)
        changed += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return changed;
}

// Two raw screens differ by more than a blinking caret or a glint (0.25 % of the pixels).
inline bool Differ(const std::string& a, const std::string& b) {
    return a.empty() || b.empty() || ChangedPixels(a, b) * 400 >= a.size() / 3;
}

// The CPU time a program's main thread spends on a good few of its frames.
constexpr int64_t STILL_RUN_NS = 20'000'000;

// Waits until the screen has stopped changing, but for a blinking caret or a glint, while the program
// drew a good few frames: what moved, faded or flew has arrived. A starved program draws nothing new for a
// while, so two screens alike are not enough. A scene that never stands still only costs the bound; the
// test's own checks then tell what is wrong. A pause of the scene's own before an effect starts also
// stands still: a test that needs the effect waits for its sign first.
inline testing::AssertionResult WaitForStill(const XServer& x, milliseconds limit = seconds(30)) {
    std::string last = ScreenBytes(x);
    int64_t since = ProgramRunTime();
    return WaitFor(
        "the screen to stand still while the program ran",
        [&] {
            std::this_thread::sleep_for(milliseconds(200));
            std::string now = ScreenBytes(x);
            const int64_t ran = ProgramRunTime();
            if (Differ(now, last)) {
                last = std::move(now);
                since = ran;
                return false;
            }
            return ran < 0 || since < 0 || ran - since >= STILL_RUN_NS;
        },
        limit);
}

// Waits until the screen differs from before, raw screen bytes taken before the action that changes it.
inline testing::AssertionResult WaitForChange(const XServer& x, const std::string& before,
                                              milliseconds limit = WAIT_LIMIT) {
    return WaitFor(
        "the screen to change", [&] { return Differ(ScreenBytes(x), before); }, limit);
}

// The animation that an action started has finished: the screen has changed from before (taken before
// the action) and then stands still.
inline testing::AssertionResult WaitForChangeThenStill(const XServer& x, const std::string& before,
                                                       milliseconds limit = WAIT_LIMIT) {
    if (auto changed = WaitForChange(x, before, limit); !changed)
        return changed;
    return WaitForStill(x);
}

// Clicks there until the condition holds: the program takes no click while something flies or opens.
template <typename Condition>
testing::AssertionResult ClickUntil(const XServer& x, int px, int py, const std::string& what, Condition condition,
                                    milliseconds limit = WAIT_LIMIT) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        Click(x, px, py);
        if (WaitUntil(condition, milliseconds(1500)))
            return testing::AssertionSuccess();
    }
    return WaitFailed(what + " after clicks at " + std::to_string(px) + "," + std::to_string(py), limit);
}

// Clicks there once and waits for what the click starts to finish: the screen changes and then stands
// still.
inline testing::AssertionResult ClickAndSettle(const XServer& x, int px, int py, milliseconds limit = WAIT_LIMIT) {
    const std::string before = ScreenBytes(x);
    Click(x, px, py);
    return WaitForChangeThenStill(x, before, limit);
}

// Clicks there until the condition holds, giving each click seconds to show: a click whose press and
// release fall between two of the program's input polls is lost, and one that arrived shows within a few of
// its frames. For a click that must not come twice, as a digit of a number or a turn of a tile does.
template <typename Condition>
testing::AssertionResult ClickUntilShown(const XServer& x, int px, int py, const std::string& what, Condition condition,
                                         milliseconds per_click = seconds(10), int clicks = 5) {
    for (int i = 0; i < clicks; ++i) {
        Click(x, px, py);
        if (WaitUntil(condition, per_click))
            return testing::AssertionSuccess();
    }
    return WaitFailed(what + " after " + std::to_string(clicks) + " clicks at " + std::to_string(px) + "," +
                          std::to_string(py),
                      per_click * clicks);
}

// A rectangle of the screen in window pixels (y down), its right and bottom edges outside.
struct ScreenRect {
    int x0, y0, x1, y1;
};

// The raw pixels of a rectangle of the screen.
inline std::string RegionBytes(const XServer& x, const ScreenRect& r) {
    const fs::path raw = TestHome() / "region.rgb";
    x.Tool("import -window root -crop " + std::to_string(r.x1 - r.x0) + "x" + std::to_string(r.y1 - r.y0) + "+" +
           std::to_string(r.x0) + "+" + std::to_string(r.y0) + " -depth 8 'rgb:" + raw.string() + "'");
    return ReadWholeFile(raw);
}

// Clicks a key until the rectangle that shows what it typed has changed (a display of digits).
inline testing::AssertionResult TypeKey(const XServer& x, int px, int py, const ScreenRect& display,
                                        const std::string& what) {
    const std::string before = RegionBytes(x, display);
    return ClickUntilShown(x, px, py, what + " on the display", [&] { return RegionBytes(x, display) != before; });
}

// Window pixels of the sample game's menu and dialogs (y down).
constexpr int MENU_NEW_GAME_X = 512, MENU_NEW_GAME_Y = 270;
constexpr int DIALOG_LEFT_BUTTON_X = 412, DIALOG_RIGHT_BUTTON_X = 612, DIALOG_BUTTON_Y = 464;
constexpr int DIALOG_NAME_X = 512, DIALOG_NAME_Y = 410;

// The screenshot's pixel there has that colour, each channel within 8.
inline bool ShowsColour(const fs::path& shot, int x, int y, const int (&colour)[3]) {
    const std::string rgb = Pixel(shot, x, y);
    for (int i = 0; i < 3; ++i)
        if (std::abs(Channel(rgb, i) - colour[i]) > 8)
            return false;
    return true;
}

// The deep blue of a menu screen's board at that pixel.
inline bool ShowsBoard(const fs::path& shot, int x, int y) {
    return ShowsColour(shot, x, y, {27, 34, 64});
}

// The main menu's green buttons, "New game" at the top and "Leave" at the bottom.
inline bool ShowsMainMenu(const fs::path& shot) {
    return ShowsColour(shot, 600, 285, {32, 73, 65}) && ShowsColour(shot, 600, 635, {32, 73, 65});
}

// The game menu's board, open over the game.
inline bool ShowsGameMenu(const fs::path& shot) {
    return ShowsBoard(shot, 790, 570);
}

// The yes/no box's deep blue panel shows below its buttons.
inline bool ShowsDialog(const fs::path& shot) {
    const std::string rgb = Pixel(shot, 600, 492);
    return Channel(rgb, 2) >= 55 && Channel(rgb, 0) <= 40 && Channel(rgb, 1) <= 45;
}

// How far below its place at the top of the screen the hero's speech bubble shows: 0, or 553 at the bottom
// while a puzzle fills the top; -1 without one. It shows its gold rim at the top, and its deep blue glass
// in the margins that the text leaves. The glass lets an eighth of what lies below through: over a bright
// plate it is still dark and bluer than red, if by less. One margin point may lie under the pointer.
inline int BubbleOffset(const fs::path& shot) {
    for (const int dy : {0, 553}) {
        const std::vector<std::string> colours =
            Pixels(shot, {{512, 62 + dy}, {232, 133 + dy}, {792, 133 + dy}, {512, 80 + dy}, {512, 190 + dy}});
        const std::string& rim = colours[0];
        if (Channel(rim, 0) <= 150 || Channel(rim, 2) >= 120)
            continue;
        int glass = 0;
        for (size_t i = 1; i < colours.size(); ++i) {
            const std::string& rgb = colours[i];
            glass += Channel(rgb, 0) < 65 && Channel(rgb, 1) < 75 && Channel(rgb, 2) > 40 && Channel(rgb, 2) < 100 &&
                     Channel(rgb, 2) >= Channel(rgb, 0) + 4;
        }
        if (glass >= 3)
            return dy;
    }
    return -1;
}
inline bool ShowsBubble(const fs::path& shot) {
    return BubbleOffset(shot) >= 0;
}

// Once the hero's phrase shows, clicks there until it has gone, and waits for what follows to finish. A
// phrase may come after a pause of the scene's own, which a screen that stands still does not tell; a click
// gets seconds to close it, as a second one would close what comes next.
inline testing::AssertionResult ReadThePhrase(const XServer& x, int px, int py) {
    if (auto shown = WaitForScreen(x, "the hero's phrase", ShowsBubble); !shown)
        return shown;
    if (auto read = ClickUntilShown(x, px, py, "the phrase closed", [&] { return !ShowsBubble(Shot(x, "phrase")); });
        !read)
        return read;
    WaitForStill(x);
    return testing::AssertionSuccess();
}

// Where the bubble's three lines of text stand when it shows at the top.
constexpr ScreenRect PHRASE_TEXT{242, 86, 782, 180};

// The hero's phrases one after the other, each clicked on there once it shows whole: the first may come
// after a pause of the scene's own, and the next takes the bubble's text or comes once it has gone.
inline testing::AssertionResult ReadPhrases(const XServer& x, int px, int py, int count) {
    for (int i = 0; i < count; ++i) {
        // A bubble that still shows once the screen stands still, not one fading in or out.
        int dy = -1;
        if (auto shown = WaitForScreen(x, "the hero's phrase " + std::to_string(i + 1),
                                       [&](const fs::path& shot) {
                                           if (!ShowsBubble(shot))
                                               return false;
                                           WaitForStill(x);
                                           dy = BubbleOffset(Shot(x, "phrase"));
                                           return dy >= 0;
                                       });
            !shown)
            return shown;
        const ScreenRect lines{PHRASE_TEXT.x0, PHRASE_TEXT.y0 + dy, PHRASE_TEXT.x1, PHRASE_TEXT.y1 + dy};
        const std::string text = RegionBytes(x, lines);
        if (auto read = ClickUntilShown(x, px, py, "the phrase read on", [&] { return RegionBytes(x, lines) != text; });
            !read)
            return read;
    }
    return WaitForStill(x);
}

// The study's opening: the hero's two phrases, then the tutorial popup at the inventory that the next
// click closes, each clicked away on the empty floor.
inline testing::AssertionResult PassTheStudyIntro(const XServer& x) {
    if (auto read = ReadPhrases(x, 900, 650, 2); !read)
        return read;
    // The popup, by its log line: it may come after the screen has stood still.
    if (auto shown = WaitForLog("Tutorial pointer: "); !shown)
        return shown;
    return ClickAndSettle(x, 900, 650);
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
inline void Click(const XServer& x, ScreenPoint point) {
    Click(x, point.x, point.y);
}
template <typename Condition>
testing::AssertionResult ClickUntil(const XServer& x, ScreenPoint point, const std::string& what, Condition condition,
                                    milliseconds limit = WAIT_LIMIT) {
    return ClickUntil(x, point.x, point.y, what, condition, limit);
}
inline testing::AssertionResult ClickAndSettle(const XServer& x, ScreenPoint point) {
    return ClickAndSettle(x, point.x, point.y);
}
inline testing::AssertionResult TypeKey(const XServer& x, ScreenPoint point, const ScreenRect& display,
                                        const std::string& what) {
    return TypeKey(x, point.x, point.y, display, what);
}
// Where the phone shows the number dialled, and the safe the number typed.
constexpr ScreenRect PHONE_DISPLAY{377, 158, 647, 198};
constexpr ScreenRect SAFE_DISPLAY{352, 168, 672, 238};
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

// The log's entry of a click that the scene's script took (the whole entry: "note" is not "notebook").
inline bool Clicked(const std::string& name) {
    return LogHas("Click: " + name + "<BR>");
}

// Clicks a thing until the script takes the click: it takes none while a find flies or a close-up opens.
inline testing::AssertionResult ClickToTake(const XServer& x, int px, int py, const std::string& name) {
    return ClickUntil(x, px, py, "the click on " + name, [&] { return Clicked(name); });
}
inline testing::AssertionResult ClickToTake(const XServer& x, ScreenPoint point, const std::string& name) {
    return ClickToTake(x, point.x, point.y, name);
}

// Clicks a thing until the script takes the click, then waits for what that starts to finish.
inline testing::AssertionResult TakeAndSettle(const XServer& x, int px, int py, const std::string& name) {
    const std::string before = ScreenBytes(x);
    if (auto taken = ClickToTake(x, px, py, name); !taken)
        return taken;
    return WaitForChangeThenStill(x, before);
}
inline testing::AssertionResult TakeAndSettle(const XServer& x, ScreenPoint point, const std::string& name) {
    return TakeAndSettle(x, point.x, point.y, name);
}

// The little-endian bytes of a u32, as the player files store counts.
inline std::string Le32(uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// After the logo: types the first player's name into the enter-name dialog once it shows, and accepts
// it; done when the dialog has gone.
inline testing::AssertionResult EnterFirstName(const XServer& x, const std::string& name) {
    if (auto shown = WaitForScreen(x, "the enter-name dialog", ShowsDialog); !shown)
        return shown;
    x.Tool("xdotool mousemove " + std::to_string(DIALOG_NAME_X) + " " + std::to_string(DIALOG_NAME_Y));
    x.Tool("xdotool type --delay 80 '" + name + "'");
    WaitForStill(x);
    Click(x, DIALOG_LEFT_BUTTON_X, DIALOG_BUTTON_Y);
    return WaitForScreen(x, "the enter-name dialog closed", [](const fs::path& shot) { return !ShowsDialog(shot); });
}

// Xvfb, xdotool and ImageMagick, which the tests drive the program with.
inline bool HaveXTools() {
    return Have("Xvfb") && Have("xdotool") && Have("convert");
}

// The opening of a test that plays the sample game on an empty user folder: skipped without the X tools,
// failed without the built sample data.
#define E2E_NEEDS_X_AND_THE_SAMPLE_GAME()                                                                              \
    do {                                                                                                               \
        if (!e2e::HaveXTools())                                                                                        \
            GTEST_SKIP() << "Xvfb, xdotool and imagemagick are needed";                                                \
        ASSERT_TRUE(fs::exists(fs::path(QV_BIN_DIR) / "data" / "levels")) << "the sample data is not built";           \
        fs::remove_all(e2e::UserFolder());                                                                             \
    } while (false)

// Programs started from now on draw on the test's X server and play no sound.
inline void UseXServer(const XServer& x) {
    setenv("DISPLAY", x.m_display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// A test that plays the sample game (see E2E_NEEDS_X_AND_THE_SAMPLE_GAME) on an X server of its own, of
// the game's screen size unless the test names another; the programs it starts draw there.
class SampleGamePlay : public testing::Test {
protected:
    explicit SampleGamePlay(std::string screen = "1024x768") : m_screen(std::move(screen)) {}
    void SetUp() override {
        E2E_NEEDS_X_AND_THE_SAMPLE_GAME();
        m_x = std::make_unique<XServer>(m_screen);
        ASSERT_TRUE(m_x->m_ready) << m_x->m_failure;
        UseXServer(*m_x);
    }
    // For a fixture's own set-up after this one: false when the test is skipped or has failed.
    static bool Ready() { return !IsSkipped() && !HasFatalFailure(); }
    const XServer& X() const { return *m_x; }

private:
    std::string m_screen;
    std::unique_ptr<XServer> m_x;
};

// The program in the test's home, its standard error kept in a file there.
inline ProgramLaunch HomeLaunch() {
    ProgramLaunch launch;
    launch.working_dir = TestHome();
    launch.error_file = TestHome() / "stderr.log";
    return launch;
}

// Sets the program's log and its standard error aside before a start writes them anew: a failed test
// keeps those of every start in its home, as run<n>.qvlmar.html and run<n>.stderr.log.
inline void SetLogsAside(const ProgramLaunch& launch = HomeLaunch()) {
    static int runs = 0;
    const fs::path log = UserFolder() / "qvlmar.html";
    std::error_code error;
    if (!fs::exists(log, error) && (launch.error_file.empty() || !fs::exists(launch.error_file, error)))
        return;
    const std::string run = (TestHome() / ("run" + std::to_string(++runs))).string();
    fs::rename(log, run + ".qvlmar.html", error);
    if (!launch.error_file.empty())
        fs::rename(launch.error_file, run + ".stderr.log", error);
}

// Starts the program on the test's X server, the logs of the start before set aside. A start that could
// not make its window ends with "Creation window failed" in its log: the program is started once more.
// -1 when it does not start.
inline pid_t StartGame(const ProgramLaunch& launch = HomeLaunch()) {
    for (int start = 0;; ++start) {
        SetLogsAside(launch);
        const pid_t pid = StartProgram(launch);
        if (pid <= 0 || start == 1)
            return pid;
        const bool failed =
            WaitUntil([] { return LogHas("Creation window failed") || LogHas("Logo window shown: "); }, WAIT_LIMIT) &&
            LogHas("Creation window failed");
        if (!failed)
            return pid;
        const std::string log = Log();
        const size_t at = log.find("Creation window failed");
        std::printf("%s: the program is started once more\n", log.substr(at, log.find('<', at) - at).c_str());
        if (WaitForExit(pid, seconds(20)) == -1) {
            kill(pid, SIGKILL);
            WaitForExit(pid, seconds(20));
        }
    }
}

// The mean colour of a whole screenshot as "r,g,b".
inline std::string MeanColour(const fs::path& shot) {
    return Run("convert '" + shot.string() +
               "' -resize 1x1! -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:");
}

// The logo's white screen around the emblem, where the window lies on the screen: bright on the whole.
inline bool ShowsLogo(const fs::path& shot) {
    const std::string rgb = MeanColour(shot);
    return Channel(rgb, 0) > 150 && Channel(rgb, 1) > 150 && Channel(rgb, 2) > 150;
}

// Neither the logo nor the black before the program's first frame.
inline bool ShowsAfterTheLogo(const fs::path& shot) {
    const std::string rgb = MeanColour(shot);
    const bool logo = Channel(rgb, 0) > 150 && Channel(rgb, 1) > 150 && Channel(rgb, 2) > 150;
    return !logo && Channel(rgb, 0) + Channel(rgb, 1) + Channel(rgb, 2) > 12;
}

// From the program's start past the logo: the menu stands on the screen and takes clicks. The logo lasts
// a few seconds only, so its log line tells that it came, and the wait is for what follows it: a screen
// past the logo that still shows so once it stands still (a shot during the logo's fade is no menu).
inline testing::AssertionResult WaitForMenu(const XServer& x) {
    if (auto shown = WaitForLog("Logo window shown: "); !shown)
        return shown;
    return WaitFor("the screen to show the menu after the logo", [&] {
        if (!ShowsAfterTheLogo(Shot(x, "waiting")))
            return false;
        WaitForStill(x);
        return ShowsAfterTheLogo(Shot(x, "waiting"));
    });
}

// The menu's first button starts the game, or continues the current player's. It is clicked until the
// menu gives way (the screen changes over a quarter of its pixels as the loading cover comes, or the level
// has loaded anew); done once the level has loaded and its loading cover has faded out.
inline testing::AssertionResult EnterLevel(const XServer& x, const std::string& level) {
    const std::string loaded = "Location loaded: " + level + "\\" + level;
    const size_t loads = LogCount(loaded);
    const std::string menu = ScreenBytes(x);
    const auto left = [&] {
        if (LogCount(loaded) > loads)
            return true;
        const std::string now = ScreenBytes(x);
        return ChangedPixels(now, menu) * 4 > now.size() / 3;
    };
    if (auto clicked = ClickUntil(x, MENU_NEW_GAME_X, MENU_NEW_GAME_Y, "the menu to give way", left); !clicked)
        return clicked;
    if (auto done = WaitFor("the log line \"" + loaded + "\" anew", [&] { return LogCount(loaded) > loads; }); !done)
        return done;
    // The black cover fades out once the level has loaded.
    if (auto uncovered = WaitForScreen(x, "the level through its cover",
                                       [](const fs::path& shot) {
                                           const std::string rgb = MeanColour(shot);
                                           return Channel(rgb, 0) + Channel(rgb, 1) + Channel(rgb, 2) > 12;
                                       });
        !uncovered)
        return uncovered;
    WaitForStill(x);
    return testing::AssertionSuccess();
}

// From the logo to the first location: the first player's name, then a new game.
inline testing::AssertionResult StartNewGame(const XServer& x, const std::string& name) {
    if (auto menu = WaitForMenu(x); !menu)
        return menu;
    if (auto named = EnterFirstName(x, name); !named)
        return named;
    return EnterLevel(x, "location_1");
}

// Between two levels: once the first stage window (a comics form) shows, clicks on the middle of the
// bottom of the screen, which moves a comics on and closes it after its prompt, until the log has the
// line that ends the stage (the next level loaded). False when the window does not show or the line
// does not come.
inline testing::AssertionResult ClickThroughStage(const XServer& x, const std::string& first_window,
                                                  const std::string& until) {
    if (auto shown = WaitForLog("Stage window shown: " + first_window); !shown)
        return shown;
    return ClickUntil(
        x, 512, 740, "the log line \"" + until + "\"", [&] { return LogHas(until); }, 2 * WAIT_LIMIT);
}

// Waits until a file the program saves is complete and holds what the condition asks of its bytes: the
// writer's temporary beside it has gone and the file has stayed the same over a few reads.
template <typename Condition>
testing::AssertionResult WaitForSave(const fs::path& file, Condition condition, milliseconds limit = WAIT_LIMIT) {
    std::string last;
    int steady = 0;
    return WaitFor(
        "the saved " + file.filename().string() + " complete",
        [&] {
            std::this_thread::sleep_for(milliseconds(100));
            std::string now = ReadWholeFile(file);
            const bool writing = fs::exists(file.string() + ".tmp");
            steady = !writing && !now.empty() && now == last ? steady + 1 : 0;
            last = std::move(now);
            return steady >= 3 && condition(last);
        },
        limit);
}
inline testing::AssertionResult WaitForSave(const fs::path& file, milliseconds limit = WAIT_LIMIT) {
    return WaitForSave(
        file, [](const std::string&) { return true; }, limit);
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
inline testing::AssertionResult ResumeInTheAttic(const XServer& x, const ProgramLaunch& launch, pid_t& pid) {
    pid = -1;
    const pid_t first = StartGame(launch);
    if (first <= 0)
        return testing::AssertionFailure() << "the program did not start";
    const testing::AssertionResult started = StartNewGame(x, "Player");
    kill(first, SIGTERM);
    if (!started)
        return started;
    if (WaitForExit(first, WAIT_LIMIT) != 0)
        return testing::AssertionFailure() << "the first run did not end cleanly";
    if (!MoveSavedGameToTheAttic(PlayerFile()))
        return testing::AssertionFailure() << "the saved game does not stand in the study";
    SetLogsAside();
    pid = StartGame(launch);
    if (pid <= 0)
        return testing::AssertionFailure() << "the program did not start again";
    testing::AssertionResult resumed = WaitForMenu(x);
    if (resumed)
        resumed = EnterLevel(x, "location_3"); // the player is current already
    if (!resumed) {
        kill(pid, SIGTERM);
        WaitForExit(pid, WAIT_LIMIT);
        pid = -1;
    }
    return resumed;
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

// Spaces the clicks of an i-spy search more than a second apart: misses closer together make a series,
// which the tests keep out of. This pause is the search's rule, not a wait for the program.
class SearchClicks {
public:
    void Click(const XServer& x, int px, int py) {
        std::this_thread::sleep_until(m_last + milliseconds(1100));
        e2e::Click(x, px, py);
        m_last = std::chrono::steady_clock::now();
    }

private:
    std::chrono::steady_clock::time_point m_last = std::chrono::steady_clock::now();
};

// Clicks away the search's first tutorial steps, one click each: the pointers, whose popup holds the
// input until then, and the hero's phrase in its bubble at the top.
inline void ClickAwayTutorialSteps(const XServer& x) {
    size_t seen = 0;
    WaitForStill(x);
    for (int i = 0; i < 6; ++i) {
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
        // The search's picture can look like a phrase there, and then the click changes nothing.
        ClickAndSettle(x, 512, 740, seconds(3));
    }
}

} // namespace e2e
