/*
 * Copies indices into a buffer object and keeps a record of its current lock. SetIndices does the
 * writing: it grows the buffer if needed, locks from index 0, copies and unlocks. The copy
 * constructor sizes a new buffer of the same usage and format, then passes the source's locked
 * indices through that same path.
 */
#include "engine/render/indexbufferholder.h"

#include <algorithm>
#include <cstring>

IndexBufferHolder::IndexBufferHolder(uint32_t index_count, uint32_t usage)
    : m_buffer(IndexBuffer_D3D7::Create(usage, (index_count >= 1 && index_count <= 65535) ? INDEX_FORMAT_16
                                                                                          : INDEX_FORMAT_32)) {
    m_buffer->Reserve(index_count);
}

IndexBufferHolder::IndexBufferHolder(const IndexBufferHolder& other)
    : m_buffer(IndexBuffer_D3D7::Create(other.m_buffer->m_usage, other.m_buffer->m_format)) {
    m_buffer->Reserve(other.m_buffer->m_reserved);
    m_buffer->Resize(other.m_buffer->m_count);
    // Locking records state in the holder, so even a source that is only read must be writable
    // here.
    auto& source = const_cast<IndexBufferHolder&>(other);
    const void* indices = source.Lock(0);
    if (indices)
        SetIndices(0, indices, source.m_buffer->m_index_size);
    source.Unlock();
}

void* IndexBufferHolder::Lock(uint32_t count) {
    m_locked = m_buffer->Lock(0, count);
    m_lock_first = 0;
    m_lock_count = count;
    return m_locked;
}

void IndexBufferHolder::Unlock() {
    m_locked = nullptr;
    m_buffer->Unlock();
}

void IndexBufferHolder::SetIndices(uint32_t count, const void* indices, uint32_t index_size) {
    if (count == 0)
        count = m_buffer->m_count;
    if (m_buffer->m_count < count)
        m_buffer->Resize(count);
    uint32_t locked_count = count;
    auto* to = static_cast<uint16_t*>(Lock(locked_count));
    // A null source copies nothing, but the buffer has already grown by now.
    if (!to || !indices) {
        Unlock();
        return;
    }
    const uint32_t n = std::min(count, m_lock_count);
    if (index_size == 4) {
        const auto* from = static_cast<const uint8_t*>(indices);
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t value;
            std::memcpy(&value, from + static_cast<size_t>(i) * 4, 4);
            // An index of 70000 is stored as 4464 (70000 - 65536).
            to[i] = static_cast<uint16_t>(value & 0xFFFF);
        }
    } else {
        std::memcpy(to, indices, static_cast<size_t>(n) * 2);
    }
    Unlock();
}
