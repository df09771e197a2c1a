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

class cMemoryStream;

// Replaces the file at path with the whole block without ever leaving it partly written: the block goes to
// path + ".tmp" in the same folder, is flushed to the disk and renamed over path. False (the old file kept,
// the temporary removed) when any step fails.
bool ReplaceFile(const std::string& path, cMemoryStream& data);
