/*
 * Keeps planes in normalised form and answers distance, ray and triangle questions on them. Both
 * Set methods and SetFromPoints fill the four coefficients and finish with Normalize, which
 * Distance relies on to give true lengths. PointInTriangle uses the plane only to choose which two
 * coordinates to work in.
 */
#include "engine/core/maths/plane.h"

#include "engine/core/maths/mathutil.h"

#include <cmath>

void cPlane::Set(float a_, float b_, float c_, float d_) {
    a = a_;
    b = b_;
    c = c_;
    d = d_;
    Normalize();
}

void cPlane::Set(const cVector3& point, const cVector3& normal) {
    a = normal.x;
    b = normal.y;
    c = normal.z;
    // Chosen so that the point itself gives 0. Normal (0, 2, 0) through (0, 3, 0) gives d = -6,
    // and Normalize makes that (0, 1, 0) and -3.
    d = -cVector3::Dot(normal, point);
    Normalize();
}

void cPlane::SetFromPoints(const cVector3& p0, const cVector3& p1, const cVector3& p2) {
    // The order decides the side the normal faces: (0, 0, 0), (1, 0, 0), (0, 1, 0) give (0, 0,
    // -1). Points on one line give a zero normal, which Normalize leaves as it is.
    const cVector3 normal = cVector3::Cross(p2 - p0, p1 - p0);
    a = normal.x;
    b = normal.y;
    c = normal.z;
    d = -cVector3::Dot(normal, p0);
    Normalize();
}

void cPlane::Normalize() {
    const float length = GetNormal().Length();
    if (length < MATH_EPSILON)
        return;
    a /= length;
    b /= length;
    c /= length;
    // d is divided as well; otherwise the plane would move when its normal is rescaled.
    d /= length;
}

float cPlane::Distance(const cVector3& p) const {
    return a * p.x + b * p.y + c * p.z + d;
}

bool cPlane::IntersectRay(const cVector3& origin, const cVector3& direction, float& t) const {
    const float q = cVector3::Dot(GetNormal(), direction);
    if (std::fabs(q) < MATH_EPSILON)
        return false;
    // Solves the plane equation for origin + t * direction, so t counts lengths of direction. For
    // the plane y = 3, origin (0, 5, 0) and direction (0, -1, 0), q is -1 and t is 2.
    t = -(cVector3::Dot(GetNormal(), origin) + d) / q;
    return t > 0.0f;
}

bool PointInTriangle(const cVector3& P, const cVector3& A, const cVector3& B, const cVector3& C, const cPlane& plane) {
    const float na = std::fabs(plane.a), nb = std::fabs(plane.b), nc = std::fabs(plane.c);
    const float largest = std::fmax(na, std::fmax(nb, nc));
    // Keep the two coordinates of the axes other than the dominant one.
    auto project = [&](const cVector3& v, float& u, float& w) {
        // Dropping the axis with the largest normal component keeps the projected triangle from
        // collapsing to a line. Near ties go to x, then y.
        if (largest - na < MATH_EPSILON) {
            u = v.y;
            w = v.z;
        } else if (largest - nb < MATH_EPSILON) {
            u = v.x;
            w = v.z;
        } else {
            u = v.x;
            w = v.y;
        }
    };
    float pu, pv, au, av, bu, bv, cu, cv;
    project(P, pu, pv);
    project(A, au, av);
    project(B, bu, bv);
    project(C, cu, cv);
    // Solves P - A = beta * (B - A) + alpha * (C - A) in the two kept coordinates. For A (0, 0), B
    // (4, 0), C (0, 4) and P (1, 1), both factors are 0.25.
    const float e1u = bu - au, e1v = bv - av;
    const float e2u = cu - au, e2v = cv - av;
    const float qu = pu - au, qv = pv - av;
    float alpha, beta;
    // The general formula divides by e2u, so a zero there needs its own solution, with beta taken
    // from the first coordinate alone.
    if (std::fabs(e2u) < MATH_EPSILON) {
        if (std::fabs(e1u) < MATH_EPSILON || std::fabs(e2v) < MATH_EPSILON)
            return false;
        beta = qu / e1u;
        alpha = (qv - beta * e1v) / e2v;
    } else {
        const float denominator = e2u * e1v - e2v * e1u;
        if (std::fabs(denominator) < MATH_EPSILON)
            return false;
        beta = (e2u * qv - qu * e2v) / denominator;
        alpha = (qu - beta * e1u) / e2u;
    }
    if (!std::isfinite(alpha) || !std::isfinite(beta))
        return false;
    // The sum test cuts off the far side of edge BC: factors of 0.75 each lie within 0..1 but add
    // up to 1.5, outside.
    return beta >= 0.0f && beta <= 1.0f && alpha >= 0.0f && alpha + beta <= 1.0f;
}
