#include "platform/system/process.h"

#include "platform/system/file.h"
#include "platform/system/shellfolders.h"

#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

bool StartProgramBesideExecutable(const std::string& relative_path) {
    const std::string program = platform::GetExecutablePath();
    const size_t slash = program.rfind('\\');
    if (slash == std::string::npos)
        return false;
    std::string path = platform::ResolvePath(program.substr(0, slash + 1) + relative_path);
    struct stat info {};
    // Only a regular executable that no other user can change is started.
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || (info.st_mode & (S_IWGRP | S_IWOTH)) ||
        access(path.c_str(), X_OK) != 0)
        return false;
    char* argv[] = {path.data(), nullptr};
    pid_t child = 0;
    return posix_spawn(&child, path.c_str(), nullptr, nullptr, argv, environ) == 0;
}

bool OpenUrlWithDesktop(const std::string& url) {
    std::string opener = "xdg-open";
    std::string address = url;
    char* argv[] = {opener.data(), address.data(), nullptr};
    pid_t child = 0;
    return posix_spawnp(&child, opener.c_str(), nullptr, nullptr, argv, environ) == 0;
}
