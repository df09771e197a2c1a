/*
 * Checks a box that keeps its local bounds and derives a world box from them and a matrix.
 * SetTransform rebuilds the world bounds, centre and half extents at once, and Update(false) goes
 * back to the identity. Segment tests run against the world box, so their answer depends on the
 * last transform. The local bounds are the source of each rebuild and stay as they were given.
 */
#include "engine/model/boundingbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The tolerance covers the rounding of sines and cosines, which are not exact even for a quarter
// turn.
void ExpectVector(const cVector3& actual, const cVector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

TEST(BoundingBox, NewBoxIsEmpty) {
    const BoundingBox box;
    // The limits are inverted, minimum above maximum, so the first point merged in with min and
    // max replaces both.
    EXPECT_EQ(box.m_local_min, cVector3(FLT_MAX, FLT_MAX, FLT_MAX));
    EXPECT_EQ(box.m_local_max, cVector3(-FLT_MAX, -FLT_MAX, -FLT_MAX));
}

TEST(BoundingBox, UntransformedUpdateGivesCentreHalfExtentsAndRadius) {
    BoundingBox box = BoundingBox::FromBounds({0, 0, 0}, {2, 4, 4});
    ExpectVector(box.m_center, {1, 2, 2}, "centre");
    ExpectVector(box.m_half, {1, 2, 2}, "half");
    // The radius is the length of the half extents: sqrt(1 + 4 + 4) = 3.
    EXPECT_FLOAT_EQ(box.m_radius, 3.0f);
    EXPECT_EQ(box.m_transform, IDENTITY_MATRIX);
    // An untransformed update drops an earlier transform.
    box.SetTransform(cMatrix4::Translation({5, 0, 0}));
    // Without the reset to the identity, the world minimum would still be at x = 5.
    box.Update(false);
    EXPECT_EQ(box.m_transform, IDENTITY_MATRIX);
    ExpectVector(box.m_world_min, {0, 0, 0}, "world min");
}

TEST(BoundingBox, WorldBoxUnderRotationsAndScales) {
    const float quarter = 1.5707964f;
    cMatrix4 rotate_z;
    cMatrix4::RotateZ(rotate_z, quarter);
    cMatrix4 rotate_45;
    cMatrix4::RotateZ(rotate_45, quarter / 2);
    cMatrix4 scale_move = cMatrix4::FromPositionScale({10, 0, -1}, {2, 3, 0.5f});
    const float r2 = std::sqrt(2.0f);
    // Expected bounds come from the moved corners. In the eighth turn (2, 0) goes to (2, 2) / r2,
    // (0, 1) to (-1, 1) / r2 and (2, 1) to (1, 3) / r2, so x runs from -1 / r2 to 2 / r2 and y up
    // to 3 / r2.
    const struct {
        const char* name;
        cMatrix4 matrix;
        cVector3 min, max;
    } cases[] = {
        {"identity", IDENTITY_MATRIX, {0, 0, 0}, {2, 1, 1}},
        {"quarter turn about z", rotate_z, {-1, 0, 0}, {0, 2, 1}},
        {"eighth turn about z", rotate_45, {-1 / r2, 0, 0}, {2 / r2, 3 / r2, 1}},
        {"scale then move", scale_move, {10, 0, -1}, {14, 3, -0.5f}},
    };
    for (const auto& c : cases) {
        BoundingBox box = BoundingBox::FromBounds({0, 0, 0}, {2, 1, 1});
        box.SetTransform(c.matrix);
        ExpectVector(box.m_world_min, c.min, c.name);
        ExpectVector(box.m_world_max, c.max, c.name);
        ExpectVector(box.m_center, (c.min + c.max) * 0.5f, c.name);
        ExpectVector(box.m_local_min, {0, 0, 0}, c.name);
    }
}

// The world box is exactly the box of the eight corners as cMatrix4::TransformPoint moves them: windows
// placed from a box land where a point moved by the same matrix lands.
TEST(BoundingBox, WorldBoxIsTheBoxOfTheTransformedCorners) {
    cMatrix4 turned;
    cMatrix4::RotateZ(turned, 0.3f);
    cMatrix4 matrix;
    cMatrix4::Multiply(matrix, turned, cMatrix4::FromPositionScale({0.1f, -7.3f, 2.9f}, {1.7f, 0.3f, 2.1f}));
    const cVector3 low(-0.37f, 1.13f, -2.71f), high(3.3f, 1.9f, 0.77f);
    BoundingBox box = BoundingBox::FromBounds(low, high);
    box.SetTransform(matrix);
    cVector3 minimum(FLT_MAX, FLT_MAX, FLT_MAX), maximum(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of the counter choose the high or low side in x, y and z: corner 5 is
        // high x, low y, high z.
        const cVector3 p = cMatrix4::TransformPoint(
            {(corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y, (corner & 4) ? high.z : low.z}, matrix);
        minimum = {std::min(minimum.x, p.x), std::min(minimum.y, p.y), std::min(minimum.z, p.z)};
        maximum = {std::max(maximum.x, p.x), std::max(maximum.y, p.y), std::max(maximum.z, p.z)};
    }
    // Compared exactly, so the box has to round as TransformPoint does; a shortcut through centre
    // and extents could differ in the last bits.
    EXPECT_EQ(box.m_world_min, minimum);
    EXPECT_EQ(box.m_world_max, maximum);
}

TEST(BoundingBox, SegmentTest) {
    const BoundingBox box = BoundingBox::FromBounds({-1, -1, -1}, {1, 1, 1});
    // The second vector is the segment's full extent, not its end point or a unit direction: from
    // z = -5, a length of 3.99 ends at -1.01, outside, and 4 ends at -1, on the face. Touching a
    // face or edge counts as a hit, and so does a segment that lies wholly inside and crosses no
    // face.
    const struct {
        const char* name;
        cVector3 origin, vector;
        bool hit;
    } cases[] = {
        {"through the middle", {0, 0, -5}, {0, 0, 10}, true},
        {"ends just short", {0, 0, -5}, {0, 0, 3.99f}, false},
        {"ends on the face", {0, 0, -5}, {0, 0, 4}, true},
        {"starts inside", {0, 0, 0}, {0, 0, 0.1f}, true},
        {"passes beside", {1.5f, 0, -5}, {0, 0, 10}, false},
        {"grazes the edge", {1, 0, -5}, {0, 0, 10}, true},
        {"diagonal past a corner", {1.6f, -5, 0}, {5, 5, 0}, false},
        {"diagonal through", {-3, -3, 0}, {6, 6, 0}, true},
        {"points away", {0, 0, -5}, {0, 0, -10}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(box.IntersectsSegment(c.origin, c.vector), c.hit) << c.name;
}

TEST(BoundingBox, SegmentTestUsesTheWorldBox) {
    BoundingBox box = BoundingBox::FromBounds({-1, -1, -1}, {1, 1, 1});
    box.SetTransform(cMatrix4::Translation({10, 0, 0}));
    // The box now spans x from 9 to 11. This segment at x = 0 would pass through the local bounds,
    // so a hit here would mean the transform was ignored.
    EXPECT_FALSE(box.IntersectsSegment({0, 0, -5}, {0, 0, 10}));
    EXPECT_TRUE(box.IntersectsSegment({10, 0, -5}, {0, 0, 10}));
}

} // namespace
