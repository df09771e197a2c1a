// Entry points for a fuzzer (libFuzzer's LLVMFuzzerTestOneInput can call them directly): each takes
// arbitrary bytes and runs one reader over them. They never crash, hang or allocate from an unchecked count.
#pragma once

#include <cstddef>
#include <cstdint>

class cMemoryStream;

// Makes the stream exactly the bytes (at most 4 GiB of them), positioned at the start.
void FillFuzzStream(cMemoryStream& stream, const uint8_t* data, size_t size);

// Reads the bytes as a pack file: the index, then every accepted entry unpacked.
int FuzzPackReader(const uint8_t* data, size_t size);
// Runs every record and container reader over the bytes.
int FuzzRecordReaders(const uint8_t* data, size_t size);
