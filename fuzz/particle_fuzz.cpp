// Reads arbitrary bytes as a QVPSF particle system, then runs a started copy of what loads.
#include "engine/render/renderfuzzentry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzParticleReader(data, size);
}
