// The running program's own location and the start of helper programs beside it.
#pragma once

#include <string>

// The full system path of the running program (from /proc/self/exe).
std::string GetExecutablePath();
// The folder of the running program, as a system path.
std::string GetExecutableFolder();
// Starts the program at the given path relative to the program folder (backslashes allowed) when an
// executable regular file is there; no shell is involved. True when it was started.
bool StartProgramBesideExecutable(const std::string& relative_path);
