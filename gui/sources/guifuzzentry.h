// Entry points for a fuzzer over the GUI's binary readers (libFuzzer's LLVMFuzzerTestOneInput can call
// them directly): each takes arbitrary bytes and runs one reader over them. They never crash, hang or
// allocate from an unchecked count.
#pragma once

#include <cstddef>
#include <cstdint>

// Reads the bytes as a glyph file, into an empty map and into a map that already holds glyphs.
int FuzzGlyphFileReader(const uint8_t* data, size_t size);
// Reads the bytes as a compiled text table, then writes what was read and reads it back.
int FuzzTextTableReader(const uint8_t* data, size_t size);
// Reads the bytes as a scene resource list; then as a compiled scene, writes what was read and reads it back.
int FuzzSceneReader(const uint8_t* data, size_t size);
// Reads the bytes as a form resource list; then as a compiled form (scene, then descriptor tree), writes it
// and reads it back.
int FuzzFormReader(const uint8_t* data, size_t size);
