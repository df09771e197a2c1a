// Fuzz entry point for the model-list reader (libFuzzer's LLVMFuzzerTestOneInput can call it directly):
// reads arbitrary bytes as a model-list file and, when they load, builds an instance of the model and
// animates and picks it. Never crashes, hangs or allocates from an unchecked count.
#pragma once

#include <cstddef>
#include <cstdint>

int FuzzModelListReader(const uint8_t* data, size_t size);
