// What the content tools share: reading a source file, writing an output file whole or not at all, the
// "file:line: message" form of their errors and the program's backslash form of resource names.
#pragma once

#include <string>

namespace toolio {

// The whole file; false with an error when it cannot be read or is empty.
bool ReadSourceFile(const std::string& path, std::string& text, std::string& error);
// Writes the bytes to path + ".tmp" beside path, flushes it and renames it over path, so that a failed
// write (a full disk) leaves no partial output; false with an error, the temporary removed.
bool WriteOutputFile(const std::string& path, const std::string& bytes, std::string& error);
// "file:line: message", or "file: message" when the line is 0.
std::string At(const std::string& file, int line, const std::string& message);
// True when an argument asks for the help ("--help" or "-h").
bool WantsHelp(int argc, char** argv);
// A resource name in the program's form: "/" becomes "\".
std::string ResourceName(std::string name);

} // namespace toolio
