// A named mutex that makes the program single-instance: an flock'd lock file, held for the life of
// the handle, in $XDG_RUNTIME_DIR (or the application-data folder when that is not set).
#pragma once

#include "platform/win32.h"

#include <string>

// Opens and locks the named mutex. already_exists is set when another process holds it; the handle is
// then still returned (as CreateMutex does) but owns nothing.
HANDLE CreateNamedMutex(const std::string& name, bool* already_exists);
void CloseNamedMutex(HANDLE mutex);
// The lock file used for a name.
std::string NamedMutexPath(const std::string& name);
