/*
 * Keeps vertices as bytes in system memory and puts off making default vertices until they are
 * needed. The base class tracks the count and the room, and the Direct3D 7 class keeps m_data in
 * step. After a Resize of an empty buffer m_data stays empty with m_fill_pending set, so m_data
 * must be reached through Lock, which fills it first.
 */
#include "engine/render/vertexbuffer.h"

#include "engine/render/rendersystem.h"

#include <cstring>

namespace {

uint32_t ChannelByte(float channel) {
    if (channel >= 1.0f)
        return 255;
    if (channel <= 0.0f)
        return 0;
    // Rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128.
    return static_cast<uint32_t>(channel * 255.0f + 0.5f);
}

} // namespace

uint32_t ColorToD3DColor(const cColor& color) {
    return (ChannelByte(color.a) << 24) | (ChannelByte(color.r) << 16) | (ChannelByte(color.g) << 8) |
           ChannelByte(color.b);
}

void VertexBuffer::Reserve(uint32_t count) {
    m_reserved = count;
    if (m_count > count)
        m_count = count;
}

void VertexBuffer::Resize(uint32_t count) {
    if (count > m_reserved)
        Reserve(count);
    m_count = count;
}

void* VertexBuffer::Overwrite(uint32_t count) {
    Resize(count);
    return Lock(0, count);
}

VertexBuffer_D3D7* VertexBuffer_D3D7::Create(uint32_t usage) {
    return new VertexBuffer_D3D7(usage);
}

VertexBuffer_D3D7::VertexBuffer_D3D7(uint32_t usage) {
    m_usage = usage;
    m_vertex_size = VERTEX_SIZE;
}

VertexBuffer_D3D7::~VertexBuffer_D3D7() {
    // Keeps the global from pointing at a deleted buffer.
    if (g_bound_vertex_buffer == this)
        g_bound_vertex_buffer = nullptr;
}

void VertexBuffer_D3D7::Reserve(uint32_t count) {
    VertexBuffer::Reserve(count);
    m_data.reserve(static_cast<size_t>(count) * m_vertex_size);
    if (m_data.size() > static_cast<size_t>(m_count) * m_vertex_size)
        m_data.resize(static_cast<size_t>(m_count) * m_vertex_size);
}

void VertexBuffer_D3D7::Resize(uint32_t count) {
    VertexBuffer::Resize(count);
    m_fill_pending = m_data.empty();
    if (!m_fill_pending)
        Fill();
}

void VertexBuffer_D3D7::Fill() {
    m_fill_pending = false;
    m_data.resize(static_cast<size_t>(m_count) * m_vertex_size, 0);
    // Byte 24 is the diffuse field, after six floats of position and normal. Older vertices keep
    // their other fields; only added bytes are zeroed.
    for (uint32_t i = 0; i < m_count; ++i)
        std::memcpy(&m_data[static_cast<size_t>(i) * m_vertex_size + 24], &VERTEX_DEFAULT_COLOR, 4);
}

void* VertexBuffer_D3D7::Overwrite(uint32_t count) {
    VertexBuffer::Resize(count);
    // The caller writes every vertex, so a pending fill is dropped; left set, the next Lock would
    // overwrite the caller's colours.
    m_fill_pending = false;
    m_data.resize(static_cast<size_t>(count) * m_vertex_size);
    return m_data.data();
}

void* VertexBuffer_D3D7::Lock(uint32_t first, uint32_t) {
    if (m_fill_pending)
        Fill();
    return m_data.data() + static_cast<size_t>(first) * m_vertex_size;
}

void VertexBuffer_D3D7::Bind() {
    g_bound_vertex_buffer = this;
}
