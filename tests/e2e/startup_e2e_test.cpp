// The real program, started headless: it runs frames until a close request and refuses a second
// instance.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

pid_t StartProgram(const fs::path& working_dir) {
    const std::string program = QV_BIN_DIR "/qvlmar";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, working_dir.c_str());
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Waits for the child to end; -1 when it did not end within the time.
int WaitForExit(pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

bool WaitForFile(const fs::path& path, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (fs::exists(path))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

std::vector<std::string> ListTree(const fs::path& root) {
    std::vector<std::string> names;
    if (fs::exists(root))
        for (const auto& entry : fs::recursive_directory_iterator(root))
            names.push_back(entry.path().string() + ":" +
                            (entry.is_regular_file() ? std::to_string(fs::file_size(entry.path())) : "dir"));
    std::sort(names.begin(), names.end());
    return names;
}

fs::path TestHome() {
    return fs::path(std::getenv("QV_TEST_HOME"));
}

fs::path LockFile() {
    return TestHome() / "run" / "Quorvel: Velmarchej_akymqwl.lock";
}

TEST(Startup, RunsFramesAndQuitsOnACloseRequest) {
    const pid_t pid = StartProgram(TestHome());
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitForFile(LockFile(), std::chrono::seconds(20)));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(WaitForExit(pid, std::chrono::milliseconds(1)), -1) << "the program ended by itself";

    kill(pid, SIGTERM); // the window system's quit request
    const int code = WaitForExit(pid, std::chrono::seconds(20));
    if (code == -1)
        kill(pid, SIGKILL);
    EXPECT_EQ(code, 0);
}

TEST(Startup, SecondInstanceExitsWithOneAndWritesNothing) {
    const pid_t first = StartProgram(TestHome());
    ASSERT_GT(first, 0);
    ASSERT_TRUE(WaitForFile(LockFile(), std::chrono::seconds(20)));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    const auto before = ListTree(TestHome() / "data");
    const pid_t second = StartProgram(TestHome());
    ASSERT_GT(second, 0);
    const int second_code = WaitForExit(second, std::chrono::seconds(20));
    EXPECT_EQ(second_code, 1);
    EXPECT_EQ(ListTree(TestHome() / "data"), before);

    kill(first, SIGTERM);
    const int first_code = WaitForExit(first, std::chrono::seconds(20));
    if (first_code == -1)
        kill(first, SIGKILL);
    EXPECT_EQ(first_code, 0);
}

} // namespace
