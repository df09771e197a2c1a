/*
 * Moves a whole instance by blending two stored transform keys, one key per frame, into a single
 * matrix.
 */
#include "engine/model/transformtrack.h"

#include "engine/model/modelinstance.h"

void TransformTrack::Evaluate() {
    uint32_t a, b;
    float t;
    if (!StoredFrames(static_cast<uint32_t>(m_keys.size()), a, b, t))
        return;
    const TransformKey& ka = m_keys[a];
    const TransformKey& kb = m_keys[b];
    const cVector3 scale = Lerp3(ka.scale, kb.scale, t);
    const cVector4 rotation = QuatSlerp(ka.rotation, kb.rotation, t);
    const cVector3 translation = Lerp3(ka.translation, kb.translation, t);
    // Matrix steps do not commute, so scale, rotation and translation must keep this order.
    cMatrix4 M;
    cMatrix4::SetScale(M, scale);
    cMatrix4::RotateAxis(M, {rotation.x, rotation.y, rotation.z}, rotation.w);
    cMatrix4::Translate(M, translation);
    m_matrix = M;
    if (m_instance) {
        // Replaces any world matrix set elsewhere. The bounds get the same matrix before
        // SetBoundingBox is called, so box and model move together.
        m_instance->m_world = M;
        m_instance->m_bounds.m_transform = M;
        m_instance->SetBoundingBox(nullptr);
    }
}

AnimationTrack* TransformTrack::Clone(ModelInstance* instance) const {
    auto* copy = new TransformTrack(*this);
    copy->m_instance = instance;
    return copy;
}
