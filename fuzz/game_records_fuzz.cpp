// Runs every record and container reader over arbitrary bytes, starting at every offset; then the
// containers of the saved game over the same bytes with the game's own records, as profiles read them.
#include "game/Sources/flow/gamefuzzentry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzSavedRecords(data, size);
}
