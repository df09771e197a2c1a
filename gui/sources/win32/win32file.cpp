#include "gui/sources/win32/win32file.h"

#include "engine/core/logger.h"

namespace {

uint32_t ToPosition(int64_t position) {
    return position < 0 ? INVALID_SET_FILE_POINTER : static_cast<uint32_t>(position);
}

} // namespace

cWin32File::cWin32File(const std::string& path, uint32_t access, uint32_t share, uint32_t disposition) {
    if (m_handle.Open(path, disposition, access, share))
        return;
    // The message names the path as the program wrote it (backslashes kept) and the system's error
    // code (errno here) in hexadecimal. Nothing is raised: the owner simply stays invalid and the
    // stream over it transfers nothing.
    const unsigned error = static_cast<unsigned>(platform::LastFileError());
    const char* name = path.c_str();
    QV_LOG_ERROR("Could not open file: %s error: %x", name, error);
}

bool cWin32File::Read(void* buffer, uint32_t count, uint32_t* read) {
    return m_handle.Read(buffer, count, read);
}

bool cWin32File::Write(const void* buffer, uint32_t count, uint32_t* written) {
    return m_handle.Write(buffer, count, written);
}

bool cWin32File::ReadAt(void* buffer, uint32_t count, uint32_t offset, uint32_t* read) const {
    return m_handle.ReadAt(buffer, count, offset, read);
}

uint32_t cWin32File::Seek(int32_t offset, int32_t origin) {
    return ToPosition(m_handle.Seek(offset, origin));
}

bool cWin32File::SetEnd(uint32_t size) {
    return m_handle.SetEnd(size);
}

uint32_t cWin32File::GetSize() const {
    const int64_t size = m_handle.GetSize();
    return size < 0 ? 0 : static_cast<uint32_t>(size);
}

bool cWin32File::Flush() {
    return m_handle.Flush();
}

cSharedPtr<cWin32File> OpenWin32File(const std::string& path, uint32_t disposition, uint32_t access, uint32_t share) {
    cSharedPtr<cWin32File> file(new cWin32File(path, access, share, disposition));
    if (!file->IsValid())
        file.Reset();
    return file;
}
