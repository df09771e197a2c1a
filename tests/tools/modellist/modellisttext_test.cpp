/*
 * Checks the path from a model's text description to its binary file and back: ParseModelListText
 * fills a ModelListDescription, WriteModelList turns that into a memory stream, and Model loads
 * the stream. The singletons the engine code relies on are set up and torn down around each test
 * by the fixture. Later tests start the built program on files in a scratch directory, compare its
 * output with what the library calls give, and check how it refuses bad input.
 */
#include "tools/modellist/modellisttext.h"

#include "engine/core/files/memorystream.h"
#include "engine/core/singleton.h"
#include "engine/model/model.h"
#include "engine/model/skintrack.h"
#include "test_support.h"
#include "tools/tool_run.h"
#include "tools/toolio/toolio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Two frames of two bones need 2 x 2 = 4 bonekey lines. A skinvertex line is two numbers followed
// by eight for each weight, which begin with the bone and its share. The middle vertex has two
// such groups, bones 0 and 1 at 0.5 each. The tests below check these numbers, so a change here
// must be carried over to them.
const char* SKINNED = R"(# two bones, one triangle each
flags 0xC
frames 2 10
bone 0 root  0 0 0  1 1 0  0 0
bone 1 tip   0 0 0  1 1 0  3 4
bonekey 0 0 0  0 0 0 1  1 1 1
bonekey 0 0 0  0 0 0 1  1 1 1
bonekey 0 5 0  0 0 0 1  1 1 1
bonekey 0 0 0  0 0 0 1  2 2 2
index 0 1 2
index 0 2 1
skinvertex 0 0  0 1  0 0 -1  0 0 0
skinvertex 0 1  0 0.5  0 0 -1  0 1 0  1 0.5  0 0 -1  0 1 0
skinvertex 1 0  1 1  0 0 -1  1 0 0
box 0 0 0  1 1 0
)";

// Each test gets fresh singletons, so nothing that one test loads stays behind for the next.
class ModelListText : public testing::Test {
protected:
    void SetUp() override { InitSingletonList(); }
    void TearDown() override { DestroyAllSingletons(); }
};

// Parses and writes in one step, for tests that need a good file to compare with or load. It uses
// EXPECT because the ASSERT macros can't be used in a function that returns a value; after a
// failure the caller still receives a stream.
cMemoryStream Written(const char* text) {
    ModelListDescription description;
    std::string error;
    EXPECT_TRUE(ParseModelListText(text, description, error)) << error;
    cMemoryStream file;
    EXPECT_TRUE(WriteModelList(description, file));
    return file;
}

TEST_F(ModelListText, DescriptionLoadsAsWritten) {
    ModelListDescription description;
    std::string error;
    ASSERT_TRUE(ParseModelListText(SKINNED, description, error)) << error;
    EXPECT_EQ(description.flags, 0xCu);
    EXPECT_EQ(description.indices.size(), 6u);
    ASSERT_EQ(description.skin_vertices.size(), 3u);
    EXPECT_EQ(description.skin_vertices[1].weights.size(), 2u);
    cMemoryStream file = Written(SKINNED);
    Model model("skinned", file);
    EXPECT_EQ(model.m_frame_count, 2u);
    EXPECT_EQ(model.m_base_frame, 10u);
    EXPECT_EQ(model.m_index_count, 6u);
    EXPECT_EQ(model.m_vertex_count, 3u);
    // Must stop the test on failure, since the next line indexes the first track.
    ASSERT_EQ(model.m_tracks.size(), 1u);
    // The cast is unchecked: it relies on the 0xC flags having made a skinned track.
    const auto* skin = static_cast<const SkinTrack*>(model.m_tracks[0]);
    EXPECT_EQ(skin->m_skeleton.m_bones[1].name, "tip");
    // The last number of the "tip" line, 3 4.
    EXPECT_EQ(skin->m_skeleton.m_bones[1].value_b, 4u);
    // The fourth bonekey line is the only one with a scale of 2, so a lost or reordered key shows
    // here.
    EXPECT_EQ(skin->m_keys[3].scale, cVector3(2, 2, 2));
    EXPECT_EQ(skin->m_weights[1].weights[1].bone, 1u);
    EXPECT_EQ(skin->m_weights[1].weights[1].weight, 0.5f);
}

TEST_F(ModelListText, MalformedLinesAreNamed) {
    // The message names the first word of the faulty line, not the value at fault: "flags nine" is
    // reported as "flags". Lines count from 1. The literal "\x7F" is closed before "ELF" because a
    // hex escape takes in the hex digits that follow it, and E is one. Quotes and backslashes in
    // the word come out with a backslash before them.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"flags 0x9\nvertex 0 0 0 0\n", "description:2: cannot read \"vertex\""},
        {"colour 1 2 3\n", "description:1: cannot read \"colour\""},
        {"flags nine\n", "description:1: cannot read \"flags\""},
        {"frames 2 0 7\n", "description:1: cannot read \"frames\""},
        // A binary file given for the description: its bytes are named, not printed.
        {"\x7F"
         "ELF\x02\x01\x01\x1B[2J\xFF\n",
         "description:1: cannot read \"\\x7FELF\\x02\\x01\\x01\\x1B[2J\\xFF\""},
        {"\"q\"\\\n", "description:1: cannot read \"\\\"q\\\"\\\\\""},
    };
    for (const auto& c : cases) {
        ModelListDescription description;
        std::string error;
        EXPECT_FALSE(ParseModelListText(c.text, description, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
    // A long word is cut.
    std::string escapes;
    // The limit counts bytes of the input, not printed characters: each \x01 byte prints as four
    // characters, and QUOTED_MAX of them appear before the dots.
    for (size_t i = 0; i < toolio::QUOTED_MAX; ++i)
        escapes += "\\x01";
    ModelListDescription description;
    std::string error;
    EXPECT_FALSE(ParseModelListText(std::string(5000, '\x01') + "\n", description, error));
    EXPECT_EQ(error, "description:1: cannot read \"" + escapes + "...\"");
}

// Both texts parse, since each line is well formed by itself. Only the writer compares the records
// with each other and with the flags.
TEST_F(ModelListText, WriterRefusesDescriptionsThatDoNotFitTheirFlags) {
    ModelListDescription description;
    std::string error;
    // The indices name vertices that are not there.
    ASSERT_TRUE(
        ParseModelListText("flags 0x9\nindex 0 1 2\nvertex 0 0 0 0 -1 0 0 0\nbox 0 0 0 1 1 1\n", description, error));
    cMemoryStream file;
    EXPECT_FALSE(WriteModelList(description, file));
    // Two frames of a morph model want two boxes.
    ASSERT_TRUE(ParseModelListText("flags 0xA\nframes 2 0\nindex 0\nvertex 0 0 0 0 -1 0 0 0\n"
                                   "vertex 0 0 0 0 -1 1 0 0\nbox 0 0 0 1 1 1\n",
                                   description, error));
    EXPECT_FALSE(WriteModelList(description, file));
}

// The program must give byte for byte what the library calls give for the same text.
TEST_F(ModelListText, ProgramWritesTheFile) {
    ScratchDir dir;
    const std::string text = dir.System("skinned.txt");
    const std::string output = dir.System("skinned.mlf");
    dir.WriteFile("skinned.txt", SKINNED);
    // The command goes through the shell, hence the space that parts the program from its
    // arguments and the redirection in the failing runs.
    const std::string program = std::string(QV_BIN_DIR) + "/modellist ";
    ASSERT_EQ(std::system((program + text + " " + output).c_str()), 0);
    std::ifstream written(output, std::ios::binary);
    std::stringstream bytes;
    bytes << written.rdbuf();
    cMemoryStream expected = Written(SKINNED);
    EXPECT_EQ(bytes.str(), std::string(reinterpret_cast<const char*>(expected.GetData()), expected.GetSize()));
    // With no output path the program must fail.
    EXPECT_NE(std::system((program + text + " 2>/dev/null").c_str()), 0);
    dir.WriteFile("bad.txt", "flags 0x9\nindex 5\n");
    EXPECT_NE(std::system((program + dir.System("bad.txt") + " " + dir.System("bad.mlf") + " 2>/dev/null").c_str()), 0);
}

} // namespace

namespace {

// What the program says of an input, and that it wrote nothing.
struct RefusedInput {
    const char* text; // null: no input file at all
    // Zero when the fault belongs to the whole file; the message then has no line part.
    int line;
    const char* message;
};

} // namespace

TEST_F(ModelListText, ProgramRefusesValuesTheReaderOrTheirFieldCannotTake) {
    const RefusedInput cases[] = {
        {"flags 0x9\nindex 0 1 65538\n", 2, "cannot read \"index\""},
        {"index -1\n", 1, "cannot read \"index\""},
        {"version 999\n", 1, "cannot read \"version\""},
        {"flags 0xC\nbone 0 root 0 0 0 1 1 0 70000 0\n", 2, "cannot read \"bone\""},
        {"flags 0xC\nbone 256 root 0 0 0 1 1 0 0 0\n", 2, "cannot read \"bone\""},
        {"flags 0xC\nskinvertex 0 0 65536 1 0 0 -1 0 0 0\n", 2, "cannot read \"skinvertex\""},
        {"flags 0xC\nbone 0 root 0 0 0 1 1 0 0 0\nskinvertex 0 0 1 1 0 0 -1 0 0 0\n", 3, "bone 1 of 1"},
        {"flags 0xC\nbone 0 root 0 0 0 1 1 0 0 0\nskinvertex 0 0 0 0.2  0 0 -1  0 0 0 0 0.2  0 0 -1  0 0 0 0 0.2  0 0 "
         "-1  0 0 0 0 0.2  0 0 -1  0 0 0 0 0.2  0 0 -1  0 0 0\n",
         3, "more than 4 weights"},
        {"flags 0x9\nvertex 0 0 0 0 -1 inf 0 0\n", 2, "cannot read \"vertex\""},
        // Cut short: the second frame's vertex and both boxes are missing.
        {"flags 0xA\nframes 2 0\nindex 0\nvertex 0 0 0 0 -1 0 0 0\n# frame 1\n", 4, "the records end here"},
        {"", 0, "the file is empty"},
        {nullptr, 0, "cannot read"},
    };
    // A new directory for each case keeps an output of one case from being taken for that of the
    // next.
    for (const RefusedInput& c : cases) {
        ScratchDir dir;
        // An empty text still makes a file, so "the file is empty" and "cannot read" are tested
        // apart.
        if (c.text)
            dir.WriteFile("model.txt", c.text);
        const ToolRun run = RunTool("modellist", {dir.System("model.txt"), dir.System("model.mlf")}, dir);
        EXPECT_EQ(run.exit_code, 1) << run.errors;
        const std::string where = dir.System("model.txt") + (c.line ? ":" + std::to_string(c.line) : "") + ": ";
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix; the message may go on after it.
        EXPECT_EQ(run.errors.rfind(where + c.message, 0), 0u) << run.errors;
        EXPECT_FALSE(dir.Exists("model.mlf"));
    }
}
