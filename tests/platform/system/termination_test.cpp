#include "platform/system/termination.h"

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

// A main thread that never comes back to its loop after the signal, as a long load does.
[[noreturn]] void SignalAndRunOn(int sig) {
    InstallTerminationHandler();
    kill(getpid(), sig);
    for (;;)
        pause();
}

// The watch ends a process that outlasts the grace by the signal that asked it to end, and says why.
TEST(TerminationDeathTest, AProcessThatRunsOnPastTheGraceIsEndedByItsSignal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(SignalAndRunOn(SIGTERM), testing::KilledBySignal(SIGTERM), "Termination signal 15.*a load runs on");
    EXPECT_EXIT(SignalAndRunOn(SIGINT), testing::KilledBySignal(SIGINT), "Termination signal 2.*a load runs on");
}

// The signal only raises the flag: a program that checks it ends on its own, well within the grace.
TEST(TerminationDeathTest, TheSignalRaisesTheFlagForTheLoopToSee) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            InstallTerminationHandler();
            kill(getpid(), SIGTERM);
            while (!TerminationRequested())
                pause();
            _exit(0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
