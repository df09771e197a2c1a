// Reads arbitrary bytes as a pack file: the index, then every entry it accepts unpacked.
#include "engine/core/files/archiver.h"
#include "engine/core/fuzzentry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    cArchiver::CreateInstance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzPackReader(data, size);
}
