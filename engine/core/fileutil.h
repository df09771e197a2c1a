// Process-wide file helpers: the current directory with its stack of saved directories, deleting files,
// creating directory chains and lower-casing names. Paths are in backslash form; main thread only.
#pragma once

#include <string>

// The current directory (one static string, refilled on every call).
const std::string& GetCurrentDir();
// Saves the current directory on the stack, then changes to path.
bool PushCurrentDir(const std::string& path);
// Changes back to the top of the stack and removes it; nothing when the stack is empty.
void PopCurrentDir();
bool SetCurrentDir(const std::string& path);
bool DeleteFileAt(const std::string& path);
// Creates the directory and every missing parent, parents first; failures are not reported.
void CreateDirectories(const std::string& path);
// Lower-case copy, byte by byte (only A to Z change).
std::string StringToLower(const std::string& text);
