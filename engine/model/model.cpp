/*
 * Builds a model in one of two ways and frees what it owns. The file form passes itself to the
 * registry to be filled from the stream; the procedural form sizes both buffers at once from the
 * given counts, ready for their owner to write.
 */
#include "engine/model/model.h"

#include "engine/model/animationtrack.h"
#include "engine/model/modelloaderregistry.h"

Model::Model(const std::string& name, cStream& stream) : m_name(name) {
    if (ModelLoaderRegistry* registry = ModelLoaderRegistry::Instance())
        m_read = registry->Load(*this, stream);
    // Instances start from these flags, and one built with this bit set queues itself in the model
    // manager.
    m_flags &= ~INSTANCE_VISIBLE;
}

Model::Model(uint32_t flags, const std::string& name, uint32_t vertex_count, uint32_t index_count)
    : m_name(name), m_flags(flags), m_strip((flags & MODEL_TRIANGLE_LIST) ? 0 : 1), m_vertex_count(vertex_count),
      m_index_count(index_count) {
    const uint32_t usage = flags & MODEL_BUFFER_USAGE;
    m_vertex_buffer.Reset(new VertexBufferHolder(vertex_count, usage));
    m_vertex_buffer->m_buffer->Resize(vertex_count);
    m_index_buffer.Reset(new IndexBufferHolder(index_count, usage));
    m_index_buffer->m_buffer->Resize(index_count);
}

Model::~Model() {
    for (AnimationTrack* track : m_tracks)
        delete track;
    m_tracks.clear();
    m_vertex_buffer.Reset();
    m_index_buffer.Reset();
}

// Quad 1 gives 4, 5, 6, 6, 5, 7, so both triangles wind alike. Past 16384 quads the 16-bit numbers
// wrap; a null pointer writes nothing.
void WriteQuadIndices(uint16_t* indices, uint32_t quads) {
    for (uint32_t k = 0; k < quads && indices; ++k) {
        const auto first = static_cast<uint16_t>(4 * k);
        uint16_t* quad = indices + 6 * k;
        quad[0] = first;
        quad[1] = static_cast<uint16_t>(first + 1);
        quad[2] = static_cast<uint16_t>(first + 2);
        quad[3] = static_cast<uint16_t>(first + 2);
        quad[4] = static_cast<uint16_t>(first + 1);
        quad[5] = static_cast<uint16_t>(first + 3);
    }
}
