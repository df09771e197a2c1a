/*
 * Checks how a font turns its description and glyph file into text widths and vertex quads. The
 * font tests write both files into the data folder, open the font through the resource manager,
 * then measure text or build it into a memory model that records vertices, locks and colour.
 * Measuring and drawing advance by the same amounts, so the pen positions expected of the quads
 * follow from the same sums as the widths. Fonts on a null resource serve where no files are
 * needed. The glyph table and the font table are tested by themselves.
 */
#include "gui/include/guifont.h"

#include "engine/core/files/archiver.h"
#include "engine/core/languagemanager.h"
#include "engine/core/log/logger.h"
#include "engine/core/singleton.h"
#include "gui/include/guifontresource.h"
#include "gui/include/guifonttable.h"
#include "platform/system/locale.h"
#include "tools/fontbuilder/fontbuilder.h"

#include "gui/sources/gui_resource_fixture.h"
#include "gui/sources/text_model_fixture.h"

#include <cmath>
#include <cwctype>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Glyphs with hand-chosen rectangles: A (advance 0.5), B (advance 0.25), a newline glyph and the Cyrillic
// capital ZHE; no space, no lower-case letters.
std::vector<fontbuilder::Glyph> TestGlyphs() {
    // After the code come u, v, width and height in the texture, then the advance as a fraction of
    // the font size. A thus covers u 0.125 to 0.1875 and v 0.5 to 0.75, and advances 5 at size 10
    // before the shift is applied.
    return {
        {'A', 0.125f, 0.5f, 0.0625f, 0.25f, 0.5f},
        {'B', 0.25f, 0.5f, 0.03125f, 0.25f, 0.25f},
        {'\n', 0.5f, 0.5f, 0.0625f, 0.25f, 0.5f},
        {0x0416, 0.75f, 0.0f, 0.0625f, 0.25f, 0.5f},
    };
}

// Call WriteFont before OpenFont, because OpenFont adds the data group and looks the font up at
// once.
class FontTest : public GUIResourceTest {
protected:
    // Writes the font "fonts\test" (size 10, space 0.3, shift 1.2) over the glyphs into the data folder.
    void WriteFont(const std::vector<fontbuilder::Glyph>& glyphs, bool upper_case = false,
                   std::vector<fontbuilder::Glyph> lower = {}) {
        std::vector<fontbuilder::Glyph> all = glyphs;
        // Both lists end up in one glyph file, so a font can have its own lower-case glyphs
        // besides the upper-case ones.
        all.insert(all.end(), lower.begin(), lower.end());
        fontbuilder::FontSettings settings;
        settings.fnt = "fonts\\test_glyphs";
        settings.diffuse = "fonts\\test_texture";
        settings.opacity = "fonts\\test_opacity";
        settings.size = 10.0f;
        settings.space = 0.3f;
        settings.shift = 1.2f;
        settings.upper_case = upper_case;
        // The file name has to match settings.fnt above, which is the same path without folder
        // prefix and extension; otherwise the description would point at no glyphs.
        WriteFile("data/fonts/test_glyphs.fnt", fontbuilder::GlyphFileBytes(all));
        WriteFile("data/fonts/test.resource", fontbuilder::FontDescription("fonts\\test", settings));
    }
    // Opens the data folder and builds a font from "fonts\test"; the lookup's own reference is dropped.
    std::unique_ptr<GUIFont> OpenFont() {
        m_manager->AddGroup("data");
        cGUIFontResource* resource = m_manager->GetFont("fonts\\test");
        EXPECT_NE(resource, nullptr);
        auto font = std::make_unique<GUIFont>(resource);
        // The font has taken its own reference by now, so the count goes from two to one. Released
        // before the font was built, it would drop to zero in between.
        ReleaseResourceRef(resource);
        return font;
    }
};

TEST_F(FontTest, DescriptionSettingsAndGlyphsReachTheFont) {
    WriteFont(TestGlyphs());
    auto font = OpenFont();
    ASSERT_NE(font->m_font, nullptr);
    EXPECT_EQ(font->m_font->GetCount(), 1) << "the font holds the only reference";
    EXPECT_EQ(font->m_font->m_fnt, "fonts\\test_glyphs");
    EXPECT_EQ(font->m_font->m_diffuse, "fonts\\test_texture");
    EXPECT_EQ(font->m_font->m_opacity, "fonts\\test_opacity");
    EXPECT_FLOAT_EQ(font->m_size, 10.0f);
    EXPECT_FLOAT_EQ(font->m_space, 0.3f);
    EXPECT_FLOAT_EQ(font->m_shift, 1.2f);
    EXPECT_TRUE(font->HasGlyph('A'));
    EXPECT_TRUE(font->HasGlyph(0x0416));
    EXPECT_FALSE(font->HasGlyph(' '));
    EXPECT_FALSE(font->HasGlyph('a'));

    // The pointer is kept because font->m_font goes with the font. The count is still read at
    // zero, so the test relies on the resource object outliving its last reference.
    cGUIFontResource* resource = font->m_font;
    font.reset();
    EXPECT_EQ(resource->GetCount(), 0) << "destroying the font releases its reference";
}

TEST_F(FontTest, TextWidthsSumAdvancesWithShiftAndSpaceForMissingCharacters) {
    WriteFont(TestGlyphs());
    const auto font = OpenFont();
    // A character with a glyph adds size x advance x shift, a missing one size x space without the
    // shift: at size 10, A gives 6, the space 3 and ZHE 6, together 15. A negative or NaN size
    // falls back to the font's own 10. The newline has a glyph here and counts like a letter, so
    // "A\n" is 12 wide.
    const struct {
        std::u16string text;
        float size;
        float width;
    } cases[] = {
        {u"A \u0416", 10.0f, 10 * 0.5f * 1.2f + 10 * 0.3f + 10 * 0.5f * 1.2f}, // 15
        {u"A \u0416", -1.0f, 15.0f},
        {u"A \u0416", NAN, 15.0f},
        {u"AB", 20.0f, 20 * 0.5f * 1.2f + 20 * 0.25f * 1.2f},
        {u"A\n", 10.0f, 10 * 0.5f * 1.2f * 2},
        {u"\u0416?", 10.0f, 10 * 0.5f * 1.2f + 10 * 0.3f},
        {u"", 10.0f, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(font->GetTextWidth(c.text, c.size), c.width, 1e-4f) << c.size;
}

TEST_F(FontTest, UpperCaseFallbackGivesLowerCaseLettersTheUpperCaseGlyph) {
    SetTextLocale(FALLBACK_LOCALE); // classification of Cyrillic, as the language switch leaves it
    // 'b' comes with an advance of 0.125 against B's 0.25, which tells an own glyph from a copied
    // one; 'a' has none and must take A's.
    WriteFont(TestGlyphs(), true, {{'b', 0.9f, 0.9f, 0.01f, 0.01f, 0.125f}});
    const auto font = OpenFont();
    // From here on the checks run without the Cyrillic locale, so they pass on what OpenFont
    // stored in the font and not on a case conversion at lookup.
    SetTextLocale("C");
    ASSERT_TRUE(font->HasGlyph('a'));
    EXPECT_FLOAT_EQ(font->m_glyphs.at('a').u, 0.125f);
    EXPECT_FLOAT_EQ(font->m_glyphs.at('b').advance, 0.125f) << "an own lower-case glyph stays";
    EXPECT_TRUE(font->HasGlyph(0x0436));
    EXPECT_NEAR(font->GetTextWidth(u"a"), font->GetTextWidth(u"A"), 1e-6f);
    EXPECT_FALSE(font->m_font->m_glyphs.count('a')) << "the resource's map is not changed";
}

TEST_F(FontTest, NoFallbackWithoutUpperCase) {
    WriteFont(TestGlyphs(), false);
    EXPECT_FALSE(OpenFont()->HasGlyph('a'));
}

TEST_F(FontTest, QuadsStandAtThePenAndSkipSpacesNewlinesAndMissingCharacters) {
    WriteFont(TestGlyphs());
    const auto font = OpenFont();
    MemoryTextModel model;
    font->BuildText(model, u"A\n?B", cColor(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(model.m_colour, cColor(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(model.m_shader_font, font->m_font);
    // The whole text is written under a single lock, not one per character.
    EXPECT_EQ(model.m_locks, 1);
    EXPECT_EQ(model.m_unlocks, 1);
    ASSERT_EQ(model.Quads(), 2u);

    // A at x 0: 5 wide (size x advance, without shift), 10 high, above the pen.
    const float a_x[4] = {0, 0, 5, 5}, y[4] = {10, 0, 10, 0};
    // The left pair of vertices comes first, then the right pair. Within a pair, y 10 goes with v
    // + height (0.5 + 0.25) and y 0 with v itself; u grows by the width, 0.125 + 0.0625 = 0.1875.
    const float a_u[4] = {0.125f, 0.125f, 0.1875f, 0.1875f}, a_v[4] = {0.75f, 0.5f, 0.75f, 0.5f};
    // B after A (6), the newline glyph (6) and the missing ? (3): x 15, 2.5 wide.
    const float b_x[4] = {15, 15, 17.5f, 17.5f};
    // Skipped characters move the pen but take no place in the model, so B's four vertices
    // directly follow A's, at index 4.
    for (uint32_t i = 0; i < 4; ++i) {
        const auto a = model.At(i), b = model.At(4 + i);
        EXPECT_FLOAT_EQ(a.x, a_x[i]) << i;
        EXPECT_FLOAT_EQ(a.y, y[i]) << i;
        EXPECT_FLOAT_EQ(a.z, 0.0f) << i;
        EXPECT_FLOAT_EQ(a.u, a_u[i]) << i;
        EXPECT_FLOAT_EQ(a.v, a_v[i]) << i;
        EXPECT_FLOAT_EQ(b.x, b_x[i]) << i;
        EXPECT_FLOAT_EQ(b.y, y[i]) << i;
    }
}

TEST_F(FontTest, AppendTextContinuesAfterTheQuadsInTheModelAndMovesThePen) {
    WriteFont(TestGlyphs());
    const auto font = OpenFont();
    MemoryTextModel model;
    // SetupText starts a text by setting the colour and emptying the model; AppendText only adds
    // to what is there.
    font->SetupText(cColor(1, 1, 1, 1), model);
    cVector2 pen(100, 50);
    font->AppendText(pen, model, u"A");
    // ZHE starts where the first call left the pen, at 106. The space then adds 3 without a quad,
    // which puts A at 106 + 6 + 3 = 115, the first vertex of the third quad.
    font->AppendText(pen, model, u"\u0416 A");
    EXPECT_EQ(model.Quads(), 3u);
    EXPECT_FLOAT_EQ(pen.x, 100 + 6 + 6 + 3 + 6);
    EXPECT_FLOAT_EQ(pen.y, 50);
    EXPECT_FLOAT_EQ(model.At(4).x, 106);
    EXPECT_FLOAT_EQ(model.At(5).y, 50);
    EXPECT_FLOAT_EQ(model.At(8).x, 115);

    // Setting up again discards the three quads, so a model can be reused for another text.
    font->SetupText(cColor(1, 1, 1, 1), model);
    EXPECT_EQ(model.GetIndexCount(), 0u);
}

TEST_F(FontTest, AddCharacterWritesNoQuadForSpaceNewlineOrMissingGlyphs) {
    WriteFont(TestGlyphs());
    const auto font = OpenFont();
    MemoryTextModel model;
    // The result tells whether four vertices were written to the given memory, which must have
    // room for them. B's right edge is 1 + 10 x 0.25 = 3.5 and its far y is 2 + 10 = 12.
    EXPECT_TRUE(font->AddCharacter(model.m_vertices.data(), cVector2(1, 2), 'B'));
    EXPECT_FLOAT_EQ(model.At(3).x, 3.5f);
    EXPECT_FLOAT_EQ(model.At(0).y, 12.0f);
    EXPECT_FALSE(font->AddCharacter(model.m_vertices.data(), cVector2(), '\n'));
    EXPECT_FALSE(font->AddCharacter(model.m_vertices.data(), cVector2(), '\t'));
    CaptureStderr();
    // This font has no upper-case fallback, so the small zhe is missing. The message shows it in
    // UTF-8 (D0 B6) along with its decimal code, 0x0436 = 1078.
    EXPECT_FALSE(font->AddCharacter(model.m_vertices.data(), cVector2(), 0x0436));
    EXPECT_NE(GetCapturedStderr().find("GUIFont::AddCharacter: unknown character \"\xD0\xB6\" (code: 1078 )"),
              std::string::npos);
}

TEST_F(FontTest, LongTextsAreCutToWhatTheModelHolds) {
    WriteFont(TestGlyphs());
    const auto font = OpenFont();
    MemoryTextModel model;
    CaptureStderr();
    // A text that fits must log nothing; the 1500 characters below exceed the limit, are cut at
    // TEXT_MODEL_QUADS and leave a message.
    font->BuildText(model, std::u16string(1023, u'A'), cColor(1, 1, 1, 1));
    EXPECT_EQ(GetCapturedStderr(), "");
    EXPECT_EQ(model.Quads(), 1023u);

    CaptureStderr();
    font->BuildText(model, std::u16string(1500, u'A'), cColor(1, 1, 1, 1));
    EXPECT_NE(GetCapturedStderr().find("Font: characters buffer is overflowed"), std::string::npos);
    EXPECT_EQ(model.Quads(), TEXT_MODEL_QUADS);

    // Appending to a full model writes nothing beyond it, however the text is laid out.
    cVector2 pen;
    // The pen still moves over characters that find no room: four times 6 makes 24, so the layout
    // does not depend on the model's capacity.
    font->AppendText(pen, model, u"AAAA");
    EXPECT_EQ(model.Quads(), TEXT_MODEL_QUADS);
    EXPECT_FLOAT_EQ(pen.x, 24.0f);
    // Two quads of four vertices fill this model, so the third A is dropped.
    MemoryTextModel small(8);
    font->AppendText(pen, small, u"AAA");
    EXPECT_EQ(small.Quads(), 2u);
}

TEST_F(FontTest, FontWithoutResourceHasNoGlyphsAndUnitSettings) {
    // Without a resource, size, space and shift are all 1, and each missing character is therefore
    // 1 wide.
    GUIFont font(nullptr);
    EXPECT_FLOAT_EQ(font.GetTextWidth(u"ab"), 2.0f);
    MemoryTextModel model;
    font.BuildText(model, u"ab", cColor(1, 1, 1, 1));
    EXPECT_EQ(model.Quads(), 0u);
    EXPECT_EQ(model.m_shader_font, nullptr);
}

TEST(GlyphTableTest, FindsEveryGlyphAsTheMapHoldsIt) {
    GUIGlyphMap map;
    map[u'a'] = GUIGlyph{u'a', 0, 0, 0, 0, 0.5f};
    map[0x416] = GUIGlyph{0x416, 0, 0, 0, 0, 0.75f};
    GUIGlyphTable table;
    // Assignment copies the map's glyphs into the table, which is then searched without the map.
    table = map;
    ASSERT_NE(table.Find(u'a'), nullptr);
    EXPECT_FLOAT_EQ(table.Find(0x416)->advance, 0.75f);
    EXPECT_EQ(table.Find(u'b'), nullptr);
    EXPECT_EQ(table.Find(0x417), nullptr) << "a code on a page that has glyphs";
    EXPECT_EQ(table.Find(0xFFFF), nullptr);
    // A glyph set through the reference operator[] gives is found with its new values.
    GUIGlyph& added = table[0xFFFF];
    added.advance = 2.0f;
    EXPECT_FLOAT_EQ(table.Find(0xFFFF)->advance, 2.0f);
    EXPECT_FALSE(table.emplace(u'a', GUIGlyph{u'a', 0, 0, 0, 0, 9.0f})) << "a code keeps its glyph";
    EXPECT_FLOAT_EQ(table.Find(u'a')->advance, 0.5f);
    // Assigning again drops the glyphs that are not in the new map.
    table = GUIGlyphMap{};
    EXPECT_EQ(table.Find(u'a'), nullptr);
    EXPECT_EQ(table.Find(0xFFFF), nullptr);
    EXPECT_TRUE(table.empty());
}

TEST_F(FontTest, GlyphsSetAfterConstructionAreMeasured) {
    GUIFont font(nullptr);
    font.m_size = 10.0f;
    // Size and glyph are set after the constructor has run, so measuring has to read them at the
    // time of the call. W gives 10 x 0.5 = 5 and the missing x gives 10 x 1.
    font.m_glyphs[u'W'] = GUIGlyph{u'W', 0, 0, 0, 0, 0.5f};
    EXPECT_FLOAT_EQ(font.GetTextWidth(u"WxW"), 5.0f + 10.0f + 5.0f);
}

TEST_F(FontTest, GlyphFileThatIsMissingOrDamagedGivesAFontWithoutGlyphs) {
    WriteFont(TestGlyphs());
    // Only the glyph file is replaced. The description stays valid, so the font still opens with
    // its size and space, and both letters count as missing at 3 each.
    WriteFile("data/fonts/test_glyphs.fnt", "QVFNT");
    CaptureStderr();
    const auto font = OpenFont();
    EXPECT_NE(GetCapturedStderr().find("Incorrect \"fonts\\test_glyphs\" file format"), std::string::npos);
    EXPECT_TRUE(font->m_glyphs.empty());
    EXPECT_FLOAT_EQ(font->GetTextWidth(u"AB"), 2 * 10 * 0.3f);
}

TEST_F(FontTest, PackedFontKeepsItsSettings) {
    cArchiver::CreateInstance();
    WriteFont(TestGlyphs(), true);
    m_manager->AddGroup("data");
    ASSERT_TRUE(m_manager->WritePackFile("data", "my_data"));
    // Only "my_data" is added after the restart, so the settings checked below have to come from
    // the pack. The archiver is created again before that group is read.
    Restart();
    cArchiver::CreateInstance();
    m_manager->AddGroup("my_data");
    cGUIFontResource* resource = m_manager->GetFont("fonts\\test");
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->m_fnt, "fonts\\test_glyphs");
    EXPECT_EQ(resource->m_opacity, "fonts\\test_opacity");
    EXPECT_FLOAT_EQ(resource->m_size, 10.0f);
    EXPECT_FLOAT_EQ(resource->m_space, 0.3f);
    EXPECT_FLOAT_EQ(resource->m_shift, 1.2f);
    EXPECT_TRUE(resource->m_upper_case);
    // Upper case is on, yet the count stays at the four written glyphs: the lower-case copies
    // belong to a GUIFont, not to the resource.
    EXPECT_EQ(resource->m_glyphs.size(), 4u);
    ReleaseResource(resource);
}

TEST_F(FontTest, DamagedCompiledFontIsRefused) {
    cSharedPtr<cStream> bytes(new cMemoryStream());
    const std::string cut = "\x05\0\0\0fon";
    bytes->Write(cut.data(), static_cast<uint32_t>(cut.size()));
    cGUIFontResource font("fonts\\cut", cResourceSource(bytes, ""));
    CaptureStderr();
    // A refused load returns false, names the resource in the log and leaves the fields at their
    // defaults, an empty glyph file name and size 1.
    EXPECT_FALSE(font.Load());
    EXPECT_NE(GetCapturedStderr().find("Incorrect \"fonts\\cut\" font"), std::string::npos);
    EXPECT_EQ(font.m_fnt, "");
    EXPECT_FLOAT_EQ(font.m_size, 1.0f);
}

TEST(FontTable, EntriesGrowOnDemandAndIdsAreBounded) {
    // A logger of its own: an earlier test's teardown leaves entries with nowhere to go.
    InitSingletonList();
    cLogger::Instance();
    GUIFontTable table;
    auto* font = new GUIFont(nullptr);
    // Setting id 5 in an empty table grows it to six entries, with 0 to 4 left empty. Reading id 6
    // or -1 gives an empty pointer and does not grow it.
    EXPECT_TRUE(table.SetFont(5, font));
    EXPECT_EQ(table.GetSize(), 6u);
    for (int id = 0; id < 5; ++id)
        EXPECT_TRUE(table.GetFont(id).IsEmpty()) << id;
    EXPECT_EQ(table.GetFont(5).Get(), font);
    EXPECT_TRUE(table.GetFont(6).IsEmpty());
    EXPECT_TRUE(table.GetFont(-1).IsEmpty());

    // This second reference keeps the old font alive through the replacement, so its count can
    // show that the table let go.
    const cSharedPtr<GUIFont> held = table.GetFont(5);
    EXPECT_TRUE(table.SetFont(5, new GUIFont(nullptr)));
    EXPECT_EQ(held.GetCount(), 1) << "the table released the font it replaced";

    CaptureStderr();
    // Valid ids run from 0 to FONT_ID_LIMIT - 1. A refused id must leave the size at 6, since
    // growing to fit 2000000000 would ask for that many entries.
    EXPECT_FALSE(table.SetFont(-1, new GUIFont(nullptr)));
    EXPECT_FALSE(table.SetFont(FONT_ID_LIMIT, new GUIFont(nullptr)));
    EXPECT_FALSE(table.SetFont(2000000000, new GUIFont(nullptr)));
    EXPECT_NE(GetCapturedStderr().find("GUIFontTable: font id -1 is out of range"), std::string::npos);
    EXPECT_EQ(table.GetSize(), 6u);
    EXPECT_TRUE(table.SetFont(FONT_ID_LIMIT - 1, new GUIFont(nullptr)));
    DestroyAllSingletons();
}

} // namespace
