/*
 * Checks that a particle system described in text survives being written to its binary form and
 * loaded again by the engine's ParticleSystem, for each of the versions 203 to 205. The text is
 * parsed into a ParticleFileDescription, whose version decides the layout that WriteParticleSystem
 * produces. The other tests cover the messages for bad text and the built program, whose output
 * must equal that of the library calls. The good input is the example file in the source tree, so
 * editing that example can break the numbers expected here.
 */
#include "tools/particles/particlewriter.h"

#include "engine/core/files/memorystream.h"
#include "engine/shaders/shader_fixture.h"
#include "test_support.h"
#include "tools/tool_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Adds nothing to the shader fixture but a suite name of its own.
class ParticleWriterTest : public ShaderTest {};

// Reads the example from the source tree, not the build directory. A file that can't be opened
// gives an empty string and no error here.
std::string Example() {
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/tools/particles/examples/sparks.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(ParticleWriterTest, TextWrittenThenReadGivesTheParameters) {
    ParticleFileDescription file;
    std::string error;
    ASSERT_TRUE(ParseParticleSystemText(Example(), file, error)) << error;
    // One description is written three times with only the version changed, so any difference in
    // what is read back comes from the version.
    for (uint32_t version : {203u, 204u, 205u}) {
        file.version = version;
        cMemoryStream bytes;
        ASSERT_TRUE(WriteParticleSystem(file, bytes));
        EXPECT_EQ(bytes.GetSize(), ParticleFileSize(version));
        // Writing moved the stream's position, so it goes back to the first byte before loading.
        bytes.Seek(0, SEEK_ORIGIN_BEGIN);
        ParticleSystem system;
        ASSERT_TRUE(system.Load(bytes, "particle", nullptr)) << version;
        const ParticleParameters& read = system.m_params;
        EXPECT_EQ(read.pool_size, 256u);
        EXPECT_EQ(read.emission_time, 2.0f);
        EXPECT_EQ(read.gravity_on, 1);
        EXPECT_EQ(read.gravity, 2.5f);
        EXPECT_EQ(read.bounce_factor, 0.5f);
        EXPECT_EQ(read.minimum_factor, 0.2f);
        EXPECT_EQ(read.emission[1], 60.0f);
        EXPECT_EQ(read.direction_spread[1], cVector3(0.6f, 0.6f, 0.2f));
        EXPECT_EQ(read.colour[3], cColor(0.9f, 0.3f, 0.1f, 0.7f));
        EXPECT_EQ(read.spawn_shape, SPAWN_IN_BOX);
        EXPECT_EQ(system.m_box.m_local_max, cVector3(5, 5, 2));
        // Blocks a version lacks read as zeros.
        EXPECT_EQ(read.speed_spread[0], version >= 204 ? 0.5f : 0.0f);
        // At 203 both this and speed_spread are zero, at 204 speed_spread is 0.5 and spin still
        // zero, and at 205 spin is 0.1 as well.
        EXPECT_EQ(read.spin[0], version == 205 ? 0.1f : 0.0f);
        // Loading also sizes the pool to the 256 particles the text asks for.
        EXPECT_EQ(system.m_pool.size(), 256u);
    }
    // One below the lowest version. Set directly in the description, it bypasses the parser's own
    // range check, so the writer has to refuse it.
    file.version = 202;
    cMemoryStream bytes;
    EXPECT_FALSE(WriteParticleSystem(file, bytes));
}

TEST_F(ParticleWriterTest, BadTextNamesTheLine) {
    using namespace std::string_literals;
    // The text is a std::string with the s suffix because one case holds a zero byte, at which a
    // plain C string would end. An unknown field or a wrong count is reported by the field's name,
    // a bad number by the word itself; unprintable bytes appear as hex escapes.
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"pool 4\nsparkle 1\n", "description:2: unknown field \"sparkle\""},
        {"emission 1 2 3\n", "description:1: \"emission\" takes 6 numbers"},
        {"gravity 1 fast\n", "description:1: \"fast\" is not a number"},
        {"\x89PNG\x1A\x00\x07 1\n"s, "description:1: unknown field \"\\x89PNG\\x1A\\x00\\x07\""},
        {"gravity 1 \x1B]0;x\x07\n", "description:1: \"\\x1B]0;x\\x07\" is not a number"},
    };
    for (const auto& c : cases) {
        ParticleFileDescription file;
        std::string error;
        EXPECT_FALSE(ParseParticleSystemText(c.text, file, error));
        EXPECT_EQ(error, c.message);
    }
}

TEST_F(ParticleWriterTest, ProgramWritesTheFile) {
    ScratchDir dir;
    dir.WriteFile("sparks.txt", Example());
    const std::string program = std::string(QV_BIN_DIR) + "/particles ";
    ASSERT_EQ(std::system((program + dir.System("sparks.txt") + " " + dir.System("sparks.psf")).c_str()), 0);
    ParticleFileDescription file;
    std::string error;
    // The same text goes through the library calls, so the bytes expected of the program need not
    // be stored in the test.
    ASSERT_TRUE(ParseParticleSystemText(Example(), file, error));
    cMemoryStream expected;
    ASSERT_TRUE(WriteParticleSystem(file, expected));
    EXPECT_EQ(dir.ReadFile("sparks.psf"),
              std::string(reinterpret_cast<const char*>(expected.GetData()), expected.GetSize()));
    dir.WriteFile("bad.txt", "version 1\n");
    EXPECT_NE(std::system((program + dir.System("bad.txt") + " " + dir.System("bad.psf") + " 2>/dev/null").c_str()), 0);
    // A good input but no output path: the program must fail.
    EXPECT_NE(std::system((program + dir.System("sparks.txt") + " 2>/dev/null").c_str()), 0);
}

} // namespace

namespace {

struct RefusedInput {
    const char* text; // null: no input file at all
    // Zero when the message names the file alone, without a line.
    int line;
    const char* message;
};

} // namespace

TEST_F(ParticleWriterTest, ProgramRefusesValuesTheReaderOrTheirFieldCannotTake) {
    // 16385 is one past the largest pool, 2.5 is a number but not a whole one, and 1e30 is far
    // beyond what an integer field holds. "inf" is refused as a number altogether. The messages
    // are beginnings only: for "version" the upper limit is left out and so not checked.
    const RefusedInput cases[] = {
        {"pool -5\n", 1, "\"pool\" takes a whole number from 0 to 16384"},
        {"pool 1e30\n", 1, "\"pool\" takes a whole number from 0 to 16384"},
        {"pool 2.5\n", 1, "\"pool\" takes a whole number from 0 to 16384"},
        {"pool 16385\n", 1, "\"pool\" takes a whole number from 0 to 16384"},
        {"pool 4\nversion 202\n", 2, "\"version\" takes a whole number from 203"},
        {"spawn_shape 3\n", 1, "\"spawn_shape\" takes a whole number from 0 to 2"},
        {"gravity 1 inf\n", 1, "\"inf\" is not a number"},
        {"", 0, "the file is empty"},
        {nullptr, 0, "cannot read"},
    };
    for (const RefusedInput& c : cases) {
        ScratchDir dir;
        // Null leaves the file absent, while an empty text creates an empty file; the two give
        // different messages.
        if (c.text)
            dir.WriteFile("sparks.txt", c.text);
        const ToolRun run = RunTool("particles", {dir.System("sparks.txt"), dir.System("sparks.psf")}, dir);
        EXPECT_EQ(run.exit_code, 1) << run.errors;
        const std::string where = dir.System("sparks.txt") + (c.line ? ":" + std::to_string(c.line) : "") + ": ";
        // Passes only if the error output begins with the file, the line and the message.
        EXPECT_EQ(run.errors.rfind(where + c.message, 0), 0u) << run.errors;
        // A refused input must leave no output behind.
        EXPECT_FALSE(dir.Exists("sparks.psf"));
    }
}
