// Fault injection for the tests of saves: the test program's own rename takes the place of the C
// library's and fails, as a full disk would fail the save, for a file renamed from one of the system paths
// in FailingRenames() (a save's temporary file). Included by one source of a test program.
#pragma once

#include <cerrno>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

inline std::set<std::string>& FailingRenames() {
    static std::set<std::string> paths;
    return paths;
}

extern "C" int rename(const char* from, const char* to) {
    if (FailingRenames().count(from)) {
        errno = ENOSPC;
        return -1;
    }
    return static_cast<int>(syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
}
