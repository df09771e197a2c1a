// Start-up: from starting the real program to its first presented frame, against a bare SDL + OpenGL
// program (startup_baseline) that opens the same window, reads, decodes and uploads the pictures of the
// same first screen, draws them and presents. Both run under an X server of the benchmark's own (Xvfb),
// as a new user's first start: each turn starts each side once in a new process, with a new user folder.
// A preloaded probe (startup_probe) stamps the end of the first SDL_GL_SwapWindow, after glFinish, and ends
// the process there, so the figure is start to first frame on screen and nothing of the exit.
//
// The rows: the window mode of a new user (full screen, the default) and a window (the configuration file
// says so); the GL driver's shader cache empty at every start (a machine where no GL program ran yet) or
// kept from the side's previous start (every later start).
//
// QV_STARTUP_OTHER may name another build of the program (in a folder that holds its content): it then runs
// as a third side in the same turns, and other_us, other_ratio (other / baseline) and ours_over_other (the
// median of the per-turn ratios ours / other) compare the two builds at the same moments.
// QV_STARTUP_BASELINE_SHOWN=1 makes the baseline read and draw only what the first frame shows (the logo over
// a white screen) rather than every picture of the first screen.
#include "bench_pair.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;

// Waits for a child with a deadline; its status, or -1 when it is still running.
int WaitFor(pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline)
            return -1;
        usleep(2000);
    }
    return status;
}

// The C form of a word list, for posix_spawn; valid while the words are.
std::vector<char*> Pointers(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

// An X server of the benchmark's own: Xvfb takes the first free display and writes its number to the
// pipe once it accepts connections.
class XServer {
public:
    XServer() {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            return;
        const std::string screen = std::to_string(WIDTH) + "x" + std::to_string(HEIGHT) + "x24";
        std::vector<std::string> words = {"/usr/bin/Xvfb", "-displayfd", "3",  "-screen", "0",
                                          screen,          "-nolisten",  "tcp"};
        std::vector<char*> argv = Pointers(words);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], 3);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        std::string number;
        char c = 0;
        pollfd ready = {ends[0], POLLIN, 0};
        while (m_pid > 0 && poll(&ready, 1, 30000) > 0 && read(ends[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ends[0]);
        if (!number.empty())
            m_display = ":" + number;
    }
    ~XServer() {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        if (WaitFor(m_pid, std::chrono::seconds(10)) == -1) {
            kill(m_pid, SIGKILL);
            WaitFor(m_pid, std::chrono::seconds(10));
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    std::string m_display;

private:
    pid_t m_pid = -1;
};

const XServer& Display() {
    static const XServer server;
    return server;
}

// A new folder under the system's temporary folder, removed with the object.
struct TempFolder {
    TempFolder() {
        std::string name = (fs::temp_directory_path() / "qvstartup.XXXXXX").string();
        if (mkdtemp(name.data()))
            path = name;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path.empty())
            fs::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    fs::path path;
};

enum class Side { OURS, OTHER, BASELINE };

// QV_STARTUP_BASELINE_SHOWN=1: the baseline reads and draws only what the program's first frame shows.
bool BaselineShownOnly() {
    const char* shown = std::getenv("QV_STARTUP_BASELINE_SHOWN");
    return shown && std::strcmp(shown, "1") == 0;
}

// The program of the third side, or null.
const char* OtherProgram() {
    const char* other = std::getenv("QV_STARTUP_OTHER");
    return other && *other ? other : nullptr;
}

// The program's configuration file of a user who chose a window in the options.
void WriteWindowedConfig(const fs::path& home) {
    const fs::path folder = home / "Larkmoth games" / "qvlmar";
    fs::create_directories(folder);
    std::ofstream(folder / "qvlmar.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n\t<config>\n"
           "\t\t<item id=\"video_fullscreen\" value=\"false\"/>\n\t</config>\n</config>\n";
}

// Starts one side in a new process on a new user folder; the seconds from the start to the end of its first
// presented frame, or -1 when it shows none.
double StartToFirstFrame(Side side, bool fullscreen, const fs::path& shader_cache) {
    const TempFolder home;
    if (side != Side::BASELINE && !fullscreen)
        WriteWindowedConfig(home.path);
    int ends[2];
    if (home.path.empty() || pipe2(ends, O_CLOEXEC) != 0)
        std::abort();
    constexpr int PROBE_FD = 3;
    std::vector<std::string> words = {side == Side::OURS    ? QV_PROGRAM
                                      : side == Side::OTHER ? OtherProgram()
                                                            : QV_BASELINE};
    if (side == Side::BASELINE && fullscreen)
        words.emplace_back("--fullscreen");
    if (side == Side::BASELINE && BaselineShownOnly())
        words.emplace_back("--shown");
    std::vector<char*> argv = Pointers(words);

    const std::string cache = shader_cache.empty() ? (home.path / "cache").string() : shader_cache.string();
    const std::vector<std::pair<const char*, std::string>> settings = {
        {"DISPLAY", Display().m_display},
        {"SDL_VIDEODRIVER", "x11"},
        {"SDL_AUDIODRIVER", "dummy"},
        {"HOME", home.path.string()},
        {"XDG_DATA_HOME", home.path.string()},
        {"XDG_CONFIG_HOME", home.path.string()},
        {"XDG_RUNTIME_DIR", home.path.string()},
        {"XDG_CACHE_HOME", cache},
        {"LD_PRELOAD", QV_PROBE},
        {"QV_STARTUP_PROBE_FD", std::to_string(PROBE_FD)}};
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const bool replaced = std::any_of(settings.begin(), settings.end(), [&](const auto& setting) {
            const size_t length = std::strlen(setting.first);
            return std::strncmp(*entry, setting.first, length) == 0 && (*entry)[length] == '=';
        });
        if (!replaced)
            environment.emplace_back(*entry);
    }
    for (const auto& [key, value] : settings)
        environment.push_back(std::string(key) + "=" + value);
    std::vector<char*> envp = Pointers(environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], PROBE_FD);
    posix_spawn_file_actions_addchdir_np(&actions, QV_BIN_DIR);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    char line[64] = {};
    pollfd ready = {ends[0], POLLIN, 0};
    const bool stamped = spawned == 0 && poll(&ready, 1, 60000) > 0 && read(ends[0], line, sizeof line - 1) > 0;
    close(ends[0]);
    int status = spawned == 0 ? WaitFor(pid, std::chrono::seconds(20)) : 0;
    if (status == -1) {
        kill(pid, SIGKILL);
        status = WaitFor(pid, std::chrono::seconds(10));
    }
    if (!stamped) {
        std::fprintf(stderr, "startup_bench: %s showed no frame (%s %d)\n", argv[0],
                     WIFSIGNALED(status) ? "signal" : "exit status",
                     WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
        return -1.0;
    }
    return std::strtod(line, nullptr) - (static_cast<double>(start.tv_sec) + start.tv_nsec * 1e-9);
}

// StartToFirstFrame, started again when a start shows no frame; the run ends after three such starts.
double FirstFrameSeconds(Side side, bool fullscreen, const fs::path& shader_cache) {
    for (int attempt = 0; attempt < 3; ++attempt)
        if (const double seconds = StartToFirstFrame(side, fullscreen, shader_cache); seconds >= 0.0)
            return seconds;
    std::fprintf(stderr, "startup_bench: three starts in a row showed no frame\n");
    std::exit(1);
}

// Arguments: full screen (1) or a window (0); the shader cache kept between starts (1) or new each start (0).
void BM_StartToFirstFrame(benchmark::State& state) {
    const bool fullscreen = state.range(0) != 0;
    const bool warm = state.range(1) != 0;
    if (Display().m_display.empty()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    const TempFolder ours_cache, other_cache, base_cache;
    const fs::path ours_kept = warm ? ours_cache.path : fs::path();
    const fs::path other_kept = warm ? other_cache.path : fs::path();
    const fs::path base_kept = warm ? base_cache.path : fs::path();
    const bool other = OtherProgram() != nullptr;
    if (warm) {
        FirstFrameSeconds(Side::OURS, fullscreen, ours_kept);
        if (other)
            FirstFrameSeconds(Side::OTHER, fullscreen, other_kept);
        FirstFrameSeconds(Side::BASELINE, fullscreen, base_kept);
    }
    if (!other) {
        RunPairedTimed(
            state, [&] { return FirstFrameSeconds(Side::OURS, fullscreen, ours_kept) * 1e9; },
            [&] { return FirstFrameSeconds(Side::BASELINE, fullscreen, base_kept) * 1e9; });
    } else {
        // Three sides in turns; the side that goes first moves on by one each turn.
        std::vector<double> ours_s, other_s, base_s, ratios, other_ratios, between;
        int first = 0;
        for (auto _ : state) {
            double seconds[3] = {};
            for (int k = 0; k < 3; ++k) {
                const int side = (first + k) % 3;
                seconds[side] = FirstFrameSeconds(side == 0   ? Side::OURS
                                                  : side == 1 ? Side::OTHER
                                                              : Side::BASELINE,
                                                  fullscreen,
                                                  side == 0   ? ours_kept
                                                  : side == 1 ? other_kept
                                                              : base_kept);
            }
            first = (first + 1) % 3;
            ours_s.push_back(seconds[0]);
            other_s.push_back(seconds[1]);
            base_s.push_back(seconds[2]);
            ratios.push_back(seconds[0] / seconds[2]);
            other_ratios.push_back(seconds[1] / seconds[2]);
            between.push_back(seconds[0] / seconds[1]);
            state.SetIterationTime(seconds[0]);
        }
        state.counters["ours_us"] = bench_pair::Median(ours_s) * 1e6;
        state.counters["other_us"] = bench_pair::Median(other_s) * 1e6;
        state.counters["base_us"] = bench_pair::Median(base_s) * 1e6;
        state.counters["ratio"] = bench_pair::Median(ratios);
        state.counters["other_ratio"] = bench_pair::Median(other_ratios);
        state.counters["ours_over_other"] = bench_pair::Median(between);
    }
    state.SetLabel(std::string(fullscreen ? "full screen" : "window") +
                   (warm ? ", shader cache kept" : ", shader cache empty"));
}

} // namespace

BENCHMARK(BM_StartToFirstFrame)
    ->ArgsProduct({{1, 0}, {0, 1}})
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);
