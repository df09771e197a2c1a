// SkinTrack: a skeleton, bone keys per frame and per-vertex bone weights (flag 0x4); skinning runs on the
// processor into the instance's vertex buffer. Each instance skins into its own copy of the vertices, so
// instances of one model show their own poses and picking reads the pose drawn.
#pragma once

#include "engine/model/animationtrack.h"
#include "engine/model/skeleton.h"

#include <vector>

class SkinTrack : public AnimationTrack {
public:
    // Bones posed from the two frames' keys, then the box around the bones that count for bounds
    // (inverted at +-100000 when none does); with an instance it becomes the instance's box.
    void Evaluate() override;
    // Each vertex's position through its bones' local matrices and its normal through their rotation
    // matrices, weighted and summed; texture coordinates and colour stay.
    void Apply() override;
    bool NeedsOwnVertices() const override { return true; }
    AnimationTrack* Clone(ModelInstance* instance) const override;

    std::vector<VertexWeights> m_weights; // one per vertex
    Skeleton m_skeleton;
    std::vector<BoneKey> m_keys; // frame count x bone count, frame-major
    BoundingBox m_box;           // the current box
};
