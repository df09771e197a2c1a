/*
 * Starts other programs with posix_spawn, giving them this program's environment and the signal
 * setup of cSpawnAttributes. Both functions return once the start has succeeded or failed and do
 * not wait for the child to end.
 */
#include "platform/system/process.h"

#include "platform/system/file.h"
#include "platform/system/shellfolders.h"

#include <csignal>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace {

// A started program gets the default action of SIGPIPE, which this one ignores.
class cSpawnAttributes {
public:
    cSpawnAttributes() {
        posix_spawnattr_init(&m_attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&m_attributes, &defaults);
        // Without this flag the spawn would ignore the signal set given above.
        posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGDEF);
    }
    ~cSpawnAttributes() { posix_spawnattr_destroy(&m_attributes); }
    // A copy would have the same attribute object destroyed twice.
    cSpawnAttributes(const cSpawnAttributes&) = delete;
    cSpawnAttributes& operator=(const cSpawnAttributes&) = delete;
    const posix_spawnattr_t* Get() const { return &m_attributes; }

private:
    posix_spawnattr_t m_attributes;
};

} // namespace

bool StartProgramBesideExecutable(const std::string& relative_path) {
    const std::string program = platform::GetExecutablePath();
    const size_t slash = program.rfind('\\');
    // Also covers the empty path that GetExecutablePath returns on failure.
    if (slash == std::string::npos)
        return false;
    // The + 1 keeps the separator: \opt\game\run with "tool" becomes \opt\game\tool before it is
    // resolved.
    std::string path = platform::ResolvePath(program.substr(0, slash + 1) + relative_path);
    struct stat info {};
    // Only a regular executable that no other user can change is started.
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || (info.st_mode & (S_IWGRP | S_IWOTH)) ||
        access(path.c_str(), X_OK) != 0)
        return false;
    char* argv[] = {path.data(), nullptr};
    pid_t child = 0;
    // The temporary attributes live until the full expression ends, so they outlast the call. A
    // failure comes back as a positive error number, hence the test for 0.
    return posix_spawn(&child, path.c_str(), nullptr, cSpawnAttributes().Get(), argv, environ) == 0;
}

bool OpenUrlWithDesktop(const std::string& url) {
    std::string opener = "xdg-open";
    // The argument vector wants writable characters, which the const parameter cannot give.
    std::string address = url;
    char* argv[] = {opener.data(), address.data(), nullptr};
    pid_t child = 0;
    return posix_spawnp(&child, opener.c_str(), nullptr, cSpawnAttributes().Get(), argv, environ) == 0;
}
