// ColorTrack: one RGBA colour per frame (flag 0x20000000). Model-list files carry no colour keys, so a
// track read from a file has none and leaves the instance's colour as it is.
#pragma once

#include "engine/core/maths/color.h"
#include "engine/model/animationtrack.h"

#include <vector>

class ColorTrack : public AnimationTrack {
public:
    void Evaluate() override;
    // With an instance and keys, the instance's colour becomes the track's colour.
    void Apply() override;
    AnimationTrack* Clone(ModelInstance* instance) const override;

    std::vector<cVector4> m_colors; // one per frame
    cVector4 m_color{1, 1, 1, 1};   // the current colour
};
