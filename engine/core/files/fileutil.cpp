#include "engine/core/files/fileutil.h"

#include "engine/core/files/directorylisting.h"
#include "engine/core/files/filestream.h"
#include "engine/core/files/memorystream.h"
#include "engine/core/files/pathinfo.h"
#include "platform/system/directory.h"
#include "platform/system/file.h"

#include <vector>

namespace {

std::vector<std::string>& DirectoryStack() {
    static std::vector<std::string> stack;
    return stack;
}

bool DirectoryExists(const std::string& path) {
    return !cDirectoryListing(path).m_directories.empty();
}

} // namespace

const std::string& GetCurrentDir() {
    static std::string current;
    current = platform::GetCurrentDirectory();
    return current;
}

bool PushCurrentDir(const std::string& path) {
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
    if (path.empty() || DirectoryExists(path))
        return;
    const cPathInfo info(path);
    if (!info.m_directory.empty())
        CreateDirectories(info.m_directory);
    platform::CreateDirectory(path);
}

std::string StringToLower(const std::string& text) {
    std::string result = text;
    for (char& c : result)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return result;
}

bool ReplaceFile(const std::string& path, cMemoryStream& data) {
    const std::string temporary = path + ".tmp";
    bool written = false;
    {
        cFileStream file(temporary, platform::FILE_CREATE_ALWAYS, platform::FILE_ACCESS_WRITE,
                         platform::FILE_SHARE_NONE);
        if (!file.IsOpen())
            return false;
        written = file.Write(data.GetData(), data.GetSize()) == data.GetSize() && file.Flush();
    }
    if (written && platform::RenameFile(temporary, path))
        return true;
    platform::DeleteFile(temporary);
    return false;
}
