// A named mutex that makes the program single-instance: an flock'd lock file, held for the life of
// the handle (and never longer than its process), in the application-data folder beside the user's
// saves, or in $XDG_RUNTIME_DIR when that folder cannot hold the lock.
#pragma once

#include "platform/window/win32.h"

#include <string>

// Opens and locks the named mutex. already_exists is set when another process holds it; the handle is
// then still returned (as CreateMutex does) but owns nothing. INVALID_HANDLE_VALUE when no folder can
// hold the lock.
HANDLE CreateNamedMutex(const std::string& name, bool* already_exists);
void CloseNamedMutex(HANDLE mutex);
// The lock file a name uses in the first folder tried.
std::string NamedMutexPath(const std::string& name);
