// Reads arbitrary bytes as a compiled form, and what it read through a write and a second read.
#include "gui/sources/guifuzzentry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzFormReader(data, size);
}
