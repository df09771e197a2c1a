// The whole-suite command, run on a copy of itself beside stand-ins for the tools it calls: its summary
// names the first error of a failed phase and a full disk as the cause, leaves out what needs a failed
// build as "not run", and says plainly when the disk or the memory falls short of what a run needs.
#include "test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

// The first line names the interpreter and mode 0755 makes the file executable; a plainly written
// file has no execute bit and could not be started by name.
void WriteProgram(const ScratchDir& dir, const std::string& name, const std::string& body) {
    dir.WriteFile(name, "#!/usr/bin/env bash\n" + body);
    chmod(dir.System(name).c_str(), 0755);
}

// An exit code of -1 means there was no normal exit: the pipe did not open, or the shell was ended
// by a signal.
struct CommandRun {
    int exit_code = -1;
    std::string output;
};

// The command in a folder of its own: its own phases' scripts and cmake, ctest and df answer as told.
CommandRun RunTheCommand(const ScratchDir& dir, const std::string& build_output, int build_status,
                         const std::string& ctest_output, int ctest_status, long free_kb, int jobs,
                         const std::string& settings = "") {
    // copy_file does not create the folders above its target, so they have to exist first. It
    // carries the permission bits over, which lets the copy be started directly as scripts/test.
    fs::create_directories(dir.System("repo/scripts"));
    fs::copy_file(fs::path(QV_SOURCE_DIR) / "scripts/test", dir.System("repo/scripts/test"));
    for (const char* script : {"deps", "format", "soak"})
        WriteProgram(dir, std::string("repo/scripts/") + script, "echo " + std::string(script) + " done\n");
    // cmake configures (the test file a configured build holds) and then builds with the given output.
    WriteProgram(dir, "bin/cmake",
                 "if [ \"$1\" = --build ]; then printf '%s\\n' \"$QV_FAKE_BUILD\"; exit " +
                     std::to_string(build_status) +
                     "; fi\n"
                     "while [ $# -gt 0 ]; do [ \"$1\" = -B ] && mkdir -p \"$2\" && touch \"$2/CTestTestfile.cmake\"; "
                     "shift; done\n");
    WriteProgram(dir, "bin/ctest", "printf '%s\\n' \"$QV_FAKE_CTEST\"; exit " + std::to_string(ctest_status) + "\n");
    // One data row in the layout of df, with free_kb in the Available column. The unit is 1024
    // bytes, so 50 * 1024 is reported as 50 MB.
    WriteProgram(dir, "bin/df",
                 "echo 'Filesystem 1024-blocks Used Available Capacity Mounted on'\n"
                 "echo \"/dev/fake 9000000 8000000 " +
                     std::to_string(free_kb) + " 99% /\"\n");
    // The output texts travel through the environment and not inside the scripts, so their quotes,
    // brackets and line breaks need no shell quoting. The last argument 1 overwrites the value of
    // an earlier run in the same process.
    setenv("QV_FAKE_BUILD", build_output.c_str(), 1);
    setenv("QV_FAKE_CTEST", ctest_output.c_str(), 1);
    // The scratch bin folder comes first in PATH, so its cmake, ctest and df hide the real ones
    // while bash and the other tools are still found. The settings stand before the command as
    // further NAME=value words, and 2>&1 brings the error output into the same pipe.
    const std::string command = "cd '" + dir.System("repo") + "' && PATH='" + dir.System("bin") +
                                ":'\"$PATH\" QV_JOBS=" + std::to_string(jobs) + " " + settings + " scripts/test 2>&1";
    CommandRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[512];
    // Everything is read before pclose, which waits for the command to end. A line longer than the
    // buffer arrives in pieces that are simply joined again.
    while (fgets(buffer, sizeof buffer, pipe))
        run.output += buffer;
    const int status = pclose(pipe);
    // pclose returns a wait status, not an exit code, so it has to be unpacked.
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The summary: everything after its heading.
std::string Summary(const std::string& output) {
    // The result begins with the heading line itself, so even the first phase has a line break
    // before it, which HasPhase relies on. Without a heading the result is empty.
    const size_t at = output.find("== summary");
    return at == std::string::npos ? std::string() : output.substr(at);
}

// A literal search, for texts such as "[  FAILED  ]" whose brackets would mean something else in a
// regular expression.
bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A summary line of a phase: its name, its outcome and what follows.
bool HasPhase(const std::string& summary, const std::string& phase, const std::string& rest) {
    // The leading line break ties the name to the start of a line, so "build" does not match
    // inside "sanitize-build". Both phase and rest are read as regular expressions, so callers
    // escape literal brackets, as in "not run \\(the build failed\\)".
    return std::regex_search(summary, std::regex("\\n" + phase + " +" + rest));
}

TEST(TestCommand, AFullDiskIsNamedAndWhatNeedsTheBuildIsNotRun) {
    ScratchDir dir;
    const CommandRun run = RunTheCommand(dir,
                                         "[ 40%] Linking CXX executable bin/qvlmar\n"
                                         "/usr/bin/ld: final link failed: No space left on device\n"
                                         "collect2: error: ld returned 1 exit status",
                                         1, "100% tests passed, 0 tests failed out of 3", 0, 50 * 1024, 2);
    EXPECT_EQ(run.exit_code, 1);
    const std::string summary = Summary(run.output);
    ASSERT_FALSE(summary.empty()) << run.output;
    EXPECT_TRUE(Has(run.output, "too little disk: 50 MB free for build/")) << run.output;
    EXPECT_TRUE(Has(summary, "too little disk: 50 MB free for build/")) << summary;
    EXPECT_TRUE(Has(summary, "first error: the disk is full: 50 MB free for build/ (/usr/bin/ld: final link "
                             "failed: No space left on device)"))
        << summary;
    EXPECT_TRUE(HasPhase(summary, "build", "failed ")) << summary;
    EXPECT_TRUE(HasPhase(summary, "tests", "passed +3 tests")) << "the built tests still run\n" << summary;
    for (const char* phase : {"soak", "sanitize-build", "sanitize-tests", "load-check"})
        EXPECT_TRUE(HasPhase(summary, phase, "not run \\(the build failed\\)")) << phase << "\n" << summary;
    // The soak script written by RunTheCommand echoes "soak done"; that text must not appear for a
    // phase marked as not run.
    EXPECT_FALSE(Has(summary, "soak done"));
}

TEST(TestCommand, AFailedPhaseNamesItsFirstErrorAndTheOthersRun) {
    // The first row has two compiler errors, of which the earlier one counts. In the last row the
    // location is printed before the FAILED line and is joined to it without its folders, while
    // the page text "error: 13" between them must not be taken for the first error.
    const struct {
        const char* build_output;
        int build_status;
        const char* ctest_output;
        int ctest_status;
        const char* expected;
    } cases[] = {
        {"[ 10%] Building foo.o\nfoo.cpp:3:1: error: expected ';'\nfoo.cpp:9:1: error: later", 1,
         "100% tests passed, 0 tests failed out of 1", 0, "first error: foo.cpp:3:1: error: expected ';'"},
        {"[100%] Built target qvlmar", 0,
         "[  FAILED  ] Suite.First (12 ms)\n[  FAILED  ] Suite.Second (3 ms)\n"
         "50% tests passed, 2 tests failed out of 4",
         8, "first error: [  FAILED  ] Suite.First (12 ms)"},
        {"[100%] Built target qvlmar", 0,
         "/src/tests/e2e/pipe_test.cpp:80: Failure\nValue of: found\n<td>Could not open file: a error: 13</td>\n"
         "[  FAILED  ] Suite.Pipe (90 ms)\n75% tests passed, 1 tests failed out of 4",
         8, "first error: [  FAILED  ] Suite.Pipe (90 ms) at pipe_test.cpp:80: Failure"},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        // The free space is given in kilobytes: 100 * 1024 * 1024 of them are 100 GB, enough that
        // no shortage may be mentioned. With two jobs the memory message must stay away too.
        const CommandRun run = RunTheCommand(dir, c.build_output, c.build_status, c.ctest_output, c.ctest_status,
                                             100L * 1024 * 1024, 2, "QV_SKIP_LOAD=1");
        EXPECT_EQ(run.exit_code, 1);
        const std::string summary = Summary(run.output);
        EXPECT_TRUE(Has(summary, c.expected)) << summary;
        EXPECT_FALSE(Has(summary, "the disk is full")) << summary;
        EXPECT_FALSE(Has(run.output, "too little")) << run.output;
        if (c.build_status == 0)
            EXPECT_TRUE(HasPhase(summary, "soak", "passed")) << "a failed test phase leaves the others to run\n"
                                                             << summary;
        else
            EXPECT_TRUE(HasPhase(summary, "tests", "passed")) << "the built tests still run\n" << summary;
    }
}

TEST(TestCommand, TooLittleMemoryForTheJobsIsSaidPlainly) {
    ScratchDir dir;
    // A thousand compilers at half a gigabyte each are more than any machine here holds.
    const CommandRun run =
        RunTheCommand(dir, "[100%] Built target qvlmar", 0, "100% tests passed, 0 tests failed out of 1", 0,
                      100L * 1024 * 1024, 1000, "QV_SKIP_LOAD=1");
    // Too little memory is a notice and not a failure, so the run still ends with 0. The figure in
    // the message follows from 1000 jobs at 512 MB each, which is 512000 MB.
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_TRUE(Has(run.output, "too little memory: ")) << run.output;
    EXPECT_TRUE(Has(Summary(run.output), "where 1000 build jobs and the tests need about 512000 MB")) << run.output;
}

} // namespace
