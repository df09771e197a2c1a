/*
 * Builds frustums from simple view and projection matrices and checks the six planes, then the
 * boxes they accept. Test treats a box as its bounding sphere and compares the radius with the
 * distance to each plane, so the planes must have unit normals.
 */
#include "engine/camera/frustum.h"

#include "engine/model/boundingbox.h"

#include <gtest/gtest.h>

namespace {

// An orthographic GL-style projection of the cube -1..1: the view is identity, so the planes are the
// cube's faces.
Frustum UnitFrustum() {
    Frustum frustum;
    frustum.Build(IDENTITY_MATRIX, IDENTITY_MATRIX);
    return frustum;
}

// Half extents (0.75, 1, 0): a sphere of radius exactly 1.25.
BoundingBox Sphere(const cVector3& centre) {
    const cVector3 h(0.75f, 1.0f, 0.0f);
    return BoundingBox::FromBounds(centre - h, centre + h);
}

TEST(Frustum, PlanesComeInTheirOrder) {
    const Frustum frustum = UnitFrustum();
    // Normals point inward, in the order right, left, bottom, top, far, near. The first plane is
    // -x + 1 > 0, which keeps x below 1.
    const cVector3 normals[6] = {{-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, -1}, {0, 0, 1}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(frustum.m_planes[i].GetNormal(), normals[i]) << i;
        EXPECT_FLOAT_EQ(frustum.m_planes[i].d, 1.0f) << i;
    }
}

TEST(Frustum, PlanesAreNormalised) {
    cMatrix4 projection = cMatrix4::Scaling({2, 4, 0.5f});
    Frustum frustum;
    // A point is translated, then scaled: 2 * (x + 1) within -1..1 gives x in -1.5..-0.5. Before
    // normalising, the y planes would have normals of length 4.
    frustum.Build(cMatrix4::Translation({1, 2, 3}), projection);
    for (const cPlane& plane : frustum.m_planes)
        EXPECT_NEAR(plane.GetNormal().Length(), 1.0f, 1e-5f);
    // Inside: x in -1.5..-0.5, y in -2.25..-1.75, z in -5..-1.
    const cVector3 small(0.1f, 0.1f, 0.1f);
    EXPECT_TRUE(frustum.Test(BoundingBox::FromBounds(cVector3(-1, -2, -3) - small, cVector3(-1, -2, -3) + small)));
    EXPECT_FALSE(frustum.Test(BoundingBox::FromBounds(cVector3(0.5f, -2, -3) - small, cVector3(0.5f, -2, -3) + small)));
}

TEST(Frustum, SphereTests) {
    // At x = 2.25 the centre lies 1.25 outside the plane x = 1, exactly the radius, and that
    // counts as outside. At 2.24 the sphere still reaches in, though the box itself starts at
    // 1.49.
    const Frustum frustum = UnitFrustum();
    const struct {
        const char* name;
        cVector3 centre;
        bool inside;
    } cases[] = {
        {"inside", {0, 0, 0}, true},
        {"straddles the right side", {1.5f, 0, 0}, true},
        {"outside the left side", {-3, 0, 0}, false},
        {"outside the far side", {0, 0, 3}, false},
        {"touches the right side from outside", {2.25f, 0, 0}, false},
        {"just within the right side", {2.24f, 0, 0}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frustum.Test(Sphere(c.centre)), c.inside) << c.name;
}

} // namespace
