// Model: the geometry and animation data of one drawable thing, shared by every instance that draws
// it: a vertex and an index buffer with their counts, the frame count and base frame of its animation,
// its animation tracks and its model-space box. File models are read from model-list files through
// the loader registry; procedural models get empty buffers of a given size that their owner fills.
#pragma once

#include "engine/model/boundingbox.h"
#include "engine/render/indexbufferholder.h"
#include "engine/render/vertexbufferholder.h"

#include <cstdint>
#include <string>
#include <vector>

class AnimationTrack;
class cStream;

// Model flag bits; instances start from them and add their own bits to the same word.
constexpr uint32_t MODEL_STATIC = 0x1;            // one vertex set in the file
constexpr uint32_t MODEL_MORPH = 0x2;             // a vertex set and a box per frame
constexpr uint32_t MODEL_SKINNED = 0x4;           // skeleton, bone keys and bone weights
constexpr uint32_t MODEL_TRIANGLE_LIST = 0x8;     // strip = 0
constexpr uint32_t MODEL_TRIANGLE_STRIP = 0x10;   // strip = 1 (procedural models only)
constexpr uint32_t MODEL_BUFFER_USAGE = 0x100000; // passed to the creation of the buffers
constexpr uint32_t MODEL_TRANSFORM = 0x10000000;  // no mesh, one transform key per frame
constexpr uint32_t MODEL_COLOR = 0x20000000;      // colour animation
constexpr uint32_t MODEL_ANIMATED_MASK = 0x30000006;
constexpr uint32_t INSTANCE_VISIBLE = 0x40000; // never kept on a file model

class Model {
public:
    // File form: reads the stream through the loader registry, then clears the visible bit. A stream
    // that no loader accepts leaves the model empty (no geometry, no tracks, empty bounds).
    Model(const std::string& name, cStream& stream);
    // Procedural form: the flags as given; strip from 0x8 / 0x10; frame count 0; buffers of the given
    // sizes, created with the flags' bit 20.
    Model(uint32_t flags, const std::string& name, uint32_t vertex_count, uint32_t index_count);
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;
    // Deletes the tracks, then releases the vertex buffer, then the index buffer.
    virtual ~Model();

    bool IsAnimated() const { return (m_flags & MODEL_ANIMATED_MASK) != 0; }

    std::string m_name;
    uint32_t m_flags = 0;
    uint32_t m_strip = 0; // 1: the indices form one triangle strip
    uint32_t m_vertex_count = 0;
    uint32_t m_index_count = 0;
    uint32_t m_frame_count = 0; // frames stored; 1 for an unanimated file model
    uint32_t m_base_frame = 0;  // absolute number of the first stored frame
    IndexBufferHolderPtr m_index_buffer;
    VertexBufferHolderPtr m_vertex_buffer;
    std::vector<AnimationTrack*> m_tracks; // owned, in creation order
    BoundingBox m_bounds;
    bool m_read = false; // the file form: a loader accepted the stream
};

// Two triangles per quad of four vertices: (4k, 4k+1, 4k+2) and (4k+2, 4k+1, 4k+3), six indices per quad.
void WriteQuadIndices(uint16_t* indices, uint32_t quads);
