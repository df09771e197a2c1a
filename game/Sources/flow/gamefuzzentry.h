// Entry points for a fuzzer over the game's readers of outside files: each takes arbitrary bytes and runs
// one reader over them. They never crash, hang or allocate from an unchecked count.
#pragma once

#include <cstddef>
#include <cstdint>

// Runs the engine's record readers, then the saved game's containers of the game's own records (object
// states, progress entries, location states, the progress record) from the start of the bytes.
int FuzzSavedRecords(const uint8_t* data, size_t size);
// Reads the bytes as a compiled location script.
int FuzzLocationScript(const uint8_t* data, size_t size);
// Reads the bytes as a profile file, and as a profile body without the header.
int FuzzProfileReader(const uint8_t* data, size_t size);
// Reads the bytes as the profile list.
int FuzzProfileListReader(const uint8_t* data, size_t size);
// Reads the bytes as the top-score table.
int FuzzTopScoresReader(const uint8_t* data, size_t size);
