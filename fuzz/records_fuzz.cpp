// Runs every record and container reader over arbitrary bytes, starting at every offset.
#include "engine/core/fuzzentry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzRecordReaders(data, size);
}
