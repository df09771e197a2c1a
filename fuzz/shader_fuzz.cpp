// Reads arbitrary bytes as a QVSRF shader description.
#include "engine/render/renderfuzzentry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzShaderReader(data, size);
}
