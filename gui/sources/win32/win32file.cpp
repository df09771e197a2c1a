/*
 * Carries out positioned file access through a single buffer that holds either bytes read ahead or
 * bytes waiting to be written, with m_buffer_dirty telling which. Read, Seek, SetEnd and the size
 * queries go through FlushBuffer first, so they see the file with pending writes in place. Write
 * drops read bytes before it touches the buffer. Once a pending write fails, m_write_failed stays
 * set and later reads, writes and seeks are refused.
 */
#include "gui/sources/win32/win32file.h"

#include "engine/core/log/logger.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

// The open failure is logged from line 21 of this file, which the log entry names.

cWin32File::cWin32File(const std::string& path, uint32_t access, uint32_t share, uint32_t disposition) {
    m_writable = (access & platform::FILE_ACCESS_WRITE) != 0;
    m_buffer_writes = disposition == platform::FILE_CREATE_ALWAYS || disposition == platform::FILE_CREATE_NEW;
    if (m_handle.Open(path, disposition, access, share))
        return;

    // The path as the program wrote it, errno in hexadecimal, and a folder, pipe or device named as such.
    // Nothing is raised: the owner stays invalid and the stream over it transfers nothing.
    const int error = platform::LastFileError();
    const char* kind = error == EISDIR || error == platform::FILE_ERROR_NOT_REGULAR ? " (not a regular file)" : "";
    QV_LOG_ERROR("Could not open file: %s error: %x%s", path.c_str(), static_cast<unsigned>(error), kind);
}

cWin32File::~cWin32File() {
    // The result is lost here; an owner that must know whether the last bytes arrived calls
    // FlushBuffer or Flush first. The handle is still open, as members are destroyed after this
    // body.
    FlushBuffer();
}

void cWin32File::DropReadBuffer() {
    if (!m_buffer_dirty)
        m_buffer_length = 0;
}

bool cWin32File::FlushBuffer() {
    if (!m_buffer_dirty)
        return !m_write_failed;
    uint32_t done = 0;
    if (!m_handle.WriteAt(m_buffer.get(), m_buffer_length, m_buffer_start, &done))
        m_write_failed = true;
    // Cleared after a failure too: the bytes are given up, not retried, and only m_write_failed
    // remembers them. A clean buffer returns earlier and keeps its read bytes.
    m_buffer_dirty = false;
    m_buffer_length = 0;
    return !m_write_failed;
}

bool cWin32File::FillAndCopy(uint8_t* out, uint32_t count, uint32_t* copied) {
    if (!m_buffer)
        m_buffer.reset(new uint8_t[FILE_BUFFER_SIZE]);
    uint32_t got = 0;
    // Asks for a whole buffer whatever count is, so that the next small reads are served from
    // memory.
    const bool ok = m_handle.ReadAt(m_buffer.get(), FILE_BUFFER_SIZE, m_position, &got);
    m_buffer_start = m_position;
    m_buffer_length = got;
    *copied = std::min(count, got);
    std::memcpy(out, m_buffer.get(), *copied);
    return ok;
}

bool cWin32File::Read(void* buffer, uint32_t count, uint32_t* read) {
    if (read)
        *read = 0;
    if (!FlushBuffer())
        return false;
    m_size_from_open = false;
    auto* out = static_cast<uint8_t*>(buffer);
    uint32_t total = 0;
    // Pending writes were flushed above, so a match here is read data. With a buffer of 65536
    // bytes from offset 0, position 65000 and count 1000, 536 bytes come from the buffer and the
    // other 464 from a refill at 65536.
    if (m_position >= m_buffer_start && m_position < m_buffer_start + m_buffer_length) {
        const uint64_t at = m_position - m_buffer_start;
        total = static_cast<uint32_t>(std::min<uint64_t>(count, m_buffer_length - at));
        std::memcpy(out, m_buffer.get() + at, total);
        m_position += total;
    }
    bool ok = true;
    if (total < count) {
        const uint32_t rest = count - total;
        uint32_t got = 0;
        // A request as large as the buffer goes straight into the caller's memory.
        if (rest >= FILE_BUFFER_SIZE)
            ok = m_handle.ReadAt(out + total, rest, m_position, &got);
        else
            ok = FillAndCopy(out + total, rest, &got);
        m_position += got;
        total += got;
    }
    if (read)
        *read = total;
    return ok;
}

bool cWin32File::Write(const void* buffer, uint32_t count, uint32_t* written) {
    if (written)
        *written = 0;
    if (!IsValid() || !m_writable || m_write_failed)
        return false;
    if (count == 0)
        return true;
    m_size_from_open = false;
    DropReadBuffer();
    if (!m_buffer_writes || count >= FILE_BUFFER_SIZE) {
        // Pending bytes must go out first; written later, they could overwrite newer data at the
        // same offsets.
        if (!FlushBuffer())
            return false;
        uint32_t done = 0;
        const bool ok = m_handle.WriteAt(buffer, count, m_position, &done);
        m_position += done;
        if (written)
            *written = done;
        return ok;
    }
    // Only a write that starts where the pending bytes end, and still fits, is appended. With
    // 65530 bytes pending, 10 more would make 65540, so the buffer is flushed and restarted at the
    // position.
    const bool follows =
        m_buffer_dirty && m_position == m_buffer_start + m_buffer_length && m_buffer_length + count <= FILE_BUFFER_SIZE;
    if (!follows) {
        if (!FlushBuffer())
            return false;
        if (!m_buffer)
            m_buffer.reset(new uint8_t[FILE_BUFFER_SIZE]);
        m_buffer_start = m_position;
        m_buffer_length = 0;
        m_buffer_dirty = true;
    }
    std::memcpy(m_buffer.get() + m_buffer_length, buffer, count);
    m_buffer_length += count;
    m_position += count;
    if (written)
        *written = count;
    return true;
}

bool cWin32File::ReadAt(void* buffer, uint32_t count, uint32_t offset, uint32_t* read) {
    if (read)
        *read = 0;
    // Testing the dirty flag first leaves a clean file's state untouched, and lets positioned
    // reads go on after an earlier write failure.
    if (m_buffer_dirty && !FlushBuffer())
        return false;
    return m_handle.ReadAt(buffer, count, offset, read);
}

uint32_t cWin32File::Seek(int32_t offset, int32_t origin) {
    if (!IsValid() || !FlushBuffer())
        return INVALID_SET_FILE_POINTER;
    int64_t base = static_cast<int64_t>(m_position);
    if (origin == platform::FILE_SEEK_BEGIN)
        base = 0;
    else if (origin != platform::FILE_SEEK_CURRENT)
        base = m_size_from_open ? m_handle.GetSizeAtOpen() : m_handle.GetSize();
    const int64_t target = base + offset;
    if (base < 0 || target < 0)
        return INVALID_SET_FILE_POINTER;
    m_position = static_cast<uint64_t>(target);
    return static_cast<uint32_t>(target);
}

bool cWin32File::SetEnd(uint32_t size) {
    if (!FlushBuffer())
        return false;
    m_size_from_open = false;
    // Bytes read ahead may lie past the new end, so they are dropped.
    m_buffer_length = 0;
    if (!m_handle.SetEnd(size))
        return false;
    m_position = size;
    return true;
}

uint32_t cWin32File::GetSize() {
    FlushBuffer();
    const int64_t size = m_size_from_open ? m_handle.GetSizeAtOpen() : m_handle.GetSize();
    return size < 0 ? 0 : static_cast<uint32_t>(size);
}

uint64_t cWin32File::GetFullSize() {
    FlushBuffer();
    const int64_t size = m_size_from_open ? m_handle.GetSizeAtOpen() : m_handle.GetSize();
    return size < 0 ? 0 : static_cast<uint64_t>(size);
}

bool cWin32File::Flush() {
    const bool written = FlushBuffer();
    // The handle's flush stands first so that it runs even when the buffered write failed.
    return m_handle.Flush() && written;
}

// Disposition comes second here but last in the constructor; all three are uint32_t, so a swap
// compiles silently.
cSharedPtr<cWin32File> OpenWin32File(const std::string& path, uint32_t disposition, uint32_t access, uint32_t share) {
    cSharedPtr<cWin32File> file(new cWin32File(path, access, share, disposition));
    if (!file->IsValid())
        file.Reset();
    return file;
}
