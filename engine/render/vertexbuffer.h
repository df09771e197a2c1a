// VertexBuffer: vertices of the program's one vertex format, kept in system memory and handed to the
// device on each draw. VertexBuffer_D3D7 is its Direct3D 7 form.
#pragma once

#include "engine/core/containers.h"
#include "engine/core/maths/color.h"
#include "engine/render/deviceobject.h"

#include <cstdint>
#include <vector>

// Position, normal, diffuse colour, one set of texture coordinates: 36 bytes.
constexpr uint32_t VERTEX_FORMAT = 0x152;
constexpr uint32_t VERTEX_SIZE = 36;
// The colour every vertex gets from a resize until the caller writes its own (opaque magenta).
constexpr uint32_t VERTEX_DEFAULT_COLOR = 0xFFFF00FF;

// The layout of one vertex.
struct Vertex {
    float x, y, z;
    float nx, ny, nz;
    uint32_t diffuse;
    float u, v;
};
static_assert(sizeof(Vertex) == VERTEX_SIZE);

// A colour for the diffuse field: channels clamped to 0..1, x 255 + 0.5 truncated, alpha in the high byte.
uint32_t ColorToD3DColor(const cColor& color);

class VertexBuffer {
public:
    virtual uint32_t GetFormat() const = 0;
    virtual ~VertexBuffer() = default;
    // Room for n vertices; a count above n becomes n.
    virtual void Reserve(uint32_t count);
    // Reserves when needed; the count becomes n.
    virtual void Resize(uint32_t count);
    // Resize for a caller that writes every byte of the n vertices at once: a pointer to the first.
    virtual void* Overwrite(uint32_t count);
    // Pointer to vertex first (the count is not looked at).
    virtual void* Lock(uint32_t first, uint32_t count) = 0;
    virtual void Unlock() = 0;
    // Makes this the bound vertex buffer.
    virtual void Bind() = 0;

    uint32_t m_usage = 0;
    uint32_t m_vertex_size = 0;
    uint32_t m_count = 0;
    uint32_t m_reserved = 0;
};

class VertexBuffer_D3D7 : public VertexBuffer, public DeviceObject {
public:
    static VertexBuffer_D3D7* Create(uint32_t usage);

    explicit VertexBuffer_D3D7(uint32_t usage);
    ~VertexBuffer_D3D7() override;

    uint32_t GetFormat() const override { return VERTEX_FORMAT; }
    void Reserve(uint32_t count) override;
    // Every vertex, old or new, gets the default colour. A buffer that holds no vertex yet makes them
    // when it is first locked or drawn: a buffer sized for text that never comes costs no memory.
    void Resize(uint32_t count) override;
    // The vertices are left as they were, unwritten where new.
    void* Overwrite(uint32_t count) override;
    void* Lock(uint32_t first, uint32_t count) override;
    void Unlock() override {}
    void Bind() override;

    // Every buffer's vertices lie a whole number of vertices from any other's, so that the device can
    // draw from many buffers without pointing its arrays anew.
    std::vector<uint8_t, cSpacedByteAllocator<VERTEX_SIZE>> m_data;
    bool m_fill_pending = false; // m_count default vertices are still to be made in m_data

private:
    // m_data := m_count vertices of zero with the default colour.
    void Fill();
};
