// Directories over POSIX: listing by pattern (sorted by name, directories and files apart) and the
// process's current directory, both in the program's backslash form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct DirectoryEntries {
    std::vector<std::string> directories; // names, sorted; "." and ".." left out
    std::vector<std::string> files;       // names, sorted
};

// Lists the entries matching a pattern "dir\name-pattern": wildcards * and ? match case-insensitively
// and "*.*" matches every name. A pattern without wildcards names one entry, which is listed when it
// exists. Returns false when nothing can be listed (missing directory or no match).
bool ListDirectory(const std::string& pattern, DirectoryEntries& entries);

// The device and inode of a directory (or file): equal pairs name the same folder, however it was reached.
bool GetFileIdentity(const std::string& path, uint64_t& device, uint64_t& inode);

// The current directory in backslash form; empty on failure.
std::string GetCurrentDirectory();
bool SetCurrentDirectory(const std::string& path);

} // namespace platform
