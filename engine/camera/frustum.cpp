/*
 * Turns a view and a projection into six inward-facing planes and tests bounding spheres against
 * them. Build must run before Test gives a meaningful answer.
 */
#include "engine/camera/frustum.h"

#include "engine/model/boundingbox.h"

Frustum::Frustum() {
    for (cPlane& plane : m_planes)
        plane.a = plane.b = plane.c = plane.d = 0.0f;
}

void Frustum::Build(const cMatrix4& view, const cMatrix4& projection) {
    cMatrix4 C;
    cMatrix4::Multiply(C, view, projection);
    cMatrix4::Transpose(C);
    auto row = [&](int r, int column) { return C.At(r, column); };
    // Sign of row 0, 1 or 2 added to row 3, per plane.
    static const struct {
        int row;
        float sign;
    } planes[PLANE_COUNT] = {{0, -1.0f}, {0, 1.0f}, {1, 1.0f}, {1, -1.0f}, {2, -1.0f}, {2, 1.0f}};
    for (int i = 0; i < PLANE_COUNT; ++i) {
        const int r = planes[i].row;
        const float s = planes[i].sign;
        cPlane& plane = m_planes[i];
        // For the right plane, row 3 minus row 0 is w - x, which is not negative while x <= w.
        plane.a = row(3, 0) + s * row(r, 0);
        plane.b = row(3, 1) + s * row(r, 1);
        plane.c = row(3, 2) + s * row(r, 2);
        plane.d = row(3, 3) + s * row(r, 3);
        // Unit normals make Distance a true length, comparable with the radius in Test.
        plane.Normalize();
    }
}

bool Frustum::Test(const BoundingBox& box) const {
    for (const cPlane& plane : m_planes)
        if (plane.Distance(box.m_center) <= -box.m_radius)
            return false;
    return true;
}
