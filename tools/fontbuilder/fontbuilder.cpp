/*
 * Turns a TrueType font into a texture atlas and the three files of a font resource. RenderFont
 * renders each character into a Cell, tries growing texture widths until PlaceCells fits them all,
 * then copies the coverage into the Atlas and derives each Glyph from its cell's place.
 * WriteFontFiles takes that finished Atlas, builds every file in memory with the byte and text
 * helpers and hands them over together. Failures come back as false with a message in error.
 */
#include "tools/fontbuilder/fontbuilder.h"

#include "tools/toolio/toolio.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace fontbuilder {

namespace {

void PutU16(std::string& out, uint16_t value) {
    // Low byte first whatever the host's byte order: 0x0416 is written as 16 04.
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}
void PutU32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}
void PutF32(std::string& out, float value) {
    // Writes the float's bit pattern, not its value: 1.0 is 0x3F800000, so the bytes are 00 00 80
    // 3F.
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    PutU32(out, bits);
}

std::string FloatText(float value) {
    char buffer[32];
    // %g keeps six significant digits and drops trailing zeros, so 32.0f gives "32" and 0.3f gives
    // "0.3" rather than 0.300000012.
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

// XML attribute text.
std::string Escape(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// The smallest power of two not below the value: 43 gives 64, 64 stays 64, and zero or less gives
// 1.
int NextPowerOfTwo(int value) {
    int power = 1;
    while (power < value)
        power *= 2;
    return power;
}

// FT_Done_FreeType also frees the library's faces, so a FreeTypeFace must be destroyed first.
// RenderFont gets this by declaring the library before the face.
struct FreeTypeLibrary {
    FT_Library library = nullptr;
    ~FreeTypeLibrary() {
        if (library)
            FT_Done_FreeType(library);
    }
};
struct FreeTypeFace {
    FT_Face face = nullptr;
    ~FreeTypeFace() {
        if (face)
            FT_Done_Face(face);
    }
};

// One rendered character before it is placed.
struct Cell {
    uint16_t code = 0;
    int advance = 0;
    int left = 0;
    int top = 0;
    int bitmap_width = 0;
    int bitmap_rows = 0;
    // Rows packed without gaps, bitmap_width bytes each; empty for a character that draws nothing.
    std::vector<uint8_t> coverage;
    int x = 0;
    int y = 0;
};

// Places the cells in rows of the given width; the height used, or -1 when a cell is wider than the row.
int PlaceCells(std::vector<Cell>& cells, int width, int line_height, int padding) {
    // With width 64, line height 20 and padding 1, three cells of advance 30 land at x 1, x 32
    // and, since 63 + 30 + 1 is over 64, at x 1 of the row at y 22. The height used is 22 + 20 + 1
    // = 43. Each call overwrites the positions, so the same cells can be tried at another width.
    int x = padding, y = padding;
    for (Cell& cell : cells) {
        if (cell.advance + 2 * padding > width)
            return -1;
        if (x + cell.advance + padding > width) {
            x = padding;
            y += line_height + padding;
        }
        cell.x = x;
        cell.y = y;
        x += cell.advance + padding;
    }
    return y + line_height + padding;
}

} // namespace

std::u16string DefaultCharacters() {
    std::u16string characters;
    for (char16_t c = 0x20; c < 0x7F; ++c)
        characters += c;
    // Starts at 0xA0 because 0x7F to 0x9F are control codes.
    for (char16_t c = 0xA0; c <= 0xFF; ++c)
        characters += c;
    for (char16_t c = 0x400; c <= 0x45F; ++c)
        characters += c;
    characters += u"\u2013\u2014\u2018\u2019\u201A\u201C\u201D\u201E\u2026\u2116\u20AC";
    return characters;
}

std::u16string Utf8ToUnits(const std::string& text) {
    std::u16string units;
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<uint8_t>(text[i]);
        // The lead byte's high bits give the length; 0 marks a byte that cannot start a character.
        // 0xD0 0x96 has length 2: 0xD0 & 0x1F is 0x10, and 0x10 << 6 | 0x16 is U+0416.
        int length = byte < 0x80 ? 1 : (byte >> 5) == 6 ? 2 : (byte >> 4) == 14 ? 3 : (byte >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            ++i;
            continue;
        }
        uint32_t code = length == 1 ? byte : byte & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<uint8_t>(text[i + k]);
            valid = valid && (next >> 6) == 2;
            code = code << 6 | (next & 0x3F);
        }
        // After a bad sequence only the lead byte is skipped, so in 0xD0 0x41 the "A" is still
        // read.
        i += valid ? length : 1;
        if (valid && code <= 0xFFFF && (code < 0xD800 || code > 0xDFFF))
            units += static_cast<char16_t>(code);
    }
    return units;
}

std::string GlyphFileBytes(const std::vector<Glyph>& glyphs) {
    const uint32_t count = static_cast<uint32_t>(glyphs.size());
    std::string bytes;
    // The file opens with its own total size. GLYPH_RECORD_SIZE has to match what the loop writes
    // per glyph: 2 bytes of code and five 4-byte floats, 22 in all.
    PutU32(bytes, GLYPH_FILE_HEADER_SIZE + GLYPH_RECORD_SIZE * count);
    bytes += GLYPH_FILE_MAGIC;
    PutU32(bytes, GLYPH_FILE_VERSION);
    PutU32(bytes, count);
    for (const Glyph& glyph : glyphs) {
        PutU16(bytes, glyph.code);
        PutF32(bytes, glyph.u);
        PutF32(bytes, glyph.v);
        PutF32(bytes, glyph.du);
        PutF32(bytes, glyph.dv);
        PutF32(bytes, glyph.advance);
    }
    return bytes;
}

std::string TgaBytes(int width, int height, const std::vector<uint8_t>& bgra) {
    std::string bytes;
    bytes += '\0'; // no image id
    bytes += '\0'; // no colour map
    bytes += '\2'; // uncompressed true colour
    // The unused colour map fields. The two zero words after them are the image origin, and the
    // header comes to 18 bytes.
    bytes.append(5, '\0');
    PutU16(bytes, 0);
    PutU16(bytes, 0);
    PutU16(bytes, static_cast<uint16_t>(width));
    PutU16(bytes, static_cast<uint16_t>(height));
    bytes += static_cast<char>(32);
    bytes += static_cast<char>(0x28); // origin top left, 8 alpha bits
    bytes.append(reinterpret_cast<const char*>(bgra.data()), bgra.size());
    return bytes;
}

std::string FontDescription(const std::string& name, const FontSettings& settings) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resources>\n\t<resource name=\"" + Escape(name) +
           "\" type=\"font\" fnt=\"" + Escape(settings.fnt) + "\" diffuse=\"" + Escape(settings.diffuse) +
           "\" opacity=\"" + Escape(settings.opacity) + "\" size=\"" + FloatText(settings.size) + "\" space=\"" +
           FloatText(settings.space) + "\" shift=\"" + FloatText(settings.shift) + "\" upper_case=\"" +
           (settings.upper_case ? "true" : "false") + "\"/>\n</resources>\n";
}

bool RenderFont(const Options& options, Atlas& atlas, std::string& error) {
    atlas = Atlas();
    FreeTypeLibrary library;
    FreeTypeFace face;
    if (FT_Init_FreeType(&library.library) != 0) {
        error = "FreeType cannot start";
        return false;
    }
    if (FT_New_Face(library.library, options.font_path.c_str(), 0, &face.face) != 0) {
        error = toolio::At(options.font_path, 0, "cannot read the font");
        return false;
    }
    if (options.pixel_size < 4 || options.pixel_size > 512 ||
        FT_Set_Pixel_Sizes(face.face, 0, static_cast<FT_UInt>(options.pixel_size)) != 0) {
        error = "unusable pixel size " + std::to_string(options.pixel_size);
        return false;
    }
    const FT_Size_Metrics& metrics = face.face->size->metrics;
    // FreeType metrics are in 1/64 pixel, and adding 63 rounds up: an ascender of 1900 (29.7
    // pixels) gives 30. The descender is negative below the baseline, hence the minus sign.
    const int ascent = static_cast<int>((metrics.ascender + 63) >> 6);
    const int line_height = std::max(1, ascent + static_cast<int>((-metrics.descender + 63) >> 6));
    const int padding = std::max(0, options.padding);

    std::u16string characters = options.characters;
    // unique only drops neighbouring duplicates, so the sort has to come first. It also puts the
    // glyphs in code order.
    std::sort(characters.begin(), characters.end());
    characters.erase(std::unique(characters.begin(), characters.end()), characters.end());

    std::vector<Cell> cells;
    for (const char16_t c : characters) {
        // Index 0 is the font's "missing glyph" shape; without this test it would be drawn for
        // every absent character.
        if (FT_Get_Char_Index(face.face, c) == 0 ||
            FT_Load_Char(face.face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) {
            atlas.missing.push_back(c);
            continue;
        }
        const FT_GlyphSlot slot = face.face->glyph;
        Cell cell;
        cell.code = c;
        // Rounded to the nearest pixel, and at least 1 so that a character with no advance still
        // has a cell.
        cell.advance = std::max(1, static_cast<int>((slot->advance.x + 32) >> 6));
        cell.left = slot->bitmap_left;
        cell.top = slot->bitmap_top;
        const FT_Bitmap& bitmap = slot->bitmap;
        // The pixels are copied because the next FT_Load_Char reuses the slot, and row by row
        // because pitch can differ from the width.
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            cell.bitmap_width = static_cast<int>(bitmap.width);
            cell.bitmap_rows = static_cast<int>(bitmap.rows);
            cell.coverage.resize(size_t(cell.bitmap_width) * cell.bitmap_rows);
            for (int row = 0; row < cell.bitmap_rows; ++row)
                std::memcpy(&cell.coverage[size_t(row) * cell.bitmap_width], bitmap.buffer + row * bitmap.pitch,
                            size_t(cell.bitmap_width));
        }
        cells.push_back(std::move(cell));
    }
    if (cells.empty()) {
        error = toolio::At(options.font_path, 0, "the font has none of the characters");
        return false;
    }

    int width = 64, height = -1;
    for (; width <= 4096; width *= 2) {
        const int used = PlaceCells(cells, width, line_height, padding);
        // Takes the first width whose height, rounded up, does not exceed it, so the texture is
        // never taller than wide. The cells keep the positions of this last try.
        if (used > 0 && NextPowerOfTwo(used) <= width) {
            height = NextPowerOfTwo(used);
            break;
        }
    }
    if (height < 0) {
        error = "the characters do not fit into a 4096 x 4096 texture";
        return false;
    }

    atlas.width = width;
    atlas.height = height;
    atlas.line_height = line_height;
    atlas.pixels.assign(size_t(width) * height * 4, 0);
    // Transparent texels are white too, so filtering at a glyph's edge does not mix in black.
    for (size_t i = 0; i < atlas.pixels.size(); i += 4)
        atlas.pixels[i] = atlas.pixels[i + 1] = atlas.pixels[i + 2] = 255;
    for (const Cell& cell : cells) {
        // The bitmap stands on the baseline, ascent rows below the cell's top; it is clipped to the cell.
        for (int row = 0; row < cell.bitmap_rows; ++row) {
            // With ascent 30 and top 23 the bitmap starts 7 rows down. Parts outside the cell are
            // cut, or they would show up in a neighbour's rectangle.
            const int y = ascent - cell.top + row;
            if (y < 0 || y >= line_height)
                continue;
            for (int column = 0; column < cell.bitmap_width; ++column) {
                const int x = cell.left + column;
                if (x < 0 || x >= cell.advance)
                    continue;
                const size_t at = (size_t(cell.y + y) * width + size_t(cell.x + x)) * 4;
                atlas.pixels[at + 3] = cell.coverage[size_t(row) * cell.bitmap_width + column];
            }
        }
        Glyph glyph;
        glyph.code = cell.code;
        glyph.u = static_cast<float>(cell.x) / static_cast<float>(width);
        // Rows count from the top but v from the bottom: y 1, line height 20 and height 64 give
        // (64 - 21) / 64, about 0.67.
        glyph.v = static_cast<float>(height - (cell.y + line_height)) / static_cast<float>(height);
        glyph.du = static_cast<float>(cell.advance) / static_cast<float>(width);
        glyph.dv = static_cast<float>(line_height) / static_cast<float>(height);
        glyph.advance = static_cast<float>(cell.advance) / static_cast<float>(line_height);
        atlas.glyphs.push_back(glyph);
    }
    return true;
}

bool WriteFontFiles(const std::string& group_folder, const std::string& name, const Atlas& atlas, FontSettings settings,
                    std::string& error) {
    const std::string resource = toolio::ResourceName(name);
    // settings is a by-value copy, so the caller's fnt and diffuse stay as they were.
    settings.fnt = resource + "_glyphs";
    settings.diffuse = resource + "_texture";
    std::string relative = resource;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    const std::filesystem::path base = std::filesystem::path(group_folder) / relative;
    const std::filesystem::path folder = base.parent_path();
    // filename() keeps a dot inside the name, where path::stem() would cut the name there.
    const std::string stem = base.filename().string();
    // The three files are one font: all of them or none.
    return toolio::MakeFolder(folder.string(), error) &&
           toolio::WriteOutputFiles(
               {{(folder / (stem + "_glyphs.fnt")).string(), GlyphFileBytes(atlas.glyphs)},
                {(folder / (stem + "_texture.tga")).string(), TgaBytes(atlas.width, atlas.height, atlas.pixels)},
                {(folder / (stem + ".resource")).string(), FontDescription(resource, settings)}},
               error);
}

} // namespace fontbuilder
