// Entry points for a fuzzer over the renderer's readers of outside data (libFuzzer's
// LLVMFuzzerTestOneInput can call them directly): each takes arbitrary bytes and runs one reader over
// them. They never crash, hang or allocate from an unchecked count.
#pragma once

#include <cstddef>
#include <cstdint>

// Reads the bytes as a TGA picture.
int FuzzTgaReader(const uint8_t* data, size_t size);
// Reads the bytes as a JFIF picture.
int FuzzJpegReader(const uint8_t* data, size_t size);
// Reads the bytes as a QVSRF shader description, and a description read whole back through the writer.
int FuzzShaderReader(const uint8_t* data, size_t size);
// Reads the bytes as a QVPSF particle system; a system that loads is copied, started and run for a few frames.
int FuzzParticleReader(const uint8_t* data, size_t size);
