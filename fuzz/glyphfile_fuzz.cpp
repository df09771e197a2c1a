// Reads arbitrary bytes as a glyph file ("QVFNT" 201).
#include "gui/sources/guifuzzentry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzGlyphFileReader(data, size);
}
