// Process-wide file helpers: the current directory with its stack of saved directories, deleting files,
// creating directory chains and lower-casing names. Paths are in backslash form; main thread only.
#pragma once

#include <cstdint>
#include <functional>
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
class cStream;

// What reading a whole file into memory found.
enum class FileReadResult {
    READ,      // the bytes are in memory, positioned at 0
    MISSING,   // nothing at the path
    EMPTY,     // a file of no bytes
    TOO_LARGE, // a file of more bytes than the bound: not read
    FAILED,    // something stands at the path but cannot be read
};
// Reads the whole file at path into bytes; a file larger than max_size is refused before it is read.
FileReadResult ReadWholeFile(const std::string& path, uint64_t max_size, cMemoryStream& bytes);

// Replaces the file at path without ever leaving it partly written. write fills path + ".tmp" in the same
// folder (what stands at that name first is removed, or moved aside when it is a folder), the temporary
// goes to the disk and is renamed over path, and the folder is flushed so that the new name is on the disk
// too. A file written where none stood has nothing to lose and is not waited for onto the disk.
// True once the rename has taken place: a folder that cannot be flushed after it leaves the new file in
// place, with a warning entry. False, the old file kept and the temporary removed, when a step before the
// rename fails; LastFileErrorCode() then says why.
bool ReplaceFile(const std::string& path, const std::function<bool(cStream&)>& write);
bool ReplaceFile(const std::string& path, cMemoryStream& data);
// The error code (errno-style) of the last failed file operation on this thread, for error entries.
int LastFileErrorCode();
// Something (a file or a folder) stands at the path.
bool PathExistsAt(const std::string& path);
// Renames, replacing an existing target atomically; the folder is flushed after it.
bool RenameFileAt(const std::string& from, const std::string& to);
// A free name beside path to move a damaged file to: path + ".bad-" + the local date and time, with a
// number after it when that name is taken.
std::string AsideName(const std::string& path);
