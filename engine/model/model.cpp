#include "engine/model/model.h"

#include "engine/model/animationtrack.h"
#include "engine/model/modelloaderregistry.h"

Model::Model(const std::string& name, cStream& stream) : m_name(name) {
    if (ModelLoaderRegistry* registry = ModelLoaderRegistry::Instance())
        registry->Load(*this, stream);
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
