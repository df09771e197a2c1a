#include "platform/system/termination.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <ctime>
#include <pthread.h>
#include <sched.h>
#include <thread>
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

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Exit steps of 1.5 s of the main thread's own time, on one CPU shared with five busy threads: about 9 s on
// the wall clock, more on a busy machine. The time the main thread waits for the CPU is not its grace.
[[noreturn]] void SignalAndEndSlowlyOnACrowdedCpu() {
    cpu_set_t one{};
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);
    InstallTerminationHandler();
    static std::atomic<bool> spin{true};
    for (int i = 0; i < 5; ++i) {
        std::thread busy([] {
            while (spin.load(std::memory_order_relaxed)) {
            }
        });
        pthread_setaffinity_np(busy.native_handle(), sizeof one, &one);
        busy.detach();
    }
    kill(getpid(), SIGTERM);
    const double start = ThreadCpuSeconds();
    while (!TerminationRequested() || ThreadCpuSeconds() - start < 1.5) {
    }
    _exit(0);
}

TEST(TerminationDeathTest, TimeSpentWaitingForTheCpuIsNotCountedInTheGrace) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(SignalAndEndSlowlyOnACrowdedCpu(), testing::ExitedWithCode(0), "");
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
