// Function symbols from a module's ELF file, for the crash report: the lookup runs inside a fault
// handler, so it uses system calls and bounded reads only (no heap, no locks). The file last read stays
// mapped in the caller's ElfSymbolFile, so a stack of frames in one module maps it once.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>

// A module file mapped for its symbol table.
struct ElfSymbolFile {
    char path[PATH_MAX];
    const uint8_t* data;
    size_t size;
};

// The function symbol of the 64-bit ELF file at path that holds an address of the module loaded at
// base: its name (inside the mapping) and its loaded start address. False when the file cannot be
// mapped, is no such ELF file, or has no function symbol over the address.
bool FindElfFunctionSymbol(ElfSymbolFile& file, const char* path, uintptr_t base, uintptr_t address, const char** name,
                           uintptr_t* start);
