// AnimationTrack: one kind of a model's animation. A model's own tracks hold the keys read from its
// file and are never evaluated; each instance clones them into controllers bound to itself, hands them
// the current frame pair and blend factor, evaluates them every update and applies them when it is drawn.
//
// Also here: the key records the tracks share and the interpolation helpers, all on f32 with row-vector
// matrices (a point p becomes p x M).
#pragma once

#include "engine/core/maths/matrix4.h"
#include "engine/core/maths/vector3.h"
#include "engine/model/boundingbox.h"
#include "engine/render/vertexbuffer.h"

#include <cstdint>

class ModelInstance;

// Four floats: a quaternion (x, y, z, w), an axis and angle, or an RGBA colour.
struct cVector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

// Scale; rotation as axis x, y, z and angle in radians; translation. 40 bytes in a file.
struct TransformKey {
    cVector3 scale;
    cVector4 rotation;
    cVector3 translation;
};

// Translation; rotation quaternion x, y, z, w; scale. 40 bytes in a file.
struct BoneKey {
    cVector3 translation;
    cVector4 rotation;
    cVector3 scale;
};

// Position, normal, texture coordinates (a file stores u, v, then the normal, then the position).
struct MorphVertex {
    cVector3 position;
    cVector3 normal;
    float u = 0.0f;
    float v = 0.0f;
};

// Bone index, weight, and the vertex's position and normal in the bone's space.
struct BoneWeight {
    uint16_t bone = 0;
    float weight = 0.0f;
    cVector3 position;
    cVector3 normal;
};

constexpr uint16_t MAX_BONE_WEIGHTS = 4;

struct VertexWeights {
    uint16_t count = 0; // at most MAX_BONE_WEIGHTS
    BoneWeight weights[MAX_BONE_WEIGHTS];
};

// Writes the position and normal of a vertex; its colour and texture coordinates stay.
inline void SetPositionNormal(Vertex& v, const cVector3& position, const cVector3& normal) {
    v.x = position.x;
    v.y = position.y;
    v.z = position.z;
    v.nx = normal.x;
    v.ny = normal.y;
    v.nz = normal.z;
}

// a x (1 - t) + b x t, per component.
cVector3 Lerp3(const cVector3& a, const cVector3& b, float t);
cVector4 Lerp4(const cVector4& a, const cVector4& b, float t);
// Spherical interpolation towards b, or towards -b when the dot product is negative; linear weights
// when the two are nearly equal; not renormalised.
cVector4 QuatSlerp(const cVector4& a, cVector4 b, float t);
// The product a x b of quaternions stored as (x, y, z, w), in eight multiplications.
cVector4 QuatMultiply(const cVector4& a, const cVector4& b);
// The rotation of q (not necessarily unit length) in the upper 3 x 3 of an identity matrix; a zero
// quaternion gives the identity.
cMatrix4 QuatToMatrix(const cVector4& q);
// Centres and half extents of the two world boxes interpolated; the result is updated untransformed.
BoundingBox LerpBounds(const BoundingBox& a, const BoundingBox& b, float t);

class AnimationTrack {
public:
    AnimationTrack() = default;
    AnimationTrack(const AnimationTrack&) = default;
    AnimationTrack& operator=(const AnimationTrack&) = delete;

    // Computes the pose of the current frame pair.
    virtual void Evaluate() = 0;
    // Writes what only drawing needs: vertices or colour.
    virtual void Apply() = 0;
    // The instance needs its own copy of the model's vertex or index buffer.
    virtual bool NeedsOwnVertices() const { return false; }
    virtual bool NeedsOwnIndices() const { return false; }
    virtual ~AnimationTrack() = default;
    // A controller of the same class bound to the instance, with copies of all keys.
    virtual AnimationTrack* Clone(ModelInstance* instance) const = 0;

    // The frame pair and blend factor of the next Evaluate and Apply.
    void SetFrames(uint32_t frame_a, uint32_t frame_b, float t);

    ModelInstance* m_instance = nullptr; // null in a model's own track
    uint32_t m_frame_a = 0;              // index into the stored frames
    uint32_t m_frame_b = 0;
    float m_t = 0.0f; // 0 gives frame A, 1 gives frame B

protected:
    // The frame pair limited to frames stored (false when there are none) and a blend factor that is
    // finite: keys are never read past their end, whatever frames the caller hands in.
    bool StoredFrames(uint32_t frame_count, uint32_t& a, uint32_t& b, float& t) const;
};
