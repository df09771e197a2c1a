/*
 * Follows settings from the XML file in the user folder to the program's variables and back.
 * StartConfig reads the file, binding a key hands the value read to the variable or leaves the
 * variable as it is, and Save writes the present values of the bound variables through a temporary
 * file. Restart separates two runs inside one test, so that values can come back only by way of
 * the file. Keys that were read but not bound stay out of a saved file.
 */
#include "engine/core/log/config.h"
#include "engine/support/failing_renames.h"

#include "engine/core/service_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class ConfigTest : public ServiceTest {
protected:
    static std::filesystem::path ConfigFile() { return UserDir() / "qvlmar.xml"; }
};

// Ends right after the inner opening tag, because a saved item brings its own line break and two
// tabs. Tests that only feed the reader leave this white space out.
constexpr const char* ITEMS_HEADER = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n\t<config>";

std::string ItemsFile(const std::string& items) {
    return std::string(ITEMS_HEADER) + items + "\n\t</config>\n</config>";
}

TEST_F(ConfigTest, DefaultsAndUserFolder) {
    cConfig* config = cConfig::Instance();
    const std::string exe_directory = ProgramPath(QV_BIN_DIR);
    EXPECT_EQ(GetExeDirectory(), exe_directory);
    const struct {
        const char* key;
        std::string value;
    } defaults[] = {
        {"application_name", ""},
        {"application_version", ""},
        {"company name", "Larkmoth games"},
        {"exe_directory", exe_directory},
        {"engine_directory", exe_directory},
        {"pack_files_directory", "Data"},
        {"log_directory", exe_directory},
        {"log", "true"},
        {"hard_log", "true"},
    };
    for (const auto& d : defaults)
        EXPECT_EQ(config->Get(d.key), d.value) << d.key;
    // Get creates a key it does not find, so a count equal to the table also shows that none of
    // the lookups above had to add one.
    EXPECT_EQ(config->m_keys.size(), std::size(defaults));

    // Starting moves the engine and log folders from the program's folder to the user folder,
    // while "exe_directory" stays where it was.
    StartConfig();
    const std::string user_dir = ProgramPath(UserDir());
    EXPECT_EQ(config->m_user_dir, user_dir);
    EXPECT_EQ(config->Get("engine_directory"), user_dir);
    EXPECT_EQ(config->Get("log_directory"), user_dir);
    EXPECT_EQ(config->Get("exe_directory"), exe_directory);
    EXPECT_EQ(config->GetConfigPath(), user_dir + "\\qvlmar.xml");
}

// The first start has no file yet: that is a message, not an error entry.
TEST_F(ConfigTest, FirstStartWithoutAFileLogsNoError) {
    testing::internal::CaptureStderr();
    StartConfig();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_NE(log.find("No configuration file yet"), std::string::npos) << log;
}

TEST_F(ConfigTest, MissingKeyReadsEmptyAndIsCreated) {
    cConfig* config = cConfig::Instance();
    EXPECT_EQ(config->Get("nobody_set_this"), "");
    // Reading alone leaves an entry with an empty value behind, so a lookup changes the key table.
    EXPECT_EQ(config->m_keys.count("nobody_set_this"), 1u);
}

TEST_F(ConfigTest, SaveWritesBoundKeysInBindingOrder) {
    cConfig* config = StartConfig();
    int width = 1024;
    bool fullscreen = false;
    float music = 0.8f;
    config->BindIntKey("x_size", &width);
    config->BindBoolKey("video_fullscreen", &fullscreen);
    config->BindFloatKey("music_volume", &music);
    // Binding a key again does not list it twice; its place in the file remains that of the first
    // binding.
    config->BindIntKey("x_size", &width);
    EXPECT_EQ(config->m_persisted_keys, (std::vector<std::string>{"x_size", "video_fullscreen", "music_volume"}));
    // Changed after binding: Save reads through the stored pointer, so the file must show 800 and
    // not 1024. Bound variables therefore have to live until the last Save.
    width = 800;

    ASSERT_TRUE(config->Save());
    EXPECT_EQ(ReadFile(ConfigFile()), ItemsFile("\n\t\t<item id=\"x_size\" value=\"800\"/>"
                                                "\n\t\t<item id=\"video_fullscreen\" value=\"false\"/>"
                                                "\n\t\t<item id=\"music_volume\" value=\"0.800000\"/>"));
    EXPECT_FALSE(std::filesystem::exists(ConfigFile().string() + ".tmp"));
}

TEST_F(ConfigTest, SavedValuesReachVariablesBoundInNextRun) {
    {
        cConfig* config = StartConfig();
        int bpp = 16;
        bool vsync = true;
        float gamma = 1.5f;
        config->BindIntKey("m_video_mode.bpp", &bpp);
        config->BindBoolKey("video_vsync", &vsync);
        config->BindFloatKey("video_gamma", &gamma);
        ASSERT_TRUE(config->Save());
    }
    Restart();
    cConfig* config = StartConfig();
    // The starting values differ from the saved ones, so 16, true and 1.5 can only have come from
    // the file. "sound_volume" was not saved, and its variable keeps 0.25.
    int bpp = 32;
    bool vsync = false;
    float gamma = 1.0f;
    float untouched = 0.25f;
    config->BindIntKey("m_video_mode.bpp", &bpp);
    config->BindBoolKey("video_vsync", &vsync);
    config->BindFloatKey("video_gamma", &gamma);
    config->BindFloatKey("sound_volume", &untouched);
    EXPECT_EQ(bpp, 16);
    EXPECT_TRUE(vsync);
    EXPECT_EQ(gamma, 1.5f);
    EXPECT_EQ(untouched, 0.25f);
}

TEST_F(ConfigTest, HandEditedItems) {
    // Root and item names are free; "log" switches the log off for the run and is not saved again;
    // capitals are not true; items without id or value are skipped.
    WriteFile(ConfigFile(), "<settings><other/><config>"
                            "<item id=\"log\" value=\"false\"/>"
                            "<entry id=\"video_fullscreen\" value=\"TRUE\"/>"
                            "<item id=\"x_size\" value=\"640\"/>"
                            "<item value=\"1\"/>"
                            "<item id=\"video_vsync\"/>"
                            "</config><config><item id=\"x_size\" value=\"1\"/></config></settings>");
    cConfig* config = StartConfig();
    EXPECT_EQ(config->Get("log"), "false");
    bool fullscreen = true;
    bool vsync = true;
    int width = 1024;
    config->BindBoolKey("video_fullscreen", &fullscreen);
    config->BindBoolKey("video_vsync", &vsync);
    config->BindIntKey("x_size", &width);
    // The comparison with "true" is exact, so "TRUE" switches the variable from true to false.
    EXPECT_FALSE(fullscreen);
    // The item without a value counts as absent, and the variable keeps its own true instead of
    // becoming false.
    EXPECT_TRUE(vsync);
    // The first inner section decides: 640 from there, not the 1 from the second section.
    EXPECT_EQ(width, 640);
    EXPECT_EQ(config->m_keys.count(""), 0u);

    ASSERT_TRUE(config->Save());
    const std::string saved = ReadFile(ConfigFile());
    EXPECT_EQ(saved.find("\"log\""), std::string::npos);
    EXPECT_NE(saved.find("<item id=\"video_fullscreen\" value=\"false\"/>"), std::string::npos);
}

// Folders and the short name are settled by the program, whatever the file says. "hard_log" stands
// in the same file and does take effect, which proves that the file was read and the other items
// were passed over.
TEST_F(ConfigTest, FolderKeysInFileAreIgnored) {
    WriteFile(ConfigFile(), ItemsFile("<item id=\"exe_directory\" value=\"\\tmp\\evil\"/>"
                                      "<item id=\"engine_directory\" value=\"\\tmp\\evil\"/>"
                                      "<item id=\"log_directory\" value=\"\\tmp\\evil\"/>"
                                      "<item id=\"pack_files_directory\" value=\"..\\..\"/>"
                                      "<item id=\"short_name\" value=\"..\\..\\evil\"/>"
                                      "<item id=\"hard_log\" value=\"false\"/>"));
    cConfig* config = StartConfig();
    const std::string user_dir = ProgramPath(UserDir());
    EXPECT_EQ(config->Get("exe_directory"), ProgramPath(QV_BIN_DIR));
    EXPECT_EQ(config->Get("engine_directory"), user_dir);
    EXPECT_EQ(config->Get("log_directory"), user_dir);
    EXPECT_EQ(config->Get("pack_files_directory"), "Data");
    EXPECT_EQ(config->Get("short_name"), "qvlmar");
    EXPECT_EQ(config->Get("hard_log"), "false");
}

TEST_F(ConfigTest, FileThatIsNotXmlLeavesDefaultsAndIsReplacedWhole) {
    // The length is given because a string built from the pointer alone would end at the leading
    // zero byte and be empty. The 11 bytes include the literal's closing zero.
    const std::string inputs[] = {std::string("\x00\x01garbage\xff", 11), "plain <text>"};
    for (const std::string& input : inputs) {
        // Starts each round with a fresh configuration, so the second input does not meet keys
        // left by the first.
        Restart();
        WriteFile(ConfigFile(), input);
        cConfig* config = StartConfig();
        int width = 1024;
        config->BindIntKey("x_size", &width);
        EXPECT_EQ(width, 1024);
        EXPECT_EQ(config->Get("log"), "true");
        ASSERT_TRUE(config->Save());
        EXPECT_EQ(ReadFile(ConfigFile()), ItemsFile("\n\t\t<item id=\"x_size\" value=\"1024\"/>"));
    }
}

// A file that simply ends keeps what was read before its end.
TEST_F(ConfigTest, TruncatedFileKeepsWhatWasRead) {
    // The text breaks off inside the value, before the closing quote. The digit already read still
    // counts, so the variable gets 6 and not its own 1024.
    WriteFile(ConfigFile(), "<config><config><item id=\"x_size\" value=\"6");
    cConfig* config = StartConfig();
    int width = 1024;
    config->BindIntKey("x_size", &width);
    EXPECT_EQ(width, 6);
}

TEST_F(ConfigTest, SaveWithNothingBoundWritesNothing) {
    cConfig* config = StartConfig();
    // Having nothing to write counts as success, although no file appears.
    EXPECT_TRUE(config->Save());
    EXPECT_FALSE(std::filesystem::exists(ConfigFile()));

    // The same with a file present: its key is loaded but not bound, and writing an empty list
    // over it would lose the user's settings.
    const std::string settings = ItemsFile("<item id=\"music_volume\" value=\"0.100000\"/>");
    WriteFile(ConfigFile(), settings);
    Restart();
    config = StartConfig();
    EXPECT_TRUE(config->Save());
    EXPECT_EQ(ReadFile(ConfigFile()), settings);
}

TEST_F(ConfigTest, SaveGoesThroughTemporaryFileAndReportsFailure) {
    const std::string old_settings = ItemsFile("<item id=\"x_size\" value=\"640\"/>");
    WriteFile(ConfigFile(), old_settings);
    cConfig* config = StartConfig();
    int width = 0;
    // Binding turns the 0 into 640 from the file. The 1280 set next exists only in memory, so the
    // old and the new file can be told apart.
    config->BindIntKey("x_size", &width);
    width = 1280;

    // The temporary file cannot be renamed over the old file: the save fails and the old file stays as it was.
    FailingRenames().insert(ConfigFile().string() + ".tmp");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(config->Save());
    testing::internal::GetCapturedStderr();
    // The set of failing renames is shared, so it must be emptied before the second Save, which
    // has to succeed.
    FailingRenames().clear();
    EXPECT_EQ(ReadFile(ConfigFile()), old_settings);
    EXPECT_FALSE(std::filesystem::exists(ConfigFile().string() + ".tmp"));

    // A stale temporary file is replaced and renamed over the old file.
    WriteFile(ConfigFile().string() + ".tmp", std::string(5000, 'x'));
    EXPECT_TRUE(config->Save());
    EXPECT_EQ(ReadFile(ConfigFile()), ItemsFile("\n\t\t<item id=\"x_size\" value=\"1280\"/>"));
    EXPECT_FALSE(std::filesystem::exists(ConfigFile().string() + ".tmp"));
}

TEST_F(ConfigTest, SaveCreatesMissingUserFolder) {
    cConfig* config = StartConfig();
    float volume = 0.5f;
    config->BindFloatKey("sound_volume", &volume);
    // Starting and binding do not create the folder, so its existence afterwards is the work of
    // Save.
    ASSERT_FALSE(std::filesystem::exists(UserDir()));
    EXPECT_TRUE(config->Save());
    EXPECT_TRUE(std::filesystem::exists(ConfigFile()));
}

} // namespace
