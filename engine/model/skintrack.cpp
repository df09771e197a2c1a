/*
 * Poses a skeleton from two blended key frames and skins vertices with it. Evaluate writes the
 * bone matrices and boxes, and Apply reads the matrices, so a new pose reaches the vertices only
 * when Evaluate has run first.
 */
#include "engine/model/skintrack.h"

#include "engine/model/modelinstance.h"
#include "engine/render/vertexbuffer.h"

#include <algorithm>

void SkinTrack::Evaluate() {
    const size_t bones = m_skeleton.m_bones.size();
    uint32_t a, b;
    float t;
    // The bone count is tested first to avoid a division by zero. When no frames are found the
    // bones keep their last pose, and the bounds below are still rebuilt from it.
    const bool posed = bones > 0 && StoredFrames(static_cast<uint32_t>(m_keys.size() / bones), a, b, t);
    for (size_t i = 0; posed && i < bones; ++i) {
        // Keys lie frame by frame: with 20 bones, bone 5 of frame 3 is key 65.
        const BoneKey& ka = m_keys[a * bones + i];
        const BoneKey& kb = m_keys[b * bones + i];
        Bone& bone = m_skeleton.m_bones[i];
        bone.translation = Lerp3(ka.translation, kb.translation, t);
        bone.rotation = QuatSlerp(ka.rotation, kb.rotation, t);
        bone.scale = Lerp3(ka.scale, kb.scale, t);
    }
    // Must come before the bounds loop, which reads the boxes this call transforms.
    if (posed)
        m_skeleton.UpdateBones();
    cVector3 minimum(100000.0f, 100000.0f, 100000.0f);
    cVector3 maximum(-100000.0f, -100000.0f, -100000.0f);
    for (const Bone& bone : m_skeleton.m_bones) {
        if (bone.skip_bounds)
            continue;
        const BoundingBox& box = bone.box;
        minimum = {std::min(minimum.x, box.m_world_min.x), std::min(minimum.y, box.m_world_min.y),
                   std::min(minimum.z, box.m_world_min.z)};
        maximum = {std::max(maximum.x, box.m_world_max.x), std::max(maximum.y, box.m_world_max.y),
                   std::max(maximum.z, box.m_world_max.z)};
    }
    m_box.SetBounds(minimum, maximum);
    if (m_instance)
        m_instance->SetBoundingBox(&m_box);
}

void SkinTrack::Apply() {
    if (!m_instance || !m_instance->m_vertex_buffer)
        return;
    VertexBuffer& buffer = *m_instance->m_vertex_buffer->m_buffer;
    const uint32_t count = std::min(buffer.m_count, static_cast<uint32_t>(m_weights.size()));
    auto* vertices = static_cast<Vertex*>(buffer.Lock(0, count));
    if (!vertices)
        return;
    const size_t bones = m_skeleton.m_bones.size();
    for (uint32_t i = 0; i < count; ++i) {
        const VertexWeights& w = m_weights[i];
        cVector3 position, normal;
        for (uint16_t k = 0; k < std::min(w.count, MAX_BONE_WEIGHTS); ++k) {
            const BoneWeight& weight = w.weights[k];
            if (weight.bone >= bones)
                continue;
            const Bone& bone = m_skeleton.m_bones[weight.bone];
            // Each weight carries its own position relative to its bone. Transformed x values of 4
            // and 8 with weights 0.75 and 0.25 give 3 + 2 = 5; the sum is not rescaled when the
            // weights do not add up to 1.
            position += cMatrix4::TransformPoint(weight.position, bone.local_matrix) * weight.weight;
            // The rotation matrix holds neither the bone's translation nor its scale, so neither
            // distorts the normal.
            normal += cMatrix4::TransformPoint(weight.normal, bone.rotation_matrix) * weight.weight;
        }
        SetPositionNormal(vertices[i], position, normal);
    }
    buffer.Unlock();
}

AnimationTrack* SkinTrack::Clone(ModelInstance* instance) const {
    auto* copy = new SkinTrack(*this);
    copy->m_instance = instance;
    return copy;
}
