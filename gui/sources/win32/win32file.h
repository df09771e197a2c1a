// cWin32File: the owner of one open file, with the open modes of the stream layer. The handle is
// closed with the object; a file that could not be opened is invalid and every operation fails.
//
// The file keeps its own position and one buffer of FILE_BUFFER_SIZE bytes, shared by every stream over
// it. Reads fill the buffer from the position, so small reads and seeks inside the buffer cost no system
// call. Files the object creates (dispositions 0 and 1) also gather small writes in the buffer; they are
// written before a seek, a size query, a read, a positioned read, a flush and the close. Files opened to
// be kept or appended to (the log) write every call through, so what was written is on the file at once.
// Every transfer is positioned (pread and pwrite), so the system's own file position is never used.
//
// Layer: the engine core, although the file stands among the GUI's sources; it may include only the
// core and the platform.
#pragma once

#include "engine/core/sharedptr.h"
#include "platform/system/file.h"

#include <cstdint>
#include <memory>
#include <string>

constexpr uint32_t INVALID_SET_FILE_POINTER = 0xFFFFFFFFu;
constexpr uint32_t FILE_BUFFER_SIZE = 64 * 1024;

class cWin32File {
public:
    // Disposition 0 create always, 1 create new, 2 open always, other open existing; access bits
    // 1 execute, 2 read, 4 write; share bits are accepted. Logs when the file cannot be opened.
    cWin32File(const std::string& path, uint32_t access, uint32_t share, uint32_t disposition);
    // Writes what the buffer still holds.
    ~cWin32File();
    cWin32File(const cWin32File&) = delete;
    cWin32File& operator=(const cWin32File&) = delete;

    bool IsValid() const { return m_handle.IsOpen(); }

    bool Read(void* buffer, uint32_t count, uint32_t* read = nullptr);
    // A buffered write reports success at once; a failure shows in the next write and in Flush.
    bool Write(const void* buffer, uint32_t count, uint32_t* written = nullptr);
    // Reads at an absolute offset without moving the position. Takes neither the buffer nor the position,
    // so threads may read different stretches of a file that is only read.
    bool ReadAt(void* buffer, uint32_t count, uint32_t offset, uint32_t* read = nullptr);
    // Origin 0 from the start, 1 from the position, any other from the end; returns the new position
    // or INVALID_SET_FILE_POINTER (a position before the start, which leaves the position).
    uint32_t Seek(int32_t offset, int32_t origin);
    // Moves the position to size and sets the end of the file there.
    bool SetEnd(uint32_t size);
    uint32_t GetSize();
    // The whole size, which GetSize cuts to 32 bits.
    uint64_t GetFullSize();
    // Writes the buffered bytes to the file; false when they, or an earlier buffered write, failed.
    bool FlushBuffer();
    // FlushBuffer, then writes the data through to the disk.
    bool Flush();

private:
    // Drops bytes held for reading (not written ones).
    void DropReadBuffer();
    bool FillAndCopy(uint8_t* out, uint32_t count, uint32_t* copied);

    platform::File m_handle;
    bool m_writable = false;
    bool m_buffer_writes = false;
    // The size the open found, valid until the file is first read, written or truncated.
    bool m_size_from_open = true;
    // A buffered write could not be written: later writes and Flush fail.
    bool m_write_failed = false;
    uint64_t m_position = 0;
    std::unique_ptr<uint8_t[]> m_buffer;
    uint64_t m_buffer_start = 0;  // file offset of the buffer's first byte
    uint32_t m_buffer_length = 0; // bytes the buffer holds
    bool m_buffer_dirty = false;  // they were written and are not on the file yet
};

// Opens a file; an empty reference when it could not be opened.
cSharedPtr<cWin32File> OpenWin32File(const std::string& path, uint32_t disposition, uint32_t access, uint32_t share);
