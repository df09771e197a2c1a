#include "tools/toolio/toolio.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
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
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        error = At(path, 0, "cannot read");
        return false;
    }
    if (text.empty()) {
        error = At(path, 0, "the file is empty");
        return false;
    }
    return true;
}

bool WriteOutputFile(const std::string& path, const std::string& bytes, std::string& error) {
    const std::string temporary = path + ".tmp";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = At(path, 0, std::string("cannot write: ") + std::strerror(errno));
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        done += static_cast<size_t>(written);
    }
    int saved = done == bytes.size() ? 0 : (errno ? errno : ENOSPC);
    if (saved == 0 && fsync(fd) != 0 && errno != EINVAL)
        saved = errno;
    if (close(fd) != 0 && saved == 0)
        saved = errno;
    if (saved == 0 && std::rename(temporary.c_str(), path.c_str()) != 0)
        saved = errno;
    if (saved != 0) {
        unlink(temporary.c_str());
        error = At(path, 0, std::string("cannot write: ") + std::strerror(saved));
        return false;
    }
    return true;
}

std::string At(const std::string& file, int line, const std::string& message) {
    return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
}

bool WantsHelp(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return true;
    return false;
}

std::string ResourceName(std::string name) {
    for (char& c : name)
        if (c == '/')
            c = '\\';
    return name;
}

} // namespace toolio
