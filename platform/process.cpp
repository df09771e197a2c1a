/*
 * Finds the running program through /proc/self/exe and starts helper programs relative to its
 * folder. An unreadable link yields an empty path, and the folder then becomes ".".
 */
#include "platform/process.h"

#include <climits>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

std::string GetExecutablePath() {
    char buffer[PATH_MAX];
    // readlink adds no terminator, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return {};
    return std::string(buffer, static_cast<size_t>(length));
}

std::string GetExecutableFolder() {
    const std::string path = GetExecutablePath();
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool StartProgramBesideExecutable(const std::string& relative_path) {
    std::string path = GetExecutableFolder() + "/";
    for (char c : relative_path)
        path += c == '\\' ? '/' : c;
    struct stat info {};
    // stat follows symbolic links, so a link to an executable file qualifies.
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || access(path.c_str(), X_OK) != 0)
        return false;
    char* argv[] = {path.data(), nullptr};
    pid_t child = 0;
    return posix_spawn(&child, path.c_str(), nullptr, nullptr, argv, environ) == 0;
}
