/*
 * Tests the crash reporter with real crashes. RunCrashingChild forks, the child installs the
 * handlers and faults in a fresh folder, and the parent waits for it, then examines the wait
 * status and "crash.txt". Addresses, registers and times differ from run to run, so a small
 * pattern matcher checks the form of those parts. The remaining tests call parts of the reporter
 * inside the test process, where program folder and handlers are shared state.
 */
#include "engine/core/log/crashreport.h"

#include "engine/core/log/logger.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Setting the permissions afterwards gives exactly the bits asked for; at creation the process's
// umask could take away the write bits for group and others that some cases need.
void WriteScript(const fs::path& path, const std::string& text, fs::perms perms) {
    WriteWholeFile(path, text);
    fs::permissions(path, perms);
}

// Volatile, so the compiler has to load the pointer at run time and cannot use the knowledge that
// it is null to drop or replace the store.
int* volatile g_null = nullptr;

void NullDereference() {
    *g_null = 1;
}

// Uses up the stack. The volatile array takes at least 256 bytes per call, and the addition after
// the inner call prevents a tail call that would reuse the frame. An 8 MiB stack is gone after at
// most 32768 calls, so depth, counting up from 0, does not get to -1; that exit is there to keep
// the recursion from being endless in form.
__attribute__((noinline)) int Recurse(volatile char* previous, int depth) {
    volatile char frame[256];
    frame[0] = static_cast<char>(previous ? previous[0] + 1 : 0);
    if (depth == -1)
        return frame[0];
    return Recurse(frame, depth + 1) + frame[1];
}

void StackOverflow() {
    Recurse(nullptr, 0);
}

void (*volatile g_null_function)() = nullptr;
volatile int g_after_call = 0;

// Kept out of line so that it has a frame of its own, whose name the test expects first in the
// stack trace.
__attribute__((noinline)) void CallThroughNull() {
    g_null_function();
    g_after_call = 1; // keeps the call a call, not a jump
}

// A jump to an address outside every module with a word on top of the stack that is no return address
// either, as a smashed stack leaves it: the unwinder faults on it.
__attribute__((noinline)) void JumpToABadAddress() {
#if defined(__x86_64__)
    // Execution continues at 0x10, which the report shows as 0033:00000010, and the pushed 0x20
    // lies where a stack walk looks for the return address.
    asm volatile("pushq $0x20\n\tjmp *%0" : : "r"(uintptr_t{0x10}) : "memory");
#else
    g_null_function();
#endif
}

void FatalLogEntry() {
    // A fatal entry throws its text as a std::string. Leaving a noexcept function with it calls
    // std::terminate, so no catch further out, such as the test framework's, can take the
    // exception before the reporter sees it.
    []() noexcept { QV_LOG_FATAL("resource table damaged: %d", 7); }();
}

// The outcome of one child. It owns the scratch folder, so a test can still look there after the
// child has ended, for instance for the mark of a reporter that runs late.
struct CrashRun {
    int status = 0;
    std::string report;
    std::unique_ptr<ScratchDir> scratch;
    std::string folder;
};

// Runs crash() in a child that installed the reporter in a fresh current directory.
CrashRun RunCrashingChild(void (*crash)(), bool with_reporter = false, bool report_blocked = false) {
    CrashRun run;
    run.scratch = std::make_unique<ScratchDir>();
    run.folder = run.scratch->System();
    // A shell script takes the reporter's place. Its mark has a relative name and lands in the
    // run's folder, because the child makes that its current directory.
    if (with_reporter)
        WriteScript(fs::path(run.folder) / "bin" / "mb.dll", "#!/bin/sh\necho started > reporter.txt\n",
                    fs::perms::owner_all);
    // A directory under the report's name makes creating the file fail.
    if (report_blocked)
        fs::create_directories(fs::path(run.folder) / "crash.txt");
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(run.folder.c_str()) != 0)
            _exit(2);
        // Installed after the fork, so the handlers of the test process stay as they are.
        CrashSetup();
        SetCrashProgramFolder(run.folder.c_str());
        crash();
        // Reached only if crash() returned. _exit skips the exit routines and the output buffers
        // copied from the parent. As a normal exit, like code 2 above, it fails the callers' check
        // for an end by signal.
        _exit(0);
    }
    // Waiting comes first: only an ended child has finished its report.
    waitpid(child, &run.status, 0);
    run.report = ReadWholeFile(fs::path(run.folder) / "crash.txt");
    return run;
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// Matches a pattern at pos: '#' is a decimal digit, '%' one or more upper-case hexadecimal digits,
// anything else itself. Returns the position after the match, or npos.
size_t MatchAt(const std::string& text, size_t pos, const std::string& pattern) {
    for (char p : pattern) {
        if (pos >= text.size())
            return std::string::npos;
        if (p == '#') {
            if (text[pos] < '0' || text[pos] > '9')
                return std::string::npos;
            ++pos;
        } else if (p == '%') {
            if (!IsHex(text[pos]))
                return std::string::npos;
            // Takes all the digits there are and gives none back, so a pattern must not have a
            // hexadecimal digit right after '%'. In "0x% - /" the space ends the run.
            while (pos < text.size() && IsHex(text[pos]))
                ++pos;
        } else if (text[pos++] != p) {
            return std::string::npos;
        }
    }
    return pos;
}

bool ContainsMatch(const std::string& text, const std::string& pattern) {
    for (size_t pos = 0; pos < text.size(); ++pos)
        if (MatchAt(text, pos, pattern) != std::string::npos)
            return true;
    return false;
}

void ExpectReportSections(const std::string& report, const std::string& fault_name) {
    EXPECT_NE(MatchAt(report, 0, "Date: ##-##-## ##:##:##\r\n\r\n"), std::string::npos) << report;
    EXPECT_TRUE(ContainsMatch(report, "\r\n   0x% - /")) << report;
    // The text after "an" is either an exception name or the words for an unhandled exception with
    // its message, so one check serves both kinds of crash.
    EXPECT_NE(report.find(" caused an " + fault_name + " in module "), std::string::npos) << report;
    EXPECT_TRUE(ContainsMatch(report, "\r\n\r\nRAX=%  RBX=%")) << report;
    // At least one frame after the header, in its "CS:address module" form.
    EXPECT_TRUE(ContainsMatch(report, "\r\n\r\nStack trace (DBGHELP.dll):\r\n%:% ")) << report;
    // Text mode: every line ends in CR LF.
    for (size_t i = report.find('\n'); i != std::string::npos; i = report.find('\n', i + 1))
        ASSERT_TRUE(i > 0 && report[i - 1] == '\r') << "bare LF at " << i;
}

// The first line of the stack trace.
std::string FirstFrame(const std::string& report) {
    const std::string header = "Stack trace (DBGHELP.dll):\r\n";
    const size_t start = report.find(header);
    if (start == std::string::npos)
        return {};
    const size_t begin = start + header.size();
    // Without a further line end, find returns npos and the length becomes huge; substr then stops
    // at the end of the report.
    return report.substr(begin, report.find("\r\n", begin) - begin);
}

TEST(CrashReportTest, FaultsWriteTheReportAndEndTheChildBySignal) {
    SKIP_UNDER_SANITIZER();
    struct Case {
        const char* name;
        void (*crash)();
        int signal;
        const char* fault;
    };
    // The first two cases end by the same signal, so only the name in the report tells an
    // exhausted stack from a bad pointer. The fatal entry ends by SIGABRT, and its 7 shows that
    // the message was formatted before it was thrown.
    const Case cases[] = {
        {"null dereference", NullDereference, SIGSEGV, "EXCEPTION_ACCESS_VIOLATION"},
        {"stack overflow", StackOverflow, SIGSEGV, "EXCEPTION_STACK_OVERFLOW"},
        {"fatal log entry", FatalLogEntry, SIGABRT, "unhandled exception \"resource table damaged: 7\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CrashRun run = RunCrashingChild(c.crash);
        ASSERT_TRUE(WIFSIGNALED(run.status)) << run.status;
        EXPECT_EQ(WTERMSIG(run.status), c.signal);
        ExpectReportSections(run.report, c.fault);
    }
}

TEST(CrashReportTest, CallThroughANullFunctionPointerListsTheCallerFirst) {
    SKIP_UNDER_SANITIZER();
    const CrashRun run = RunCrashingChild(CallThroughNull);
    ASSERT_TRUE(WIFSIGNALED(run.status)) << run.status;
    ExpectReportSections(run.report, "EXCEPTION_ACCESS_VIOLATION");
    // The program counter is 0 and lies in no module, so the walk can find the caller only through
    // the return address on the stack.
    EXPECT_NE(run.report.find(" in module <UNKNOWN> at 0033:00000000"), std::string::npos) << run.report;
    // The caller's frame, then the chain above it, named and demangled.
    EXPECT_NE(FirstFrame(run.report).find(", (anonymous namespace)::CallThroughNull()+"), std::string::npos)
        << run.report;
    EXPECT_NE(run.report.find(", (anonymous namespace)::RunCrashingChild("), std::string::npos) << run.report;
}

TEST(CrashReportTest, FaultDuringTheStackWalkStillWritesTheReport) {
    SKIP_UNDER_SANITIZER();
    const CrashRun run = RunCrashingChild(JumpToABadAddress);
    ASSERT_TRUE(WIFSIGNALED(run.status)) << run.status;
    EXPECT_EQ(WTERMSIG(run.status), SIGSEGV);
    // The sections are checked one by one, because ExpectReportSections demands at least one frame
    // and this walk may fault before it finds any. The heading alone must be there.
    EXPECT_NE(MatchAt(run.report, 0, "Date: ##-##-## ##:##:##\r\n\r\n"), std::string::npos) << run.report;
    EXPECT_NE(run.report.find(" caused an EXCEPTION_ACCESS_VIOLATION in module <UNKNOWN> at 0033:00000010"),
              std::string::npos)
        << run.report;
    EXPECT_TRUE(ContainsMatch(run.report, "\r\n\r\nRAX=%  RBX=%")) << run.report;
    EXPECT_NE(run.report.find("\r\n\r\nStack trace (DBGHELP.dll):\r\n"), std::string::npos) << run.report;
}

TEST(CrashReportTest, FaultLineAndFramesNameTheFunctionsDemangled) {
    SKIP_UNDER_SANITIZER();
    const CrashRun run = RunCrashingChild(NullDereference);
    ASSERT_TRUE(WIFSIGNALED(run.status)) << run.status;
    // The four '#' stand for the offset into the function, in decimal digits. The name must be
    // readable here as well as in the trace.
    EXPECT_TRUE(ContainsMatch(run.report, " in module test_engine_core_log_crashreport_test at 0033:%, "
                                          "(anonymous namespace)::NullDereference()+#### byte(s)\r\n"))
        << run.report;
    EXPECT_NE(FirstFrame(run.report).find(", (anonymous namespace)::NullDereference()+"), std::string::npos)
        << run.report;
    // Mangled C++ names begin with "_Z", so none may be left anywhere in the report.
    EXPECT_EQ(run.report.find(" _Z"), std::string::npos) << run.report;
}

TEST(CrashReportTest, ReporterProgramIsStartedAfterTheReport) {
    SKIP_UNDER_SANITIZER();
    // Also when "crash.txt" cannot be created: then nothing is written, but the reporter still starts.
    for (bool report_blocked : {false, true}) {
        SCOPED_TRACE(report_blocked ? "report blocked" : "report written");
        const CrashRun run = RunCrashingChild(NullDereference, true, report_blocked);
        ASSERT_TRUE(WIFSIGNALED(run.status));
        // Compares two truth values: the trace is there exactly when the file could be created.
        EXPECT_EQ(run.report.find("Stack trace") != std::string::npos, !report_blocked);
        // The reporter runs on its own after the child ended; give it time to write its mark.
        const fs::path mark = fs::path(run.folder) / "reporter.txt";
        WaitUntil([&] { return !ReadWholeFile(mark).empty(); }, std::chrono::seconds(10));
        EXPECT_EQ(ReadWholeFile(mark), "started\n");
    }
}

TEST(CrashReportTest, ReporterProgramMustBeAnExecutableOnlyItsOwnerCanWrite) {
    const ScratchDir scratch;
    const std::string folder = scratch.System();
    SetCrashProgramFolder(folder.c_str());
    const fs::path program = fs::path(folder) / "bin" / "mb.dll";
    EXPECT_FALSE(CrashStartProgram("bin\\mb.dll")); // missing
    struct Case {
        fs::perms perms;
        bool started;
    };
    // The first program lacks the execute bit, and the next two can be written by the group or by
    // others. The last may be read and run by the group but written by its owner alone, and so it
    // starts.
    const Case cases[] = {
        {fs::perms::owner_read | fs::perms::owner_write, false},
        {fs::perms::owner_all | fs::perms::group_write, false},
        {fs::perms::owner_all | fs::perms::others_write, false},
        {fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec, true},
    };
    for (const Case& c : cases) {
        WriteScript(program, "#!/bin/sh\nexit 0\n", c.perms);
        EXPECT_EQ(CrashStartProgram("bin\\mb.dll"), c.started) << static_cast<int>(c.perms);
    }
    // Directories normally carry execute bits too, so the permissions alone would not rule this
    // one out.
    fs::create_directories(fs::path(folder) / "bin" / "dir.dll");
    EXPECT_FALSE(CrashStartProgram("bin\\dir.dll"));
    // Collects the children that the started programs left to this process, until waitpid reports
    // that there are none.
    while (waitpid(-1, nullptr, 0) > 0) {
    }
}

TEST(CrashReportTest, TooManyModulesGiveTheFailureLine) {
    const ScratchDir scratch;
    const std::string path = scratch.System("modules.txt");
    cCrashFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    // A limit of 1 is too small for the test program and its shared libraries, so the failure line
    // takes the place of the whole list.
    CrashListModules(file, 1);
    file.Close();
    EXPECT_EQ(ReadWholeFile(path), "Failed getting loaded modules for this process!\r\n\r\n");

    ASSERT_TRUE(file.Open(path.c_str()));
    CrashListModules(file);
    file.Close();
    const std::string lines = ReadWholeFile(path);
    EXPECT_NE(MatchAt(lines, 0, "   0x% - /"), std::string::npos) << lines;
    EXPECT_NE(lines.find("libc.so"), std::string::npos);
}

TEST(CrashReportTest, SymbolFolderFollowsTheStartDirectory) {
    // The result has backslashes, and "dbg" follows exactly one of them, whether the start
    // directory is the root, ends in a slash or does not.
    const std::pair<const char*, const char*> cases[] = {
        {"/", "\\dbg"},
        {"/home/games", "\\home\\games\\dbg"},
        {"/home/games/", "\\home\\games\\dbg"},
    };
    for (const auto& [start, folder] : cases) {
        CrashSetSymbolFolder(start);
        EXPECT_STREQ(CrashSymbolFolder(), folder) << start;
    }
}

// This handler and the next function serve by their addresses: the test compares them and does not
// raise the signals.
void MarkerHandler(int) {}
void MarkerTerminate() {
    std::abort();
}

TEST(CrashReportTest, ExitRoutinePutsThePreviousHandlersBack) {
    SKIP_UNDER_SANITIZER();
    struct sigaction marker {};
    marker.sa_handler = MarkerHandler;
    sigemptyset(&marker.sa_mask);
    struct sigaction saved_segv {
    }, saved_trap{};
    sigaction(SIGSEGV, &marker, &saved_segv);
    sigaction(SIGTRAP, &marker, &saved_trap);
    const std::terminate_handler saved_terminate = std::set_terminate(MarkerTerminate);

    CrashSetup();
    struct sigaction current {};
    sigaction(SIGSEGV, nullptr, &current);
    EXPECT_NE(current.sa_handler, MarkerHandler);
    EXPECT_NE(std::get_terminate(), MarkerTerminate);
    // Were the handlers saved again here, the reporter's own would count as the previous ones, and
    // the exit routine would put those back.
    CrashSetup(); // a second installation keeps the saved handlers

    CrashExitRoutine();
    for (int sig : {SIGSEGV, SIGTRAP}) {
        sigaction(sig, nullptr, &current);
        EXPECT_EQ(current.sa_handler, MarkerHandler) << sig;
    }
    EXPECT_EQ(std::get_terminate(), MarkerTerminate);
    EXPECT_FALSE(CrashHandlersInstalled());

    // The markers must not outlast the test, since later tests share this process.
    sigaction(SIGSEGV, &saved_segv, nullptr);
    sigaction(SIGTRAP, &saved_trap, nullptr);
    std::set_terminate(saved_terminate);
}

} // namespace
