// The glyph-file builder: renders the characters of a TrueType font with FreeType into one font texture
// and writes the three files a font is made of, for a resource group folder:
//   <name>_glyphs.fnt    the glyph file ("QVFNT" 201): per character its texture rectangle and advance
//   <name>_texture.tga   the font texture: uncompressed 32-bit TGA, white with the coverage as alpha
//   <name>.resource      a resource list declaring the "font" resource <name> over the two
// The texture is a power of two on each side. Texture coordinate v = 0 is the picture's bottom edge, and a
// glyph's (u, v) is the bottom-left corner of its cell, the corner at the pen.
#pragma once

#include "gui/include/guifontdataresource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fontbuilder {

// A glyph file's record, as the reader takes it; the advance is the cell's width over the line height.
using Glyph = GUIGlyph;

// A rendered font: the texture (BGRA, top row first) and the glyph of every character the font has.
struct Atlas {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    std::vector<Glyph> glyphs;
    // Line height in pixels: the height of every cell.
    int line_height = 0;
    // Characters asked for that the font does not have.
    std::vector<uint16_t> missing;
};

struct Options {
    std::string font_path;
    int pixel_size = 32;
    std::u16string characters;
    // Empty texels between cells.
    int padding = 1;
};

// The settings of a "font" resource.
struct FontSettings {
    std::string fnt;
    std::string diffuse;
    std::string opacity;
    float size = 1.0f;
    float space = 1.0f;
    float shift = 1.0f;
    bool upper_case = false;
};

// Basic Latin, Latin-1, Cyrillic and the punctuation the languages use (dashes, quotes, ellipsis, No).
std::u16string DefaultCharacters();
// UTF-8 to UTF-16 units; characters outside the 16-bit range and invalid bytes are dropped.
std::u16string Utf8ToUnits(const std::string& text);

// The bytes of a glyph file with the glyphs in the given order.
std::string GlyphFileBytes(const std::vector<Glyph>& glyphs);
// An uncompressed 32-bit TGA (image type 2, origin top left) of BGRA pixels given top row first.
std::string TgaBytes(int width, int height, const std::vector<uint8_t>& bgra);
// A resource list declaring the "font" resource name with the settings.
std::string FontDescription(const std::string& name, const FontSettings& settings);

// Renders the characters; false with a message when the font cannot be read or nothing fits.
bool RenderFont(const Options& options, Atlas& atlas, std::string& error);
// Writes the three files of the font resource name (a backslash name such as "fonts\main") below the
// group folder (a system path). The settings' fnt and diffuse are set from the name. False on a failed write.
bool WriteFontFiles(const std::string& group_folder, const std::string& name, const Atlas& atlas, FontSettings settings,
                    std::string& error);

} // namespace fontbuilder
