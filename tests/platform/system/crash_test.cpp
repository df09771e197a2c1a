/*
 * Tests crash handling by crashing forked children on purpose, so that a fatal signal or an _exit
 * ends only the child and the parent judges it by its wait status. The filter passed to
 * InstallCrashHandlers runs inside the crashing child, and two of the filters here send their
 * verdict back as exit status 42. The later tests run in the test process itself and check the
 * tools of a crash report: local time, symbol lookup and text written into a fixed buffer.
 */
#include "platform/system/crash.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The pointer itself is volatile, so the compiler must load it at run time and cannot reason that
// the store in Fault goes to null and drop it.
int* volatile g_null = nullptr;

void Fault(void*) {
    *g_null = 1;
}

int FaultingFilter(const CrashInfo&) {
    Fault(nullptr);
    return CRASH_EXECUTE_HANDLER;
}

// Reports through the exit status whether a guarded fault came back as false.
int GuardingFilter(const CrashInfo& info) {
    const bool recovered = !CrashGuarded(Fault, nullptr);
    // _exit skips exit handlers and static destructors, which should not run in a crashed process.
    // 42 cannot be confused with the 0 of a child that was never stopped.
    _exit(recovered && info.fault == CrashFault::AccessViolation ? 42 : 1);
}

int RunChild(CrashFilterFunction filter) {
    const pid_t child = fork();
    if (child == 0) {
        InstallCrashHandlers(filter);
        Fault(nullptr);
        // Reached only if the fault did not end the child; status 0 then fails the checks of both
        // callers.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

std::atomic<bool> g_second_throw_started{false};

void Throw() {
    throw std::string("uncaught");
}

void ThrowFromNoexcept() {
    // gtest catches exceptions that leave a test body. Leaving a noexcept function calls
    // std::terminate at once, so this one stays uncaught.
    []() noexcept { Throw(); }();
}

// While the first report runs, another thread ends in an uncaught exception too. That thread must wait
// for the report instead of ending the process under it; exit status 42 says the report finished.
int ReportWithSecondUncaughtException(const CrashInfo&) {
    std::thread([] {
        g_second_throw_started = true;
        ThrowFromNoexcept();
    }).detach();
    while (!g_second_throw_started)
        std::this_thread::yield();
    // The flag is set just before the throw, so the other thread needs a little more time to reach
    // the terminate handler while this report is still running.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    _exit(42);
}

TEST(CrashHandlerTest, FaultInsideTheFilterEndsTheProcessInsteadOfHanging) {
    SKIP_UNDER_SANITIZER();
    const int status = RunChild(FaultingFilter);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
}

TEST(CrashHandlerTest, GuardedStepRecoversFromAFault) {
    SKIP_UNDER_SANITIZER();
    const int status = RunChild(GuardingFilter);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 42);
}

TEST(CrashHandlerTest, SecondUncaughtExceptionWaitsForTheReport) {
    SKIP_UNDER_SANITIZER();
    const pid_t child = fork();
    if (child == 0) {
        // RunChild starts its child with a memory fault; this child has to start with an uncaught
        // exception, so it is forked here.
        InstallCrashHandlers(ReportWithSecondUncaughtException);
        ThrowFromNoexcept();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 42);
}

TEST(CrashHandlerTest, LocalTimeMatchesTheCLibrary) {
    SKIP_UNDER_SANITIZER();
    ASSERT_TRUE(InstallCrashHandlers(nullptr));
    const CrashTime ours = CrashLocalTime();
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    RestoreCrashHandlers();
    EXPECT_EQ(ours.year, local.tm_year + 1900);
    EXPECT_EQ(ours.month, local.tm_mon + 1);
    EXPECT_EQ(ours.day, local.tm_mday);
    EXPECT_EQ(ours.hour, local.tm_hour);
    // The two clocks are read one after the other and a second may pass between them. Comparing
    // minutes and seconds together keeps 10:59 and 11:00 one apart (659 and 660).
    EXPECT_NEAR(ours.minute * 60 + ours.second, local.tm_min * 60 + local.tm_sec, 1);
}

// The anonymous namespace keeps this function out of the dynamic symbol table, and noinline keeps
// a real body whose address can be looked up.
__attribute__((noinline)) int LocalFunction(int value) {
    return value * 3 + g_second_throw_started;
}

TEST(CrashSymbolTest, FunctionsOutsideTheDynamicTableAreNamedDemangled) {
    const auto start = reinterpret_cast<uintptr_t>(&LocalFunction);
    const char* name = nullptr;
    uintptr_t symbol = 0;
    // The address lies one byte inside the function, so the lookup must find the enclosing symbol
    // and return its start, not just match exact addresses.
    ASSERT_TRUE(CrashFindSymbol(start + 1, &name, &symbol));
    EXPECT_STREQ(name, "(anonymous namespace)::LocalFunction");
    EXPECT_EQ(symbol, start);
    EXPECT_FALSE(CrashFindSymbol(0, &name, &symbol));
    EXPECT_FALSE(CrashFindSymbol(0x10, &name, &symbol));
}

TEST(CrashTextTest, FormatsWithoutAllocating) {
    char buffer[64];
    cCrashText text(buffer, sizeof buffer);
    struct Case {
        void (*append)(cCrashText&);
        const char* expected;
    };
    // For Hex and Dec the second argument is a minimum width filled with zeros, not a limit:
    // 0x1234ABCD at width 4 keeps its eight digits. For Text it is a limit, so 3 takes "abc" from
    // "abcdef".
    const Case cases[] = {
        {[](cCrashText& t) { t.Hex(0, 8); }, "00000000"},
        {[](cCrashText& t) { t.Hex(0x1234ABCD, 4); }, "1234ABCD"},
        {[](cCrashText& t) { t.Hex(0x33, 4); }, "0033"},
        {[](cCrashText& t) { t.Hex(UINT64_MAX, 8); }, "FFFFFFFFFFFFFFFF"},
        {[](cCrashText& t) { t.Dec(7, 4); }, "0007"},
        {[](cCrashText& t) { t.Dec(-12); }, "-12"},
        {[](cCrashText& t) { t.Dec(12345, 2); }, "12345"},
        {[](cCrashText& t) { t.Text("abcdef", 3).Text("!"); }, "abc!"},
    };
    for (const Case& c : cases) {
        text.Clear();
        c.append(text);
        EXPECT_STREQ(text.Get(), c.expected);
    }
    char small[5];
    cCrashText cut(small, sizeof small);
    // Five bytes hold four characters and the terminator. Text fills them with "over", and the Hex
    // after it finds no room and adds nothing.
    cut.Text("overflowing").Hex(0xFF, 2);
    EXPECT_STREQ(cut.Get(), "over");
    EXPECT_EQ(cut.Room(), 0u);
}

} // namespace
