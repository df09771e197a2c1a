/*
 * Creates a model's vertex buffer with room reserved but no vertices, or copies another holder's
 * buffer, including its usage and room, into a new one.
 */
#include "engine/render/vertexbufferholder.h"

#include <cstring>

VertexBufferHolder::VertexBufferHolder(uint32_t vertex_count, uint32_t usage)
    : m_buffer(VertexBuffer_D3D7::Create(usage)) {
    m_buffer->Reserve(vertex_count);
}

VertexBufferHolder::VertexBufferHolder(const VertexBufferHolder& other)
    : m_buffer(VertexBuffer_D3D7::Create(other.m_buffer->m_usage)) {
    const VertexBuffer& source = *other.m_buffer;
    m_buffer->Reserve(source.m_reserved);
    if (m_buffer->m_vertex_size != source.m_vertex_size || source.m_count == 0)
        return;
    if (m_buffer->m_count < source.m_count)
        m_buffer->Resize(source.m_count);
    void* to = m_buffer->Lock(0, source.m_count);
    // Lock first makes any default vertices the source still owes, so a source that was resized
    // but never written has bytes to copy.
    void* from = other.m_buffer->Lock(0, source.m_count);
    std::memcpy(to, from, static_cast<size_t>(source.m_count) * source.m_vertex_size);
    m_buffer->Unlock();
    other.m_buffer->Unlock();
}
