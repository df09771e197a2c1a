// The content checker on a small level (a room with a key to take) written as sources and as the content
// build's outputs: the level passes, and each common mistake is named at the source file and line to edit;
// on the sample game it finds nothing, and folders that are not content folders are refused.
#include "engine/core/files/memorystream.h"
#include "test_support.h"
#include "tools/contentcheck/contentchecker.h"
#include "tools/modellist/modellisttext.h"
#include "tools/picture/picture.h"
#include "tools/tool_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

// The smallest model the reader takes.
const char MODEL[] = "flags 0x9\nindex 0\nvertex 0 0 0 0 -1 0 0 0\nbox 0 0 0 1 1 0\n";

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
    {"data/levels/location_1/location_1/b_room.model", MODEL},
    {"data/levels/location_1/location_1/i_key.model", MODEL},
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
    {"data/inventory/inventory/key.model", MODEL},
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

// The output the content build makes of each source that is not a picture (scripts and sounds are only
// looked for by name, so any bytes do; models are read).
std::string OutputOf(const std::string& source) {
    // Swaps the source ending for that of the output: i_key.model becomes i_key.mlf and
    // chime.wav.synth becomes chime.wav. Only the first pair spells out its type, because the
    // element type of the list is deduced from it. The size test asks for a name before the
    // ending, so a bare ".model" stays as it is.
    for (const auto& [from, to] :
         {std::pair<const char*, const char*>{".model", ".mlf"}, {".script", ".cnf"}, {".wav.synth", ".wav"}})
        if (source.size() > std::strlen(from) && source.ends_with(from))
            return source.substr(0, source.size() - std::strlen(from)) + to;
    // Resource lists and XML documents fall through to here and keep their names, since their
    // output is a plain copy.
    return source;
}

// Keeps the small level twice in one scratch folder: the sources under content/ and what the build
// would make of them under bin/. A test starts from the complete level, breaks one thing through
// the helpers and runs Check on both trees.
class ContentCheckerTest : public testing::Test {
protected:
    // Writes every file of the level again, so a test may call it a second time to undo its edits.
    // It deletes nothing: files that a test added stay until the test removes them.
    void SetUp() override {
        for (const auto& [source, text] : LEVEL)
            Write(source, text);
        WritePicture(64, 64);
    }
    // The source and its output.
    void Write(const std::string& source, const std::string& text) {
        m_dir.WriteFile("content/" + source, text);
        // The output of a drawing is a picture and cannot be derived from the text here;
        // WritePicture makes it separately.
        if (source.ends_with(".svg"))
            return;
        // The output starts as a copy of the source, which is right for documents and enough for
        // scripts and sounds. Only a model is turned into its binary form.
        std::string output = text;
        ModelListDescription model;
        std::string error;
        cMemoryStream bytes;
        // The order of the conditions matters: the text must parse into the description before
        // WriteModelList can turn that into bytes. If either step fails, the source text itself is
        // left as the output.
        if (source.ends_with(".model") && ParseModelListText(text, model, error) && WriteModelList(model, bytes))
            output.assign(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize());
        m_dir.WriteFile("bin/" + OutputOf(source), output);
    }
    // Makes the two pictures that the shader of i_key names, key and key_opacity, from a single
    // image, so both have the same size. Only the files under bin/ change; the width and height
    // written in the source drawing stay at 64.
    void WritePicture(uint32_t width, uint32_t height) {
        Image image;
        image.Allocate(width, height, 32);
        image.Fill(cColor(1, 0.5f, 0, 1));
        std::string error;
        const std::string folder = m_dir.System("bin/data/levels/location_1/pictures/");
        // Write makes no output for a drawing, so nothing has created this folder on the first
        // call. On later calls it exists already, which create_directories accepts.
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(picture::WritePicture(picture::ColourOf(image), folder + "key.tga", 90, error)) << error;
        ASSERT_TRUE(picture::WritePicture(picture::OpacityOf(image), folder + "key_opacity.tga", 90, error)) << error;
    }
    // Edits the first place where the text occurs and writes source and output again through
    // Write. The assertion keeps a misspelled search text from leaving the level unbroken without
    // notice, but it ends only this helper, not the test that called it.
    void Replace(const std::string& source, const std::string& from, const std::string& to) {
        std::string text = m_dir.ReadFile("content/" + source);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        // replace changes text in place and returns it, so Write receives the whole edited source.
        Write(source, text.replace(at, from.size(), to));
    }
    // The last argument is the name under which the content folder appears in messages. It makes
    // them start with "content/" and not with the random scratch path, so tests can compare them
    // as fixed text.
    std::vector<std::string> Check() {
        return contentcheck::CheckContent(m_dir.System("content"), m_dir.System("bin"), "content");
    }
    ScratchDir m_dir;
};

// The ground the other tests stand on: since the untouched level gives no error, an error found
// after an edit comes from that edit.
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
        {"data/levels/location_1/location_1.script", "hint found", "showlocation location_1",
         "content/data/levels/location_1/location_1.script:8: ", "the location opens itself; the game refuses it"},
        {"data/game_init/game_init.xml", "<lang name=\"ru\"/>", "<lang name=\"ru\" 2hints=\"1\"/>",
         "content/data/game_init/game_init.xml:4: ", "the attribute 2hints is no XML name"},
        {"data/levels/location_1/location_1.script", "click\n", "click kye\n",
         "content/data/levels/location_1/location_1.script:3: ", "click kye: the inventory scene"},
        {"data/levels/location_1/location_1.script", "sound chime", "game phon",
         "content/data/levels/location_1/location_1.script:6: ", "game phon: no puzzle or document"},
        {"data/levels/location_1/location_1.script", "sound chime", "addcard add_hnt",
         "content/data/levels/location_1/location_1.script:6: ", "addcard add_hnt: no card"},
    };
    for (const auto& mistake : mistakes) {
        SCOPED_TRACE(std::string(mistake.source) + ": " + mistake.to);
        // Puts back every file of the level, so each row is checked with its own mistake alone.
        // The framework has called it only once, before the test body.
        SetUp();
        Replace(mistake.source, mistake.from, mistake.to);
        // One mistake may lead to several errors, so only the first is compared. That makes the
        // order of the errors matter: the cause has to come before its consequences.
        const std::vector<std::string> errors = Check();
        ASSERT_FALSE(errors.empty());
        // rfind with position 0 can match only at the very start, so this is a prefix test on the
        // file and line.
        EXPECT_EQ(errors[0].rfind(mistake.expected, 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(mistake.message), std::string::npos) << errors[0];
    }
}

// An editor's byte order mark at the start of a source is taken, as the program's readers take it.
TEST_F(ContentCheckerTest, ASourceMayStartWithAByteOrderMark) {
    const std::string script = m_dir.ReadFile("content/data/levels/location_1/location_1.script");
    Write("data/levels/location_1/location_1.script", "\xEF\xBB\xBF" + script);
    // A document is copied to the output as it is, so here the mark ends up in both trees and both
    // copies have to be read with it.
    Write("localization/texts.resource", "\xEF\xBB\xBF" + m_dir.ReadFile("content/localization/texts.resource"));
    EXPECT_EQ(Check(), std::vector<std::string>());
    // The script compiler is run on the same marked file, because a source the checker accepts
    // must also get through the build.
    const ToolRun run = RunTool(
        "scriptc", {m_dir.System("content/data/levels/location_1/location_1.script"), m_dir.System("location_1.cnf")},
        m_dir);
    EXPECT_EQ(run.exit_code, 0) << run.errors;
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
    // Each name shows one pattern: a leading dot, a trailing tilde, the two forms with a hash
    // sign, and the ending .bak.
    for (const char* name : {".key.tga.svg.swp", "key.tga.svg~", ".#scenes.resource", "#scenes.resource#", "a.bak"})
        EXPECT_TRUE(contentcheck::IsIgnoredSourceName(name)) << name;
    // A tilde counts only at the end of a name, so a~b.xml is still content.
    for (const char* name : {"key.tga.svg", "scenes.resource", "location_1.script", "a~b.xml"})
        EXPECT_FALSE(contentcheck::IsIgnoredSourceName(name)) << name;
    // A broken copy an editor left behind is not read.
    m_dir.WriteFile("content/data/levels/location_1/.scenes.resource.swp", "<resources><oops");
    // WriteFile is used and not Write, so these copies exist among the sources only. Their XML is
    // cut off in the middle, so reading either of them would give an error and the list below
    // would not be empty.
    m_dir.WriteFile("content/data/levels/location_1/scenes.resource~", "<resources><oops");
    EXPECT_EQ(Check(), std::vector<std::string>());
}

// A close-up beside the room: it may not open the room, which holds it.
TEST_F(ContentCheckerTest, ACloseUpThatOpensItsLevelIsAnError) {
    // The close-up gets all that a scene needs: a declaration, a model file, an entry in both
    // languages and a script. With any of these left out, further errors could join the one that
    // this test compares as the whole list.
    Replace("data/levels/location_1/scenes.resource", "</resources>",
            "  <resource name=\"levels\\location_1\\drawer\" type=\"scene\">\n"
            "    <models><model name=\"b_room\" order=\"0\"/></models>\n"
            "  </resource>\n"
            "</resources>");
    Write("data/levels/location_1/drawer/b_room.model", MODEL);
    // The entry goes inside the location element of the room, before its closing tag, since
    // close-ups are nested in their level.
    for (const char* language : {"en", "ru"})
        Replace(std::string("localization/levels/text/") + language + "/locations.xml", "  </location>",
                "    <location name=\"drawer\"/>\n  </location>");
    // The script says room for the model b_room, as the script of the level says key for i_key.
    // The command stands on the third line, which is the line the error names.
    Write("data/levels/location_1/drawer.script", "onload\nclick\n    [room] showlocation location_1\n");
    EXPECT_EQ(Check(), std::vector<std::string>{"content/data/levels/location_1/drawer.script:3: showlocation "
                                                "location_1: the close-up opens its own level; the game refuses it "
                                                "(\"_location_1\" travels to the level)"});
}

// The game keeps one resource of a type and name: a second source of it would be lost without a word.
TEST_F(ContentCheckerTest, TwoSourcesOfOneResourceAreAnError) {
    const char* const key = "levels\\location_1\\pictures\\key";
    // Another list declares the room's scene again.
    Write("data/levels/location_1/again.resource", "<resources>\n"
                                                   "  <resource name=\"levels\\location_1\\location_1\" "
                                                   "type=\"scene\"/>\n"
                                                   "</resources>\n");
    // In both halves of this test the source whose name sorts later is the one reported, and the
    // earlier one is named as the other maker: scenes.resource after again.resource, key.tga.svg
    // after key.jpg.svg.
    EXPECT_EQ(Check(), std::vector<std::string>{"content/data/levels/location_1/scenes.resource:2: the scene resource "
                                                "\"levels\\location_1\\location_1\" is made by "
                                                "content/data/levels/location_1/again.resource:2 too; the game keeps "
                                                "only one of them"});
    // A JPEG picture beside the TGA picture of the same name.
    SetUp();
    // SetUp restores the files of the level but leaves the added list in place. Both copies have
    // to go, or the scene would still be declared twice in the second half.
    std::filesystem::remove(m_dir.System("content/data/levels/location_1/again.resource"));
    std::filesystem::remove(m_dir.System("bin/data/levels/location_1/again.resource"));
    // For a drawing Write makes no output, so the clash has to be found from the two source names:
    // both lead to the texture name key once their endings are taken off. The message gives no
    // line, as the file as a whole is the source.
    Write("data/levels/location_1/pictures/key.jpg.svg",
          m_dir.ReadFile("content/data/levels/location_1/pictures/key.tga.svg"));
    EXPECT_EQ(Check(),
              std::vector<std::string>{"content/data/levels/location_1/pictures/key.tga.svg: the texture resource \"" +
                                       std::string(key) +
                                       "\" is made by "
                                       "content/data/levels/location_1/pictures/key.jpg.svg too; the game keeps "
                                       "only one of them"});
}

// A model list that the build left short is named at its source.
TEST_F(ContentCheckerTest, AModelListThatDoesNotReadIsAnError) {
    const std::string output = "bin/data/levels/location_1/location_1/i_key.mlf";
    const std::string bytes = m_dir.ReadFile(output);
    // Only the built file loses its last 8 bytes; the source still parses. The error must name the
    // source all the same, because that is the file a content maker works with.
    m_dir.WriteFile(output, bytes.substr(0, bytes.size() - 8));
    const std::vector<std::string> errors = Check();
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
    EXPECT_EQ(errors[0].rfind("content/data/levels/location_1/location_1/i_key.model: the model list the build made "
                              "of this (",
                              0),
              0u)
        << errors[0];
    // The message is compared at its start and its end only. What stands between the opening
    // bracket and i_key.mlf is the path of the built file, which is left open.
    EXPECT_NE(errors[0].find("i_key.mlf) does not read"), std::string::npos) << errors[0];
}

// A folder that is missing, a file or a folder without content groups is an error, never a silent pass.
TEST_F(ContentCheckerTest, FoldersThatAreNotContentFoldersAreRefused) {
    m_dir.WriteFile("file", "x");
    std::filesystem::create_directories(m_dir.System("empty"));
    // The first three rows spoil the content folder and the last two the program folder, each time
    // with the other folder in order, so the error can only come from the one named.
    const struct {
        const char* content;
        const char* program;
        const char* error;
    } cases[] = {
        {"contnet", "bin", "contnet: no such folder"},
        {"file", "bin", "file: not a folder"},
        {"empty", "bin", "empty: holds none of the folders data, localization and fsdata"},
        {"content", "bn", "bn: no such folder"},
        {"content", "file", "file: not a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.content) + " " + c.program);
        const std::vector<std::string> errors =
            contentcheck::CheckContent(m_dir.System(c.content), m_dir.System(c.program), c.content);
        // Exactly one error: a refused folder ends the check, and no errors about missing files
        // follow from it.
        ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
        // Only the end is compared, which leaves open what is shown in front of the folder name.
        EXPECT_TRUE(errors[0].ends_with(c.error)) << errors[0];
        // The program gets the same folders on its command line and must refuse them with the same
        // words and exit code 1, so that a mistyped path also stops whoever calls it.
        const ToolRun run = RunTool("contentcheck", {m_dir.System(c.content), m_dir.System(c.program)}, m_dir);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_NE(run.errors.find(c.error), std::string::npos) << run.errors;
    }
}

// Close-ups c<i> that open c<i+1> and c<i+2>: the game would build one per path, thousands of them.
TEST_F(ContentCheckerTest, ATreeOfCloseUpsIsNamedAtAShare) {
    // The copies of a close-up grow like Fibonacci numbers: c01 and c02 have one path each, c03
    // has two, c04 three, c05 five and c16 already 987. Together the sixteen come to 2583 copies,
    // and the sum passes the limit of 256 at c12.
    constexpr int CLOSEUPS = 16;
    // Pads to two digits, giving c09 and then c10, so that sorting by name follows the numbers.
    auto name = [](int i) { return std::string(i < 10 ? "c0" : "c") + std::to_string(i); };
    for (int i = 1; i <= CLOSEUPS; ++i) {
        std::string script = "onload\n";
        // Close-ups past the last one are not opened: c15 opens c16 alone and c16 opens nothing,
        // so the tree ends and no script names a missing close-up.
        for (int next : {i + 1, i + 2})
            if (next <= CLOSEUPS)
                script += "    showlocation " + name(next) + "\n";
        Write("data/levels/location_1/" + name(i) + ".script", script);
    }
    // Hooks the chain to the room. The close-ups count only through the level that opens them, so
    // without this line nothing would be built from them.
    Replace("data/levels/location_1/location_1.script", "onload\n", "onload\n    showlocation c01\n");
    const std::vector<std::string> errors = Check();
    // The close-ups are bare scripts without a scene or texts, which may give errors of their own.
    // The list is therefore filtered for the one message this test is about.
    std::vector<std::string> trees;
    for (const std::string& error : errors)
        if (error.find("builds more than") != std::string::npos)
            trees.push_back(error);
    ASSERT_EQ(trees.size(), 1u) << testing::PrintToString(errors);
    // The error points at the first sharing of the tree. c01 opens c02 and c03, and c02 opens c03
    // again on its second line, so that line is where a second copy of c03 comes from.
    EXPECT_EQ(trees[0], "content/data/levels/location_1/c02.script:2: the level location_1 builds more than 256 "
                        "locations, a copy of a close-up for every path that opens it: c03 is opened from c01 and "
                        "from c02");

    // A close-up that two others open, with nothing below it: two copies, no mistake.
    Write("data/levels/location_1/c02.script", "onload\n    showlocation c03\n");
    // Now c01 opens c02 and c03, and c02 opens c03, which opens nothing. That makes four copies in
    // all, far below the limit. The scripts from c04 on still exist, but no path from the room
    // leads to them any more.
    Write("data/levels/location_1/c03.script", "onload\n");
    for (const std::string& error : Check())
        EXPECT_EQ(error.find("builds more than"), std::string::npos) << error;
}

TEST(SampleContentCheck, TheSampleGameHasNoMistake) {
    std::vector<std::string> warnings;
    // Works on the real source and build folders and only reads them. The warnings are collected
    // through the optional last argument and must be empty too, since they do not show in the
    // returned errors.
    EXPECT_EQ(contentcheck::CheckContent(QV_SOURCE_DIR "/content", QV_BIN_DIR, "content", &warnings),
              std::vector<std::string>());
    EXPECT_EQ(warnings, std::vector<std::string>());
}

// A copy of the sample game's sources and of what the content build made of them: each mistake a content
// maker could make in a name the game looks up while it plays fails the check at the line to edit (or
// warns, for content nothing reaches), and the program exits with 1 as the build's last step does.
class SampleContentMistakes : public testing::Test {
protected:
    // Runs once for the whole suite, as the copy of a full game is large. The tests therefore
    // share one copy, and each has to put back what it changes.
    static void SetUpTestSuite() {
        s_copy = new ScratchDir;
        namespace fs = std::filesystem;
        fs::copy(QV_SOURCE_DIR "/content", s_copy->System("content"), fs::copy_options::recursive);
        // fs::copy creates the target folder itself but not the folders above it, so bin has to
        // exist before its groups are copied.
        fs::create_directories(s_copy->System("bin"));
        // Only the three content groups are copied. The build folder holds the programs as well,
        // which the check does not need.
        for (const char* group : {"data", "localization", "fsdata"})
            fs::copy(std::string(QV_BIN_DIR) + "/" + group, s_copy->System(std::string("bin/") + group),
                     fs::copy_options::recursive);
    }
    // Deleting the ScratchDir removes the whole copy from the disk. This has to happen here, since
    // nothing else owns the pointer.
    static void TearDownTestSuite() {
        delete s_copy;
        s_copy = nullptr;
    }
    // Both copies of a document (the build copies documents as they are); a script only as its source.
    static void WriteSource(const std::string& source, const std::string& text) {
        s_copy->WriteFile("content/" + source, text);
        // The output of a script is a compiled file under another name, so the one copied at the
        // start is left alone and only the source carries the mistake.
        if (source.ends_with(".xml") || source.ends_with(".resource"))
            s_copy->WriteFile("bin/" + source, text);
    }
    // A pointer and not an object: ScratchDir reads QV_TEST_HOME when it is constructed, and main
    // sets that only after static objects have been built.
    static ScratchDir* s_copy;
};

ScratchDir* SampleContentMistakes::s_copy = nullptr;

TEST_F(SampleContentMistakes, EachIsNamedAtItsLineAndFailsTheBuild) {
    const char* const STUDY = "data/levels/location_1/location_1.script";
    const char* const ATTIC = "data/levels/location_3/location_3.script";
    const char* const OPTIONS = "data/gui/windows/options/options.resource";
    const char* const STAGE = "data/levels/stage.xml";
    const char* const RUSSIAN = "localization/levels/text/ru/locations.xml";
    // Each row replaces the first occurrence of from. With line null the error is looked for where
    // the new text stands. The row that empties the "intro" hint names another line, since the new
    // text is common to other hints, and the last row deletes its text altogether and so has no
    // line to name.
    const struct {
        const char* source;
        const char* from;
        const char* to;
        const char* line; // the text at the line named; null: the text put in
        const char* message;
        bool warning;
    } mistakes[] = {
        {STUDY, "click key\n", "click kye\n", nullptr, "the inventory scene inventory\\inventory has no model \"kye\"",
         false},
        {STUDY, "isininventory key", "isininventory kye", nullptr, "has no model \"kye\"", false},
        {STUDY, "[shelf_gap] dropinventory book", "[shelf_gap] dropinventory bok", nullptr, "has no model \"bok\"",
         false},
        {STUDY, "[shelf_gap] hint shelf_gap", "[shelf_gap] isinjournal picture_9", nullptr,
         "no script gives a card of this picture", false},
        {STUDY, "game phone", "game phon", nullptr, "game phon: no puzzle or document of that name", false},
        {ATTIC, "game foodmachine", "game foodmachin", nullptr, "game foodmachin: no puzzle", false},
        {STUDY, "addcard add_hint", "addcard add_hnt", nullptr, "addcard add_hnt: no card of that name", false},
        {STUDY, "addcard add_hint", "addcard play_gui\\comics\\comics_nd", nullptr, "no comics form", false},
        {OPTIONS, "<checkbox name=\"full_screen\"", "<chekbox name=\"full_screen\"", nullptr,
         "the type <chekbox> is none the game makes", false},
        {OPTIONS, "<button name=\"ok_btn\" model=\"ok_btn_plate\"", "<button name=\"ok_btn\" model=\"ok_btn_plat\"",
         nullptr, "model \"ok_btn_plat\" is no model of the form gui\\windows\\options", false},
        {OPTIONS, "text_id=\"OPTIONS_SOUND_VOLUME\"", "text_id=\"OPTIONS_SOUND_VOLUM\"", nullptr,
         "text_id \"OPTIONS_SOUND_VOLUM\" is not in the \"en\", \"ru\" texts", false},
        {OPTIONS, "font_id=\"2\" alignment=\"cc\" text_id=\"OPTIONS_TITLE\"",
         "font_id=\"19\" alignment=\"cc\" text_id=\"OPTIONS_TITLE\"", nullptr,
         "font_id \"19\" is not in the \"en\", \"ru\" font table", false},
        {STAGE, "<stop>gui\\comics\\comics_end</stop>", "<stop>gui\\comics\\comics_nd</stop>", nullptr,
         "stop: no comics form \"gui\\comics\\comics_nd\"", false},
        {STAGE, "<stop>map_2_3</stop>", "<stop>map_3_4</stop>", nullptr, "has no route for \"map_3_4\"", false},
        {RUSSIAN,
         "<hint name=\"intro\">\n"
         "      <phrase type=\"hero\" text=\"Кабинет дедушки. Он всегда говорил, что ответ спрятан на самом виду.\"/>\n"
         "      <phrase type=\"hero\" text=\"Ключ, чашка, книга, яблоко, перо и свеча. Осмотрюсь-ка.\"/>\n",
         "<hint name=\"intro\">\n", "<hint name=\"intro\">", "the \"ru\" hint \"intro\" of location_1 has no phrase",
         false},
        {RUSSIAN, "<phrase type=\"hero\" text=\"Ключ, чашка", "<phrase type=\"heor\" text=\"Ключ, чашка", nullptr,
         "the type \"heor\" is none of levels/text/hint_types.xml", false},
        {STUDY, "[drawer] showlocation drawer", "[drawer] sound chime", "name=\"levels\\location_1\\drawer\"",
         "warning: the close-up levels\\location_1\\drawer is opened by no script", true},
        {STAGE,
         "  <location name=\"location_3\" music=\"audio\\music\\location_3\">\n"
         "    <stop>gui\\comics\\comics_end</stop>\n"
         "  </location>\n",
         "", "", "warning: the level location_3 is not in ", true},
    };
    for (const auto& mistake : mistakes) {
        SCOPED_TRACE(std::string(mistake.source) + ": " + mistake.to);
        // Kept whole so that the source can be written back at the end of the row, byte for byte.
        const std::string original = s_copy->ReadFile("content/" + std::string(mistake.source));
        std::string text = original;
        const size_t at = text.find(mistake.from);
        ASSERT_NE(at, std::string::npos) << mistake.from;
        text.replace(at, std::strlen(mistake.from), mistake.to);
        WriteSource(mistake.source, text);

        // The file and the line: a warning of a level names its script, a close-up its declaration.
        const char* const needle = mistake.line ? mistake.line : mistake.to;
        // Most errors stand in the edited file. The two warnings do not: a level taken out of
        // stage.xml is reported at its own script, and a close-up that no script opens at its
        // declaration in scenes.resource.
        std::string file = mistake.source;
        if (std::string(mistake.message).find("the level location_3") != std::string::npos)
            file = ATTIC;
        else if (mistake.line && std::string(mistake.line).find("drawer") != std::string::npos)
            file = "data/levels/location_1/scenes.resource";
        // Read after the edit, so that the lines are counted in the same text the checker sees,
        // even where the edit removed lines.
        const std::string lines = s_copy->ReadFile("content/" + file);
        const size_t found = *needle ? lines.find(needle) : std::string::npos;
        const std::string where =
            "content/" + file +
            (found == std::string::npos
                 ? std::string(": ")
                 : ":" + std::to_string(1 + std::count(lines.begin(), lines.begin() + found, '\n')) + ": ");
        std::vector<std::string> warnings;
        const std::vector<std::string> errors =
            contentcheck::CheckContent(s_copy->System("content"), s_copy->System("bin"), "content", &warnings);
        // The row tells which list must hold the message. That list must hold exactly one entry,
        // so a mistake may not set off a second report of the same kind.
        const std::vector<std::string>& named = mistake.warning ? warnings : errors;
        ASSERT_EQ(named.size(), 1u) << testing::PrintToString(errors) << testing::PrintToString(warnings);
        EXPECT_EQ(named[0].rfind(where, 0), 0u) << named[0] << " at " << where;
        EXPECT_NE(named[0].find(mistake.message), std::string::npos) << named[0];
        if (mistake.warning) {
            // A warning alone must leave the errors empty, because errors are what fail the build.
            EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
        }
        // The same folders go through the real program. A warning is still printed on the error
        // output but leaves the exit code at 0, while an error makes it 1.
        const ToolRun run = RunTool("contentcheck", {s_copy->System("content"), s_copy->System("bin")}, *s_copy);
        EXPECT_EQ(run.exit_code, mistake.warning ? 0 : 1) << run.errors;
        EXPECT_NE(run.errors.find(mistake.message), std::string::npos) << run.errors;
        // Writes the original text to both trees again; the next row works on the same copy and
        // expects one mistake.
        WriteSource(mistake.source, original);
    }
    // Shows that every row was undone: a leftover of an earlier row would appear here as an error.
    EXPECT_EQ(contentcheck::CheckContent(s_copy->System("content"), s_copy->System("bin"), "content"),
              std::vector<std::string>());
}

} // namespace
