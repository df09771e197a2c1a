#include "tools/scriptc/scriptcompiler.h"

#include "game/Sources/record_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace scriptc;
using namespace fields;

namespace {

struct Compiled {
    bool ok;
    std::string cnf;
    std::string listing;
    std::vector<std::string> errors;
};

Compiled Compile(const std::string& source) {
    Compiled result;
    result.ok = CompileScript(source, result.cnf, result.listing, result.errors);
    return result;
}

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
    const std::string expected = Text("script") + U32(0) + Text("") + U32(2) + // root
                                 Text("onload") + U32(0) + Text("") + U32(1) + // 1
                                 Text("enable") + U32(2) + U32(0) + Text("key") + U32(0) + Text("old door") + Text("") +
                                 U32(0) +                                     // 2
                                 Text("click") + U32(0) + Text("") + U32(1) + // 3
                                 Text("addinventory") + U32(3) + U32(2) + Text("key") + U32(0xFFFFFFFF) + Text("a:b") +
                                 U32(0) + Text("map:x") + Text("key") + U32(0); // 4
    EXPECT_EQ(result.cnf, expected);
    EXPECT_EQ(result.listing, "0\tscript\n"
                              "1\t    onload\n"
                              "2\t        enable \"key\" \"old door\"\n"
                              "3\t    click\n"
                              "4\t        [key] addinventory \"key\":2 \"a:b\":-1 \"map:x\"\n");
}

TEST(ScriptCompilerTest, XmlFormGivesTheSameBytes) {
    const Compiled text = Compile("onload\n    [true] game safe\n");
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
    const char* name;
    std::string source;
    std::string error;
};

class ScriptCompilerRefusalTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(ScriptCompilerRefusalTest, ReportsTheFault) {
    const Compiled result = Compile(GetParam().source);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(Joined(result.errors).find(GetParam().error), std::string::npos) << Joined(result.errors);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, ScriptCompilerRefusalTest,
    testing::Values(RefusedCase{"NoOnLoad", "click\n", "no \"onload\" node"},
                    RefusedCase{"TwoOnLoads", "onload\nonload\n", "2 \"onload\" nodes"},
                    RefusedCase{"GameWithTwoNames", "onload\n    game safe clock\n", "line 2: game: takes exactly one"},
                    RefusedCase{"HintWithoutName", "onload\nhint\n", "hint: takes exactly one parameter, not 0"},
                    RefusedCase{"ShowLocationWithoutName", "onload\nshowlocation\n", "takes exactly one"},
                    RefusedCase{"ClickWithTwoItems", "onload\nclick a b\n", "click: takes at most one"},
                    RefusedCase{"DropWithoutItem", "onload\ndropinventory\n", "dropinventory: needs a parameter"},
                    RefusedCase{"ShowWithoutObject", "onload\nshow\n", "show: needs a parameter"},
                    RefusedCase{"UnknownCommand", "onload\nexplode door\n", "explode: unknown command"},
                    RefusedCase{"UnclosedKey", "onload\n[door click\n", "line 2: unclosed key"},
                    RefusedCase{"UnclosedQuote", "onload\nshow \"door\n", "unclosed quote"},
                    RefusedCase{"BadQuotedCount", "onload\nshow \"door\":x\n", "bad count"},
                    RefusedCase{"TabIndent", "onload\n\tshow door\n", "tabs"},
                    RefusedCase{"BrokenXml", "<script><node type=\"onload\"></script>\n", "XML"},
                    RefusedCase{"XmlBadCount",
                                "<s><node type=\"onload\"/><node type=\"show\"><param text=\"a\" "
                                "count=\"many\"/></node></s>",
                                "bad count"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });
