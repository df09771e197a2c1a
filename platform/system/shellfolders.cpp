/*
 * Finds folders and the program path in the system's slash form and turns them into backslashes as
 * the last step. Nothing is cached: each call reads the environment or the link again.
 */
#include "platform/system/shellfolders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace {

std::string ToBackslashes(std::string path) {
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

// XDG folders must be absolute; a relative value is ignored.
bool IsAbsolute(const char* path) {
    return path && path[0] == '/';
}

} // namespace

std::string GetApplicationDataFolder() {
    std::string folder;
    const char* data_home = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (IsAbsolute(data_home))
        folder = data_home;
    else if (IsAbsolute(home))
        folder = std::string(home) + "/.local/share";
    else
        return {};
    // Drops trailing slashes but keeps a lone root: "/data//" becomes "/data", "/" stays.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    // A failed creation is not reported, so a returned path does not prove that the folder exists.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return ToBackslashes(folder);
}

std::string GetExecutablePath() {
    char buffer[4096];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return {};
    // readlink writes no terminating zero, so the length has to bound the text.
    return ToBackslashes(std::string(buffer, static_cast<std::size_t>(length)));
}

} // namespace platform
