// The real program, started headless, faults: the crash report lands in the program folder and the
// process ends by the signal.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path TestHome() {
    return fs::path(std::getenv("QV_TEST_HOME"));
}

bool WaitForWorkingDirectory(pid_t pid, const fs::path& folder, std::chrono::seconds limit) {
    const fs::path link = fs::path("/proc") / std::to_string(pid) / "cwd";
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        std::error_code error;
        if (fs::read_symlink(link, error) == folder)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(CrashE2E, FaultWritesTheReportInTheProgramFolder) {
    const fs::path report = fs::path(QV_BIN_DIR) / "crash.txt";
    fs::remove(report);
    const std::string program = QV_BIN_DIR "/qvlmar";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, TestHome().c_str());
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    // Start-up is over once the program has moved into its own folder.
    ASSERT_TRUE(WaitForWorkingDirectory(pid, fs::canonical(QV_BIN_DIR), std::chrono::seconds(30)));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(pid, SIGSEGV);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    std::ifstream in(report, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    EXPECT_EQ(content.rfind("Date: ", 0), 0u) << content;
    EXPECT_NE(content.find("qvlmar\r\n"), std::string::npos) << content; // the program's module line
    EXPECT_NE(content.find("qvlmar caused an EXCEPTION_ACCESS_VIOLATION in module "), std::string::npos) << content;
    EXPECT_NE(content.find("\r\nStack trace (DBGHELP.dll):\r\n"), std::string::npos) << content;
    fs::remove(report);
}

} // namespace
