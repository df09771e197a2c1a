// Frustum: the six planes of a camera's clip space, built from its view and projection; culls boxes by
// their enclosing sphere.
#pragma once

#include "engine/core/maths/matrix4.h"
#include "engine/core/maths/plane.h"

class BoundingBox;

class Frustum {
public:
    enum : int { PLANE_RIGHT = 0, PLANE_LEFT, PLANE_BOTTOM, PLANE_TOP, PLANE_FAR, PLANE_NEAR, PLANE_COUNT };

    Frustum();
    virtual ~Frustum() = default;

    // C = transpose(view x projection); with r0..r3 its rows the planes are r3 - r0, r3 + r0, r3 + r1,
    // r3 - r1, r3 - r2, r3 + r2, each normalised.
    void Build(const cMatrix4& view, const cMatrix4& projection);
    // The box's sphere is inside unless it lies at or beyond -radius from some plane.
    bool Test(const BoundingBox& box) const;

    cPlane m_planes[PLANE_COUNT];
};
