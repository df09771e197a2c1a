/*
 * Checks the crash reporter by crashing forked children and reading what they leave behind. Each
 * child works in its own temporary folder, installs the handlers and runs one crash function; the
 * parent waits, then examines the exit status, the report text and any reporter program that was
 * started. The remaining tests call the module list, symbol folder, program start and handler
 * restoring code directly in the test process.
 */
#include "engine/core/crashreport.h"

#include "engine/core/logger.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// mkdtemp replaces the X's inside the string itself, so the returned pattern is the real folder
// name. On failure the result is empty.
std::string MakeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "qvcrash.XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// A missing file reads as empty text, which lets callers poll for one. Binary mode keeps the CR
// characters that the report checks look for.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteScript(const fs::path& path, const std::string& text, fs::perms perms) {
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on file before the
    // mode is set and the script can be run.
    std::ofstream(path) << text;
    fs::permissions(path, perms);
}

// The pointer itself is volatile, so the compiler must read it at run time and cannot drop the
// store as a known null access.
int* volatile g_null = nullptr;

void NullDereference() {
    *g_null = 1;
}

// Uses up the stack by at least 256 bytes a call, so 8 MiB last for at most 32768 calls. Reading
// frame after the inner call keeps it from becoming a tail call, and the exit at -1, which
// counting up from 0 does not reach first, keeps the recursion formally finite.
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

void FatalLogEntry() {
    // The noexcept lambda sends an escaping exception straight to std::terminate; otherwise it
    // could unwind into the test framework's own handlers in the child.
    []() noexcept { QV_LOG_FATAL("resource table damaged: %d", 7); }();
}

// The status is the raw waitpid value, to be read with WIFSIGNALED and WTERMSIG. The caller
// removes the folder.
struct CrashRun {
    int status = 0;
    std::string report;
    std::string folder;
};

// Runs crash() in a child that installed the reporter in a fresh current directory.
CrashRun RunCrashingChild(void (*crash)(), bool with_reporter = false, bool report_blocked = false) {
    CrashRun run;
    run.folder = MakeTempDir();
    // The script writes its mark by a relative name, so it lands in the child's current directory,
    // which is the same folder.
    if (with_reporter)
        WriteScript(fs::path(run.folder) / "bin" / "mb.dll", "#!/bin/sh\necho started > reporter.txt\n",
                    fs::perms::owner_all);
    // A directory of that name makes creating the report file fail.
    if (report_blocked)
        fs::create_directories(fs::path(run.folder) / "crash.txt");
    const pid_t child = fork();
    if (child == 0) {
        // Both _exit calls end the child normally, without running the parent's exit handlers or
        // tests. A crash that did not happen therefore fails the WIFSIGNALED check.
        if (chdir(run.folder.c_str()) != 0)
            _exit(2);
        CrashSetup();
        SetCrashProgramFolder(run.folder.c_str());
        crash();
        _exit(0);
    }
    waitpid(child, &run.status, 0);
    run.report = ReadFile(fs::path(run.folder) / "crash.txt");
    return run;
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// Matches a pattern at pos: '#' is a decimal digit, '%' one or more upper-case hexadecimal digits,
// anything else itself. Returns the position after the match, or npos.
size_t MatchAt(const std::string& text, size_t pos, const std::string& pattern) {
    for (char p : pattern) {
        // Text that ends before the pattern does is no match.
        if (pos >= text.size())
            return std::string::npos;
        if (p == '#') {
            if (text[pos] < '0' || text[pos] > '9')
                return std::string::npos;
            ++pos;
        } else if (p == '%') {
            if (!IsHex(text[pos]))
                return std::string::npos;
            // Takes as many digits as it can and never gives one back, so '%' must be followed by
            // something that is not a hexadecimal digit. "%:% " matches "33:7F2A " this way.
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

// The fault name completes the sentence " caused an ... in module ", so it may also be a longer
// phrase such as the unhandled exception with its message.
void ExpectReportSections(const std::string& report, const std::string& fault_name) {
    EXPECT_NE(MatchAt(report, 0, "Date: ##-##-## ##:##:##\r\n\r\n"), std::string::npos) << report;
    EXPECT_TRUE(ContainsMatch(report, "\r\n   0x% - /")) << report;
    EXPECT_NE(report.find(" caused an " + fault_name + " in module "), std::string::npos) << report;
    EXPECT_TRUE(ContainsMatch(report, "\r\n\r\nRAX=%  RBX=%")) << report;
    // At least one frame after the header, in its "CS:address module" form.
    EXPECT_TRUE(ContainsMatch(report, "\r\n\r\nStack trace (DBGHELP.dll):\r\n%:% ")) << report;
    // Text mode: every line ends in CR LF.
    for (size_t i = report.find('\n'); i != std::string::npos; i = report.find('\n', i + 1))
        ASSERT_TRUE(i > 0 && report[i - 1] == '\r') << "bare LF at " << i;
}

#if defined(__SANITIZE_ADDRESS__)
#define SKIP_UNDER_SANITIZER() GTEST_SKIP() << "the sanitizer owns the fault handlers"
#else
#define SKIP_UNDER_SANITIZER()
#endif

TEST(CrashReportTest, FaultsWriteTheReportAndEndTheChildBySignal) {
    SKIP_UNDER_SANITIZER();
    struct Case {
        const char* name;
        void (*crash)();
        int signal;
        const char* fault;
    };
    // The first two cases die of the same signal and differ only in the fault name, so the report
    // has to tell an exhausted stack from a bad address.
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
        fs::remove_all(run.folder);
    }
}

TEST(CrashReportTest, ReporterProgramIsStartedAfterTheReport) {
    SKIP_UNDER_SANITIZER();
    // Also when "crash.txt" cannot be created: then nothing is written, but the reporter still starts.
    for (bool report_blocked : {false, true}) {
        SCOPED_TRACE(report_blocked ? "report blocked" : "report written");
        const CrashRun run = RunCrashingChild(NullDereference, true, report_blocked);
        ASSERT_TRUE(WIFSIGNALED(run.status));
        EXPECT_EQ(run.report.find("Stack trace") != std::string::npos, !report_blocked);
        // The reporter runs on its own after the child ended; give it time to write its mark.
        const fs::path mark = fs::path(run.folder) / "reporter.txt";
        // Waits at most 200 * 50 ms = 10 s, and stops as soon as the mark has text.
        for (int i = 0; i < 200 && ReadFile(mark).empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(ReadFile(mark), "started\n");
        fs::remove_all(run.folder);
    }
}

TEST(CrashReportTest, ReporterProgramMustBeAnExecutableOnlyItsOwnerCanWrite) {
    const std::string folder = MakeTempDir();
    SetCrashProgramFolder(folder.c_str());
    const fs::path program = fs::path(folder) / "bin" / "mb.dll";
    // The name is given with a backslash, yet has to find bin/mb.dll below the program folder.
    EXPECT_FALSE(CrashStartProgram("bin\\mb.dll")); // missing
    struct Case {
        fs::perms perms;
        bool started;
    };
    // In turn: not executable, writable by the group, writable by others, and finally group access
    // without writing, which is allowed.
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
    // A directory normally carries execute bits, so the mode alone would not rule it out.
    fs::create_directories(fs::path(folder) / "bin" / "dir.dll");
    EXPECT_FALSE(CrashStartProgram("bin\\dir.dll"));
    // Collects every remaining child until none is left, before the folder with the script is
    // removed.
    while (waitpid(-1, nullptr, 0) > 0) {
    }
    fs::remove_all(folder);
}

TEST(CrashReportTest, TooManyModulesGiveTheFailureLine) {
    const std::string folder = MakeTempDir();
    const std::string path = folder + "/modules.txt";
    cCrashFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    // The limit of one module is exceeded by any dynamically linked process, which has at least
    // itself and libc. The failure line then stands alone, without a partial list.
    CrashListModules(file, 1);
    file.Close();
    EXPECT_EQ(ReadFile(path), "Failed getting loaded modules for this process!\r\n\r\n");

    ASSERT_TRUE(file.Open(path.c_str()));
    CrashListModules(file);
    file.Close();
    const std::string lines = ReadFile(path);
    // Matching at position 0 also shows that opening the file again replaced the earlier text.
    EXPECT_NE(MatchAt(lines, 0, "   0x% - /"), std::string::npos) << lines;
    EXPECT_NE(lines.find("libc.so"), std::string::npos);
    fs::remove_all(folder);
}

// Slashes become backslashes, and a trailing one is not doubled before "dbg"; the root directory
// is the shortest such case.
TEST(CrashReportTest, SymbolFolderFollowsTheStartDirectory) {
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

// These two serve as recognisable addresses and are not meant to run. A terminate handler must not
// return, hence the abort.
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
    // Installs the markers as the "previous" handlers and keeps the test process's real ones for
    // the end.
    sigaction(SIGSEGV, &marker, &saved_segv);
    sigaction(SIGTRAP, &marker, &saved_trap);
    const std::terminate_handler saved_terminate = std::set_terminate(MarkerTerminate);

    CrashSetup();
    struct sigaction current {};
    sigaction(SIGSEGV, nullptr, &current);
    EXPECT_NE(current.sa_handler, MarkerHandler);
    EXPECT_NE(std::get_terminate(), MarkerTerminate);
    // Were the handlers saved again here, the reporter would record its own as the previous ones
    // and the markers would be lost.
    CrashSetup(); // a second installation keeps the saved handlers

    CrashExitRoutine();
    for (int sig : {SIGSEGV, SIGTRAP}) {
        sigaction(sig, nullptr, &current);
        EXPECT_EQ(current.sa_handler, MarkerHandler) << sig;
    }
    EXPECT_EQ(std::get_terminate(), MarkerTerminate);
    EXPECT_FALSE(CrashHandlersInstalled());

    // Puts back what the process had before the test, so later tests do not run with the markers.
    sigaction(SIGSEGV, &saved_segv, nullptr);
    sigaction(SIGTRAP, &saved_trap, nullptr);
    std::set_terminate(saved_terminate);
}

} // namespace
