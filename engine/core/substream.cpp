/*
 * Presents part of another stream as a stream of its own, with positions counted from the start of
 * the window. A read is first cut to what the window has left, then translated to a source offset.
 * File sources are read at an explicit offset, while other sources are moved to it first.
 */
#include "engine/core/substream.h"

#include "engine/core/filestream.h"

#include <algorithm>

cSubStream::cSubStream(cStream& source, uint32_t offset, uint32_t size)
    : m_source(&source), m_file_source(dynamic_cast<cFileStream*>(&source)), m_offset(offset), m_size(size) {}

uint32_t cSubStream::Read(void* buffer, uint32_t count) {
    // The subtraction cannot wrap, because the position never passes the size. With size 100 and
    // position 90, a request for 20 bytes becomes 10.
    const uint32_t n = std::min(count, m_size - m_position);
    if (n == 0)
        return 0;
    uint32_t read;
    if (m_file_source) {
        // Positioned: the source's own position is neither used nor moved.
        read = m_file_source->ReadAt(buffer, n, m_offset + m_position);
    } else {
        // Windows over such a source share its one position, so it has to be set again before each
        // read.
        m_source->Seek(static_cast<int32_t>(m_offset + m_position), SEEK_ORIGIN_BEGIN);
        read = m_source->Read(buffer, n);
    }
    // Bounds the advance even if the source reports more than was asked, which keeps the position
    // within the window.
    read = std::min(read, n);
    m_position += read;
    return read;
}

uint32_t cSubStream::Seek(int32_t offset, int32_t origin) {
    m_position = SeekWithin(m_position, m_size, offset, origin);
    return m_position;
}
