// The real program, started headless: it runs frames until a close request and refuses a second
// instance.
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

std::vector<std::string> ListTree(const fs::path& root) {
    std::vector<std::string> names;
    std::error_code error;
    if (fs::exists(root))
        for (const auto& entry : fs::recursive_directory_iterator(root, error))
            names.push_back(entry.path().string() + ":" +
                            (entry.is_regular_file() ? std::to_string(fs::file_size(entry.path(), error)) : "dir"));
    std::sort(names.begin(), names.end());
    return names;
}

fs::path LockFile() {
    return TestHome() / "data" / "Quorvel: Velmarchej_akymqwl.lock";
}

fs::path Log() {
    return TestHome() / "data" / "Larkmoth games" / "qvlmar" / "qvlmar.html";
}

// The user data without the log, which the running instance goes on writing.
std::vector<std::string> ListTreeBesideTheLog() {
    std::vector<std::string> names = ListTree(TestHome() / "data");
    const std::string log = Log().string() + ":";
    names.erase(
        std::remove_if(names.begin(), names.end(), [&](const std::string& name) { return name.rfind(log, 0) == 0; }),
        names.end());
    return names;
}

pid_t StartInTestHome() {
    ProgramLaunch launch;
    launch.working_dir = TestHome();
    return StartProgram(launch);
}

// The program moves into its own folder after its start-up steps (and their log entries), right before
// it reads its content and enters the message loop; from then on its user data stays as it is.
bool WaitForMessageLoop(pid_t pid) {
    const fs::path program_folder = fs::canonical(QV_BIN_DIR);
    if (!WaitUntil([&] { return WorkingDirOf(pid) == program_folder; }, seconds(30)))
        return false;
    // The logo is the first frame's; its log entry comes however slowly the loads before it run.
    if (!WaitUntil([&] { return ReadWholeFile(Log()).find("Logo window shown") != std::string::npos; }, seconds(60)))
        return false;
    // The user data must also have settled: unchanged over a few polls.
    std::vector<std::string> last = ListTree(TestHome() / "data");
    int steady = 0;
    return WaitUntil(
        [&] {
            std::vector<std::string> now = ListTree(TestHome() / "data");
            steady = now == last ? steady + 1 : 0;
            last = std::move(now);
            return steady >= 10;
        },
        seconds(30));
}

// Ends a program that runs, by the window system's quit request; its exit code.
int Quit(pid_t pid) {
    kill(pid, SIGTERM);
    const int code = WaitForExit(pid, seconds(20));
    if (code == -1) {
        kill(pid, SIGKILL);
        WaitForExit(pid, seconds(20));
    }
    return code;
}

TEST(Startup, RunsFramesAndQuitsOnACloseRequest) {
    const pid_t pid = StartInTestHome();
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitUntil([] { return fs::exists(LockFile()); }, seconds(20)));
    std::this_thread::sleep_for(milliseconds(300)); // the pause is the test: the program runs on through it
    EXPECT_EQ(WaitForExit(pid, milliseconds(1)), -1) << "the program ended by itself";
    EXPECT_EQ(Quit(pid), 0);
    // With no display the window system is the one the tests name; the log says which it was.
    EXPECT_NE(ReadWholeFile(Log()).find("Window system: offscreen"), std::string::npos);
}

TEST(Startup, SecondInstanceExitsWithOneAndWritesNothing) {
    const pid_t first = StartInTestHome();
    ASSERT_GT(first, 0);
    const bool in_loop = WaitForMessageLoop(first);
    if (!in_loop)
        Quit(first);
    ASSERT_TRUE(in_loop);

    // The second comes from another session of the user: a runtime folder of its own, the same saves.
    const auto before = ListTreeBesideTheLog();
    const std::string log_before = ReadWholeFile(Log());
    fs::create_directories(TestHome() / "run2");
    setenv("XDG_RUNTIME_DIR", (TestHome() / "run2").c_str(), 1);
    ProgramLaunch launch;
    launch.working_dir = TestHome();
    launch.error_file = TestHome() / "second.txt";
    const pid_t second = StartProgram(launch);
    setenv("XDG_RUNTIME_DIR", (TestHome() / "run").c_str(), 1);
    ASSERT_GT(second, 0);
    const int code = WaitForExit(second, seconds(20));
    if (code == -1)
        Quit(second);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(ListTreeBesideTheLog(), before);
    // The first goes on logging; the second neither rewrites the log nor starts one of its own in it.
    const std::string log_after = ReadWholeFile(Log());
    EXPECT_EQ(log_after.compare(0, log_before.size(), log_before), 0) << "the log was rewritten";
    EXPECT_EQ(log_after.find("<HTML>", 1), std::string::npos) << "a second log was started in the log";
    EXPECT_NE(ReadWholeFile(TestHome() / "second.txt")
                  .find("Another instance of Quorvel: Velmarch runs on this "
                        "user's saves (it holds "),
              std::string::npos);
    EXPECT_EQ(Quit(first), 0);
}

// A window system that cannot make the window: the log names its cause beside the code.
TEST(Startup, AWindowThatCannotBeMadeIsLoggedWithItsCause) {
    setenv("SDL_VIDEODRIVER", "nosuchsystem", 1);
    const pid_t pid = StartInTestHome();
    ASSERT_GT(pid, 0);
    const int code = WaitForExit(pid, seconds(60));
    if (code == -1)
        Quit(pid);
    EXPECT_EQ(code, 1);
    const std::string log = ReadWholeFile(Log());
    EXPECT_NE(log.find("Creation window failed. HR: 578 (nosuchsystem not available)!"), std::string::npos) << log;
}

} // namespace
