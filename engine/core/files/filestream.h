// cFileStream: a stream over a file of the system. An empty file stream (the file could not be opened)
// transfers nothing and answers 0; a file stream never reports its end. Buffering, the position and the
// positioned reads belong to the shared cWin32File, so streams over one file see one position.
#pragma once

#include "engine/core/files/stream.h"
#include "engine/core/sharedptr.h"
#include "gui/sources/win32/win32file.h"

#include <cstdint>
#include <string>

class cFileStream : public cStream {
public:
    // Opens path with a disposition, access bits and share bits (see cWin32File).
    cFileStream(const std::string& path, uint32_t disposition, uint32_t access, uint32_t share);
    explicit cFileStream(cSharedPtr<cWin32File> file);
    ~cFileStream() override = default;

    bool IsOpen() const { return static_cast<bool>(m_file); }

    bool IsEnd() override { return false; }
    uint32_t GetSize() override;
    // Ends the file at size; the position is left there.
    void SetSize(uint32_t size) override;
    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t Write(const void* buffer, uint32_t count) override;
    // Origin 0 from the start, 1 from the position, any other from the end.
    uint32_t Seek(int32_t offset, int32_t origin) override;

    // Reads at an absolute offset without moving the position; returns the bytes read.
    uint32_t ReadAt(void* buffer, uint32_t count, uint32_t offset);
    // Hands buffered writes to the file; false for an empty stream or a failed write.
    bool FlushBuffer();
    // FlushBuffer, then writes the data through to the disk; false for an empty stream or a failure.
    bool Flush();

    const cSharedPtr<cWin32File>& GetFile() const { return m_file; }

private:
    cSharedPtr<cWin32File> m_file;
};
