// TransformTrack: one transform key per frame; drives the instance's world matrix (transform-only
// models, flag 0x10000000).
#pragma once

#include "engine/model/animationtrack.h"

#include <vector>

class TransformTrack : public AnimationTrack {
public:
    // Scale, rotation and translation interpolated into a matrix; with an instance it becomes the world
    // matrix and the box transform, and the instance's bounds and frustum test are refreshed.
    void Evaluate() override;
    void Apply() override {}
    AnimationTrack* Clone(ModelInstance* instance) const override;

    std::vector<TransformKey> m_keys; // one per frame
    cMatrix4 m_matrix;                // the last evaluated transform
};
