// Reads arbitrary bytes as a model-list file, then animates and picks an instance of what loads.
#include "engine/model/modelfuzzentry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzModelListReader(data, size);
}
