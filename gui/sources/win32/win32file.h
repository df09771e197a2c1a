// cWin32File: the owner of one open file, with the open modes of the stream layer. The handle is
// closed with the object; a file that could not be opened is invalid and every operation fails.
#pragma once

#include "engine/core/sharedptr.h"
#include "platform/file.h"

#include <cstdint>
#include <string>

constexpr uint32_t INVALID_SET_FILE_POINTER = 0xFFFFFFFFu;

class cWin32File {
public:
    // Disposition 0 create always, 1 create new, 2 open always, other open existing; access bits
    // 1 execute, 2 read, 4 write; share bits are accepted. Logs when the file cannot be opened.
    cWin32File(const std::string& path, uint32_t access, uint32_t share, uint32_t disposition);
    ~cWin32File() = default;

    bool IsValid() const { return m_handle.IsOpen(); }

    bool Read(void* buffer, uint32_t count, uint32_t* read = nullptr);
    bool Write(const void* buffer, uint32_t count, uint32_t* written = nullptr);
    // Reads at an absolute offset without moving the file position.
    bool ReadAt(void* buffer, uint32_t count, uint32_t offset, uint32_t* read = nullptr) const;
    // Origin 0 from the start, 1 from the position, any other from the end; returns the new position
    // or INVALID_SET_FILE_POINTER.
    uint32_t Seek(int32_t offset, int32_t origin);
    // Moves the position to size and sets the end of the file there.
    bool SetEnd(uint32_t size);
    uint32_t GetSize() const;
    // Writes the data through to the disk.
    bool Flush();

private:
    platform::File m_handle;
};

// Opens a file; an empty reference when it could not be opened.
cSharedPtr<cWin32File> OpenWin32File(const std::string& path, uint32_t disposition, uint32_t access, uint32_t share);
