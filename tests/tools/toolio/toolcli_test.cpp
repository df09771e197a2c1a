// The content tools' command lines: --help answers on standard output with exit 0, an output of a kind the
// tool does not write is refused, a failed write names the system's reason, and a run whose second output
// fails leaves no output at all.
#include "tools/tool_run.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(ToolCommandLine, HelpIsAnAnswerNotAnError) {
    ScratchDir dir;
    for (const char* tool :
         {"modellist", "particles", "picture", "fontbuilder", "scriptc", "soundsynth", "contentcheck"}) {
        const ToolRun run = RunTool(tool, {"--help"}, dir);
        EXPECT_EQ(run.exit_code, 0) << tool;
        EXPECT_EQ(run.errors, "") << tool;
    }
}

TEST(ToolCommandLine, OutputsOfAnotherKindAreRefused) {
    ScratchDir dir;
    dir.WriteFile("tone.synth", "tone 0 0.1 440\n");
    dir.WriteFile("key.script", "onload\n    enable key\n");
    dir.WriteFile("box.model", "flags 0\n");
    const struct {
        const char* tool;
        std::vector<std::string> arguments;
        const char* output;
    } runs[] = {
        {"soundsynth", {dir.System("tone.synth"), dir.System("a.mp3")}, "a.mp3"},
        {"picture", {dir.System("key.png"), dir.System("a.png")}, "a.png"},
        {"picture", {dir.System("key.png"), dir.System("a.tga"), "--opacity", dir.System("b.jpg")}, "b.jpg"},
        {"scriptc", {dir.System("key.script"), dir.System("key.txt")}, "key.txt"},
        {"modellist", {dir.System("box.model"), dir.System("box.txt")}, "box.txt"},
    };
    for (const auto& run : runs) {
        const ToolRun result = RunTool(run.tool, run.arguments, dir);
        EXPECT_EQ(result.exit_code, 1) << run.tool << " " << run.output;
        EXPECT_NE(result.errors.find("cannot write this kind of file"), std::string::npos) << result.errors;
        EXPECT_FALSE(dir.Exists(run.output)) << run.output;
    }
}

TEST(ToolCommandLine, AFailedWriteNamesItsReasonAndLeavesNoOutput) {
    ScratchDir dir;
    dir.WriteFile("key.script", "onload\n    enable key\n");
    // The listing's folder does not exist: the script is not written either.
    ToolRun run =
        RunTool("scriptc", {dir.System("key.script"), dir.System("key.cnf"), dir.System("none/key.list")}, dir);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.errors.find("none/key.list: cannot write: No such file or directory"), std::string::npos)
        << run.errors;
    EXPECT_FALSE(dir.Exists("key.cnf"));
    EXPECT_FALSE(dir.Exists("key.cnf.tmp"));

    // A broken XML source is named with its file and line.
    dir.WriteFile("broken.script", "<script>\n  <node type=\"onload\">\n</script>\n");
    run = RunTool("scriptc", {dir.System("broken.script"), dir.System("broken.cnf")}, dir);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.errors.rfind(dir.System("broken.script") + ":3: ", 0), 0u) << run.errors;
}

} // namespace
