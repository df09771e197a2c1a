#include "engine/model/skeleton.h"

void Skeleton::UpdateBones() {
    for (Bone& bone : m_bones) {
        bone.rotation_matrix = QuatToMatrix(QuatMultiply(bone.rest_rotation, bone.rotation));
        const cMatrix4 T = cMatrix4::Translation(bone.rest_translation + bone.translation);
        cMatrix4::Multiply(bone.local_matrix, T, bone.rotation_matrix);
        // The x scale stretches the third row and the z scale the first.
        const float row_scale[3] = {bone.scale.z, bone.scale.y, bone.scale.x};
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                bone.local_matrix.At(row, column) *= row_scale[row];
        bone.box.SetTransform(bone.local_matrix);
    }
}
