// Test support shared by every suite: scratch folders under the test process's home, whole-file reads and
// writes, the program's backslash path form, starting the real program, and skips for tests the
// sanitizers cannot run.
#pragma once

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// Tests that fault on purpose or replace the fault handlers cannot run under a sanitizer that owns them.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QV_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define QV_UNDER_SANITIZER 1
#endif
#endif
#ifdef QV_UNDER_SANITIZER
#define SKIP_UNDER_SANITIZER() GTEST_SKIP() << "the sanitizer owns the fault handlers"
#else
#define SKIP_UNDER_SANITIZER()
#endif

// The test process's own home folder (set by the test main).
inline std::filesystem::path TestHome() {
    const char* home = std::getenv("QV_TEST_HOME");
    return home ? std::filesystem::path(home) : std::filesystem::temp_directory_path();
}

// The program's backslash form of a system path.
inline std::string ProgramPath(const std::filesystem::path& path) {
    std::string text = path.string();
    for (char& c : text)
        if (c == '/')
            c = '\\';
    return text;
}

// The whole content of a file; empty when it cannot be read.
inline std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf(); // a folder or a missing file leaves the text empty
    return text.str();
}

// Writes a file, creating the folders above it.
inline void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes) {
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A fresh folder under the test process's home, removed at the end of the test.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (TestHome() / "scratch.XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~ScratchDir() {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // The system path of a name inside the folder ("a/b").
    std::string System(const std::string& name = std::string()) const {
        return name.empty() ? m_path.string() : (m_path / name).string();
    }
    // The same path in the program's backslash form.
    std::string Program(const std::string& name = std::string()) const { return ProgramPath(System(name)); }

    void WriteFile(const std::string& name, const std::string& content) const { WriteWholeFile(System(name), content); }
    std::string ReadFile(const std::string& name) const { return ReadWholeFile(System(name)); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(System(name)); }

private:
    std::filesystem::path m_path;
};

// How the real program is started.
struct ProgramLaunch {
    std::string program = QV_BIN_DIR "/qvlmar";
    std::vector<std::string> arguments;
    // The working folder; empty keeps the test's own.
    std::filesystem::path working_dir;
    // Standard error goes to this file when set.
    std::filesystem::path error_file;
};

// Starts the program; its process id, or -1.
inline pid_t StartProgram(const ProgramLaunch& launch) {
    std::vector<std::string> words = {launch.program};
    words.insert(words.end(), launch.arguments.begin(), launch.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!launch.working_dir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, launch.working_dir.c_str());
    if (!launch.error_file.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, launch.error_file.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

// Waits for a child to end: its exit code, 128 + the signal that ended it, or -1 when it still runs
// after the limit.
inline int WaitForExit(pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (std::chrono::steady_clock::now() >= deadline)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// A started program, killed when the test leaves it running.
struct Running {
    pid_t pid = -1;
    ~Running() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            WaitForExit(pid, std::chrono::seconds(20));
        }
    }
    // Its exit code once it has ended (-1: it still runs after the limit).
    int Wait(std::chrono::milliseconds limit) {
        const int code = WaitForExit(pid, limit);
        if (code != -1)
            pid = -1;
        return code;
    }
};

// The working folder of a running process, or empty.
inline std::filesystem::path WorkingDirOf(pid_t pid) {
    std::error_code error;
    return std::filesystem::read_symlink(std::filesystem::path("/proc") / std::to_string(pid) / "cwd", error);
}

// Polls a condition until it holds or the limit passes.
template <typename Condition> bool WaitUntil(Condition condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
