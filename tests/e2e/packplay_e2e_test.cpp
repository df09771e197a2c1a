// The sample game played from packs under Xvfb: "-pack" writes "data" and "localization" as packs in a
// scratch program folder, the packs take the folders' places, and a new player starts the first location
// from them: the opening dialog, a few finds, no error entry, and the finds saved in the profile.
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

namespace {

using namespace e2e;

} // namespace

TEST(PackPlay, FirstLocationPlaysFromPacks) {
    if (!HaveXTools())
        GTEST_SKIP() << "Xvfb, xdotool and imagemagick are needed";
    const fs::path built(QV_BIN_DIR);
    ASSERT_TRUE(fs::exists(built / "data" / "levels")) << "the sample data is not built";

    // The program is copied, since it finds its folder through its own path; the groups are linked.
    ScratchDir scratch;
    const fs::path folder = fs::path(scratch.System()) / "program";
    fs::create_directories(folder);
    fs::copy_file(built / "qvlmar", folder / "qvlmar");
    for (const char* group : {"data", "localization", "fsdata"})
        fs::create_directory_symlink(built / group, folder / group);

    ProgramLaunch launch;
    launch.program = (folder / "qvlmar").string();
    launch.working_dir = TestHome();
    launch.error_file = TestHome() / "stderr.log";
    launch.arguments = {"-pack"};
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const pid_t packer = StartProgram(launch);
    ASSERT_GT(packer, 0);
    ASSERT_EQ(WaitForExit(packer, std::chrono::minutes(2)), 0) << ReadWholeFile(launch.error_file);
    for (const char* group : {"data", "localization"}) {
        ASSERT_GT(fs::file_size(folder / (std::string("my_") + group)), 0u) << group;
        fs::remove(folder / group);
        fs::rename(folder / (std::string("my_") + group), folder / group);
        ASSERT_TRUE(fs::is_regular_file(folder / group));
    }
    fs::remove(UserFolder() / "qvlmar.html");

    XServer x;
    ASSERT_TRUE(x.m_ready);
    UseXServer(x);
    launch.arguments.clear();
    const pid_t pid = StartProgram(launch);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(StartNewGame(x, "Player")) << Log();

    const fs::path before = Shot(x, "packs_before");
    const std::string wall = Pixel(before, 600, 250);
    EXPECT_GT(Channel(wall, 2), Channel(wall, 1)) << wall; // the study's violet wall
    const std::string key_before = Pixel(before, 370, 578);
    EXPECT_GT(Channel(key_before, 0), 200) << key_before; // the brass key

    PassTheStudyIntro(x);
    const Find finds[] = {FINDS[0], FINDS[1], FINDS[2]};
    for (const Find& find : finds) {
        Click(x, find.x, find.y);
        EXPECT_TRUE(WaitUntil([&] { return LogHas(std::string("Click: ") + find.name); }, seconds(10)))
            << find.name << "\n"
            << Log();
        std::this_thread::sleep_for(milliseconds(1000)); // the find fades out
    }
    std::this_thread::sleep_for(milliseconds(500));
    const fs::path after = Shot(x, "packs_after");
    EXPECT_NE(Pixel(after, 370, 578), key_before) << "the key is still drawn";

    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, seconds(20)), 0);
    const std::string log = Log();
    EXPECT_EQ(log.find("): Error"), std::string::npos) << log;
    EXPECT_EQ(log.find("PROGRAM ABORTING"), std::string::npos) << log;

    // The program left mid-level: each find is saved disabled, in the room still shown, faded out and hidden.
    const std::string profile = ReadWholeFile(UserFolder() / "usersdata" / "profiles" / "8010897121101114.prf");
    ASSERT_FALSE(profile.empty());
    EXPECT_NE(profile.find(Le32(10) + "location_1"), std::string::npos);
    for (const Find& find : finds) {
        const std::string name = find.name;
        const std::string record =
            Le32(static_cast<uint32_t>(name.size())) + name + std::string("\x00\x01", 2) + Le32(0) + Le32(0);
        EXPECT_NE(profile.find(record), std::string::npos) << name;
    }
}
