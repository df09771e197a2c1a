/*
 * Renders a real font into an atlas, writes the font files into a scratch data folder, loads them
 * back through the GUI resource manager and checks the loaded glyphs against the atlas still in
 * memory. The fixture keeps both sides, so a test calls Build first and then compares m_font with
 * m_atlas. The FontBuilderFiles tests need no manager: they call the builder's functions directly
 * or run the command-line tool and look at its exit code, its error text and the files it leaves.
 */
#include "tools/fontbuilder/fontbuilder.h"

#include "engine/core/languagemanager.h"
#include "gui/include/guifont.h"
#include "gui/include/guifontresource.h"
#include "platform/system/locale.h"

#include "gui/sources/gui_resource_fixture.h"
#include "tools/tool_run.h"

#include <cmath>

namespace {

// Rendering reads this file from the machine, so all tests but the TGA and unreadable-font ones
// need it installed at this path.
constexpr const char* TEST_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FontBuilderTest : public GUIResourceTest {
protected:
    // Renders the test font at 24 pixels into the data folder as "fonts\sans".
    void Build(const std::u16string& characters, bool upper_case = false) {
        fontbuilder::Options options;
        options.font_path = TEST_FONT;
        options.pixel_size = 24;
        options.characters = characters;
        std::string error;
        ASSERT_TRUE(fontbuilder::RenderFont(options, m_atlas, error)) << error;
        fontbuilder::FontSettings settings;
        // The nominal size is the line height in texels, not the 24 pixels asked for, because a
        // glyph's rectangle is one full line high.
        settings.size = static_cast<float>(m_atlas.line_height);
        settings.space = 0.3f;
        settings.upper_case = upper_case;
        ASSERT_TRUE(fontbuilder::WriteFontFiles((m_root / "data").string(), "fonts\\sans", m_atlas, settings, error))
            << error;
        m_manager->AddGroup("data");
        cGUIFontResource* resource = m_manager->GetFont("fonts\\sans");
        ASSERT_NE(resource, nullptr);
        m_font = std::make_unique<GUIFont>(resource);
        // The resource is handed back only after the GUIFont has been built from it.
        ReleaseResource(resource);
    }
    void TearDown() override {
        // The font came from a resource of the manager, so it goes before the base class takes its
        // own state down.
        m_font.reset();
        GUIResourceTest::TearDown();
    }

    // A font built under a name written with slashes registers and names its files in the backslash form.
    void BuildNamed(const std::string& name) {
        fontbuilder::Options options;
        options.font_path = TEST_FONT;
        options.pixel_size = 16;
        options.characters = u"AB";
        std::string error;
        ASSERT_TRUE(fontbuilder::RenderFont(options, m_atlas, error)) << error;
        // Nothing is loaded here and m_font stays null; the calling test fetches the font itself.
        ASSERT_TRUE(fontbuilder::WriteFontFiles((m_root / "data").string(), name, m_atlas, {}, error)) << error;
    }

    // Coverage of the texel at texture coordinates (u, v), v = 0 being the picture's bottom row.
    uint8_t Alpha(int x, int row_from_bottom) const {
        // The atlas stores its top row first, so the row is flipped: with a height of 64, row 0
        // from the bottom is stored row 63.
        const int row = m_atlas.height - 1 - row_from_bottom;
        // Four bytes per texel with coverage in the last: at width 8, row 1 and x 2 give (8 + 2) *
        // 4 + 3 = 43.
        return m_atlas.pixels[(size_t(row) * m_atlas.width + x) * 4 + 3];
    }
    // The largest coverage inside a glyph's rectangle.
    uint8_t InkIn(const GUIGlyph& glyph) const {
        // Rounding matters because a product such as 11.9999 would be cut to 11 and shift the
        // rectangle by a texel. The end edges are exclusive, so a neighbouring glyph's ink is not
        // counted.
        const int x0 = static_cast<int>(std::lround(glyph.u * m_atlas.width));
        const int y0 = static_cast<int>(std::lround(glyph.v * m_atlas.height));
        const int x1 = static_cast<int>(std::lround((glyph.u + glyph.du) * m_atlas.width));
        const int y1 = static_cast<int>(std::lround((glyph.v + glyph.dv) * m_atlas.height));
        uint8_t ink = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                ink = std::max(ink, Alpha(x, y));
        return ink;
    }

    fontbuilder::Atlas m_atlas;
    std::unique_ptr<GUIFont> m_font;
};

TEST_F(FontBuilderTest, EveryDefaultCharacterIsInTheTestFont) {
    Build(fontbuilder::DefaultCharacters());
    EXPECT_TRUE(m_atlas.missing.empty());
    // Glyphs are keyed by character, so a duplicate in the default set would also make these
    // counts differ.
    EXPECT_EQ(m_font->m_glyphs.size(), fontbuilder::DefaultCharacters().size());
    // A power of two shares no bit with the number below it: 64 & 63 is 0, while 96 & 95 is 64.
    EXPECT_EQ(m_atlas.width & (m_atlas.width - 1), 0);
    EXPECT_EQ(m_atlas.height & (m_atlas.height - 1), 0);
    for (const char16_t c : std::u16string(u"AZaz09.,!?\u0410\u042F\u0430\u044F\u0401\u2014\u00AB\u00BB\u2116"))
        EXPECT_TRUE(m_font->HasGlyph(c)) << int(c);
}

TEST_F(FontBuilderTest, GlyphRectanglesHoldTheirInkAndMatchTheirAdvances) {
    Build(u" AW.\u0416\u044F");
    ASSERT_EQ(m_font->m_glyphs.size(), 6u);
    for (const auto& [code, glyph] : m_font->m_glyphs) {
        EXPECT_GE(glyph.u, 0.0f);
        EXPECT_GE(glyph.v, 0.0f);
        EXPECT_LE(glyph.u + glyph.du, 1.0f);
        EXPECT_LE(glyph.v + glyph.dv, 1.0f);
        // A quad of size x (size x advance) keeps the texels square.
        EXPECT_NEAR(glyph.advance, glyph.du * m_atlas.width / (glyph.dv * m_atlas.height), 1e-5f) << code;
        // Since the height is one line, the advance is the width in lines: 12 texels in a 30-texel
        // line give 0.4.
        EXPECT_NEAR(glyph.dv * m_atlas.height, float(m_atlas.line_height), 1e-3f);
        if (code == ' ') {
            EXPECT_EQ(InkIn(glyph), 0) << "a space has no ink";
        } else {
            EXPECT_GT(InkIn(glyph), 128) << code;
        }
    }
    EXPECT_GT(m_font->m_glyphs.at('W').advance, m_font->m_glyphs.at('.').advance);
}

TEST_F(FontBuilderTest, MeasuredWidthsFollowTheRenderedAdvances) {
    Build(fontbuilder::DefaultCharacters());
    const float size = m_font->m_size;
    // The sum takes the space's own glyph advance, not the 0.3 set in Build.
    float expected = 0.0f;
    const std::u16string text = u"\u041F\u0440\u0438\u0432\u0435\u0442, world";
    for (const char16_t c : text)
        expected += size * m_font->m_glyphs.at(c).advance;
    EXPECT_NEAR(m_font->GetTextWidth(text), expected, 1e-3f);
    // Each glyph's advance is its rendered pen step in pixels.
    EXPECT_NEAR(m_font->GetTextWidth(u"\u0416", 24.0f) * m_atlas.line_height / 24.0f,
                m_font->m_glyphs.at(0x0416).du * m_atlas.width, 1e-3f);
}

TEST_F(FontBuilderTest, UpperCaseOnlyCyrillicFontFallsBackForLowerCase) {
    SetTextLocale(FALLBACK_LOCALE);
    Build(u"\u0410\u0411\u0416", true);
    // The checks run under "C" again, so they pass only if finding the capital for U+0436 does not
    // need the other locale at lookup time.
    SetTextLocale("C");
    EXPECT_TRUE(m_font->HasGlyph(0x0436));
    EXPECT_FLOAT_EQ(m_font->GetTextWidth(u"\u0436"), m_font->GetTextWidth(u"\u0416"));
}

TEST(FontBuilderFiles, TextureIsAnUncompressed32BitTga) {
    const std::vector<uint8_t> pixels = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::string tga = fontbuilder::TgaBytes(2, 1, pixels);
    ASSERT_EQ(tga.size(), 18u + 8u);
    EXPECT_EQ(tga[2], 2);
    // Sizes are little-endian; the casts keep a byte of 0x80 or more from turning negative where
    // char is signed.
    EXPECT_EQ(uint8_t(tga[12]) | uint8_t(tga[13]) << 8, 2);
    EXPECT_EQ(uint8_t(tga[14]) | uint8_t(tga[15]) << 8, 1);
    EXPECT_EQ(tga[16], 32);
    // 0x20 marks rows stored from the top, as in the atlas, and 0x08 gives the number of alpha
    // bits.
    EXPECT_EQ(tga[17], 0x28);
    EXPECT_EQ(tga.substr(18), std::string("\1\2\3\4\5\6\7\10"));
}

TEST_F(FontBuilderTest, NamesWithSlashesTakeTheProgramsForm) {
    BuildNamed("fonts/x");
    const std::string description = ReadWholeFile(m_root / "data/fonts/x.resource");
    EXPECT_NE(description.find("name=\"fonts\\x\""), std::string::npos) << description;
    EXPECT_NE(description.find("fnt=\"fonts\\x_glyphs\""), std::string::npos) << description;
    EXPECT_NE(description.find("diffuse=\"fonts\\x_texture\""), std::string::npos) << description;
    m_manager->AddGroup("data");
    cGUIFontResource* resource = m_manager->GetFont("fonts\\x");
    ASSERT_NE(resource, nullptr);
    GUIFont font(resource);
    EXPECT_TRUE(font.HasGlyph(u'A'));
    ReleaseResource(resource);
}

TEST(FontBuilderFiles, FullDiskLeavesNoPartFile) {
    ScratchDir dir;
    const std::vector<std::string> arguments = {TEST_FONT, "32", dir.System("data"), "fonts\\big"};
    ASSERT_EQ(RunTool("fontbuilder", arguments, dir).exit_code, 0);
    // A limit that the glyph file and the description fit but the texture does not.
    const size_t limit =
        std::max(dir.ReadFile("data/fonts/big_glyphs.fnt").size(), dir.ReadFile("data/fonts/big.resource").size()) + 1;
    ASSERT_GT(dir.ReadFile("data/fonts/big_texture.tga").size(), limit);
    // Files of the first, unlimited run must go, or the texture check below would find the old
    // one.
    std::filesystem::remove_all(dir.System("data"));

    const ToolRun run = RunTool("fontbuilder", arguments, dir, limit);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.errors.find("big_texture.tga: cannot write"), std::string::npos) << run.errors;
    // Whatever was written is whole; nothing is left half-written or temporary.
    EXPECT_FALSE(dir.Exists("data/fonts/big_texture.tga"));
    for (const std::string& name : FolderNames(dir.System("data")))
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

TEST(FontBuilderFiles, ProgramRefusesValuesThatAreNoNumbers) {
    ScratchDir dir;
    // "inf" parses as a float yet is refused, and so is 2, a valid number, as a pixel size. The
    // cases share one folder, so each must fail before anything is created in it.
    const std::vector<std::vector<std::string>> cases = {
        {TEST_FONT, "24px", dir.System("data"), "fonts\\a"},
        {TEST_FONT, "24", dir.System("data"), "fonts\\a", "--size", "big"},
        {TEST_FONT, "24", dir.System("data"), "fonts\\a", "--space", "inf"},
        {TEST_FONT, "2", dir.System("data"), "fonts\\a"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        const ToolRun run = RunTool("fontbuilder", arguments, dir);
        EXPECT_EQ(run.exit_code, 1) << run.errors;
        EXPECT_FALSE(run.errors.empty());
        EXPECT_FALSE(dir.Exists("data"));
    }
}

TEST(FontBuilderFiles, UnreadableFontIsReported) {
    fontbuilder::Options options;
    options.font_path = "/nonexistent/font.ttf";
    options.characters = std::u16string(1, u'A');
    fontbuilder::Atlas atlas;
    std::string error;
    EXPECT_FALSE(fontbuilder::RenderFont(options, atlas, error));
    EXPECT_EQ(error, "/nonexistent/font.ttf: cannot read the font");
    // D0 96 decodes to 0x10 * 64 + 0x16 = 0x416. The four-byte character, which does not fit one
    // UTF-16 unit, and the invalid FF are dropped.
    EXPECT_EQ(fontbuilder::Utf8ToUnits("A\xD0\x96\xF0\x9F\x98\x80\xFF"), u"A\u0416");
}

} // namespace
