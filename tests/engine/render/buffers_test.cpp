/*
 * Checks the vertex and index buffers behind their holders: sizing, locking, copying, binding and
 * colour conversion. A holder creates its buffer with a reserved size, Resize sets the count, and
 * Lock gives access to the stored elements, creating vertex storage if it does not exist yet.
 * Contents are read back through Lock, so a lock can itself change what a buffer holds in memory.
 * The binding test relies on global slots that buffers clear when destroyed.
 */
#include "engine/render/indexbufferholder.h"
#include "engine/render/rendersystem.h"
#include "engine/render/vertexbufferholder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

uint32_t DiffuseOf(VertexBuffer& buffer, uint32_t index) {
    return static_cast<Vertex*>(buffer.Lock(index, 1))->diffuse;
}

TEST(VertexBufferTest, ResizePaintsEveryVertexMagenta) {
    VertexBufferHolder holder(2, 0x100000);
    VertexBuffer& buffer = *holder.m_buffer;
    EXPECT_EQ(buffer.GetFormat(), 0x152u);
    EXPECT_EQ(buffer.m_vertex_size, 36u);
    EXPECT_EQ(buffer.m_usage, 0x100000u);
    buffer.Resize(2);
    // This colour is a marker: the Resize below must replace it, so contents written before a
    // Resize are not kept.
    static_cast<Vertex*>(buffer.Lock(0, 2))[1].diffuse = 0xFF123456;
    buffer.Resize(3);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(DiffuseOf(buffer, i), 0xFFFF00FFu) << i;
    EXPECT_EQ(buffer.m_count, 3u);
    EXPECT_EQ(buffer.m_reserved, 3u);
}

// A new buffer sized for many vertices (a text model's) holds no bytes until it is first locked; then
// every vertex is there with the default colour.
TEST(VertexBufferTest, ANewBufferMakesItsVerticesWhenFirstLocked) {
    VertexBufferHolder holder(4096, 0);
    // The concrete type is needed to look at m_data, the byte storage that stays empty until the
    // first lock.
    auto& buffer = static_cast<VertexBuffer_D3D7&>(*holder.m_buffer);
    buffer.Resize(4096);
    EXPECT_TRUE(buffer.m_data.empty());
    EXPECT_EQ(buffer.m_count, 4096u);
    // Locking only the last vertex still creates storage for the whole buffer, as the size check
    // after it shows.
    EXPECT_EQ(DiffuseOf(buffer, 4095), 0xFFFF00FFu);
    EXPECT_EQ(buffer.m_data.size(), 4096u * buffer.m_vertex_size);
    EXPECT_EQ(static_cast<Vertex*>(buffer.Lock(0, 1))->x, 0.0f);
}

// The device draws from many buffers through arrays pointed once when they lie a whole number of
// vertices apart, which every buffer's bytes do, after growing too.
TEST(VertexBufferTest, BuffersLieAWholeNumberOfVerticesApart) {
    VertexBufferHolder first(1, 0), second(5, 0);
    // Each step makes both buffers larger, so their storage may move; the address has to be a
    // multiple of the vertex size again afterwards.
    for (uint32_t count : {1u, 3u, 700u}) {
        first.m_buffer->Resize(count);
        second.m_buffer->Resize(count + 5);
        for (VertexBufferHolder* holder : {&first, &second})
            EXPECT_EQ(reinterpret_cast<uintptr_t>(holder->m_buffer->Lock(0, 1)) % VERTEX_SIZE, 0u) << count;
    }
}

TEST(VertexBufferTest, ReserveBelowTheCountShrinksIt) {
    VertexBufferHolder holder(6, 0);
    holder.m_buffer->Resize(6);
    // Reserve also cuts the count down to the new limit, so the count cannot exceed what is
    // reserved.
    holder.m_buffer->Reserve(4);
    EXPECT_EQ(holder.m_buffer->m_count, 4u);
    IndexBufferHolder indices(6, 0);
    indices.m_buffer->Resize(6);
    indices.m_buffer->Reserve(4);
    EXPECT_EQ(indices.m_buffer->m_count, 4u);
}

TEST(VertexBufferTest, CopyHasItsOwnVertices) {
    VertexBufferHolder holder(4, 7);
    holder.m_buffer->Resize(3);
    static_cast<Vertex*>(holder.m_buffer->Lock(0, 3))[2].x = 5.0f;
    VertexBufferHolder copy(holder);
    EXPECT_EQ(copy.m_buffer->m_usage, 7u);
    // Reserved size and count are copied separately: room for 4 with 3 in use.
    EXPECT_EQ(copy.m_buffer->m_reserved, 4u);
    EXPECT_EQ(copy.m_buffer->m_count, 3u);
    auto* vertices = static_cast<Vertex*>(copy.m_buffer->Lock(0, 3));
    EXPECT_FLOAT_EQ(vertices[2].x, 5.0f);
    vertices[2].x = 1.0f;
    EXPECT_FLOAT_EQ(static_cast<Vertex*>(holder.m_buffer->Lock(2, 1))->x, 5.0f);
}

TEST(IndexBufferTest, LockCounts) {
    // The count is passed by reference and comes back corrected. Zero asks for everything from
    // first on, so 3 of 10 gives 7; asking for 9 from there is also cut to 7. Starting at or past
    // the end returns null.
    const struct {
        uint32_t first, asked, count;
        bool null;
    } cases[] = {{3, 0, 7, false}, {3, 5, 5, false}, {3, 9, 7, false}, {10, 0, 0, true}, {12, 2, 0, true}};
    IndexBufferHolder holder(10, 0);
    holder.m_buffer->Resize(10);
    for (const auto& c : cases) {
        uint32_t count = c.asked;
        void* pointer = holder.m_buffer->Lock(c.first, count);
        EXPECT_EQ(pointer == nullptr, c.null) << c.first << "/" << c.asked;
        if (!c.null) {
            EXPECT_EQ(count, c.count) << c.first << "/" << c.asked;
        }
    }
}

TEST(IndexBufferTest, HolderFormatAndSixteenBitStorage) {
    const std::pair<uint32_t, uint32_t> cases[] = {
        {1, INDEX_FORMAT_16}, {65535, INDEX_FORMAT_16}, {65536, INDEX_FORMAT_32}, {0, INDEX_FORMAT_32}};
    for (const auto& [count, format] : cases) {
        IndexBufferHolder holder(count, 0);
        EXPECT_EQ(holder.m_buffer->m_format, format) << count;
        // The format depends on the requested count, but storage does not: indices take two bytes
        // even when the format says 32, so sizes must come from m_index_size.
        EXPECT_EQ(holder.m_buffer->m_index_size, 2u) << count;
    }
}

TEST(IndexBufferTest, SetIndicesKeepsLowSixteenBitsAndCopies) {
    IndexBufferHolder holder(3, 0);
    const uint32_t wide[3] = {1, 0x12345, 0xFFFF};
    // The last argument is the width in bytes of the source indices. They are narrowed while being
    // copied, so 0x12345 is stored as 0x2345.
    holder.SetIndices(3, wide, 4);
    EXPECT_EQ(holder.m_buffer->m_count, 3u);
    EXPECT_EQ(holder.m_locked, nullptr);
    uint32_t count = 0;
    auto* stored = static_cast<uint16_t*>(holder.m_buffer->Lock(0, count));
    EXPECT_EQ(stored[0], 1u);
    EXPECT_EQ(stored[1], 0x2345u);
    EXPECT_EQ(stored[2], 0xFFFFu);

    IndexBufferHolder copy(holder);
    EXPECT_EQ(copy.m_buffer->m_count, 3u);
    EXPECT_EQ(copy.m_buffer->m_format, holder.m_buffer->m_format);
    EXPECT_EQ(holder.m_locked, nullptr);
    count = 0;
    auto* copied = static_cast<uint16_t*>(copy.m_buffer->Lock(0, count));
    // Three indices of two bytes make the 6 bytes compared; the pointers must differ, or the copy
    // would share storage with its source.
    EXPECT_EQ(std::memcmp(copied, stored, 6), 0);
    EXPECT_NE(copied, stored);
}

TEST(BufferTest, BindSetsTheSlotsAndDestructionClearsThem) {
    {
        VertexBufferHolder vertices(1, 0);
        IndexBufferHolder indices(1, 0);
        vertices.m_buffer->Bind();
        indices.m_buffer->Bind();
        // The slot holds the address of the concrete type, so it is cast back to that type before
        // converting to the base; the two addresses need not be equal.
        EXPECT_EQ(static_cast<VertexBuffer*>(reinterpret_cast<VertexBuffer_D3D7*>(g_bound_vertex_buffer)),
                  vertices.m_buffer.Get());
        EXPECT_NE(g_bound_index_buffer, nullptr);
    }
    EXPECT_EQ(g_bound_vertex_buffer, nullptr);
    EXPECT_EQ(g_bound_index_buffer, nullptr);
}

TEST(ColorToD3DColorTest, ClampsAndRounds) {
    // Channels are limited to 0..1, scaled by 255 and rounded, then packed as alpha, red, green,
    // blue: 0.5 gives 127.5, which becomes 128 = 0x80.
    EXPECT_EQ(ColorToD3DColor(cColor(1.5f, 0.5f, -1.0f, 1.0f)), 0xFFFF8000u);
    EXPECT_EQ(ColorToD3DColor(cColor(0.0f, 0.0f, 0.0f, 0.0f)), 0x00000000u);
    EXPECT_EQ(ColorToD3DColor(cColor(0.2f, 0.4f, 0.6f, 0.8f)), 0xCC336699u);
}

} // namespace
