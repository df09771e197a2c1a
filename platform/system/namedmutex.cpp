#include "platform/system/namedmutex.h"

#include "platform/system/file.h"
#include "platform/system/shellfolders.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Where a lock file may stand, in order of preference: the application-data folder (or /tmp when there is
// none), which holds what the lock guards, the user's saves, so that every session of the user (another
// login, an ssh session, a tty with a runtime folder of its own) finds the one lock; then the runtime folder.
std::vector<std::string> LockFolders() {
    std::vector<std::string> folders;
    const std::string data = platform::GetApplicationDataFolder();
    folders.push_back(data.empty() ? std::string("/tmp") : platform::ToSystemPath(data));
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        folders.push_back(runtime);
    return folders;
}

std::string LockFileName(const std::string& name) {
    std::string file;
    for (char c : name)
        file += (c == '/' || c == '\\') ? '_' : c;
    return file + ".lock";
}

struct MutexHandle {
    int fd;
};

} // namespace

std::string NamedMutexPath(const std::string& name) {
    return LockFolders().front() + "/" + LockFileName(name);
}

HANDLE CreateNamedMutex(const std::string& name, bool* already_exists) {
    if (already_exists)
        *already_exists = false;
    // The first folder where a lock file can be opened and locked decides; one that cannot hold a lock
    // (missing, not writable, no flock) passes on to the next.
    for (const std::string& folder : LockFolders()) {
        const std::string path = folder + "/" + LockFileName(name);
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            continue;
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            return new MutexHandle{fd};
        if (errno == EWOULDBLOCK) {
            if (already_exists)
                *already_exists = true;
            return new MutexHandle{fd};
        }
        close(fd);
    }
    return INVALID_HANDLE_VALUE;
}

void CloseNamedMutex(HANDLE mutex) {
    if (!mutex || mutex == INVALID_HANDLE_VALUE)
        return;
    auto* handle = static_cast<MutexHandle*>(mutex);
    close(handle->fd);
    delete handle;
}
