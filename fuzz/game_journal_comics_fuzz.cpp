// Reads arbitrary bytes as the journal's comics pages, with the game's reader of that document.
#include "game/Sources/flow/gamefuzzentry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzJournalComicsReader(data, size);
}
