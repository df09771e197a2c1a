// GUIFont: a font built from a "font" resource. It measures text and writes one textured quad per
// character into a text model. It holds one reference on its resource and its own copy of the glyph map,
// which does not change after construction.
#pragma once

#include "engine/core/maths/color.h"
#include "engine/core/maths/vector2.h"
#include "gui/include/guifontdataresource.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class cGUIFontResource;
class GUITextModel;

// The glyph map with an index by code beside it: a glyph is found with two array reads instead of a
// search of the map. The index points at the map's own entries, so a glyph changed through a reference
// from operator[] is seen at once.
class GUIGlyphTable {
public:
    GUIGlyphTable() = default;
    GUIGlyphTable(const GUIGlyphTable&) = delete;
    GUIGlyphTable& operator=(const GUIGlyphTable&) = delete;
    GUIGlyphTable& operator=(const GUIGlyphMap& glyphs);

    // The glyph of the code, inserted empty when there is none.
    GUIGlyph& operator[](uint16_t code);
    // Inserts the glyph unless the code has one; false then.
    bool emplace(uint16_t code, const GUIGlyph& glyph);
    // The glyph of the code, or null.
    const GUIGlyph* Find(uint16_t code) const {
        const Page* page = m_pages[code >> 8].get();
        return page ? (*page)[code & 0xFF] : nullptr;
    }
    // The glyph of the code; throws std::out_of_range when there is none, as the map does.
    const GUIGlyph& at(uint16_t code) const { return m_map.at(code); }
    size_t count(uint16_t code) const { return Find(code) ? 1 : 0; }
    size_t size() const { return m_map.size(); }
    bool empty() const { return m_map.empty(); }
    // In ascending order of code.
    GUIGlyphMap::const_iterator begin() const { return m_map.begin(); }
    GUIGlyphMap::const_iterator end() const { return m_map.end(); }

private:
    using Page = std::array<const GUIGlyph*, 256>;
    void Index(uint16_t code, const GUIGlyph* glyph);

    GUIGlyphMap m_map;
    std::array<std::unique_ptr<Page>, 256> m_pages;
};

class GUIFont {
public:
    // Takes one reference on the font (loading it on its first reference) and copies its glyphs and
    // settings; the upper-case fall-back is added when the font asks for it. Without a font: no glyphs and
    // size, space and shift 1.
    explicit GUIFont(cGUIFontResource* font);
    virtual ~GUIFont();
    GUIFont(const GUIFont&) = delete;
    GUIFont& operator=(const GUIFont&) = delete;

    bool HasGlyph(uint16_t c) const;
    // The sum over the characters: size x advance x shift with a glyph, size x space without one. A
    // negative size (or not a number) means the font's size.
    float GetTextWidth(const std::u16string& text, float size = -1.0f) const;
    // Every upper-case glyph whose lower-case letter has no glyph of its own gives that letter a copy.
    void AddCaseFallbacks();
    // Writes the quad of c at the pen into the four vertices; false without a quad: for a newline or a
    // white-space character, and for a character without a glyph (with an error entry).
    bool AddCharacter(uint8_t* vertices, const cVector2& pen, uint16_t c) const;
    // Writes the quads of the text after those already in the model and advances the pen.x by the text's
    // width. Quads beyond what the model holds are not written; the pen still advances.
    void AppendText(cVector2& pen, GUITextModel& model, const std::u16string& text) const;
    // An empty text model in the colour, with the font's shader.
    void SetupText(const cColor& colour, GUITextModel& model) const;
    // The whole text from (0, 0). A text longer than the model holds is cut with an error entry.
    void BuildText(GUITextModel& model, const std::u16string& text, const cColor& colour) const;

    cGUIFontResource* m_font = nullptr;
    GUIGlyphTable m_glyphs;
    float m_size = 1.0f;
    float m_space = 1.0f;
    float m_shift = 1.0f;

private:
    void WriteQuad(uint8_t* vertices, const cVector2& pen, const GUIGlyph& glyph) const;
};
