/*
 * Serves reads from a fixed stretch of another stream, keeping a position relative to the window.
 * Read trims the request to the window, then either seeks and reads the source or, for a file
 * stream, goes through ReadFile and its buffer. Only Read and Seek move the position.
 */
#include "engine/core/files/substream.h"

#include "engine/core/files/filestream.h"

#include <algorithm>
#include <cstring>

cSubStream::cSubStream(cStream& source, uint32_t offset, uint32_t size)
    : m_source(&source), m_file_source(dynamic_cast<cFileStream*>(&source)), m_offset(offset), m_size(size) {}

uint32_t cSubStream::Read(void* buffer, uint32_t count) {
    // Seek clamps the position and reads advance it by at most n, so this subtraction cannot wrap.
    const uint32_t n = std::min(count, m_size - m_position);
    if (n == 0)
        return 0;
    uint32_t read;
    if (m_file_source) {
        read = ReadFile(static_cast<uint8_t*>(buffer), n);
    } else {
        m_source->Seek(static_cast<int32_t>(m_offset + m_position), SEEK_ORIGIN_BEGIN);
        read = std::min(m_source->Read(buffer, n), n);
    }
    m_position += read;
    return read;
}

uint32_t cSubStream::ReadFile(uint8_t* out, uint32_t count) {
    uint32_t total = 0;
    // The first test keeps the subtraction from wrapping; an empty buffer has length 0 and never
    // matches.
    if (m_position >= m_buffer_start && m_position - m_buffer_start < m_buffer_length) {
        const uint32_t at = m_position - m_buffer_start;
        total = std::min(count, m_buffer_length - at);
        std::memcpy(out, m_buffer.get() + at, total);
    }
    if (total == count)
        return total;
    // Positioned: the source's own position is neither used nor moved.
    const uint32_t position = m_position + total;
    const uint32_t rest = count - total;
    const uint32_t capacity = std::min(SUB_STREAM_BUFFER_SIZE, m_size);
    // A request as large as the buffer goes straight to the caller's memory and leaves the buffer
    // as it was.
    if (rest >= capacity)
        return total + std::min(m_file_source->ReadAt(out + total, rest, m_offset + position), rest);
    if (!m_buffer)
        m_buffer.reset(new uint8_t[capacity]);
    // Filling stops at the window's end: size 100000 and position 90000 want 10000 bytes, not
    // 32768.
    const uint32_t wanted = std::min(capacity, m_size - position);
    m_buffer_start = position;
    m_buffer_length = std::min(m_file_source->ReadAt(m_buffer.get(), wanted, m_offset + position), wanted);
    const uint32_t copied = std::min(rest, m_buffer_length);
    std::memcpy(out + total, m_buffer.get(), copied);
    return total + copied;
}

uint32_t cSubStream::Seek(int32_t offset, int32_t origin) {
    m_position = SeekWithin(m_position, m_size, offset, origin);
    return m_position;
}
