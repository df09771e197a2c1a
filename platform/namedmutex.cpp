/*
 * Turns a mutex name into a lock file path and holds an flock on that file until the handle is
 * closed. The kernel also drops the lock when the process ends, so a leftover file does not block
 * the next start.
 */
#include "platform/namedmutex.h"

#include "platform/file.h"
#include "platform/shellfolders.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string LockFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return runtime;
    const std::string data = platform::GetApplicationDataFolder();
    return data.empty() ? std::string("/tmp") : platform::ToSystemPath(data);
}

struct MutexHandle {
    int fd;
};

} // namespace

// Separators become underscores, which keeps the file directly inside the lock folder: "a\b" gives
// "a_b.lock".
std::string NamedMutexPath(const std::string& name) {
    std::string file;
    for (char c : name)
        file += (c == '/' || c == '\\') ? '_' : c;
    return LockFolder() + "/" + file + ".lock";
}

HANDLE CreateNamedMutex(const std::string& name, bool* already_exists) {
    if (already_exists)
        *already_exists = false;
    const std::string path = NamedMutexPath(name);
    // O_CLOEXEC keeps started programs from inheriting the descriptor, which would hold the lock
    // after this process ends.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return INVALID_HANDLE_VALUE;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (already_exists)
            *already_exists = (errno == EWOULDBLOCK);
    }
    return new MutexHandle{fd};
}

void CloseNamedMutex(HANDLE mutex) {
    if (!mutex || mutex == INVALID_HANDLE_VALUE)
        return;
    auto* handle = static_cast<MutexHandle*>(mutex);
    close(handle->fd);
    delete handle;
}
