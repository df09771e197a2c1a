// Reads arbitrary bytes as a compiled scene, and what it read through a write and a second read.
#include "gui/sources/guifuzzentry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzSceneReader(data, size);
}
