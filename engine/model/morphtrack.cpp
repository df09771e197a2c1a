/*
 * Blends two stored frames by a fraction t in two separate steps, Evaluate for the box and Apply
 * for the vertices.
 */
#include "engine/model/morphtrack.h"

#include "engine/model/modelinstance.h"
#include "engine/render/vertexbuffer.h"

#include <algorithm>

void MorphTrack::Evaluate() {
    uint32_t a, b;
    float t;
    if (!StoredFrames(static_cast<uint32_t>(m_boxes.size()), a, b, t))
        return;
    m_box = LerpBounds(m_boxes[a], m_boxes[b], t);
    if (m_instance)
        m_instance->SetBoundingBox(&m_box);
}

void MorphTrack::Apply() {
    if (!m_instance || !m_instance->m_vertex_buffer || m_vertex_count == 0)
        return;
    uint32_t a, b;
    float t;
    // The zero check above keeps this division valid. Only whole frames count: 250 keys of 100
    // vertices give 2 frames.
    if (!StoredFrames(static_cast<uint32_t>(m_keys.size() / m_vertex_count), a, b, t))
        return;
    VertexBuffer& buffer = *m_instance->m_vertex_buffer->m_buffer;
    const uint32_t count = std::min(buffer.m_count, m_vertex_count);
    auto* vertices = static_cast<Vertex*>(buffer.Lock(0, count));
    if (!vertices)
        return;
    // Frame a starts at a times the vertex count: with 100 vertices, frame 2 starts at key 200.
    const MorphVertex* ka = &m_keys[static_cast<size_t>(a) * m_vertex_count];
    const MorphVertex* kb = &m_keys[static_cast<size_t>(b) * m_vertex_count];
    const float s = 1.0f - t;
    for (uint32_t i = 0; i < count; ++i) {
        Vertex& v = vertices[i];
        SetPositionNormal(v, ka[i].position * s + kb[i].position * t, ka[i].normal * s + kb[i].normal * t);
        v.u = ka[i].u * s + kb[i].u * t;
        v.v = ka[i].v * s + kb[i].v * t;
    }
    buffer.Unlock();
}

// Evaluate hands the instance the address of m_box, so each copy needs its own; it stays a default
// box until an Evaluate finds its frames.
AnimationTrack* MorphTrack::Clone(ModelInstance* instance) const {
    auto* copy = new MorphTrack(*this);
    copy->m_instance = instance;
    copy->m_box = BoundingBox();
    return copy;
}
