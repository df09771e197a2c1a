// A small demangler for the names of the C++ ABI the compiler uses, safe inside a fault handler: no heap,
// no locks, bounded recursion, the text built in the caller's buffer. It writes the qualified name of a
// function with its template arguments but without the top-level parameter list
// ("_ZN14GraphicsSystem8InstanceEv" -> "GraphicsSystem::Instance"), as a symbol table lists functions.
// Names it does not understand are refused rather than guessed.
#pragma once

#include <cstddef>

// False when the name is not a mangled function or data name this demangler reads, or when the text does
// not fit; out then holds an empty string.
bool DemangleSymbolName(const char* mangled, char* out, size_t capacity);
