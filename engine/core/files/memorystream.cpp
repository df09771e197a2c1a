#include "engine/core/files/memorystream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

cMemoryStream::cMemoryStream(cStream& source) {
    ReadAllFrom(source);
}

cMemoryStream::cMemoryStream(const cMemoryStream& other) : cStream() {
    SetSize(other.m_size);
    if (m_size)
        std::memcpy(m_data, other.m_data, m_size);
}

cMemoryStream::~cMemoryStream() {
    std::free(m_data);
}

uint8_t* cMemoryStream::TakeData() {
    uint8_t* data = m_data;
    m_data = nullptr;
    m_position = 0;
    m_size = 0;
    m_capacity = 0;
    return data;
}

void cMemoryStream::SetSize(uint32_t size) {
    if (size == m_size)
        return;
    if (size == 0) {
        std::free(m_data);
        m_data = nullptr;
        m_capacity = 0;
    } else if (size > m_capacity || size <= m_capacity / 2) {
        // Growth at least doubles the block, so that a run of writes reallocates only now and then; a
        // stream cut to half its block or less gives the rest back.
        const uint32_t capacity =
            size > m_capacity ? std::max<uint32_t>(size, std::min<uint64_t>(uint64_t(m_capacity) * 2, 0xFFFFFFFFu))
                              : size;
        void* block = std::realloc(m_data, capacity);
        if (!block)
            throw std::bad_alloc();
        m_data = static_cast<uint8_t*>(block);
        m_capacity = capacity;
    }
    m_size = size;
    m_position = std::min(m_position, m_size);
}

uint32_t cMemoryStream::Read(void* buffer, uint32_t count) {
    const uint32_t n = std::min(count, m_size - m_position);
    if (n == 0)
        return 0;
    std::memcpy(buffer, m_data + m_position, n);
    m_position += n;
    return n;
}

uint32_t cMemoryStream::Write(const void* buffer, uint32_t count) {
    // A count that would take the end past 4 GiB writes nothing.
    if (count == 0 || count > 0xFFFFFFFFu - m_position)
        return 0;
    if (count > m_size - m_position)
        SetSize(m_position + count);
    std::memcpy(m_data + m_position, buffer, count);
    m_position += count;
    return count;
}

uint32_t cMemoryStream::Seek(int32_t offset, int32_t origin) {
    m_position = SeekWithin(m_position, m_size, offset, origin);
    return m_position;
}

void cMemoryStream::CopyFrom(cStream& source, uint32_t count) {
    if (count == 0)
        return;
    const uint32_t n = std::min(CopyCount(source, count), 0xFFFFFFFFu - m_position);
    if (n == 0)
        return;
    const uint32_t old_size = m_size;
    if (n > m_size - m_position)
        SetSize(m_position + n);
    // A source that delivers fewer bytes than it announced leaves no unread bytes behind the copy.
    const uint32_t read = source.Read(m_data + m_position, n);
    if (read < n && m_size > old_size)
        SetSize(std::max(old_size, m_position + read));
    m_position += read;
}

void cMemoryStream::ReadAllFrom(cStream& source) {
    SetSize(source.GetSize());
    source.Seek(0, SEEK_ORIGIN_BEGIN);
    const uint32_t read = m_size ? source.Read(m_data, m_size) : 0;
    if (read < m_size)
        SetSize(read);
    Seek(0, SEEK_ORIGIN_BEGIN);
}
