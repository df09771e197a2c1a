// Reads arbitrary bytes with the game's profile reader.
#include "game/Sources/flow/gamefuzzentry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzProfileReader(data, size);
}
