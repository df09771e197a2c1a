/*
 * Forwards stream calls to a shared file object and turns its success flags into byte counts. Each
 * call checks for a missing file first, so a stream whose open failed can be used without a test
 * by the caller.
 */
#include "engine/core/files/filestream.h"

#include <utility>

cFileStream::cFileStream(const std::string& path, uint32_t disposition, uint32_t access, uint32_t share)
    : m_file(OpenWin32File(path, disposition, access, share)) {}

cFileStream::cFileStream(cSharedPtr<cWin32File> file) : m_file(std::move(file)) {
    // Dropping an invalid file here lets IsOpen and the other methods test the pointer alone.
    if (m_file && !m_file->IsValid())
        m_file.Reset();
}

uint32_t cFileStream::GetSize() {
    return m_file ? m_file->GetSize() : 0;
}

void cFileStream::SetSize(uint32_t size) {
    if (m_file)
        m_file->SetEnd(size);
}

uint32_t cFileStream::Read(void* buffer, uint32_t count) {
    uint32_t read = 0;
    // A failed read answers 0 even if the file object had counted some bytes.
    if (!m_file || !m_file->Read(buffer, count, &read))
        return 0;
    return read;
}

uint32_t cFileStream::Write(const void* buffer, uint32_t count) {
    uint32_t written = 0;
    if (!m_file || !m_file->Write(buffer, count, &written))
        return 0;
    return written;
}

uint32_t cFileStream::Seek(int32_t offset, int32_t origin) {
    return m_file ? m_file->Seek(offset, origin) : 0;
}

uint32_t cFileStream::ReadAt(void* buffer, uint32_t count, uint32_t offset) {
    uint32_t read = 0;
    if (!m_file || !m_file->ReadAt(buffer, count, offset, &read))
        return 0;
    return read;
}

bool cFileStream::FlushBuffer() {
    return m_file && m_file->FlushBuffer();
}

bool cFileStream::Flush() {
    return m_file && m_file->Flush();
}
