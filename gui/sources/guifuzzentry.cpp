#include "gui/include/guifuzzentry.h"

#include "engine/core/fuzzentry.h"
#include "engine/core/memorystream.h"
#include "gui/include/guifontdataresource.h"
#include "gui/include/guitextresource.h"

#include <cstdlib>

int FuzzGlyphFileReader(const uint8_t* data, size_t size) {
    cMemoryStream in;
    FillFuzzStream(in, data, size);
    GUIGlyphMap glyphs;
    ReadGlyphFile(in, "fuzz", glyphs);
    GUIGlyphMap held = {{'A', GUIGlyph{'A', 0.0f, 0.0f, 0.5f, 0.5f, 1.0f}}};
    in.Seek(0, SEEK_ORIGIN_BEGIN);
    ReadGlyphFile(in, "fuzz", held);
    if (held.at('A').advance != 1.0f)
        std::abort(); // a glyph already in the map was replaced
    return 0;
}

int FuzzTextTableReader(const uint8_t* data, size_t size) {
    cMemoryStream in;
    FillFuzzStream(in, data, size);
    cTextMap texts;
    cTextSectionMap sections;
    if (!ReadCompiledTexts(in, texts, sections))
        return 0;
    cMemoryStream written;
    WriteCompiledTexts(texts, sections, written);
    written.Seek(0, SEEK_ORIGIN_BEGIN);
    cTextMap texts_again;
    cTextSectionMap sections_again;
    if (!ReadCompiledTexts(written, texts_again, sections_again) || texts_again != texts || sections_again != sections)
        std::abort(); // what was read does not survive a write
    return 0;
}
