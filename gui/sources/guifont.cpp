/*
 * Turns UTF-16 text into textured quads, using a private copy of a font resource's glyphs. Each
 * glyph found moves the pen by its advance, and one that is not whitespace also gets four vertices
 * in the text model's locked buffer. The model's index count is the shared record of how much is
 * written: AppendText starts at the quad it implies and stores the new count at the end. SetupText
 * must therefore reset it before a fresh text, as BuildText does.
 */
#include "gui/include/guifont.h"

#include "engine/core/log/logger.h"
#include "engine/core/textconv.h"
#include "gui/include/guifontresource.h"
#include "gui/include/guitextmodel.h"

#include <cmath>
#include <cstring>
#include <cwctype>
#include <utility>
#include <vector>

namespace {

constexpr uint16_t NEWLINE = 10;
constexpr uint16_t SPACE = 32;

// Whitespace only moves the pen; spending a quad on it would use up buffer space for nothing
// visible.
bool MakesNoQuad(uint16_t c) {
    return c == NEWLINE || std::iswspace(c);
}

void PutVertex(uint8_t* vertex, float x, float y, float u, float v) {
    const float position[3] = {x, y, 0.0f};
    const float uv[2] = {u, v};
    std::memcpy(vertex + TEXT_VERTEX_POSITION, position, sizeof position);
    std::memcpy(vertex + TEXT_VERTEX_UV, uv, sizeof uv);
}

} // namespace

// The pages hold pointers to the map's own elements, so the old pages are dropped once the map is
// replaced and are rebuilt from the new elements. The map must keep its elements in place when it
// grows.
GUIGlyphTable& GUIGlyphTable::operator=(const GUIGlyphMap& glyphs) {
    m_map = glyphs;
    for (std::unique_ptr<Page>& page : m_pages)
        page.reset();
    for (const auto& [code, glyph] : m_map)
        Index(code, &glyph);
    return *this;
}

GUIGlyph& GUIGlyphTable::operator[](uint16_t code) {
    const auto [at, inserted] = m_map.try_emplace(code);
    if (inserted)
        Index(code, &at->second);
    return at->second;
}

// A code already in the map keeps its glyph, and false is returned; its page entry is still right.
bool GUIGlyphTable::emplace(uint16_t code, const GUIGlyph& glyph) {
    const auto [at, inserted] = m_map.emplace(code, glyph);
    if (inserted)
        Index(code, &at->second);
    return inserted;
}

// The high byte picks a page and the low byte a slot in it: code 0x0416 goes to page 4, slot 0x16.
// Pages are made on first use and start with null slots, which is how a missing glyph is told
// apart.
void GUIGlyphTable::Index(uint16_t code, const GUIGlyph* glyph) {
    std::unique_ptr<Page>& page = m_pages[code >> 8];
    if (!page)
        page = std::make_unique<Page>(Page{});
    (*page)[code & 0xFF] = glyph;
}

// Takes its own reference on the resource, released in the destructor. The fallbacks go into this
// font's table, not into the resource. A null resource leaves the font without glyphs.
GUIFont::GUIFont(cGUIFontResource* font) : m_font(font) {
    if (!m_font)
        return;
    m_font->AddRef();
    m_glyphs = m_font->m_glyphs;
    m_size = m_font->m_size;
    m_space = m_font->m_space;
    m_shift = m_font->m_shift;
    if (m_font->m_upper_case)
        AddCaseFallbacks();
}

GUIFont::~GUIFont() {
    ReleaseResourceRef(m_font);
}

bool GUIFont::HasGlyph(uint16_t c) const {
    return m_glyphs.count(c) != 0;
}

// A negative or NaN size stands for the font's own size, while zero is used as given. With size
// 20, advance 0.5 and m_shift 1.1 a glyph adds 11; a character without a glyph adds size times
// m_space. AppendText steps the pen by the same rule.
float GUIFont::GetTextWidth(const std::u16string& text, float size) const {
    const float s = size < 0.0f || std::isnan(size) ? m_size : size;
    float width = 0.0f;
    for (const char16_t c : text) {
        const GUIGlyph* glyph = m_glyphs.Find(static_cast<uint16_t>(c));
        width += glyph ? s * glyph->advance * m_shift : s * m_space;
    }
    return width;
}

// Lets lower-case text use upper-case glyphs where the font has no lower-case ones: 'A' (65) is
// copied to 'a' (97) if 97 is missing. The pairs are collected first because inserting during the
// loop would change the table being walked. If two codes share a lower-case form, the first one
// noted wins.
void GUIFont::AddCaseFallbacks() {
    std::vector<std::pair<uint16_t, uint16_t>> noted;
    for (const auto& [code, glyph] : m_glyphs) {
        const wint_t lower = std::towlower(code);
        if (lower != code && lower <= 0xFFFF && !m_glyphs.count(static_cast<uint16_t>(lower)))
            noted.emplace_back(code, static_cast<uint16_t>(lower));
    }
    for (const auto& [code, lower] : noted) {
        GUIGlyph copy = m_glyphs[code];
        copy.code = lower;
        m_glyphs.emplace(lower, copy);
    }
}

// Vertex order is (left, y + size), (left, y), (right, y + size), (right, y), and the index buffer
// must match it. At pen (100, 50) with size 20 and advance 0.5, x runs from 100 to 110 and y from
// 50 to 70. m_shift spaces the characters but does not widen the quad.
void GUIFont::WriteQuad(uint8_t* vertices, const cVector2& pen, const GUIGlyph& glyph) const {
    const float s = m_size;
    const float width = s * glyph.advance;
    PutVertex(vertices, pen.x, pen.y + s, glyph.u, glyph.v + glyph.dv);
    PutVertex(vertices + TEXT_VERTEX_SIZE, pen.x, pen.y, glyph.u, glyph.v);
    PutVertex(vertices + 2 * TEXT_VERTEX_SIZE, pen.x + width, pen.y + s, glyph.u + glyph.du, glyph.v + glyph.dv);
    PutVertex(vertices + 3 * TEXT_VERTEX_SIZE, pen.x + width, pen.y, glyph.u + glyph.du, glyph.v);
}

// Writes one quad without moving the pen. The glyph is looked up before the buffer is tested, so
// an unknown character is logged even when vertices is null.
bool GUIFont::AddCharacter(uint8_t* vertices, const cVector2& pen, uint16_t c) const {
    if (MakesNoQuad(c))
        return false;
    const GUIGlyph* glyph = m_glyphs.Find(c);
    if (!glyph) {
        std::string shown;
        EncodeUtf8(c, shown);
        QV_LOG_ERROR("GUIFont::AddCharacter: unknown character \"%s\" (code: %i )", shown.c_str(), int(c));
        return false;
    }
    if (!vertices)
        return false;
    WriteQuad(vertices, pen, *glyph);
    return true;
}

void GUIFont::AppendText(cVector2& pen, GUITextModel& model, const std::u16string& text) const {
    uint8_t* vertices = model.LockVertices();
    // Without a locked buffer the capacity is 0: no quad is written, but the pen still moves by
    // the full width.
    const uint32_t capacity = vertices ? model.GetVertexCount() / 4 : 0;
    uint32_t quads = model.GetIndexCount() / 6;
    float offset = 0.0f;
    for (const char16_t unit : text) {
        const uint16_t c = static_cast<uint16_t>(unit);
        const GUIGlyph* glyph = m_glyphs.Find(c);
        if (!glyph) {
            offset += m_space * m_size;
            continue;
        }
        // Characters beyond the capacity lose their quad but still count towards the offset.
        if (c != SPACE && !MakesNoQuad(c) && quads < capacity) {
            WriteQuad(vertices + size_t(quads) * 4 * TEXT_VERTEX_SIZE, cVector2(pen.x + offset, pen.y), *glyph);
            ++quads;
        }
        offset += m_size * glyph->advance * m_shift;
    }
    model.SetIndexCount(quads * 6);
    if (vertices)
        model.UnlockVertices();
    pen.x += offset;
}

void GUIFont::SetupText(const cColor& colour, GUITextModel& model) const {
    model.SetColor(colour);
    model.SetFontShader(m_font);
    model.SetIndexCount(0);
}

void GUIFont::BuildText(GUITextModel& model, const std::u16string& text, const cColor& colour) const {
    // The overflow is only logged; AppendText then leaves out the quads that do not fit.
    if (text.size() >= TEXT_MODEL_QUADS)
        QV_LOG_ERROR("Font: characters buffer is overflowed");
    SetupText(colour, model);
    cVector2 pen;
    AppendText(pen, model, text);
}
