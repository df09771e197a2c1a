// IndexBufferHolder: owns a model's index buffer, shared between a model and its instances, and keeps
// the state of its lock.
#pragma once

#include "engine/core/sharedptr.h"
#include "engine/render/indexbuffer.h"

class IndexBufferHolder {
public:
    // 16-bit format for 1 to 65535 indices, 32-bit otherwise; room for the indices.
    IndexBufferHolder(uint32_t index_count, uint32_t usage);
    IndexBufferHolder(const IndexBufferHolder& other);
    IndexBufferHolder& operator=(const IndexBufferHolder&) = delete;
    virtual ~IndexBufferHolder() = default;

    // Locks from index 0; the pointer, 0 and the resulting count are kept.
    void* Lock(uint32_t count);
    void Unlock();
    // Count 0 means the buffer's count; the buffer grows when it holds fewer. 32-bit sources keep
    // their low 16 bits.
    void SetIndices(uint32_t count, const void* indices, uint32_t index_size);

    cSharedPtr<IndexBuffer> m_buffer;
    void* m_locked = nullptr;
    uint32_t m_lock_first = 0;
    uint32_t m_lock_count = 0;
};

using IndexBufferHolderPtr = cSharedPtr<IndexBufferHolder>;
