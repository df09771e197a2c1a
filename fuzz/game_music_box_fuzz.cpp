// Reads arbitrary bytes as the music box's stages, with the game's reader of that document.
#include "game/Sources/flow/gamefuzzentry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzMusicBoxReader(data, size);
}
