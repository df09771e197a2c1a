// "-pack" end to end: the real program, copied into a folder beside a "data" and a "localization" tree,
// writes the two pack files; a second run over those packs writes the same packs again.
#include "engine/core/files/archiver.h"
#include "engine/core/files/memorystream.h"
#include "engine/core/files/packfile.h"
#include "engine/core/files/serialize.h"
#include "engine/core/files/substream.h"
#include "gui/include/guitextresource.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

// A location script: the root with one empty "onload" node.
const std::string SCRIPT("\6\0\0\0script\0\0\0\0\0\0\0\0\1\0\0\0"
                         "\6\0\0\0onload\0\0\0\0\0\0\0\0\0\0\0\0",
                         44);

// Each test gets its own program folder, so it can rename or block files without touching another
// test. The usual path is SetUp, then Run with "-pack", then Entries to decode what was written. A
// second round calls PacksTakeTheFoldersPlaces first, so that the next Run has the packs as its
// input.
class PackModeTest : public testing::Test {
protected:
    void SetUp() override {
        // A subfolder of the scratch folder, so that errors.txt, which Run puts in the parent,
        // stays outside the tree being packed.
        m_dir = fs::path(m_scratch.System()) / "program";
        fs::create_directories(m_dir);
        fs::copy_file(QV_BIN_DIR "/qvlmar", m_dir / "qvlmar");
        WriteWholeFile(m_dir / "data/gui/windows/Fade.xml", "<fade time=\"0.5\"/>");
        WriteWholeFile(m_dir / "data/Audio/Game/Spring.bin", std::string(300, 's'));
        // Must not reach the pack: the first test compares the whole entry map, so an entry made
        // from this file would fail it.
        WriteWholeFile(m_dir / "data/.svn/entries", "ignored");
        WriteWholeFile(m_dir / "data/levels/loc1/Room.cnf", SCRIPT);
        WriteWholeFile(m_dir / "localization/en/Strings.xml", "<text id=\"EXIT_TITLE\">Leave?</text>");
    }

    // Runs the copied program with the arguments in its folder; returns its exit code, stderr in m_errors.
    int Run(const std::vector<std::string>& arguments) {
        // Blocks until the program ends, and only then reads the error file, so m_errors holds the
        // complete output. If the program cannot be started, m_errors keeps the text of the
        // previous run.
        ProgramLaunch launch;
        launch.program = (m_dir / "qvlmar").string();
        launch.arguments = arguments;
        launch.error_file = m_dir.parent_path() / "errors.txt";
        const pid_t pid = StartProgram(launch);
        if (pid < 0)
            return -1;
        const int code = WaitForExit(pid, std::chrono::minutes(2));
        m_errors = ReadWholeFile(launch.error_file);
        // Exit codes 0 to 127 pass through; anything else becomes -1. So 1 stays 1, while 139
        // gives -1.
        return code >= 0 && code < 128 ? code : -1;
    }

    // The written packs become the groups "data" and "localization"; the folders move aside.
    void PacksTakeTheFoldersPlaces() const {
        // The folders have to move first, because "data" and "localization" must be free before
        // the packs can take those names. Moving the packs also leaves no my_data or
        // my_localization behind, so a later comparison reads what the next run wrote. A failed
        // rename throws and fails the test.
        fs::rename(m_dir / "data", m_dir / "data folder");
        fs::rename(m_dir / "localization", m_dir / "localization folder");
        fs::rename(m_dir / "my_data", m_dir / "data");
        fs::rename(m_dir / "my_localization", m_dir / "localization");
    }

    // Name -> type and unpacked bytes of every entry of a pack file.
    static std::map<std::string, std::string> Entries(const std::string& pack) {
        cMemoryStream stream;
        stream.Write(pack.data(), static_cast<uint32_t>(pack.size()));
        cPackIndex index;
        std::map<std::string, std::string> entries;
        // An unreadable index gives an empty map, which the callers notice as a mismatch, a zero
        // count or a throwing at().
        if (!ReadPackIndex(stream, "test", index))
            return entries;
        // An entry holds no text itself: its method, name and type are positions in the index's
        // shared tables. If two entries had the same name, the later one would replace the earlier
        // in the map.
        for (const cPackEntry& entry : index.m_entries) {
            cSubStream block(stream, entry.m_position, entry.m_size);
            cMemoryStream bytes;
            cArchiver::Instance()->Unpack(index.m_methods[entry.m_method], block, bytes);
            // An entry without a buffer is recorded as its type and a colon alone, such as "xml:".
            const uint8_t* data = bytes.GetData();
            entries[index.m_names[entry.m_name]] =
                index.m_types[entry.m_type] + ":" + (data ? std::string(data, data + bytes.GetSize()) : "");
        }
        return entries;
    }

    ScratchDir m_scratch;
    fs::path m_dir;
    std::string m_errors;
};

TEST_F(PackModeTest, WritesBothPacksAndReadsThemBack) {
    // "-pack" stands between two other arguments here, so it has to be recognised away from the
    // first place.
    ASSERT_EQ(Run({"-window", "-pack", "now"}), 0) << m_errors;
    const std::string data = ReadWholeFile(m_dir / "my_data");
    const std::string localization = ReadWholeFile(m_dir / "my_localization");
    // Comparing the whole map also proves that nothing extra was packed. The extension becomes the
    // type and the file's own name turns lower case, while its folders keep their case:
    // Audio/Game/Spring.bin is found as "Audio\Game\spring".
    EXPECT_EQ(Entries(data), (std::map<std::string, std::string>{
                                 {"Audio\\Game\\spring", "data:" + std::string(300, 's')},
                                 {"gui\\windows\\fade", "xml:<fade time=\"0.5\"/>"},
                                 {"levels\\loc1\\room", "cnf:" + SCRIPT},
                             }));
    EXPECT_EQ(Entries(localization),
              (std::map<std::string, std::string>{{"en\\strings", "xml:<text id=\"EXIT_TITLE\">Leave?</text>"}}));

    // The packs take the folders' places; written again from the packs they are the same files.
    PacksTakeTheFoldersPlaces();
    ASSERT_EQ(Run({"-pack"}), 0) << m_errors;
    EXPECT_EQ(ReadWholeFile(m_dir / "my_data"), data);
    EXPECT_EQ(ReadWholeFile(m_dir / "my_localization"), localization);
}

TEST_F(PackModeTest, FailedWriteExitsWithAnErrorEntry) {
    // A folder that is not empty holds the pack's name, so no file can be created or moved there.
    fs::create_directories(m_dir / "my_localization" / "in the way");
    EXPECT_NE(Run({"-pack"}), 0);
    EXPECT_NE(m_errors.find("Could not write pack file my_localization"), std::string::npos) << m_errors;
    // The failure of one pack does not prevent the other: my_data is still written as a file.
    EXPECT_TRUE(fs::is_regular_file(m_dir / "my_data"));
    EXPECT_TRUE(fs::is_directory(m_dir / "my_localization" / "in the way"));
}

TEST_F(PackModeTest, TextTablesAndFontsAreWrittenCompiled) {
    WriteWholeFile(m_dir / "localization/texts.resource",
                   "<resources><resource name=\"en\" type=\"text\"><section name=\"Main\">"
                   "<text id=\"Exit_Title\" text=\"Leave?\"/></section></resource></resources>");
    WriteWholeFile(m_dir / "data/fonts.resource",
                   "<resources><resource name=\"fonts\\main\" type=\"font\" fnt=\"fonts\\main_glyphs\" "
                   "diffuse=\"fonts\\main_texture\" size=\"32\" upper_case=\"1\"/></resources>");
    ASSERT_EQ(Run({"-pack"}), 0) << m_errors;

    cMemoryStream table;
    // The expected bytes come from the engine's own writer. Ids and section names are given in
    // lower case, though the XML has "Exit_Title" and "Main", so the packing has to fold them.
    WriteCompiledTexts({{"exit_title", u"Leave?"}}, {{"main", {{"exit_title", u"Leave?"}}}}, table);
    cMemoryStream font;
    // The order of these writes is the compiled font's layout, so a change to the fields or their
    // order must be repeated here. The size 32 and the upper-case flag come from the XML above;
    // the two 1.0 values have no attribute there.
    WriteString("fonts\\main_glyphs", font);
    WriteString("fonts\\main_texture", font);
    WriteString("", font);
    WriteF32(32.0f, font);
    WriteF32(1.0f, font);
    WriteF32(1.0f, font);
    WriteFlag(true, font);
    // Copies by length, because compiled data may contain zero bytes that would cut a C string
    // short.
    const auto text_of = [](cMemoryStream& stream) {
        return std::string(stream.GetData(), stream.GetData() + stream.GetSize());
    };
    const std::string localization = ReadWholeFile(m_dir / "my_localization");
    // The entry is named after the resource, "en", and not after the file texts.resource that
    // declares it.
    EXPECT_EQ(Entries(localization).at("en"), "text:" + text_of(table));
    EXPECT_EQ(Entries(ReadWholeFile(m_dir / "my_data")).at("fonts\\main"), "font:" + text_of(font));

    // Written again from the packs, the tables and fonts are the same.
    PacksTakeTheFoldersPlaces();
    ASSERT_EQ(Run({"-pack"}), 0) << m_errors;
    EXPECT_EQ(ReadWholeFile(m_dir / "my_localization"), localization);
    EXPECT_EQ(Entries(ReadWholeFile(m_dir / "my_data")).at("fonts\\main"), "font:" + text_of(font));
}

// Scenes and forms from a pack write their models, shaders and widgets without being loaded first.
TEST_F(PackModeTest, ScenesAndFormsAreRepackedWhole) {
    // One resource file declares both a scene and a form, and each has to become an entry under
    // its own name.
    WriteWholeFile(m_dir / "data/screens.resource",
                   "<resources>"
                   "<resource name=\"levels\\room\" type=\"scene\"><models><model name=\"bg_wall\" order=\"1\">"
                   "<state name=\"idle\" frames=\"0 9\" loop=\"true\"/></model><model name=\"lamp\"/></models>"
                   "<shaders><shader name=\"bg_wall\" diffuse=\"levels\\room\\wall\"/></shaders></resource>"
                   "<resource name=\"gui\\menu\" type=\"form\"><models><model name=\"frame\"/></models>"
                   "<form><button name=\"play\" model=\"frame\" x=\"10\"><static name=\"label\" text=\"Play\"/>"
                   "</button></form></resource>"
                   "</resources>");
    ASSERT_EQ(Run({"-pack"}), 0) << m_errors;
    const std::string data = ReadWholeFile(m_dir / "my_data");
    const auto entries = Entries(data);
    // Checked before the at() calls below, which would throw on a missing name.
    ASSERT_EQ(entries.count("levels\\room"), 1u);
    ASSERT_EQ(entries.count("gui\\menu"), 1u);
    EXPECT_NE(entries.at("levels\\room").find("bg_wall"), std::string::npos);
    EXPECT_NE(entries.at("gui\\menu").find("label"), std::string::npos);

    PacksTakeTheFoldersPlaces();
    ASSERT_EQ(Run({"-pack"}), 0) << m_errors;
    // The decoded entries show whether any content changed; the raw comparison after it also
    // covers the index and the order of the blocks.
    EXPECT_EQ(Entries(ReadWholeFile(m_dir / "my_data")), entries);
    EXPECT_EQ(ReadWholeFile(m_dir / "my_data"), data);
}

} // namespace
