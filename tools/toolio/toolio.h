// What the content tools share: reading a source file, writing an output file whole or not at all, the
// "file:line: message" form of their errors and the program's backslash form of resource names.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace toolio {

// The byte order mark some editors write at the start of a UTF-8 file.
inline constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

// The whole file without a leading byte order mark; false with an error when it cannot be read or is empty.
bool ReadSourceFile(const std::string& path, std::string& text, std::string& error);
// Writes the bytes to path + ".tmp" beside path, flushes it and renames it over path, so that a failed
// write (a full disk) leaves no partial output; false with an error, the temporary removed.
bool WriteOutputFile(const std::string& path, const std::string& bytes, std::string& error);
// Path and bytes of each output of one run.
using OutputFiles = std::vector<std::pair<std::string, std::string>>;
// WriteOutputFile for every file, all or none: the temporaries are renamed over the outputs only once
// every one of them is written, and a failure removes them all.
bool WriteOutputFiles(const OutputFiles& files, std::string& error);
// Creates the folder and its parents; false with the system's reason.
bool MakeFolder(const std::string& folder, std::string& error);
// False with an error naming the path when its extension (".tga") is none of the extensions given.
bool HasExtension(const std::string& path, const std::vector<std::string>& extensions, std::string& error);
// "file:line: message", or "file: message" when the line is 0; a line break in the message becomes a space.
std::string At(const std::string& file, int line, const std::string& message);
// A word of a source in double quotes for a message: bytes outside printable ASCII, quotes and backslashes
// are written as escapes (\x00, \", \\), and a word longer than QUOTED_MAX bytes is cut with "...".
constexpr size_t QUOTED_MAX = 40;
std::string Quoted(const std::string& word);
// True when an argument asks for the help ("--help" or "-h").
bool WantsHelp(int argc, char** argv);
// The exit code when the command line ends the program: 0 after the usage and the input format on standard
// output for the help, 2 after the usage on standard error when the arguments (the program's name
// included) are fewer than `least` or more than `most`; -1 when the program goes on.
int AnswerCommandLine(int argc, char** argv, int least, int most, const char* usage, const char* help);
// A resource name in the program's form: "/" becomes "\".
std::string ResourceName(std::string name);

} // namespace toolio
