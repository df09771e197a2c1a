// The real program and the signals of its surroundings: a hang-up, a quit key and the other signals that
// would end it end it as a termination request does, with its exit steps and the game's save; standard
// output and error on a pipe whose reader has gone leave the program running, with a note in the log.
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

namespace {

using namespace e2e;

bool LogEnded() {
    return LogHas(" Log end: ");
}

class EndingSignal : public testing::TestWithParam<int> {};

TEST_P(EndingSignal, EndsTheProgramThroughItsExitSteps) {
    fs::remove_all(UserFolder());
    Running running{StartProgram(HomeLaunch())};
    ASSERT_GT(running.pid, 0);
    ASSERT_TRUE(WaitForLog("Logo window shown: ")) << Log();
    kill(running.pid, GetParam());
    EXPECT_EQ(running.Wait(seconds(60)), 0) << Log();
    EXPECT_TRUE(LogEnded()) << Log();
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal, testing::Values(SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM),
                         [](const testing::TestParamInfo<int>& info) { return std::string(sigabbrev_np(info.param)); });

// Standard output and error both on a pipe whose reader has gone, as under a launcher that ended.
pid_t StartOnAClosedPipe() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return -1;
    ProgramLaunch launch = HomeLaunch();
    std::vector<char*> argv = {launch.program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, launch.working_dir.c_str());
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(ends[0]); // the reader goes before the program writes a line
    close(ends[1]);
    return pid;
}

TEST(ClosedOutput, IsNotedOnceAndTheProgramRunsOn) {
    fs::remove_all(UserFolder());
    Running running{StartOnAClosedPipe()};
    ASSERT_GT(running.pid, 0);
    ASSERT_TRUE(WaitForLog("Logo window shown: ")) << Log();
    kill(running.pid, SIGTERM);
    EXPECT_EQ(running.Wait(seconds(60)), 0) << Log();
    EXPECT_TRUE(LogEnded()) << Log();
    EXPECT_EQ(LogCount("The debugger output cannot be written"), 1u) << Log();
}

// A hang-up while a game runs: the exit save keeps the find made since the level's own save.
class HangUp : public SampleGamePlay {
protected:
    void TearDown() override {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            WaitForExit(m_pid, seconds(20));
        }
    }
    pid_t m_pid = -1;
};

TEST_F(HangUp, SavesTheGameAsATerminationRequestDoes) {
    const XServer& x = X();
    m_pid = StartProgram(HomeLaunch());
    ASSERT_GT(m_pid, 0);
    ASSERT_TRUE(StartNewGame(x, "Player")) << Log();
    ASSERT_TRUE(PassTheStudyIntro(x));
    std::string entered;
    ASSERT_TRUE(WaitForSave(PlayerFile(), [&](const std::string& bytes) {
        entered = bytes;
        return true;
    }));
    ASSERT_TRUE(TakeAndSettle(x, FINDS[0].x, FINDS[0].y, FINDS[0].name)) << Log();
    kill(m_pid, SIGHUP);
    const int code = WaitForExit(m_pid, seconds(60));
    m_pid = -1;
    EXPECT_EQ(code, 0);
    EXPECT_NE(ReadWholeFile(PlayerFile()), entered) << "the find was not saved";
    EXPECT_TRUE(LogEnded());
}

} // namespace
