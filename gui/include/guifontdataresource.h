// cGUIFontDataResource: type "font_file" (files "fnt"), a glyph file: for every character a rectangle of
// the font texture and an advance. Unload keeps the glyph map; a later load adds to it without replacing.
//
// Glyph file, little-endian, no padding:
//   u32 total size of the file (must equal the file's size), the five bytes "QVFNT", u32 version 201,
//   u32 glyph count n, then n records of 22 bytes: u16 code, f32 u, f32 v, f32 du, f32 dv, f32 advance.
#pragma once

#include "engine/core/resources/typedresource.h"

#include <cstdint>
#include <map>
#include <string>

struct GUIGlyph {
    uint16_t code = 0;
    // Texture coordinates of the glyph's corner at the pen position.
    float u = 0.0f;
    float v = 0.0f;
    // The glyph's extent in texture coordinates.
    float du = 0.0f;
    float dv = 0.0f;
    // Width of the glyph as a fraction of the font size: the quad's width and the pen's step.
    float advance = 0.0f;
};

using GUIGlyphMap = std::map<uint16_t, GUIGlyph>;

constexpr const char* GLYPH_FILE_MAGIC = "QVFNT";
constexpr uint32_t GLYPH_FILE_VERSION = 201;
constexpr uint32_t GLYPH_FILE_HEADER_SIZE = 17;
constexpr uint32_t GLYPH_RECORD_SIZE = 22;

// Reads a glyph file and inserts its glyphs into the map (a code already there keeps its glyph). A wrong
// size field, magic or version, or a count the bytes cannot hold, is logged with the name and nothing is
// inserted; false then.
bool ReadGlyphFile(cStream& in, const std::string& name, GUIGlyphMap& glyphs);

class cGUIFontDataResource : public cTypedResource<cGUIFontDataResource> {
public:
    static constexpr const char* TYPE_NAME = "font_file";

    cGUIFontDataResource(const std::string& name, const cResourceSource& source);

    // Reads the glyph file into the glyph map; a damaged file is logged and adds nothing.
    bool Load() override;
    bool Unload() override { return true; }

    GUIGlyphMap m_glyphs;
};
