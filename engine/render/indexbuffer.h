// IndexBuffer: triangle indices in system memory. IndexBuffer_D3D7 always stores 16-bit indices,
// whatever format is requested.
#pragma once

#include "engine/core/containers.h"
#include "engine/render/deviceobject.h"

#include <cstdint>
#include <vector>

constexpr uint32_t INDEX_FORMAT_16 = 1;
constexpr uint32_t INDEX_FORMAT_32 = 2;

class IndexBuffer {
public:
    virtual ~IndexBuffer() = default;
    // Room for n indices; a count above n becomes n.
    virtual void Reserve(uint32_t count);
    // Reserves when needed; the count becomes n.
    virtual void Resize(uint32_t count);
    // Resize for a caller that writes every one of the n indices at once: a pointer to the first.
    virtual void* Overwrite(uint32_t count);
    // Null when first is not below the count; otherwise count becomes the indices from first to the
    // end, or the asked count when it is not 0 and smaller.
    virtual void* Lock(uint32_t first, uint32_t& count) = 0;
    virtual void Unlock() = 0;
    // Makes this the bound index buffer.
    virtual void Bind() = 0;

    uint32_t m_usage = 0;
    uint32_t m_format = INDEX_FORMAT_16;
    uint32_t m_index_size = 0;
    uint32_t m_reserved = 0;
    uint32_t m_count = 0;
};

class IndexBuffer_D3D7 : public IndexBuffer, public DeviceObject {
public:
    static IndexBuffer_D3D7* Create(uint32_t usage, uint32_t format);

    IndexBuffer_D3D7(uint32_t usage, uint32_t format);
    ~IndexBuffer_D3D7() override;

    void Reserve(uint32_t count) override;
    void Resize(uint32_t count) override;
    // The indices are left as they were, unwritten where new.
    void* Overwrite(uint32_t count) override;
    void* Lock(uint32_t first, uint32_t& count) override;
    void Unlock() override {}
    void Bind() override;

    cBufferBytes m_data;
};
