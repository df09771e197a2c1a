// The real program, started headless, faults: the crash report lands in the program folder and the
// process ends by the signal.
#include "test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>

namespace {

namespace fs = std::filesystem;

TEST(CrashE2E, FaultWritesTheReportInTheProgramFolder) {
    const fs::path report = fs::path(QV_BIN_DIR) / "crash.txt";
    fs::remove(report);
    ProgramLaunch launch;
    launch.working_dir = TestHome();
    const pid_t pid = StartProgram(launch);
    ASSERT_GT(pid, 0);

    // Start-up is over once the program has moved into its own folder.
    const fs::path program_folder = fs::canonical(QV_BIN_DIR);
    ASSERT_TRUE(WaitUntil([&] { return WorkingDirOf(pid) == program_folder; }, std::chrono::seconds(30)));
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // a fault a moment into its frames
    kill(pid, SIGSEGV);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    const std::string content = ReadWholeFile(report);
    EXPECT_EQ(content.rfind("Date: ", 0), 0u) << content;
    EXPECT_NE(content.find("qvlmar\r\n"), std::string::npos) << content; // the program's module line
    EXPECT_NE(content.find("qvlmar caused an EXCEPTION_ACCESS_VIOLATION in module "), std::string::npos) << content;
    EXPECT_NE(content.find("\r\nStack trace (DBGHELP.dll):\r\n"), std::string::npos) << content;
    fs::remove(report);
}

} // namespace
