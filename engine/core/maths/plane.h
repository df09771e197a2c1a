// cPlane: a*x + b*y + c*z + d = 0 with (a, b, c) the normal, kept at length 1 by every setter unless it
// is shorter than MATH_EPSILON.
#pragma once

#include "engine/core/maths/vector3.h"

class cPlane {
public:
    // a, b, c and d are left unset.
    cPlane() {}
    cPlane(const cVector3& point, const cVector3& normal) { Set(point, normal); }
    virtual ~cPlane() = default;

    cVector3 GetNormal() const { return {a, b, c}; }
    void Set(float a_, float b_, float c_, float d_);
    void Set(const cVector3& point, const cVector3& normal);
    // Normal (p2 - p0) x (p1 - p0).
    void SetFromPoints(const cVector3& p0, const cVector3& p1, const cVector3& p2);
    void Normalize();
    // Signed distance of p (in normal lengths).
    float Distance(const cVector3& p) const;
    // Ray origin + t * direction. False when parallel (t untouched); otherwise t is written and the
    // result is t > 0.
    bool IntersectRay(const cVector3& origin, const cVector3& direction, float& t) const;

    float a, b, c, d;
};

// P, already on the triangle's plane, lies inside ABC or on its edges; false for a degenerate triangle.
bool PointInTriangle(const cVector3& P, const cVector3& A, const cVector3& B, const cVector3& C, const cPlane& plane);
