// VertexBufferHolder: owns a model's vertex buffer, shared between a model and its instances; the
// copy constructor makes an instance's own copy of the vertices.
#pragma once

#include "engine/core/sharedptr.h"
#include "engine/render/vertexbuffer.h"

class VertexBufferHolder {
public:
    // A new buffer with room for the vertices; the caller resizes and fills it.
    VertexBufferHolder(uint32_t vertex_count, uint32_t usage);
    VertexBufferHolder(const VertexBufferHolder& other);
    VertexBufferHolder& operator=(const VertexBufferHolder&) = delete;
    virtual ~VertexBufferHolder() = default;

    cSharedPtr<VertexBuffer> m_buffer;
    uint32_t m_lock_pointer = 0;
    uint32_t m_lock_first = 0;
    uint32_t m_lock_count = 0;
};

using VertexBufferHolderPtr = cSharedPtr<VertexBufferHolder>;
