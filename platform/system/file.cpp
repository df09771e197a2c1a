/*
 * Implements file access on POSIX descriptors for paths written with backslashes and loosely
 * matched case. Path functions pass through ResolvePath, which walks the folders only when the
 * exact name is missing. File owns one descriptor, and its four read and write methods share the
 * Transfer loop, which hides short and interrupted calls. Failing operations store errno in a
 * per-thread variable for LastFileError, while the yes-or-no path tests leave it unchanged.
 */
#include "platform/system/file.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

thread_local int t_last_error = 0;

// Must run straight after the failing call, before another call can change errno. Returns false so
// that callers can return it directly.
bool Fail() {
    t_last_error = errno;
    return false;
}

// Writes the folder holding a system path through to the disk, so that a rename into it survives a
// power loss. File systems that cannot sync a folder (EINVAL) have nothing to write.
bool FlushFolder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // "data/gui/a.xml" gives "data/gui", a bare name gives the current folder, and "/a.xml" needs
    // its own case because the text before its slash is empty.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Fail();
    const bool flushed = fsync(fd) == 0 || errno == EINVAL;
    // Saved before close, which may change errno.
    if (!flushed)
        t_last_error = errno;
    close(fd);
    return flushed;
}

std::string JoinPath(const std::string& directory, const std::string& name) {
    if (directory.empty())
        return name;
    if (directory.back() == '/')
        return directory + name;
    return directory + "/" + name;
}

// Uses lstat, so a link counts as existing even when its target is missing.
bool EntryExists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// The name in directory that equals name ignoring ASCII case; the smallest such name when there are
// several, so the choice does not depend on the order the system returns entries in.
bool FindCaseInsensitive(const std::string& directory, const std::string& name, std::string& found) {
    DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
    if (!dir)
        return false;
    bool any = false;
    while (const dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, name.c_str()) != 0)
            continue;
        // Comparison is by byte, so of "fade.xml" and "FADE.xml" the upper-case name is taken.
        if (!any || found.compare(entry->d_name) > 0)
            found = entry->d_name;
        any = true;
    }
    closedir(dir);
    return any;
}

// Repeats step (a read or write of the bytes after the first total) until count bytes are moved,
// retrying interrupted calls; a step that moves nothing ends a read and fails a write. done gets the
// bytes moved.
template <class Step> bool Transfer(int fd, uint32_t count, uint32_t* done, bool nothing_ends, Step step) {
    // Reading 150 bytes from a 100-byte file moves 100, then 0, and succeeds with done at 100.
    // After an error, done still tells how much was moved before it.
    uint32_t total = 0;
    bool ok = fd >= 0;
    if (!ok)
        t_last_error = EBADF;
    while (ok && total < count) {
        const ssize_t n = step(total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = Fail();
        else if (n == 0 && nothing_ends)
            break;
        else if (n == 0)
            ok = false;
        else
            total += static_cast<uint32_t>(n);
    }
    if (done)
        *done = total;
    return ok;
}

// The 0644 permissions matter only when flags contain O_CREAT. On failure errno is left for the
// caller to inspect.
int OpenRetrying(const std::string& system_path, int flags) {
    int fd;
    do
        fd = open(system_path.c_str(), flags, 0644);
    while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

std::string ToSystemPath(const std::string& path) {
    std::string result = path;
    for (char& c : result)
        if (c == '\\')
            c = '/';
    return result;
}

std::string FromSystemPath(const std::string& path) {
    std::string result = path;
    for (char& c : result)
        if (c == '/')
            c = '\\';
    return result;
}

// If the disk holds only "Data/gui", then "data\GUI\New\a.xml" becomes "Data/gui/New/a.xml": two
// components are matched and the rest kept as written. Repeated slashes collapse during the walk.
std::string ResolvePath(const std::string& path) {
    const std::string system = ToSystemPath(path);
    if (system.empty() || EntryExists(system))
        return system;

    std::string result;
    size_t start = 0;
    if (system[0] == '/') {
        result = "/";
        start = 1;
    }
    // Turns false at the first component without a match, since nothing can exist below it and
    // further folder scans would be wasted.
    bool matching = true;
    while (start <= system.size()) {
        size_t end = system.find('/', start);
        if (end == std::string::npos)
            end = system.size();
        const std::string component = system.substr(start, end - start);
        start = end + 1;
        if (component.empty())
            continue;
        const std::string exact = JoinPath(result, component);
        std::string found;
        if (!matching || component == "." || component == ".." || EntryExists(exact)) {
            result = exact;
        } else if (FindCaseInsensitive(result, component, found)) {
            result = JoinPath(result, found);
        } else {
            result = exact;
            matching = false;
        }
    }
    // The walk drops a trailing slash, so it is put back.
    if (system.back() == '/' && (result.empty() || result.back() != '/'))
        result += '/';
    return result;
}

int LastFileError() {
    return t_last_error;
}

void SetLastFileError(int error) {
    t_last_error = error;
}

bool FlushFolderOf(const std::string& path) {
    return FlushFolder(ResolvePath(path));
}

File::~File() {
    Close();
}

File::File(File&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_size_at_open(std::exchange(other.m_size_at_open, -1)) {}

File& File::operator=(File&& other) noexcept {
    // Without this test, assigning a file to itself would close its own descriptor.
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
        m_size_at_open = std::exchange(other.m_size_at_open, -1);
    }
    return *this;
}

bool File::Open(const std::string& path, uint32_t disposition, uint32_t access, uint32_t /*share*/) {
    // Any earlier file is closed first, so a failed Open leaves the object closed.
    Close();
    const bool read = (access & FILE_ACCESS_READ) != 0;
    const bool write = (access & FILE_ACCESS_WRITE) != 0;
    const int mode = O_CLOEXEC | (read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY);
    int flags = mode;
    switch (disposition) {
    case FILE_CREATE_ALWAYS:
        flags |= O_CREAT | O_TRUNC;
        break;
    case FILE_CREATE_NEW:
        flags |= O_CREAT | O_EXCL;
        break;
    case FILE_OPEN_ALWAYS:
        flags |= O_CREAT;
        break;
    default:
        break;
    }
    // The open does not wait (a named pipe without a writer would block it for good) and keeps the
    // last component from being a link when asked; anything but a regular file is refused below.
    const int open_flags = O_NONBLOCK | ((access & FILE_ACCESS_NO_LINK) != 0 ? O_NOFOLLOW : 0);
    // A file that exists under its exact name is opened in one call; only a missing name is looked up
    // case-insensitively (and only then created under a disposition that creates).
    int fd = -1;
    // Uses mode rather than flags, so FILE_OPEN_ALWAYS cannot create "a.xml" here while "A.xml"
    // exists; creation waits for the resolved name below.
    if (disposition != FILE_CREATE_ALWAYS && disposition != FILE_CREATE_NEW)
        fd = OpenRetrying(ToSystemPath(path), mode | open_flags);
    if (fd < 0 && (disposition == FILE_CREATE_ALWAYS || disposition == FILE_CREATE_NEW || errno == ENOENT))
        fd = OpenRetrying(ResolvePath(path), flags | open_flags);
    if (fd < 0)
        return Fail();
    // Zeroed so that the type tests below are well defined even if fstat fails.
    struct stat info {};
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    // O_NONBLOCK served only the open and is cleared before the file is used.
    if (!regular || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        // The error is picked before close can overwrite errno.
        const int error = !regular && S_ISDIR(info.st_mode) ? EISDIR : !regular ? FILE_ERROR_NOT_REGULAR : errno;
        close(fd);
        t_last_error = error;
        return false;
    }
    m_fd = fd;
    m_size_at_open = info.st_size;
    return true;
}

// Resetting to -1 makes a second call harmless and keeps a reused descriptor number from being
// closed by mistake.
void File::Close() {
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    m_size_at_open = -1;
}

bool File::Read(void* buffer, uint32_t count, uint32_t* done) {
    return Transfer(m_fd, count, done, true,
                    [&](uint32_t total) { return read(m_fd, static_cast<char*>(buffer) + total, count - total); });
}

bool File::Write(const void* buffer, uint32_t count, uint32_t* done) {
    return Transfer(m_fd, count, done, false, [&](uint32_t total) {
        return write(m_fd, static_cast<const char*>(buffer) + total, count - total);
    });
}

// The offset advances with total, so a partial read continues where it stopped.
bool File::ReadAt(void* buffer, uint32_t count, uint64_t offset, uint32_t* done) const {
    return Transfer(m_fd, count, done, true, [&](uint32_t total) {
        return pread(m_fd, static_cast<char*>(buffer) + total, count - total, static_cast<off_t>(offset + total));
    });
}

bool File::WriteAt(const void* buffer, uint32_t count, uint64_t offset, uint32_t* done) {
    return Transfer(m_fd, count, done, false, [&](uint32_t total) {
        return pwrite(m_fd, static_cast<const char*>(buffer) + total, count - total,
                      static_cast<off_t>(offset + total));
    });
}

int64_t File::Seek(int64_t offset, int origin) {
    const int whence = origin == FILE_SEEK_BEGIN ? SEEK_SET : origin == FILE_SEEK_CURRENT ? SEEK_CUR : SEEK_END;
    // A closed file sets EBADF by hand, so the shared failure path below reports it.
    const off_t position = m_fd >= 0 ? lseek(m_fd, static_cast<off_t>(offset), whence) : (errno = EBADF, -1);
    if (position < 0) {
        Fail();
        return -1;
    }
    return position;
}

// Asks the system each time, so unlike GetSizeAtOpen it follows later growth or truncation.
int64_t File::GetSize() const {
    struct stat info;
    if (m_fd < 0 || fstat(m_fd, &info) != 0) {
        t_last_error = m_fd < 0 ? EBADF : errno;
        return -1;
    }
    return info.st_size;
}

// A size beyond the current end extends the file with zero bytes. The position moves first, so it
// has already changed if the truncation fails.
bool File::SetEnd(uint64_t size) {
    if (m_fd < 0) {
        t_last_error = EBADF;
        return false;
    }
    if (lseek(m_fd, static_cast<off_t>(size), SEEK_SET) < 0 || ftruncate(m_fd, static_cast<off_t>(size)) != 0)
        return Fail();
    return true;
}

bool File::Flush() {
    if (m_fd < 0) {
        t_last_error = EBADF;
        return false;
    }
    return fsync(m_fd) == 0 || Fail();
}

// The target is resolved too, so an existing file that differs only in case is replaced. False can
// also mean that the rename worked but the folder flush failed.
bool RenameFile(const std::string& from, const std::string& to, bool flush_folder) {
    const std::string target = ResolvePath(to);
    if (rename(ResolvePath(from).c_str(), target.c_str()) != 0)
        return Fail();
    return !flush_folder || FlushFolder(target);
}

// unlink removes a link itself, not what it points to.
bool DeleteFile(const std::string& path) {
    return unlink(ResolvePath(path).c_str()) == 0 || Fail();
}

// Because the path is resolved, asking for "Data" when "data" exists fails with EEXIST instead of
// making a second folder.
bool CreateDirectory(const std::string& path) {
    return mkdir(ResolvePath(path).c_str(), 0755) == 0 || Fail();
}

// Follows links, so a link whose target is missing counts as absent.
bool PathExists(const std::string& path) {
    struct stat info;
    return stat(ResolvePath(path).c_str(), &info) == 0;
}

bool IsDirectory(const std::string& path) {
    struct stat info;
    return stat(ResolvePath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// lstat looks at the last component itself; stat would describe the target and never report a
// link.
bool IsSymbolicLink(const std::string& path) {
    struct stat info;
    return lstat(ResolvePath(path).c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool IsRegularFile(const std::string& path) {
    struct stat info;
    return stat(ResolvePath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace platform
