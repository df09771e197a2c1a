// Fault injection for the tests of saves: the test program's own fsync takes the place of the C library's
// and fails with EIO for folders while FailFolderFlush() is set, as a folder that cannot be flushed after a
// rename would. Included by one source of a test program.
#pragma once

#include <cerrno>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

inline bool& FailFolderFlush() {
    static bool fail = false;
    return fail;
}

extern "C" int fsync(int fd) {
    struct stat info;
    if (FailFolderFlush() && fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(syscall(SYS_fsync, fd));
}
