// The content checker on a small level (a room with a key to take) written as sources and as the content
// build's outputs: the level passes, and each common mistake is named at the source file and line to edit;
// on the sample game it finds nothing.
#include "test_support.h"
#include "tools/contentcheck/contentchecker.h"
#include "tools/picture/picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

// Source path below content/, its text; resource lists and documents are copied as they are.
const std::pair<const char*, const char*> LEVEL[] = {
    {"data/game_init/game_init.xml", "<?xml version=\"1.0\"?>\n"
                                     "<game_init>\n"
                                     "  <lang name=\"en\"/>\n"
                                     "  <lang name=\"ru\"/>\n"
                                     "</game_init>\n"},
    {"data/levels/location_1/scenes.resource",
     "<resources>\n"
     "  <resource name=\"levels\\location_1\\location_1\" type=\"scene\">\n"
     "    <models>\n"
     "      <model name=\"b_room\" order=\"0\"/>\n"
     "      <model name=\"i_key\" order=\"1\"/>\n"
     "    </models>\n"
     "    <shaders>\n"
     "      <shader name=\"i_key\" diffuse=\"levels\\location_1\\pictures\\key\" "
     "opacity=\"levels\\location_1\\pictures\\key_opacity\"/>\n"
     "    </shaders>\n"
     "  </resource>\n"
     "</resources>\n"},
    {"data/levels/location_1/location_1/b_room.model", "flags 0\n"},
    {"data/levels/location_1/location_1/i_key.model", "flags 0\n"},
    {"data/levels/location_1/pictures/key.tga.svg", "<?xml version=\"1.0\"?>\n<svg width=\"64\" height=\"64\"/>\n"},
    {"data/levels/location_1/location_1.script", "onload\n"
                                                 "    enable key\n"
                                                 "click\n"
                                                 "    [key] disable key\n"
                                                 "        hide key\n"
                                                 "            sound chime\n"
                                                 "                addinventory key\n"
                                                 "                    hint found\n"},
    {"data/inventory/inventory.resource", "<resources>\n"
                                          "  <resource name=\"inventory\\inventory\" type=\"scene\">\n"
                                          "    <models><model name=\"key\" order=\"0\"/></models>\n"
                                          "  </resource>\n"
                                          "</resources>\n"},
    {"data/inventory/inventory/key.model", "flags 0\n"},
    {"data/audio/game/chime.wav.synth", "wave sine\n"},
    {"localization/texts.resource", "<resources>\n"
                                    "  <resource name=\"en\" type=\"text\">\n"
                                    "    <section name=\"main\"><text id=\"title\" text=\"The room\"/></section>\n"
                                    "  </resource>\n"
                                    "  <resource name=\"ru\" type=\"text\">\n"
                                    "    <section name=\"main\"><text id=\"title\" text=\"Комната\"/></section>\n"
                                    "  </resource>\n"
                                    "</resources>\n"},
    {"localization/levels/text/en/locations.xml", "<locations>\n"
                                                  "  <location name=\"location_1\">\n"
                                                  "    <hint name=\"found\"><phrase text=\"Got it.\"/></hint>\n"
                                                  "    <tooltip name=\"key\" text=\"Key\"/>\n"
                                                  "  </location>\n"
                                                  "</locations>\n"},
    {"localization/levels/text/ru/locations.xml", "<locations>\n"
                                                  "  <location name=\"location_1\">\n"
                                                  "    <hint name=\"found\"><phrase text=\"Есть.\"/></hint>\n"
                                                  "    <tooltip name=\"key\" text=\"Ключ\"/>\n"
                                                  "  </location>\n"
                                                  "</locations>\n"},
};

// The output the content build makes of each source that is not a picture (models, scripts and sounds are
// only looked for by name, so any bytes do).
std::string OutputOf(const std::string& source) {
    for (const auto& [from, to] :
         {std::pair<const char*, const char*>{".model", ".mlf"}, {".script", ".cnf"}, {".wav.synth", ".wav"}})
        if (source.size() > std::strlen(from) && source.ends_with(from))
            return source.substr(0, source.size() - std::strlen(from)) + to;
    return source;
}

class ContentCheckerTest : public testing::Test {
protected:
    void SetUp() override {
        for (const auto& [source, text] : LEVEL)
            Write(source, text);
        WritePicture(64, 64);
    }
    // The source and its output.
    void Write(const std::string& source, const std::string& text) {
        m_dir.WriteFile("content/" + source, text);
        if (!source.ends_with(".svg"))
            m_dir.WriteFile("bin/" + OutputOf(source), text);
    }
    void WritePicture(uint32_t width, uint32_t height) {
        Image image;
        image.Allocate(width, height, 32);
        image.Fill(cColor(1, 0.5f, 0, 1));
        std::string error;
        const std::string folder = m_dir.System("bin/data/levels/location_1/pictures/");
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(picture::WritePicture(picture::ColourOf(image), folder + "key.tga", 90, error)) << error;
        ASSERT_TRUE(picture::WritePicture(picture::OpacityOf(image), folder + "key_opacity.tga", 90, error)) << error;
    }
    void Replace(const std::string& source, const std::string& from, const std::string& to) {
        std::string text = m_dir.ReadFile("content/" + source);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        Write(source, text.replace(at, from.size(), to));
    }
    std::vector<std::string> Check() {
        return contentcheck::CheckContent(m_dir.System("content"), m_dir.System("bin"), "content");
    }
    ScratchDir m_dir;
};

TEST_F(ContentCheckerTest, ACompleteLevelPasses) {
    EXPECT_EQ(Check(), std::vector<std::string>());
}

TEST_F(ContentCheckerTest, EachMistakeIsNamedAtItsSourceLine) {
    const struct {
        const char* source;
        const char* from;
        const char* to;
        const char* expected; // "file:line: " and a piece of the message
        const char* message;
    } mistakes[] = {
        {"data/levels/location_1/scenes.resource", "order=\"1\"/>", "order=\"1\">",
         "content/data/levels/location_1/scenes.resource:6: ", "Close tag mismatch"},
        {"localization/levels/text/ru/locations.xml", "text=\"Ключ\"", "text=Ключ\"",
         "content/localization/levels/text/ru/locations.xml:4: ", "Quoted value expected"},
        {"data/levels/location_1/location_1.script", "sound chime", "sound crnch",
         "content/data/levels/location_1/location_1.script:6: ", "sound \"crnch\""},
        {"data/levels/location_1/location_1.script", "hide key", "hide plum",
         "content/data/levels/location_1/location_1.script:5: ", "no object \"plum\""},
        {"data/levels/location_1/location_1.script", "addinventory key", "addinventory pear",
         "content/data/levels/location_1/location_1.script:7: ", "has no model \"pear\""},
        {"data/levels/location_1/location_1.script", "[key] disable", "[kye] disable",
         "content/data/levels/location_1/location_1.script:4: ", "click on \"kye\""},
        {"data/levels/location_1/location_1.script", "hint found", "hint lost",
         "content/data/levels/location_1/location_1.script:8: ", "hint \"lost\""},
        {"data/levels/location_1/scenes.resource", "pictures\\key\"", "pictures\\kye\"",
         "content/data/levels/location_1/scenes.resource:8: ", "no picture \"levels\\location_1\\pictures\\kye\""},
        {"data/levels/location_1/scenes.resource", "\"i_key\" order", "\"i_door\" order",
         "content/data/levels/location_1/scenes.resource:5: ", "has no model file"},
        {"localization/levels/text/en/locations.xml", "<tooltip name=\"key\" text=\"Key\"/>", "",
         "content/localization/levels/text/en/locations.xml:2: ", "\"key\" has no tooltip"},
        {"localization/texts.resource", "id=\"title\" text=\"Комната\"", "id=\"name\" text=\"Комната\"",
         "content/localization/texts.resource:6: ", "text \"name\" has no \"en\" text"},
        {"data/game_init/game_init.xml", "\"ru\"", "\"de\"",
         "content/data/game_init/game_init.xml:4: ", "\"de\" has no text table"},
    };
    for (const auto& mistake : mistakes) {
        SCOPED_TRACE(std::string(mistake.source) + ": " + mistake.to);
        SetUp();
        Replace(mistake.source, mistake.from, mistake.to);
        const std::vector<std::string> errors = Check();
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors[0].rfind(mistake.expected, 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(mistake.message), std::string::npos) << errors[0];
    }
}

TEST_F(ContentCheckerTest, PicturesNeedSidesOfPowersOfTwo) {
    WritePicture(48, 64);
    const std::vector<std::string> errors = Check();
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0],
              "content/data/levels/location_1/pictures/key.tga.svg:2: picture \"levels\\location_1\\pictures\\key\" is "
              "48 x 64: its sides must be powers of two");
}

TEST_F(ContentCheckerTest, EditorFilesAreNotContent) {
    for (const char* name : {".key.tga.svg.swp", "key.tga.svg~", ".#scenes.resource", "#scenes.resource#", "a.bak"})
        EXPECT_TRUE(contentcheck::IsIgnoredSourceName(name)) << name;
    for (const char* name : {"key.tga.svg", "scenes.resource", "location_1.script", "a~b.xml"})
        EXPECT_FALSE(contentcheck::IsIgnoredSourceName(name)) << name;
    // A broken copy an editor left behind is not read.
    m_dir.WriteFile("content/data/levels/location_1/.scenes.resource.swp", "<resources><oops");
    m_dir.WriteFile("content/data/levels/location_1/scenes.resource~", "<resources><oops");
    EXPECT_EQ(Check(), std::vector<std::string>());
}

// Close-ups c<i> that open c<i+1> and c<i+2>: the game would build one per path, thousands of them.
TEST_F(ContentCheckerTest, ATreeOfCloseUpsIsNamedAtAShare) {
    constexpr int CLOSEUPS = 16;
    auto name = [](int i) { return std::string(i < 10 ? "c0" : "c") + std::to_string(i); };
    for (int i = 1; i <= CLOSEUPS; ++i) {
        std::string script = "onload\n";
        for (int next : {i + 1, i + 2})
            if (next <= CLOSEUPS)
                script += "    showlocation " + name(next) + "\n";
        Write("data/levels/location_1/" + name(i) + ".script", script);
    }
    Replace("data/levels/location_1/location_1.script", "onload\n", "onload\n    showlocation c01\n");
    const std::vector<std::string> errors = Check();
    std::vector<std::string> trees;
    for (const std::string& error : errors)
        if (error.find("builds more than") != std::string::npos)
            trees.push_back(error);
    ASSERT_EQ(trees.size(), 1u) << testing::PrintToString(errors);
    EXPECT_EQ(trees[0], "content/data/levels/location_1/c02.script:2: the level location_1 builds more than 256 "
                        "locations, a copy of a close-up for every path that opens it: c03 is opened from c01 and "
                        "from c02");

    // A close-up that two others open, with nothing below it: two copies, no mistake.
    Write("data/levels/location_1/c02.script", "onload\n    showlocation c03\n");
    Write("data/levels/location_1/c03.script", "onload\n");
    for (const std::string& error : Check())
        EXPECT_EQ(error.find("builds more than"), std::string::npos) << error;
}

TEST(SampleContentCheck, TheSampleGameHasNoMistake) {
    EXPECT_EQ(contentcheck::CheckContent(QV_SOURCE_DIR "/content", QV_BIN_DIR, "content"), std::vector<std::string>());
}

} // namespace
