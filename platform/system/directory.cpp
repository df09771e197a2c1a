/*
 * Answers questions about folders with POSIX calls, turning program paths into system paths first.
 * ListDirectory takes one of two routes: a plain name is resolved and checked with stat, while a
 * wildcard pattern has its folder resolved and the names from readdir filtered. Both routes fill
 * the same two lists, which are emptied first. Failures come back as false or an empty string and
 * leave the code reported by LastFileError alone.
 */
#include "platform/system/directory.h"

#include "platform/system/file.h"

#include <algorithm>
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool HasWildcard(const std::string& name) {
    return name.find_first_of("*?") != std::string::npos;
}

// Uses stat, so a link to a folder counts as a folder; an entry stat cannot reach is listed as a
// file.
bool IsDirectoryEntry(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

bool ListDirectory(const std::string& pattern, DirectoryEntries& entries) {
    entries.directories.clear();
    entries.files.clear();
    const std::string system = ToSystemPath(pattern);
    const size_t slash = system.rfind('/');
    const std::string directory = slash == std::string::npos ? std::string() : system.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? system : system.substr(slash + 1);
    if (name.empty())
        return false;

    if (!HasWildcard(name)) {
        const std::string resolved = ResolvePath(system);
        struct stat info;
        if (stat(resolved.c_str(), &info) != 0)
            return false;
        // The name comes from the resolved path, so a request for "FADE.XML" lists "fade.xml" when
        // that is the entry found.
        const size_t last = resolved.rfind('/');
        const std::string found = last == std::string::npos ? resolved : resolved.substr(last + 1);
        if (found == "." || found == "..")
            return false;
        (S_ISDIR(info.st_mode) ? entries.directories : entries.files).push_back(found);
        return true;
    }

    // fnmatch would demand a dot for "*.*" and so leave out a name such as "readme".
    if (name == "*.*")
        name = "*";
    const std::string resolved = directory.empty() ? std::string(".") : ResolvePath(directory);
    DIR* dir = opendir(resolved.c_str());
    if (!dir)
        return false;
    const std::string prefix = resolved.back() == '/' ? resolved : resolved + "/";
    while (const dirent* entry = readdir(dir)) {
        const std::string entry_name = entry->d_name;
        if (entry_name == "." || entry_name == "..")
            continue;
        if (fnmatch(name.c_str(), entry_name.c_str(), FNM_CASEFOLD) != 0)
            continue;
        (IsDirectoryEntry(prefix + entry_name) ? entries.directories : entries.files).push_back(entry_name);
    }
    closedir(dir);
    std::sort(entries.directories.begin(), entries.directories.end());
    std::sort(entries.files.begin(), entries.files.end());
    return !entries.directories.empty() || !entries.files.empty();
}

bool GetFileIdentity(const std::string& path, uint64_t& device, uint64_t& inode) {
    struct stat info;
    if (stat(ResolvePath(path).c_str(), &info) != 0)
        return false;
    // Inode numbers are unique only within one device, so both values are needed. Neither output
    // is written on failure.
    device = static_cast<uint64_t>(info.st_dev);
    inode = static_cast<uint64_t>(info.st_ino);
    return true;
}

std::string GetCurrentDirectory() {
    std::string buffer(4096, '\0');
    // ERANGE means the buffer is too small, so it doubles (4096, 8192 and so on); other errors
    // give up.
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return std::string();
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(buffer.find('\0'));
    return FromSystemPath(buffer);
}

bool SetCurrentDirectory(const std::string& path) {
    return chdir(ResolvePath(path).c_str()) == 0;
}

} // namespace platform
