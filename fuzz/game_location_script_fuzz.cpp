// Reads arbitrary bytes with the game's location script reader.
#include "game/Sources/flow/gamefuzzentry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzLocationScript(data, size);
}
