// The start of helper programs beside the running program.
#pragma once

#include <string>

// Starts the program at the given path relative to the program folder (backslashes allowed) when an
// executable regular file that other users cannot write is there; no shell is involved. True when it
// was started.
bool StartProgramBesideExecutable(const std::string& relative_path);

// Hands an address to the desktop's opener ("xdg-open"), started with an argument vector and no shell.
// True when the opener was started.
bool OpenUrlWithDesktop(const std::string& url);
