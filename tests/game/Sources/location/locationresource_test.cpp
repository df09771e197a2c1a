/*
 * Checks how a compiled location script becomes a tree of nodes, what is reported on the way and
 * which inputs are refused. The bytes come from the script compiler or are put together by hand,
 * where a test needs something the compiler would not write. They go through a memory stream into
 * ReadTree, and the error output is kept beside the result, since a script can be read
 * successfully and still be complained about. The getters describe the latest read, so they are
 * called after it. The last test goes through the resource manager instead, from loose files and
 * then from a pack.
 */
#include "game/Sources/location/locationresource.h"

#include "engine/core/files/memorystream.h"
#include "engine/core/files/stream_bytes.h"
#include "engine/core/resources/resource_fixture.h"
#include "game/Sources/location/scriptcommands.h"
#include "game/Sources/record_bytes.h"
#include "tools/scriptc/scriptcompiler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace fields;

namespace {

// A node without parameters.
std::string Node(const std::string& type, const std::string& key, const std::vector<std::string>& children) {
    // A node is its type, its parameter count and parameters, its key, its child count and then
    // the children themselves. There are no end marks, so nesting is plain concatenation and a
    // wrong count shifts the meaning of everything after it.
    std::string bytes = Text(type) + U32(0) + Text(key) + U32(static_cast<uint32_t>(children.size()));
    for (const std::string& child : children)
        bytes += child;
    return bytes;
}

std::string CompileOrFail(const std::string& source) {
    std::string cnf;
    std::string listing;
    std::vector<std::string> errors;
    // An ASSERT cannot be used in a function that returns a value, so a failed compile marks the
    // test as failed and the caller still gets whatever was written to cnf.
    EXPECT_TRUE(scriptc::CompileScript(source, cnf, listing, errors)) << (errors.empty() ? "" : errors[0]);
    return cnf;
}

struct ReadResult {
    bool ok;
    std::string log; // what the reader reported
};

ReadResult Read(LocationResource& script, const std::string& bytes) {
    cMemoryStream stream;
    FillStream(stream, bytes);
    testing::internal::CaptureStderr();
    const bool ok = script.ReadTree(stream);
    return {ok, testing::internal::GetCapturedStderr()};
}

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    // The search resumes one character after the start of the last match, so overlapping matches
    // would be counted too.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

using Names = std::set<std::string>;

} // namespace

TEST(LocationResourceTest, CompiledScriptReadsBackWithIndicesAndNames) {
    // Deeper indentation makes a line the child of the one above, and the text in brackets becomes
    // the node's key, empty for "[]".
    const std::string cnf = CompileOrFail("onload\n"
                                          "    enable key door\n"
                                          "    flashshow lamp\n"
                                          "click\n"
                                          "    [key] hide key\n"
                                          "        addinventory key:2\n"
                                          "    [door] showlocation closeup\n"
                                          "        [] game safe\n"
                                          "            [win] hint praise\n"
                                          "    [lamp] sound key\n");
    // The resource source stays empty because Read hands over the bytes itself.
    LocationResource script("levels\\loc1\\room", cResourceSource());
    const ReadResult result = Read(script, cnf);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.log, "");

    const ScriptNode* root = script.GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->m_type, "script");
    ASSERT_EQ(root->m_children.size(), 2u);
    const ScriptNode* onload = root->m_children[0];
    const ScriptNode* click = root->m_children[1];
    EXPECT_EQ(script.GetOnLoad(), onload);
    EXPECT_EQ(onload->m_parent, root);
    EXPECT_FALSE(onload->m_done);
    // Pre-order: every node numbered before its children.
    EXPECT_EQ(onload->m_index, 1u);
    EXPECT_EQ(onload->m_children[0]->m_index, 2u);
    EXPECT_EQ(onload->m_children[1]->m_index, 3u);
    EXPECT_EQ(click->m_index, 4u);
    const ScriptNode* hide = click->m_children[0];
    EXPECT_EQ(hide->m_key, "key");
    EXPECT_EQ(hide->m_index, 5u);
    ASSERT_EQ(hide->m_children.size(), 1u);
    EXPECT_EQ(hide->m_children[0]->m_params[0].m_text, "key");
    // The parameter "key:2" is split at the colon into the text "key" and the count 2.
    EXPECT_EQ(hide->m_children[0]->m_params[0].m_count, 2);
    // Counting on from hide at 5: its addinventory is 6, showlocation 7, game 8 and hint 9. The
    // whole branch is numbered before the next sibling, so sound gets 10.
    EXPECT_EQ(click->m_children[1]->m_children[0]->m_children[0]->m_index, 9u);
    EXPECT_EQ(click->m_children[2]->m_index, 10u);

    // "key" is named by both enable and hide but a set keeps it once. "lamp" appears as the
    // flashshow parameter and as a click key, and neither puts it among the objects.
    EXPECT_EQ(script.GetObjectNames(), (Names{"door", "key"})); // flashshow collects nothing; "key" once
    EXPECT_EQ(script.GetLocationNames(), Names{"closeup"});
    EXPECT_EQ(script.GetGameNames(), Names{"safe"});
    EXPECT_EQ(script.GetHintNames(), Names{"praise"});
}

TEST(LocationResourceTest, IndicesOfTheSmallTree) {
    // root -> [A -> [A1], B]
    LocationResource script("s", cResourceSource());
    const std::string bytes = Node("root", "", {Node("A", "", {Node("onload", "", {})}), Node("B", "", {})});
    ASSERT_TRUE(Read(script, bytes).ok);
    const ScriptNode* root = script.GetRoot();
    EXPECT_EQ(root->m_index, 0u);
    EXPECT_EQ(root->m_children[0]->m_index, 1u);
    EXPECT_EQ(root->m_children[0]->m_children[0]->m_index, 2u);
    // B gets 3 because everything under A is numbered first; numbering level by level would have
    // given it 2.
    EXPECT_EQ(root->m_children[1]->m_index, 3u);
}

TEST(LocationResourceTest, ReaderReportsWhatTheCompilerRefuses) {
    // Two "onload" nodes, and a "game" node with two names.
    const std::string game = Text("game") + U32(2) + U32(0) + Text("safe") + U32(0) + Text("clock") + Text("") + U32(0);
    const std::string bytes = Node("script", "", {Node("onload", "", {}), Node("onload", "second", {})});
    LocationResource script("s", cResourceSource());
    ReadResult result = Read(script, bytes);
    // A repeated onload or a second game name is reported but does not make the read fail. Of
    // several onload nodes, the last one read is kept.
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(Count(result.log, "OnLoad count > 1"), 1u) << result.log;
    EXPECT_EQ(script.GetOnLoad(), script.GetRoot()->m_children[1]);

    // Reading into the same resource again replaces the earlier tree. This one has no onload,
    // which is also just reported, and of the two game names only the first is collected.
    result = Read(script, Text("script") + U32(0) + Text("") + U32(1) + game);
    ASSERT_TRUE(result.ok);
    EXPECT_NE(result.log.find("type: game\nresult: \nparam[0]safe\nparam[1]clock\nParam count > 1"), std::string::npos)
        << result.log;
    EXPECT_NE(result.log.find("OnLoad node not found"), std::string::npos);
    EXPECT_EQ(script.GetGameNames(), Names{"safe"});
}

TEST(LocationResourceTest, TraceTextAndMissingParameters) {
    ScriptNode node;
    node.m_type = "addinventory";
    node.m_key = "key";
    // A parameter holds its count first and its text second. The trace leaves the counts out and
    // prints the key under "result".
    node.m_params = {{2, "key"}, {0, "map"}};
    EXPECT_EQ(LocationResource::FormatNode(node), "type: addinventory\nresult: key\nparam[0]key\nparam[1]map\n");
    EXPECT_EQ(node.GetParamText(1), "map");
    // Asking past the last parameter gives an empty text, so a caller can ask for a parameter the
    // script left out without checking the number first.
    EXPECT_EQ(node.GetParamText(2), "");
    EXPECT_EQ(ScriptNode().GetParamText(0), "");
}

TEST(LocationResourceTest, EachNodeHoldsItsCommandFromTheRead) {
    LocationResource script("s", cResourceSource());
    const std::string click = Text("click") + U32(0) + Text("") + U32(0);
    const std::string unknown = Text("dance") + U32(0) + Text("") + U32(0);
    ASSERT_TRUE(Read(script, Text("onload") + U32(0) + Text("") + U32(2) + click + unknown).ok);
    const ScriptNode* root = script.GetRoot();
    ASSERT_EQ(root->m_children.size(), 2u);
    EXPECT_EQ(root->m_command, FindScriptCommand("onload"));
    EXPECT_EQ(root->m_children[0]->m_command, FindScriptCommand("click"));
    // The comparison above would also hold if the lookup gave null on both sides, so the command
    // is checked on its own.
    ASSERT_NE(root->m_children[0]->m_command, nullptr);
    EXPECT_STREQ(root->m_children[0]->m_command->m_name, "click");
    // An unknown type does not fail the read; the node stays in the tree with a null command,
    // which whoever runs the nodes has to allow for.
    EXPECT_EQ(root->m_children[1]->m_command, nullptr);
}

TEST(LocationResourceTest, EmptyNodeIsFourFieldsAndTrailingBytesAreIgnored) {
    LocationResource script("s", cResourceSource());
    const std::string empty = Text("onload") + U32(0) + Text("") + U32(0);
    // The reader stops after the root's child count and does not ask whether the stream is at its
    // end.
    ASSERT_TRUE(Read(script, empty + "trailing").ok);
    EXPECT_EQ(script.GetRoot()->m_type, "onload");
    EXPECT_TRUE(script.GetRoot()->m_children.empty());
}

TEST(LocationResourceTest, DamagedFilesAreRefusedWithoutATree) {
    const std::string good = CompileOrFail("onload\n    show door\n");
    // The large numbers promise far more data than follows. The zero bytes could pass for a few
    // empty entries, so the reader must give up on the count or on running out of data, and must
    // not trust the number for an allocation.
    std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""},
        {"huge type length", U32(0xFFFFFFF0) + "x"},
        {"huge parameter count", Text("show") + U32(0x7FFFFFFF) + std::string(16, '\0')},
        {"huge child count", Text("script") + U32(0) + Text("") + U32(0xFFFFFFFF) + std::string(32, '\0')},
    };
    // Each shortened copy lacks bytes that its own counts or lengths call for, so every cut tried
    // has to be refused, wherever in a field it falls.
    for (size_t cut = 1; cut < good.size(); cut += 3)
        cases.emplace_back("cut at " + std::to_string(cut), good.substr(0, cut));
    // Deeper than the reader takes.
    std::string deep = Node("onload", "", {});
    // Each pass wraps the tree in one more node, so the result has MAX_DEPTH + 2 levels, counting
    // the innermost onload.
    for (int i = 0; i < LocationResource::MAX_DEPTH + 1; ++i)
        deep = Text("n") + U32(0) + Text("") + U32(1) + deep;
    cases.emplace_back("too deep", deep);

    for (const auto& [name, bytes] : cases) {
        LocationResource script("levels\\x", cResourceSource());
        const ReadResult result = Read(script, bytes);
        EXPECT_FALSE(result.ok) << name;
        // A read that fails halfway may already have made nodes; none of them may remain reachable
        // through the root or the onload.
        EXPECT_EQ(script.GetRoot(), nullptr) << name;
        EXPECT_EQ(script.GetOnLoad(), nullptr) << name;
        EXPECT_NE(result.log.find("Location script levels\\x is damaged"), std::string::npos) << name;
    }
    // As deep as the reader takes.
    std::string deepest = Node("onload", "", {});
    // MAX_DEPTH - 1 wrappers around the onload make exactly MAX_DEPTH levels, which must still be
    // accepted.
    for (int i = 0; i < LocationResource::MAX_DEPTH - 1; ++i)
        deepest = Text("n") + U32(0) + Text("") + U32(1) + deepest;
    LocationResource script("s", cResourceSource());
    EXPECT_TRUE(Read(script, deepest).ok);
}

class LocationResourceGroupTest : public ResourceTest {
protected:
    void StartManager() override {
        // The base starts the manager first, and the script type is then registered with it,
        // before a test adds a group.
        ResourceTest::StartManager();
        LocationResource::RegisterType();
    }
};

TEST_F(LocationResourceGroupTest, ScriptsLoadFromFoldersAndPacks) {
    const std::string cnf = CompileOrFail("onload\n    enable door\n");
    WriteFile("data/levels/loc1/Room.cnf", cnf);
    m_manager->AddGroup("data");

    // The resource name has no extension, uses backslashes and differs in case from Room.cnf on
    // disk, and must still find it.
    LocationResource* script = m_manager->GetLocation("levels\\loc1\\room");
    ASSERT_NE(script, nullptr);
    EXPECT_STREQ(script->GetTypeName(), "cnf");
    ASSERT_NE(script->GetOnLoad(), nullptr);
    EXPECT_EQ(script->GetObjectNames(), Names{"door"});
    // The last release deletes the tree; the next reference reads it again.
    EXPECT_EQ(ReleaseResource(script), 0);
    EXPECT_EQ(script->GetRoot(), nullptr);

    // The pack is written while the loose files still exist. After the restart the packed folder
    // takes the place of "data", so the script can come from nowhere but the pack.
    ASSERT_TRUE(m_manager->WritePackFile("data", "packed"));
    Restart();
    std::filesystem::remove_all(m_root / "data");
    std::filesystem::rename(m_root / "packed", m_root / "data");
    m_manager->AddGroup("data");
    // The pointer from before the restart belongs to the old manager, so the script has to be
    // fetched again.
    script = m_manager->GetLocation("levels\\loc1\\room");
    ASSERT_NE(script, nullptr);
    ASSERT_NE(script->GetOnLoad(), nullptr);
    EXPECT_EQ(script->GetOnLoad()->m_children[0]->m_params[0].m_text, "door");
    ReleaseResource(script);
}
