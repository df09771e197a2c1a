// Files over POSIX. Paths come in the program's backslash form ("data\gui\fade.xml") and are turned into
// system paths right before each call; a name that does not exist under its exact case is looked up
// case-insensitively, one path component at a time (content is authored for a case-insensitive system).
#pragma once

#include <cerrno>
#include <cstdint>
#include <string>

namespace platform {

// Open dispositions, as the stream layer passes them.
enum : uint32_t {
    FILE_CREATE_ALWAYS = 0, // create or truncate
    FILE_CREATE_NEW = 1,    // create; fail when the file exists
    FILE_OPEN_ALWAYS = 2,   // open or create; never truncates
    FILE_OPEN_EXISTING = 3, // any other value: open; fail when missing
};
// Access bits. Execute is accepted and ignored; so are the share bits. NO_LINK refuses a path whose last
// component is a symbolic link (ELOOP) instead of opening what it points to.
enum : uint32_t { FILE_ACCESS_EXECUTE = 1, FILE_ACCESS_READ = 2, FILE_ACCESS_WRITE = 4, FILE_ACCESS_NO_LINK = 8 };
enum : uint32_t { FILE_SHARE_NONE = 0, FILE_SHARE_READ = 1, FILE_SHARE_WRITE = 2 };
// Seek origins.
enum : int { FILE_SEEK_BEGIN = 0, FILE_SEEK_CURRENT = 1, FILE_SEEK_END = 2 };

// "\home\u\x" -> "/home/u/x", "data\gui" -> "data/gui". No lookup.
std::string ToSystemPath(const std::string& path);
// "/home/u/x" -> "\home\u\x": system paths take the program's form when they come in.
std::string FromSystemPath(const std::string& path);
// The system path of a program path: exact when it exists, else every missing component is matched
// case-insensitively (ASCII) in its parent; components that match nothing are kept as written.
std::string ResolvePath(const std::string& path);

// The errno of the last failed call of this layer on this thread; FILE_ERROR_NOT_REGULAR when an open
// found a named pipe, a device or a socket.
int LastFileError();
// Puts back an error code that a later call (a clean-up) has replaced.
void SetLastFileError(int error);
constexpr int FILE_ERROR_NOT_REGULAR = ENODEV;

// One open file descriptor, closed by the destructor.
class File {
public:
    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;

    // Opens with a disposition, access bits and share bits (ignored). Only regular files are opened: a
    // folder is refused with EISDIR, anything else with FILE_ERROR_NOT_REGULAR, and neither blocks.
    bool Open(const std::string& path, uint32_t disposition, uint32_t access, uint32_t share);
    bool IsOpen() const { return m_fd >= 0; }
    void Close();

    // Reads up to count bytes at the position (retrying interrupted and partial reads); done gets the count.
    bool Read(void* buffer, uint32_t count, uint32_t* done);
    // Writes count bytes at the position; done gets the count written.
    bool Write(const void* buffer, uint32_t count, uint32_t* done);
    // Reads at an absolute offset without using or moving the shared position (safe across threads).
    bool ReadAt(void* buffer, uint32_t count, uint64_t offset, uint32_t* done) const;
    // Writes count bytes at an absolute offset without using or moving the position.
    bool WriteAt(const void* buffer, uint32_t count, uint64_t offset, uint32_t* done);
    // Moves the position; returns the new position or -1.
    int64_t Seek(int64_t offset, int origin);
    // Size in bytes; -1 on failure.
    int64_t GetSize() const;
    // The size the file had when it was opened (the open checks it anyway).
    int64_t GetSizeAtOpen() const { return m_size_at_open; }
    // Moves the position to size and ends the file there.
    bool SetEnd(uint64_t size);
    // Writes the file's data through to the disk (fsync).
    bool Flush();

    int GetDescriptor() const { return m_fd; }

private:
    int m_fd = -1;
    int64_t m_size_at_open = -1;
};

// Renames, replacing an existing target atomically, and flushes the target's folder so that the new
// name is on the disk (unless flush_folder is false).
bool RenameFile(const std::string& from, const std::string& to, bool flush_folder = true);
// Flushes the folder that holds path, as RenameFile does after the rename.
bool FlushFolderOf(const std::string& path);
bool DeleteFile(const std::string& path);
// Creates one directory (mode 0755); the parent must exist.
bool CreateDirectory(const std::string& path);
// A file or directory exists at the path (after the case-insensitive lookup).
bool PathExists(const std::string& path);
bool IsDirectory(const std::string& path);
// The path itself (after the case-insensitive lookup) is a symbolic link.
bool IsSymbolicLink(const std::string& path);
bool IsRegularFile(const std::string& path);

} // namespace platform
