// A text model in memory: what a widget's procedural text model gives a font, with its vertices readable.
#pragma once

#include "gui/include/guitextmodel.h"

#include <cstring>
#include <vector>

class MemoryTextModel : public GUITextModel {
public:
    // The storage is zero-filled and sized once here, so a vertex nobody wrote reads back as
    // zeros.
    explicit MemoryTextModel(uint32_t vertices = TEXT_MODEL_VERTICES)
        : m_vertices(size_t(vertices) * TEXT_VERTEX_SIZE) {}

    uint32_t GetVertexCount() const override { return static_cast<uint32_t>(m_vertices.size() / TEXT_VERTEX_SIZE); }
    uint32_t GetIndexCount() const override { return m_index_count; }
    void SetIndexCount(uint32_t count) override { m_index_count = count; }
    // The pointer leads straight into m_vertices, so At() sees writes even before UnlockVertices.
    // Pairing is only counted, not enforced: a test compares m_locks with m_unlocks.
    uint8_t* LockVertices() override {
        ++m_locks;
        return m_vertices.data();
    }
    void UnlockVertices() override { ++m_unlocks; }
    void SetColor(const cColor& colour) override { m_colour = colour; }
    void SetFontShader(cGUIFontResource* font) override { m_shader_font = font; }

    // Position and texture coordinate of a vertex.
    struct Vertex {
        float x, y, z, u, v;
    };
    // Copies by byte offset because vertices lie TEXT_VERTEX_SIZE apart, not sizeof(Vertex). x, y,
    // z and u, v must stay adjacent, and the index must be below GetVertexCount().
    Vertex At(uint32_t vertex) const {
        Vertex out{};
        const uint8_t* at = m_vertices.data() + size_t(vertex) * TEXT_VERTEX_SIZE;
        std::memcpy(&out.x, at + TEXT_VERTEX_POSITION, 3 * sizeof(float));
        std::memcpy(&out.u, at + TEXT_VERTEX_UV, 2 * sizeof(float));
        return out;
    }
    // Six indices draw one quad as two triangles, so 12 give 2.
    uint32_t Quads() const { return m_index_count / 6; }

    std::vector<uint8_t> m_vertices;
    uint32_t m_index_count = 0;
    int m_locks = 0;
    int m_unlocks = 0;
    cColor m_colour;
    cGUIFontResource* m_shader_font = nullptr;
};
