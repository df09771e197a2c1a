// Reads arbitrary bytes as a JFIF picture.
#include "engine/render/renderfuzzentry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzJpegReader(data, size);
}
