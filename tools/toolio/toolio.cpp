/*
 * Reads source files, writes outputs by way of temporaries and words the errors and answers of
 * command-line tools. The file functions report failure by returning false with a message built by
 * At, so each such message begins with the path concerned. A single output takes the same path as
 * a batch: write every temporary, then rename, then clean up if either stage stopped early. No
 * state is kept between calls.
 */
#include "tools/toolio/toolio.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace toolio {

bool ReadSourceFile(const std::string& path, std::string& text, std::string& error) {
    text.clear();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = At(path, 0, std::string("cannot read: ") + std::strerror(errno));
        return false;
    }
    char buffer[65536];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, count);
    // fread returns 0 both at the end and on an error, so the stream is asked which it was, before
    // fclose makes it unusable.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        error = At(path, 0, "cannot read");
        return false;
    }
    // An editor's UTF-8 byte order mark is taken, as a CR before each line break is.
    if (text.compare(0, UTF8_BOM.size(), UTF8_BOM) == 0)
        text.erase(0, UTF8_BOM.size());
    // Tested after the mark is removed, so a file holding nothing but the mark counts as empty
    // too.
    if (text.empty()) {
        error = At(path, 0, "the file is empty");
        return false;
    }
    return true;
}

namespace {

// Writes the bytes to path + ".tmp" and flushes them; false with an error naming path, the temporary removed.
bool WriteTemporary(const std::string& path, const std::string& bytes, std::string& error) {
    const std::string temporary = path + ".tmp";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = At(path, 0, std::string("cannot write: ") + std::strerror(errno));
        return false;
    }
    size_t done = 0;
    // Holds the first errno met, 0 while all is well; later calls could overwrite errno itself
    // before the message is built.
    int saved = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked, so each pass continues from done; an interrupted
        // call is simply repeated.
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write of 0 bytes sets no errno, so it is reported as a full disk instead of
            // looping for ever.
            saved = written < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<size_t>(written);
    }
    // EINVAL means the target does not support syncing, which is not a failed write.
    if (saved == 0 && fsync(fd) != 0 && errno != EINVAL)
        saved = errno;
    if (close(fd) != 0 && saved == 0)
        saved = errno;
    if (saved != 0) {
        unlink(temporary.c_str());
        error = At(path, 0, std::string("cannot write: ") + std::strerror(saved));
        return false;
    }
    return true;
}

} // namespace

bool WriteOutputFile(const std::string& path, const std::string& bytes, std::string& error) {
    return WriteOutputFiles({{path, bytes}}, error);
}

bool WriteOutputFiles(const OutputFiles& files, std::string& error) {
    size_t written = 0;
    while (written < files.size() && WriteTemporary(files[written].first, files[written].second, error))
        ++written;
    size_t renamed = 0;
    if (written == files.size()) {
        for (; renamed < files.size(); ++renamed) {
            const std::string& path = files[renamed].first;
            if (std::rename((path + ".tmp").c_str(), path.c_str()) != 0) {
                error = At(path, 0, std::string("cannot write: ") + std::strerror(errno));
                break;
            }
        }
        if (renamed == files.size())
            return true;
    }
    // Only temporaries that still exist are removed: those below renamed have been moved, and
    // WriteTemporary removed the one it failed on. If the third of three writes fails, written is
    // 2 and renamed 0, so the first two go.
    for (size_t i = renamed; i < written; ++i)
        unlink((files[i].first + ".tmp").c_str());
    return false;
}

bool MakeFolder(const std::string& folder, std::string& error) {
    std::error_code code;
    // An empty folder name succeeds with nothing created.
    if (folder.empty() || std::filesystem::is_directory(folder, code))
        return true;
    std::filesystem::create_directories(folder, code);
    if (!code)
        return true;
    error = At(folder, 0, "cannot make the folder: " + code.message());
    return false;
}

bool HasExtension(const std::string& path, const std::vector<std::string>& extensions, std::string& error) {
    std::string list;
    for (const std::string& extension : extensions) {
        // The path must be longer than the extension, so a bare ".tga" is refused. The comparison
        // is case-sensitive.
        if (path.size() > extension.size() &&
            path.compare(path.size() - extension.size(), extension.size(), extension) == 0)
            return true;
        list += (list.empty() ? "" : " or ") + extension;
    }
    error = At(path, 0, "cannot write this kind of file: the output must end in " + list);
    return false;
}

std::string At(const std::string& file, int line, const std::string& message) {
    // One message a line.
    std::string text = message;
    std::replace(text.begin(), text.end(), '\n', ' ');
    return line > 0 ? file + ":" + std::to_string(line) + ": " + text : file + ": " + text;
}

std::string Quoted(const std::string& word) {
    std::string out = "\"";
    for (size_t i = 0; i < word.size() && i < QUOTED_MAX; ++i) {
        // Unsigned, so that bytes from 0x80 up compare as large values and print as two hex
        // digits: 0xE9 becomes \xE9.
        const auto c = static_cast<unsigned char>(word[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            out += escape;
        }
    }
    if (word.size() > QUOTED_MAX)
        out += "...";
    return out + "\"";
}

bool WantsHelp(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return true;
    return false;
}

int AnswerCommandLine(int argc, char** argv, int least, int most, const char* usage, const char* help) {
    // Help comes before the count check, so it is answered even when required arguments are
    // absent.
    if (WantsHelp(argc, argv)) {
        std::printf("%s\n%s", usage, help);
        return 0;
    }
    if (argc < least || argc > most) {
        std::fprintf(stderr, "%s", usage);
        return 2;
    }
    return -1;
}

std::string ResourceName(std::string name) {
    for (char& c : name)
        if (c == '/')
            c = '\\';
    return name;
}

} // namespace toolio
