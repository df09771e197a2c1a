// The user's folders and the program's own path, in the program's backslash form.
#pragma once

#include <string>

namespace platform {

// The application-data folder: $XDG_DATA_HOME, else $HOME/.local/share; created when missing. Empty
// when neither variable gives an absolute folder.
std::string GetApplicationDataFolder();
// The full path of the running program (/proc/self/exe); empty when it cannot be read.
std::string GetExecutablePath();

} // namespace platform
