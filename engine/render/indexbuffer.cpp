/*
 * Keeps indices in a byte array in system memory: the base class tracks counts, and the D3D7 class
 * scales them to bytes. Lock and Overwrite hand out pointers into that array, which a later growth
 * can invalidate.
 */
#include "engine/render/indexbuffer.h"

#include "engine/render/rendersystem.h"

#include <cstddef>

void IndexBuffer::Reserve(uint32_t count) {
    m_reserved = count;
    if (m_count > count)
        m_count = count;
}

void* IndexBuffer::Overwrite(uint32_t count) {
    Resize(count);
    uint32_t locked = count;
    return count ? Lock(0, locked) : nullptr;
}

void IndexBuffer::Resize(uint32_t count) {
    if (count > m_reserved)
        Reserve(count);
    m_count = count;
}

IndexBuffer_D3D7* IndexBuffer_D3D7::Create(uint32_t usage, uint32_t format) {
    return new IndexBuffer_D3D7(usage, format);
}

IndexBuffer_D3D7::IndexBuffer_D3D7(uint32_t usage, uint32_t format) {
    m_usage = usage;
    m_format = format;
    m_index_size = 2;
}

IndexBuffer_D3D7::~IndexBuffer_D3D7() {
    // Leaves no bound pointer to a destroyed buffer.
    if (g_bound_index_buffer == this)
        g_bound_index_buffer = nullptr;
}

void IndexBuffer_D3D7::Reserve(uint32_t count) {
    IndexBuffer::Reserve(count);
    m_data.reserve(static_cast<size_t>(count) * m_index_size);
    if (m_data.size() > static_cast<size_t>(m_count) * m_index_size)
        m_data.resize(static_cast<size_t>(m_count) * m_index_size);
}

void IndexBuffer_D3D7::Resize(uint32_t count) {
    IndexBuffer::Resize(count);
    m_data.resize(static_cast<size_t>(count) * m_index_size, 0);
}

void* IndexBuffer_D3D7::Overwrite(uint32_t count) {
    // The base version is named because this class's own Resize would zero new bytes the caller is
    // about to write.
    IndexBuffer::Resize(count);
    m_data.resize(static_cast<size_t>(count) * m_index_size);
    return m_data.data();
}

void* IndexBuffer_D3D7::Lock(uint32_t first, uint32_t& count) {
    if (first >= m_count)
        return nullptr;
    const uint32_t rest = m_count - first;
    // With 100 indices and first = 90, a count of 0 or 50 becomes 10 and a count of 4 stays 4.
    count = (count != 0 && count < rest) ? count : rest;
    return m_data.data() + static_cast<size_t>(first) * m_index_size;
}

void IndexBuffer_D3D7::Bind() {
    g_bound_index_buffer = this;
}
