/*
 * Gathers the file operations that the rest of the program calls: the current directory and its
 * stack, folder creation, bounded whole-file reads and replacement of a file by way of a temporary
 * one. Replacement writes beside the target and renames only after the write succeeded, so a
 * failure before that leaves the old file as it was.
 */
#include "engine/core/files/fileutil.h"

#include "engine/core/files/directorylisting.h"
#include "engine/core/files/filestream.h"
#include "engine/core/files/memorystream.h"
#include "engine/core/files/pathinfo.h"
#include "engine/core/log/logger.h"
#include "platform/system/clock.h"
#include "platform/system/directory.h"
#include "platform/system/file.h"

#include <ctime>
#include <vector>

namespace {

std::vector<std::string>& DirectoryStack() {
    static std::vector<std::string> stack;
    return stack;
}

bool DirectoryExists(const std::string& path) {
    // The path itself serves as the pattern, and a plain file of that name does not count because
    // only the directories are looked at.
    return !cDirectoryListing(path).m_directories.empty();
}

} // namespace

const std::string& GetCurrentDir() {
    // The returned reference is to this one string, which the next call overwrites; a caller that
    // needs the value longer must copy it.
    static std::string current;
    current = platform::GetCurrentDirectory();
    return current;
}

bool PushCurrentDir(const std::string& path) {
    // Pushed even when the change below fails, so each push needs its pop whatever the result.
    DirectoryStack().push_back(GetCurrentDir());
    return SetCurrentDir(path);
}

void PopCurrentDir() {
    std::vector<std::string>& stack = DirectoryStack();
    if (stack.empty())
        return;
    SetCurrentDir(stack.back());
    stack.pop_back();
}

bool SetCurrentDir(const std::string& path) {
    return platform::SetCurrentDirectory(path);
}

bool DeleteFileAt(const std::string& path) {
    return platform::DeleteFile(path);
}

void CreateDirectories(const std::string& path) {
    // Ends the recursion. For a\b\c with only a present, the call for a returns here, then a\b and
    // a\b\c are created in that order.
    if (path.empty() || DirectoryExists(path))
        return;
    const cPathInfo info(path);
    if (!info.m_directory.empty())
        CreateDirectories(info.m_directory);
    platform::CreateDirectory(path);
}

std::string StringToLower(const std::string& text) {
    std::string result = text;
    // Only the ASCII letters change, whatever the locale; other bytes pass through.
    for (char& c : result)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return result;
}

FileReadResult ReadWholeFile(const std::string& path, uint64_t max_size, cMemoryStream& bytes) {
    bytes.SetSize(0);
    if (!platform::PathExists(path))
        return FileReadResult::MISSING;
    cFileStream file(path, platform::FILE_OPEN_EXISTING, platform::FILE_ACCESS_READ, platform::FILE_SHARE_WRITE);
    if (!file.IsOpen())
        return FileReadResult::FAILED;
    // The 64-bit size is compared with the limit before it is narrowed, so max_size must itself
    // fit in 32 bits for the cast to keep the value.
    const uint64_t size = file.GetFile()->GetFullSize();
    if (size == 0)
        return FileReadResult::EMPTY;
    if (size > max_size)
        return FileReadResult::TOO_LARGE;
    const auto length = static_cast<uint32_t>(size);
    bytes.SetSize(length);
    bytes.Seek(0, SEEK_ORIGIN_BEGIN);
    file.Seek(0, SEEK_ORIGIN_BEGIN);
    // A short read counts as a failure, yet bytes keeps its full length then, so callers must go
    // by the result and not by the size.
    if (file.Read(bytes.GetData(), length) != length)
        return FileReadResult::FAILED;
    return FileReadResult::READ;
}

bool ReplaceFile(const std::string& path, const std::function<bool(cStream&)>& write) {
    const std::string temporary = path + ".tmp";
    // What an earlier run left at the temporary name must not stop this write: a file or a link goes, a
    // folder (which may hold something of the user's) is moved aside.
    if (platform::IsDirectory(temporary) && !platform::IsSymbolicLink(temporary)) {
        const std::string aside = AsideName(temporary);
        if (platform::RenameFile(temporary, aside))
            QV_LOG_WARNING("%s stood in the way of a save; moved aside to %s", temporary.c_str(), aside.c_str());
    } else if (platform::PathExists(temporary) || platform::IsSymbolicLink(temporary)) {
        platform::DeleteFile(temporary);
    }
    // Asked before the rename, after which the path would exist in either case.
    const bool replaces = platform::PathExists(path);
    bool written = false;
    {
        // The inner block closes the file before the rename, which its exclusive sharing could
        // otherwise block.
        cFileStream file(temporary, platform::FILE_CREATE_NEW,
                         platform::FILE_ACCESS_READ | platform::FILE_ACCESS_WRITE | platform::FILE_ACCESS_NO_LINK,
                         platform::FILE_SHARE_NONE);
        // When an old file is about to be lost, the new data must be on the disk first; a new file
        // has nothing to lose and only empties its buffer.
        written = file.IsOpen() && write(file) && (replaces ? file.Flush() : file.FlushBuffer());
    }
    if (written && platform::RenameFile(temporary, path, false)) {
        // The new file is already in place, so a failed folder flush is logged and the save still
        // counts as done.
        if (replaces && !platform::FlushFolderOf(path))
            QV_LOG_WARNING("%s is written, but its folder could not be flushed error: %x", path.c_str(),
                           static_cast<unsigned>(platform::LastFileError()));
        return true;
    }
    // Saved because the cleanup calls may set an error of their own, while the caller should see
    // why the save failed.
    const int error = platform::LastFileError();
    if (platform::PathExists(temporary))
        platform::DeleteFile(temporary);
    platform::SetLastFileError(error);
    return false;
}

bool ReplaceFile(const std::string& path, cMemoryStream& data) {
    // A partial write returns false, which drops the temporary file and keeps the target.
    return ReplaceFile(path, [&](cStream& out) { return out.Write(data.GetData(), data.GetSize()) == data.GetSize(); });
}

int LastFileErrorCode() {
    return platform::LastFileError();
}

bool PathExistsAt(const std::string& path) {
    return platform::PathExists(path);
}

bool RenameFileAt(const std::string& from, const std::string& to) {
    return platform::RenameFile(from, to);
}

std::string AsideName(const std::string& path) {
    char stamp[32];
    const std::tm local = platform::LocalTime(std::time(nullptr));
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string aside = path + ".bad-" + stamp;
    // Two names made within one second would collide, so the second gets -2, the next -3, until
    // one is free.
    for (int n = 2; platform::PathExists(aside) || platform::IsSymbolicLink(aside); ++n)
        aside = path + ".bad-" + stamp + "-" + std::to_string(n);
    return aside;
}
