// Skeleton: the bones of a skinned model. Each bone is posed on its own (no parent transform) from its
// animated rotation, translation and scale; its box follows its local matrix.
#pragma once

#include "engine/core/maths/matrix4.h"
#include "engine/model/animationtrack.h"
#include "engine/model/boundingbox.h"

#include <cstdint>
#include <string>
#include <vector>

struct Bone {
    uint8_t skip_bounds = 0; // nonzero: left out of the skeleton's bounds
    std::string name;
    BoundingBox box;      // the model-space box as read, transformed by the local matrix
    uint16_t value_a = 0; // kept from the file, unused
    uint16_t value_b = 0;
    cVector4 rotation{0, 0, 0, 1};
    cVector4 rest_rotation{0, 0, 0, 1};
    cVector3 translation;
    cVector3 rest_translation;
    cVector3 scale{1, 1, 1};
    cMatrix4 rotation_matrix;
    cMatrix4 local_matrix;
};

class Skeleton {
public:
    // Per bone: rotation matrix = QuatToMatrix(rest x animated rotation); local = translation x rotation,
    // its third row scaled by scale x, second by y, first by z; the box transformed by the local matrix.
    void UpdateBones();

    uint16_t m_bone_count = 0;
    std::vector<Bone> m_bones;
};
