/*
 * Compiles scripts, in their text and XML forms, to the binary tree the game reads and to a
 * numbered listing, and checks the bytes, the listing and the messages. The compiler is held
 * against the game's own code: LocationResource must read the deepest tree it accepts, and the
 * game's command table decides which commands and parameter counts pass. Most tests call
 * CompileScript through the Compile helper; the last ones run the program itself, for its warnings
 * and for what happens to an existing output when a write fails.
 */
#include "tools/scriptc/scriptcompiler.h"

#include "engine/core/files/memorystream.h"
#include "game/Sources/location/locationresource.h"
#include "game/Sources/location/scriptcommands.h"
#include "game/Sources/record_bytes.h"
#include "tools/tool_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace scriptc;
using namespace fields;

namespace {

// The result and the three outputs of one CompileScript call.
struct Compiled {
    bool ok;
    std::string cnf;
    std::string listing;
    std::vector<std::string> errors;
};

// Gives no file name, so messages from here begin with "script:" and the line.
Compiled Compile(const std::string& source) {
    Compiled result;
    result.ok = CompileScript(source, result.cnf, result.listing, result.errors);
    return result;
}

// Ends each message with a newline, so a test can compare all messages at once and a missing or
// extra one shows.
std::string Joined(const std::vector<std::string>& errors) {
    std::string text;
    for (const std::string& error : errors)
        text += error + "\n";
    return text;
}

} // namespace

TEST(ScriptCompilerTest, TextFormEncodesTheTreeInFileOrder) {
    const Compiled result = Compile("# a location\n"
                                    "onload\n"
                                    "    enable key \"old door\"\n"
                                    "click\n"
                                    "    [key] addinventory key:2 \"a:b\":-1 map:x\n");
    ASSERT_TRUE(result.ok) << Joined(result.errors);
    // A node is its type, the number of parameters, a count and a text for each parameter, its
    // key, and the number of its children, which follow straight after it. Hence a parent comes
    // before its children, and the numbers at the right match those of the listing. A parameter
    // without a count gets 0, and -1 is stored as 0xFFFFFFFF. The quotes keep the colon of "a:b"
    // in the text, while map:x stays whole because x is not a number.
    const std::string expected = Text("script") + U32(0) + Text("") + U32(2) + // root
                                 Text("onload") + U32(0) + Text("") + U32(1) + // 1
                                 Text("enable") + U32(2) + U32(0) + Text("key") + U32(0) + Text("old door") + Text("") +
                                 U32(0) +                                     // 2
                                 Text("click") + U32(0) + Text("") + U32(1) + // 3
                                 Text("addinventory") + U32(3) + U32(2) + Text("key") + U32(0xFFFFFFFF) + Text("a:b") +
                                 U32(0) + Text("map:x") + Text("key") + U32(0); // 4
    EXPECT_EQ(result.cnf, expected);
    // Each line is the node's number, a tab, and four spaces for each level below the root. Counts
    // of 0 are left out, and parameters are quoted even where the source had none.
    EXPECT_EQ(result.listing, "0\tscript\n"
                              "1\t    onload\n"
                              "2\t        enable \"key\" \"old door\"\n"
                              "3\t    click\n"
                              "4\t        [key] addinventory \"key\":2 \"a:b\":-1 \"map:x\"\n");
}

TEST(ScriptCompilerTest, XmlFormGivesTheSameBytes) {
    const Compiled text = Compile("onload\n    [true] game safe\n");
    // The key attribute stands for the [true] of the text form, and a param element for the word
    // after the command. The root, implied in the text form, is written out here.
    const Compiled xml = Compile("<script type=\"script\">\n"
                                 "  <node type=\"onload\">\n"
                                 "    <node type=\"game\" key=\"true\"><param text=\"safe\"/></node>\n"
                                 "  </node>\n"
                                 "</script>\n");
    ASSERT_TRUE(text.ok) << Joined(text.errors);
    ASSERT_TRUE(xml.ok) << Joined(xml.errors);
    EXPECT_EQ(xml.cnf, text.cnf);
}

struct RefusedCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores, as GoogleTest requires.
    const char* name;
    std::string source;
    // A piece of the expected message, looked for anywhere in the joined errors.
    std::string error;
};

class ScriptCompilerRefusalTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(ScriptCompilerRefusalTest, ReportsTheFault) {
    const Compiled result = Compile(GetParam().source);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(Joined(result.errors).find(GetParam().error), std::string::npos) << Joined(result.errors);
}

// Apart from the first two, the cases hold exactly one "onload", so the fault they are after is
// not mixed with a missing or second one. BadQuotedCount differs from the map:x accepted above:
// after a closing quote the colon can only begin a count, so x is an error.
INSTANTIATE_TEST_SUITE_P(
    Checks, ScriptCompilerRefusalTest,
    testing::Values(RefusedCase{"NoOnLoad", "click\n", "no \"onload\" node"},
                    RefusedCase{"TwoOnLoads", "onload\nonload\n", "2 \"onload\" nodes"},
                    RefusedCase{"GameWithTwoNames", "onload\n    game safe clock\n",
                                "script:2: game: takes exactly one"},
                    RefusedCase{"HintWithoutName", "onload\nhint\n", "hint: takes exactly one parameter, not 0"},
                    RefusedCase{"ShowLocationWithoutName", "onload\nshowlocation\n", "takes exactly one"},
                    RefusedCase{"ClickWithTwoItems", "onload\nclick a b\n", "click: takes at most one"},
                    RefusedCase{"DropWithoutItem", "onload\ndropinventory\n", "dropinventory: needs a parameter"},
                    RefusedCase{"ShowWithoutObject", "onload\nshow\n", "show: needs a parameter"},
                    RefusedCase{"UnknownCommand", "onload\nexplode door\n", "explode: unknown command"},
                    RefusedCase{"UnclosedKey", "onload\n[door click\n", "script:2: unclosed key"},
                    RefusedCase{"UnclosedQuote", "onload\nshow \"door\n", "unclosed quote"},
                    RefusedCase{"BadQuotedCount", "onload\nshow \"door\":x\n", "bad count"},
                    RefusedCase{"TabIndent", "onload\n\tshow door\n", "tabs"},
                    RefusedCase{"BrokenXml", "<script><node type=\"onload\"></script>\n", "XML"},
                    RefusedCase{"XmlBadCount",
                                "<s><node type=\"onload\"/><node type=\"show\"><param text=\"a\" "
                                "count=\"many\"/></node></s>",
                                "bad count"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

namespace {

// A script whose nodes nest depth levels, the root included: onload, then show nodes one in another.
std::string NestedText(int depth) {
    // The root is level 1 and implied, "onload" is level 2, and the show nodes begin at level 3,
    // indented by four spaces. Depth 4 thus gives two show lines, indented by 4 and 8 spaces.
    std::string text = "onload\n";
    for (int level = 3; level <= depth; ++level)
        text += std::string(4 * (level - 2), ' ') + "show a\n";
    return text;
}

// Builds the same tree as NestedText, with the root spelled out. The depth - 2 show nodes are
// opened one inside another, then closed in a second loop; the last line closes "onload" and the
// root.
std::string NestedXml(int depth) {
    std::string text = "<script type=\"script\"><node type=\"onload\">";
    for (int level = 3; level <= depth; ++level)
        text += "<node type=\"show\"><param text=\"a\"/>";
    for (int level = 3; level <= depth; ++level)
        text += "</node>";
    return text + "</node></script>";
}

} // namespace

// The compiler takes the nesting the game's reader takes and no more; far deeper files cost little.
TEST(ScriptCompilerTest, NestingDeeperThanTheGameReadsIsRefused) {
    // The compiler has its own copy of the limit, so the two must be kept equal.
    ASSERT_EQ(MAX_DEPTH, LocationResource::MAX_DEPTH);
    // The text form's indentation grows with the square of the depth; the XML form goes far deeper.
    const std::pair<std::string (*)(int), int> forms[] = {{NestedText, 1000}, {NestedXml, 100000}};
    // At depth 1000 the text form already takes about 2 MB of spaces; at 100000 it would be some
    // 20 GB.
    for (const auto& [form, far] : forms) {
        const Compiled deepest = Compile(form(MAX_DEPTH));
        ASSERT_TRUE(deepest.ok) << Joined(deepest.errors);
        LocationResource location("levels\\deep", cResourceSource());
        cMemoryStream in;
        in.Write(deepest.cnf.data(), static_cast<uint32_t>(deepest.cnf.size()));
        in.Seek(0, SEEK_ORIGIN_BEGIN);
        // Accepting the deepest script is not enough: the game's own reader must take the
        // resulting bytes too.
        EXPECT_TRUE(location.ReadTree(in));

        for (const int depth : {MAX_DEPTH + 1, far}) {
            // The refusal may come from the XML reader on standard output instead of in the
            // errors, so both are gathered and searched together. GoogleTest allows one capture at
            // a time, so it has to be ended before the next pass of the loop.
            testing::internal::CaptureStdout();
            const Compiled deeper = Compile(form(depth));
            const std::string said = Joined(deeper.errors) + testing::internal::GetCapturedStdout();
            EXPECT_FALSE(deeper.ok) << depth;
            // The XML form nests the parameters of the deepest node one level further: past the game's
            // depth, the XML reader refuses it before the compiler sees its nodes.
            const char* refusal =
                form == NestedXml ? "is nested deeper than 256 levels" : "nodes nest deeper than 256 levels";
            EXPECT_NE(said.find(refusal), std::string::npos) << said;
        }
    }
    EXPECT_NE(Joined(Compile(NestedText(MAX_DEPTH + 1)).errors).find("script:256: nodes nest"), std::string::npos);
}

TEST(ScriptCompilerTest, ErrorsNameTheFileTheLineAndTheElement) {
    std::string cnf;
    std::string listing;
    std::vector<std::string> errors;
    EXPECT_FALSE(CompileScript("onload\nclick\n    onload\n", cnf, listing, errors, "levels/a.txt"));
    // The error is placed at the second "onload" and names both lines. That the second one is
    // nested under "click" does not hide it.
    EXPECT_EQ(Joined(errors), "levels/a.txt:3: 2 \"onload\" nodes (lines 1 and 3); a script has one\n");

    errors.clear();
    EXPECT_FALSE(CompileScript("<script><node type=\"onload\"><node key=\"door\"/></node></script>", cnf, listing,
                               errors, "b.xml"));
    // This message has no line number, so the element is found by its key and its parent instead.
    EXPECT_NE(Joined(errors).find("b.xml: a \"node\" element with the key \"door\" under \"onload\" has no \"type\""),
              std::string::npos)
        << Joined(errors);
}

// The compiler reads the game's own table: every command the game runs compiles, with the parameter
// count its row gives, and a name the game has no handler for is refused.
TEST(ScriptCompilerTest, TheCompilerTakesTheCommandsOfTheGame) {
    for (const ScriptCommandData& row : SCRIPT_COMMAND_DATA) {
        SCOPED_TRACE(row.m_name);
        // Each row of the data table must be found by name with a handler to run, and with the
        // same arguments and search setting as the row.
        const ScriptCommand* command = FindScriptCommand(row.m_name);
        ASSERT_NE(command, nullptr);
        EXPECT_NE(command->m_run, nullptr);
        EXPECT_EQ(command->m_args, row.m_args);
        EXPECT_EQ(command->m_search, row.m_search);
        if (std::string(row.m_name) == "onload")
            continue; // the one "onload" of every script
        // One parameter must be accepted for each command, whatever its row says about the count.
        const Compiled one = Compile("onload\nclick\n    [a] " + std::string(row.m_name) + " x\n");
        EXPECT_TRUE(one.ok) << Joined(one.errors);
        const Compiled none = Compile("onload\nclick\n    [a] " + std::string(row.m_name) + "\n");
        // Without a parameter, only commands that take any number or at most one may compile.
        EXPECT_EQ(none.ok, row.m_params == ScriptCommandData::PARAMS_ANY ||
                               row.m_params == ScriptCommandData::PARAMS_AT_MOST_ONE)
            << Joined(none.errors);
    }
    EXPECT_EQ(FindScriptCommand("teleport"), nullptr);
    const Compiled unknown = Compile("onload\n    teleport x\n");
    EXPECT_FALSE(unknown.ok);
    EXPECT_EQ(Joined(unknown.errors), "script:2: teleport: unknown command\n");
}

// The game refuses a location that opens itself; the compiler warns and still compiles.
TEST(ScriptCompilerTest, AScriptNamingItsOwnLocationIsWarnedOf) {
    const std::string source = "onload\nclick\n    [a] showlocation room\n    [b] showlocation closeup\n"
                               "    [c] hidelocation room\n";
    std::string cnf;
    std::string listing;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    // Warnings go to a list of their own, so the call still succeeds.
    EXPECT_TRUE(CompileScript(source, cnf, listing, errors, "levels/f/room.script", &warnings));
    EXPECT_EQ(Joined(warnings), "levels/f/room.script:3: warning: showlocation names the script's own location room; "
                                "the game refuses it\n"
                                "levels/f/room.script:5: warning: hidelocation names the script's own location room; "
                                "the game refuses it\n");

    ScratchDir dir;
    // The same check through the program, which takes the location's name from its input path. The
    // warning appears in the error output, yet the exit code is 0 and the file is written.
    dir.WriteFile("closeup.script", "onload\nclick\n    [a] showmodallocation closeup\n");
    const ToolRun run = RunTool("scriptc", {dir.System("closeup.script"), dir.System("closeup.cnf")}, dir);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_NE(run.errors.find("closeup.script:3: warning: showmodallocation names the script's own location closeup"),
              std::string::npos)
        << run.errors;
    EXPECT_TRUE(dir.Exists("closeup.cnf"));
}

TEST(ScriptCompilerProgram, FailedWriteKeepsTheOldOutput) {
    ScratchDir dir;
    std::string source = "onload\n";
    // 200 nodes make the output larger than the 1024 passed to RunTool below, so the write fails
    // partway.
    for (int i = 0; i < 200; ++i)
        source += "    show \"object number " + std::to_string(i) + "\"\n";
    dir.WriteFile("a.txt", source);
    dir.WriteFile("a.cnf", "the old script");
    const ToolRun run = RunTool("scriptc", {dir.System("a.txt"), dir.System("a.cnf")}, dir, 1024);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.errors.rfind(dir.System("a.cnf") + ": cannot write", 0), 0u) << run.errors;
    // Both the old content and the absence of the .tmp file matter: a failed write must neither
    // damage the output nor leave its temporary file.
    EXPECT_EQ(dir.ReadFile("a.cnf"), "the old script");
    EXPECT_FALSE(dir.Exists("a.cnf.tmp"));

    ASSERT_EQ(RunTool("scriptc", {dir.System("a.txt"), dir.System("a.cnf")}, dir).exit_code, 0);
    // The same run without the limit succeeds, and its size shows that the limit was really
    // reached above.
    EXPECT_GT(dir.ReadFile("a.cnf").size(), 1024u);

    dir.WriteFile("empty.txt", "");
    const ToolRun empty = RunTool("scriptc", {dir.System("empty.txt"), dir.System("e.cnf")}, dir);
    EXPECT_EQ(empty.exit_code, 1);
    EXPECT_EQ(empty.errors, dir.System("empty.txt") + ": the file is empty\n");
}
