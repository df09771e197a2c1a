// Reads arbitrary bytes as the character database, with the game's reader of that document.
#include "game/Sources/flow/gamefuzzentry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzCharactersReader(data, size);
}
