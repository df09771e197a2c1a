// BoundingBox: an axis-aligned box in model space and its world-space box under a transform, with the
// world box's centre, half extents and the radius of the sphere around it. Models, bones, morph frames
// and instances each carry one; frustum culling reads the sphere, picking the world box.
#pragma once

#include "engine/core/maths/matrix4.h"
#include "engine/core/maths/vector3.h"

#include <cfloat>

// A pick ray in world space: an origin and a vector whose length bounds the segment the box test uses.
struct Ray {
    cVector3 origin;
    cVector3 vector;
};

class BoundingBox {
public:
    // Empty: the local minimum is +FLT_MAX and the local maximum -FLT_MAX on every axis.
    BoundingBox() = default;
    static BoundingBox FromBounds(const cVector3& minimum, const cVector3& maximum);

    // Transformed: the world box encloses the eight local corners under the transform; otherwise the
    // transform becomes identity and the world box is the local box. Centre, half extents and radius follow.
    void Update(bool transformed);
    // The transform becomes the matrix; update transformed.
    void SetTransform(const cMatrix4& matrix);
    // Sets the local box; update untransformed.
    void SetBounds(const cVector3& minimum, const cVector3& maximum);
    void Assign(const BoundingBox& other) { *this = other; }
    // Separating-axis test of the segment from origin along vector against the world box; touching hits.
    bool IntersectsSegment(const cVector3& origin, const cVector3& vector) const;

    cVector3 m_local_min{FLT_MAX, FLT_MAX, FLT_MAX};
    cVector3 m_local_max{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    cMatrix4 m_transform;
    cVector3 m_world_min{FLT_MAX, FLT_MAX, FLT_MAX};
    cVector3 m_world_max{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    cVector3 m_center;
    cVector3 m_half;
    float m_radius = 0.0f;
};
