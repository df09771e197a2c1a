// The real program, headless, on files that are not what they should be: a named pipe in place of a
// player file or a content file is refused with an entry and the program starts; a termination signal
// during a start-up load that would run for half a minute ends the program within its grace.
#include "platform/system/termination.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

fs::path UserFolder() {
    return TestHome() / "data" / "Larkmoth games" / "qvlmar";
}

std::string Log() {
    return ReadWholeFile(UserFolder() / "qvlmar.html");
}

// Links every entry of from into to, but for the folders along own (a path below from), which become
// folders of their own linking their entries in turn; own itself is left for the test to write.
void Mirror(const fs::path& from, const fs::path& to, const fs::path& own) {
    fs::create_directories(to);
    const fs::path step = *own.begin();
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        if (entry.path().filename() != step)
            fs::create_symlink(entry.path(), to / entry.path().filename());
        else if (entry.is_directory())
            Mirror(entry.path(), to / step, own.lexically_relative(step));
    }
}

// A program folder of its own in the test's home, and no user data yet: the program and the built
// content, of which the file at own (a path below the folder) is the test's to write.
fs::path OwnProgramFolder(const fs::path& own) {
    const fs::path folder = TestHome() / "program";
    fs::remove_all(folder);
    fs::remove_all(UserFolder());
    fs::create_directories(folder);
    fs::copy_file(QV_BIN_DIR "/qvlmar", folder / "qvlmar"); // the program finds its content beside itself
    for (const char* group : {"data", "localization", "fsdata"}) {
        if (*own.begin() == group)
            Mirror(fs::path(QV_BIN_DIR) / group, folder / group, own.lexically_relative(group));
        else
            fs::create_symlink(fs::path(QV_BIN_DIR) / group, folder / group);
    }
    return folder;
}

pid_t Start(const fs::path& program) {
    ProgramLaunch launch;
    launch.program = (program / "qvlmar").string();
    launch.working_dir = TestHome();
    launch.error_file = TestHome() / "errors.txt";
    return StartProgram(launch);
}

TEST(HostileFiles, ANamedPipeInPlaceOfAFileIsRefusedAndTheProgramStarts) {
    const fs::path picture = "data/gui/windows/main_menu/pictures/backdrop.jpg";
    const fs::path program = OwnProgramFolder(picture);
    ASSERT_EQ(mkfifo((program / picture).c_str(), 0644), 0);
    fs::create_directories(UserFolder() / "usersdata");
    ASSERT_EQ(mkfifo((UserFolder() / "usersdata" / "profiles.pmf").c_str(), 0644), 0);

    Running running{Start(program)};
    ASSERT_GT(running.pid, 0);
    ASSERT_TRUE(WaitUntil([] { return Log().find("Logo window shown") != std::string::npos; }, seconds(60))) << Log();
    // The backdrop is read behind the logo, so its refusal can come after the logo.
    for (const std::string& path :
         {ProgramPath(program / picture), ProgramPath(UserFolder() / "usersdata") + "\\profiles.pmf"}) {
        const std::string refusal = "Could not open file: " + path + " error: 13 (not a regular file)";
        EXPECT_TRUE(WaitUntil([&] { return Log().find(refusal) != std::string::npos; }, seconds(60))) << path << "\n"
                                                                                                      << Log();
    }
    kill(running.pid, SIGTERM);
    const int code = running.Wait(seconds(60));
    // The loads behind the logo can outlast the grace on a machine that busy; the program then ends by
    // the signal and says so.
    const bool load_ran_on = ReadWholeFile(TestHome() / "errors.txt").find("(a load runs on)") != std::string::npos;
    EXPECT_EQ(code, load_ran_on ? 128 + SIGTERM : 0) << Log();
}

// The main menu with 150,000 more buttons keeps the program in its loads for seconds; the signal comes once
// the device stands. Whether the load outlasts the grace depends on the machine: either the program ends by
// the signal and says so, or it ends on its own with its exit steps. It never runs on past the limit (the
// watch that ends it is tested alone in the platform's termination test).
TEST(HostileFiles, ATerminationSignalEndsALongLoadWithinTheGrace) {
    const fs::path form = "data/gui/windows/main_menu/main_menu.resource";
    const fs::path program = OwnProgramFolder(form);
    std::string list = ReadWholeFile(fs::path(QV_BIN_DIR) / form);
    const size_t end = list.find("</form>");
    ASSERT_NE(end, std::string::npos);
    std::string buttons;
    for (int i = 0; i < 150000; ++i)
        buttons += "<button name=\"extra" + std::to_string(i) + "\"/>\n";
    WriteWholeFile(program / form, list.insert(end, buttons));

    Running running{Start(program)};
    ASSERT_GT(running.pid, 0);
    ASSERT_TRUE(WaitUntil([] { return Log().find("Capabilities:") != std::string::npos; }, seconds(60))) << Log();
    kill(running.pid, SIGTERM);
    const int code = running.Wait(seconds(TERMINATION_LIMIT_SECONDS + 10));
    const bool load_ran_on = ReadWholeFile(TestHome() / "errors.txt").find("(a load runs on)") != std::string::npos;
    EXPECT_EQ(code, load_ran_on ? 128 + SIGTERM : 0) << "the load went on after the signal\n" << Log();
}

} // namespace
