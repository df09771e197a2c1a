// Reads arbitrary bytes as a TGA picture.
#include "engine/render/renderfuzzentry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzTgaReader(data, size);
}
