// MorphTrack: one vertex set and one box per frame (flag 0x2); each instance blends two frames into its
// own vertex buffer.
#pragma once

#include "engine/core/containers.h"
#include "engine/model/animationtrack.h"

#include <vector>

class MorphTrack : public AnimationTrack {
public:
    // The box of the frame pair; with an instance it becomes the instance's box.
    void Evaluate() override;
    // Position, normal and texture coordinates of the two frames blended into the instance's vertex
    // buffer; the diffuse colour stays, the normal is not renormalised.
    void Apply() override;
    bool NeedsOwnVertices() const override { return true; }
    bool NeedsOwnIndices() const override { return true; }
    AnimationTrack* Clone(ModelInstance* instance) const override;

    uint32_t m_vertex_count = 0; // vertices per frame
    // Frame count x vertex count, frame-major; the loader writes each key once, without a fill first.
    std::vector<MorphVertex, cNoFillAllocator<MorphVertex>> m_keys;
    std::vector<BoundingBox> m_boxes; // one per frame
    BoundingBox m_box;                // the current box
};
