/*
 * Checks that ReadGlyphFile turns the bytes made by the font builder into glyph map entries, and
 * that it refuses damaged bytes without changing the map. The GlyphFile tests take a well-formed
 * file from GlyphFileBytes, patch it where needed and pass it through Read, which hands back the
 * log text next to the result flag. The last test goes through the resource manager instead, from
 * a file on disk to a loaded resource.
 */
#include "gui/include/guifontdataresource.h"

#include "engine/core/files/memorystream.h"
#include "tools/fontbuilder/fontbuilder.h"

#include "engine/core/files/stream_bytes.h"
#include "gui/sources/gui_resource_fixture.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

std::vector<fontbuilder::Glyph> TwoGlyphs() {
    return {{'A', 0.0f, 0.5f, 0.25f, 0.5f, 0.5f}, {0x0416, 0.25f, 0.5f, 0.25f, 0.5f, 0.75f}};
}

// Stores value lowest byte first whatever the byte order of the host: 200 becomes C8 00 00 00. The
// four bytes from at must already exist, because they are overwritten and nothing is appended.
void PutU32(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// Reads bytes as the glyph file "fonts\test"; returns the log.
std::string Read(const std::string& bytes, GUIGlyphMap& glyphs, bool& ok) {
    cMemoryStream in;
    FillStream(in, bytes);
    CaptureStderr();
    ok = ReadGlyphFile(in, "fonts\\test", glyphs);
    return GetCapturedStderr();
}

TEST(GlyphFile, RecordsAreReadIntoTheMap) {
    GUIGlyphMap glyphs;
    bool ok = false;
    EXPECT_EQ(Read(fontbuilder::GlyphFileBytes(TwoGlyphs()), glyphs, ok), "");
    EXPECT_TRUE(ok);
    ASSERT_EQ(glyphs.size(), 2u);
    const GUIGlyph& zhe = glyphs.at(0x0416);
    EXPECT_EQ(zhe.code, 0x0416);
    EXPECT_FLOAT_EQ(zhe.u, 0.25f);
    EXPECT_FLOAT_EQ(zhe.v, 0.5f);
    EXPECT_FLOAT_EQ(zhe.du, 0.25f);
    EXPECT_FLOAT_EQ(zhe.dv, 0.5f);
    EXPECT_FLOAT_EQ(zhe.advance, 0.75f);
}

TEST(GlyphFile, EmptyFileOfSeventeenBytesLoadsSilently) {
    const std::string bytes = fontbuilder::GlyphFileBytes({});
    ASSERT_EQ(bytes.size(), 17u);
    GUIGlyphMap glyphs;
    bool ok = false;
    EXPECT_EQ(Read(bytes, glyphs, ok), "");
    EXPECT_TRUE(ok);
    EXPECT_TRUE(glyphs.empty());
}

TEST(GlyphFile, DamagedFilesAreRefusedAndAddNothing) {
    const std::string good = fontbuilder::GlyphFileBytes(TwoGlyphs());
    std::string size_off = good;
    // The header fields are patched by offset: the file size at 0, a magic byte at 8, the version
    // at 9 and the record count at 13. The four bytes of the count end at 17, which is the size of
    // a file without glyphs.
    PutU32(size_off, 0, static_cast<uint32_t>(good.size() + 1));
    std::string magic = good;
    magic[8] = 'X';
    std::string version = good;
    PutU32(version, 9, 200);
    std::string count_beyond = good;
    PutU32(count_beyond, 13, 3);
    std::string huge_count = good;
    PutU32(huge_count, 13, 0xFFFFFFFFu);
    std::string short_record = good.substr(0, good.size() - 5);
    // The size field is set to the shortened length, so the refusal comes from the cut record and
    // not from a size mismatch.
    PutU32(short_record, 0, static_cast<uint32_t>(short_record.size()));
    const std::string format = "Incorrect \"fonts\\test\" file format";
    const std::string wrong_version = "Incorrect \"fonts\\test\" version, current is 201";
    const struct {
        const char* name;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"empty", "", format},
        {"header cut", good.substr(0, 10), format},
        {"size field one byte off", size_off, format},
        {"wrong magic", magic, format},
        {"wrong version", version, wrong_version},
        {"count beyond the records", count_beyond, format},
        {"absurd count", huge_count, format},
        {"last record cut", short_record, format},
    };
    for (const auto& c : cases) {
        // The map starts with one glyph, so a reader that added records before it met the damage
        // would show up as a larger size.
        GUIGlyphMap glyphs = {{'Z', GUIGlyph{'Z', 0, 0, 0, 0, 1}}};
        bool ok = true;
        const std::string log = Read(c.bytes, glyphs, ok);
        EXPECT_FALSE(ok) << c.name;
        EXPECT_NE(log.find(c.message), std::string::npos) << c.name << ": " << log;
        EXPECT_EQ(glyphs.size(), 1u) << c.name;
    }
}

TEST(GlyphFile, FirstRecordOfACodeAndEarlierGlyphsStay) {
    std::vector<fontbuilder::Glyph> records = TwoGlyphs();
    records.push_back({'A', 0.9f, 0.9f, 0.1f, 0.1f, 2.0f});
    // The file holds 'A' with advance 0.5, 0x0416 with 0.75 and 'A' again with 2.0, while the map
    // already holds 0x0416 with 9.0. An entry in place is not overwritten, so 0.5 and 9.0 remain.
    GUIGlyphMap glyphs = {{0x0416, GUIGlyph{0x0416, 0, 0, 0, 0, 9.0f}}};
    bool ok = false;
    Read(fontbuilder::GlyphFileBytes(records), glyphs, ok);
    EXPECT_TRUE(ok);
    EXPECT_FLOAT_EQ(glyphs.at('A').advance, 0.5f);
    EXPECT_FLOAT_EQ(glyphs.at(0x0416).advance, 9.0f);
}

TEST_F(GUIResourceTest, GlyphFilesAreFoundByTheirExtensionAndKeepTheirGlyphsWhenUnloaded) {
    WriteFile("data/fonts/test.fnt", fontbuilder::GlyphFileBytes(TwoGlyphs()));
    m_manager->AddGroup("data");
    cGUIFontDataResource* file = m_manager->GetFontFile("fonts\\test");
    ASSERT_NE(file, nullptr);
    EXPECT_STREQ(file->GetTypeName(), "font_file");
    EXPECT_EQ(file->m_glyphs.size(), 2u);
    EXPECT_EQ(ReleaseResource(file), 0);
    EXPECT_EQ(file->m_glyphs.size(), 2u);
}

} // namespace
