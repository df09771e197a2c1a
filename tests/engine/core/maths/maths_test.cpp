/*
 * Pins down the conventions of the maths code with small inputs whose answers can be worked out by
 * hand. The tests go from scalars and the random generator through vectors and matrices to planes
 * and triangles. Points are row vectors, so a product applies its left matrix first, and
 * translation sits in elements 12 to 14. The random generator keeps one shared seed, so a check
 * for a particular draw has to set the seed first.
 */
#include "engine/core/maths/mathutil.h"
#include "engine/core/maths/matrix4.h"
#include "engine/core/maths/plane.h"
#include "engine/core/maths/random.h"
#include "engine/core/maths/vector2.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <numbers>

namespace {

constexpr float HALF_PI = std::numbers::pi_v<float> / 2;

// The tolerance is absolute and absorbs rounding: the float cosine of HALF_PI is about -4e-8, not
// 0.
void ExpectNear(const cVector3& actual, const cVector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

void ExpectNear(const cMatrix4& actual, const cMatrix4& expected) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], 1e-5f) << "element " << i;
}

} // namespace

TEST(Scalars, ClampTakesBoundsInEitherOrder) {
    // Each row is value, bound, bound, expected result. In {-1, 10, 0, 0} the higher bound comes
    // first and the value still stops at 0.
    const float cases[][4] = {{5, 10, 0, 5}, {-1, 10, 0, 0}, {12, 0, 10, 10}, {3, 3, 3, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(Clamp(c[0], c[1], c[2]), c[3]) << c[0] << " " << c[1] << " " << c[2];
}

// Adding 0.5 and cutting towards zero explains the negative rows: -1.7 becomes -1.2 and then -1,
// where a floor would give -2.
TEST(Scalars, RoundHalfUpTruncatesNegatives) {
    // The largest float below 0.5 and whole numbers above 2^23 must not be carried up by the addition of 0.5.
    const float cases[][2] = {{0.49f, 0},  {0.5f, 1},   {2.5f, 3},        {-0.5f, 0},
                              {-1.7f, -1}, {-2.9f, -2}, {0.49999997f, 0}, {8388609.0f, 8388609.0f}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfUp(c[0]), c[1]) << c[0];
    EXPECT_EQ(MathAbs(-2.5f), 2.5f);
    EXPECT_EQ(MathSqrt(16.0f), 4.0f);
}

TEST(Scalars, PowersOfTwo) {
    // The accepted range is narrower than the name suggests: 0 passes, while 131072, which is 2 to
    // the 17th, does not.
    const std::pair<uint32_t, bool> is_power[] = {{0, true},     {1, true},       {2, true},  {3, false},
                                                  {65536, true}, {131072, false}, {96, false}};
    for (const auto& [n, expected] : is_power)
        EXPECT_EQ(IsPowerOfTwo(n), expected) << n;
    // A value halfway between two powers goes up: 6 lies between 4 and 8 and gives 8, 96 gives
    // 128, but 95 gives 64.
    const std::pair<uint32_t, uint32_t> nearest[] = {{0, 0}, {1, 1},   {3, 4},    {5, 4},
                                                     {6, 8}, {12, 16}, {96, 128}, {95, 64}};
    for (const auto& [n, expected] : nearest)
        EXPECT_EQ(NearestPowerOfTwo(n), expected) << n;
    // The next power above this one does not fit in 32 bits, so the top power has to map to
    // itself.
    EXPECT_EQ(NearestPowerOfTwo(0x80000000u), 0x80000000u);
}

TEST(Random, SequenceFromTheStartAndPercentRules) {
    SetRandomSeed(0);
    EXPECT_EQ(Random(), 15470u);
    EXPECT_EQ(Random(), 18256u);
    EXPECT_EQ(Random(), 20940u);

    // 0 and 100 both answer false without a draw, which the unchanged seed proves. Code that
    // replays a sequence depends on this.
    const uint32_t seed = GetRandomSeed();
    EXPECT_FALSE(RandomPercent(0));
    EXPECT_FALSE(RandomPercent(100));
    EXPECT_EQ(GetRandomSeed(), seed);

    // 150 behaves like 50: the same draw decides.
    SetRandomSeed(77);
    const bool fifty = RandomPercent(50);
    // The first call moved the seed, so it is set back to let both calls judge the same draw.
    SetRandomSeed(77);
    EXPECT_EQ(RandomPercent(150), fifty);
    EXPECT_NE(GetRandomSeed(), 77u);
}

TEST(Random, HelpersStayInTheirRanges) {
    SetRandomSeed(1);
    for (int i = 0; i < 2000; ++i) {
        // The bound is inclusive, unlike the upper ends of the float helpers below.
        EXPECT_LE(RandomInt(6), 6u);
        const float f = RandomFloat();
        EXPECT_TRUE(f >= 0.0f && f < 1.0f);
        const float s = RandomSigned();
        EXPECT_TRUE(s >= -1.0f && s < 1.0f);
        const float r = RandomRange(2.0f, 4.0f);
        EXPECT_TRUE(r >= 2.0f && r < 4.0f);
        const float spread = RandomSpread(10.0f, 1.0f);
        EXPECT_TRUE(spread >= 9.0f && spread < 11.0f);
    }
    // The largest bound does not divide by zero: it is the plain draw.
    SetRandomSeed(0);
    EXPECT_EQ(RandomInt(0xFFFFFFFFu), 15470u);
    SetRandomSeed(0);
    // The divisor is the bound plus one, so 9 takes the remainder by 10. For the largest bound
    // that sum wraps to 0, hence the separate case above.
    EXPECT_EQ(RandomInt(9), 15470u % 10);
}

TEST(Vectors, LengthNormalizeAndAngle) {
    cVector3 v(3, 4, 0);
    EXPECT_FLOAT_EQ(v.Length(), 5.0f);
    v.Normalize();
    ExpectNear(v, {0.6f, 0.8f, 0});
    // A vector this short keeps its value exactly; dividing by its length would have given (1, 0,
    // 0).
    cVector3 tiny(1e-6f, 0, 0);
    tiny.Normalize();
    EXPECT_EQ(tiny, cVector3(1e-6f, 0, 0));

    // For these the rounded cosine is just above 1; the angle must still be a number.
    const cVector3 a(15 * 0.013f, 0.7f, 0.1f);
    EXPECT_EQ(cVector3::AngleBetween(a, a * 3.0f), 0.0f);
    EXPECT_NEAR(cVector3::AngleBetween({1, 0, 0}, {0, 2, 0}), HALF_PI, 1e-6f);
    EXPECT_NEAR(cVector3::AngleBetween({1, 0, 0}, {-1, 0, 0}), 2 * HALF_PI, 1e-6f);
    // A zero vector has no direction, and the agreed answer is 0 instead of the NaN from dividing
    // by its length.
    EXPECT_EQ(cVector3::AngleBetween({0, 0, 0}, {1, 0, 0}), 0.0f);

    EXPECT_TRUE(cVector2::IsNotGreater({1, 2}, {1, 2}));
    // Both components must be greater: 3 > 2 holds, but 1 > 1 does not.
    EXPECT_FALSE(cVector2::IsGreater({1, 3}, {1, 2}));
    EXPECT_TRUE(cVector2::IsGreater({2, 3}, {1, 2}));
    EXPECT_TRUE(BoundingBoxesOverlap({0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {2, 2, 2})); // touching
    EXPECT_FALSE(BoundingBoxesOverlap({0, 0, 0}, {1, 1, 1}, {0, 1.5f, 0}, {1, 2, 1}));
}

TEST(Matrices, RowVectorsWithTranslationInTheFourthRow) {
    const cMatrix4 T = cMatrix4::Translation({1, 2, 3});
    EXPECT_EQ(T.m[12], 1.0f);
    EXPECT_EQ(T.m[14], 3.0f);
    ExpectNear(cMatrix4::TransformPoint({1, 1, 1}, T), {2, 3, 4});

    // Scale first, then translate: p x S x T.
    cMatrix4 M;
    // The point becomes (2, 3, 4) and then moves by (1, 2, 3) to (3, 5, 7). The opposite order
    // would give (4, 9, 16).
    cMatrix4::Multiply(M, cMatrix4::Scaling({2, 3, 4}), T);
    ExpectNear(cMatrix4::TransformPoint({1, 1, 1}, M), {3, 5, 7});
    ExpectNear(M, cMatrix4::FromPositionScale({1, 2, 3}, {2, 3, 4}));

    cMatrix4 N = cMatrix4::Scaling({2, 3, 4});
    cMatrix4::MultiplyInPlace(N, T);
    ExpectNear(N, M);
    // The move is added after the existing transform: the origin goes from (1, 2, 3) to (2, 3, 4),
    // with no scaling of the added step.
    cMatrix4::Translate(N, {1, 1, 1});
    ExpectNear(cMatrix4::TransformPoint({0, 0, 0}, N), {2, 3, 4});
    // The scale disappears together with the rotation; only the translation survives.
    cMatrix4::ResetRotation(N);
    ExpectNear(N, cMatrix4::Translation({2, 3, 4}));
    cMatrix4::Transpose(N);
    EXPECT_EQ(N.m[3], 2.0f);
    EXPECT_EQ(N.m[12], 0.0f);
}

TEST(Matrices, RotationsTurnTheGivenWay) {
    cMatrix4 M;
    cMatrix4::RotateZ(M, HALF_PI);
    ExpectNear(cMatrix4::TransformPoint({1, 0, 0}, M), {0, 1, 0});
    cMatrix4 A;
    // RotateAxis and RotateZ disagree in sign for the same angle, so one cannot replace the other
    // without negating it.
    cMatrix4::RotateAxis(A, {0, 0, 5}, HALF_PI); // the axis is normalised; turns the other way
    ExpectNear(cMatrix4::TransformPoint({1, 0, 0}, A), {0, -1, 0});
    cMatrix4 R;
    cMatrix4::RotateAxisAngle(R, {0, 0, 1, HALF_PI});
    ExpectNear(R, A);
    cMatrix4 X;
    cMatrix4::RotateX(X, HALF_PI);
    ExpectNear(cMatrix4::TransformPoint({0, 1, 0}, X), {0, 0, 1});
    cMatrix4 Y;
    cMatrix4::RotateY(Y, HALF_PI);
    ExpectNear(cMatrix4::TransformPoint({0, 0, 1}, Y), {1, 0, 0});
}

TEST(Matrices, InvertAndSetScale) {
    // The uneven scale matters: for a pure rotation a mere transpose would pass as the inverse.
    cMatrix4 M = cMatrix4::FromPositionScale({4, -2, 7}, {2, 0.5f, 3});
    cMatrix4::RotateAxis(M, {1, 2, 3}, 0.7f);
    cMatrix4 inverse = M;
    EXPECT_TRUE(cMatrix4::Invert(inverse));
    cMatrix4 product;
    cMatrix4::Multiply(product, M, inverse);
    ExpectNear(product, IDENTITY_MATRIX);

    // A zero row makes the determinant 0. Invert must then return false and leave its argument as
    // it was.
    cMatrix4 singular = cMatrix4::Translation({1, 2, 3});
    for (int c = 0; c < 4; ++c)
        singular.At(1, c) = 0;
    const cMatrix4 before = singular;
    EXPECT_FALSE(cMatrix4::Invert(singular));
    EXPECT_EQ(singular, before);

    cMatrix4 S = cMatrix4::Scaling({5, 5, 5});
    cMatrix4::RotateZ(S, 0.3f);
    // The old scale is replaced, not multiplied: row 1 ends with length 2, not 10.
    cMatrix4::SetScale(S, {1, 2, 3});
    EXPECT_NEAR(cVector3(S.m[4], S.m[5], S.m[6]).Length(), 2.0f, 1e-5f);
    EXPECT_NEAR(cVector3(S.m[8], S.m[9], S.m[10]).Length(), 3.0f, 1e-5f);
}

TEST(Planes, SettersNormaliseAndRaysIntersect) {
    cPlane plane;
    // Dividing by the normal's length 2 must include d, giving (0, 0, 1, -2); otherwise the plane
    // would move.
    plane.Set(0, 0, 2, -4); // z = 2
    EXPECT_FLOAT_EQ(plane.c, 1.0f);
    EXPECT_FLOAT_EQ(plane.d, -2.0f);
    EXPECT_FLOAT_EQ(plane.Distance({5, 5, 5}), 3.0f);

    // The start value shows whether t is written. A parallel ray leaves it alone, but a plane
    // behind the ray returns false and still stores -2, so callers must test the result and not t.
    float t = 42.0f;
    EXPECT_FALSE(plane.IntersectRay({0, 0, 0}, {1, 0, 0}, t)); // parallel
    EXPECT_EQ(t, 42.0f);
    // t counts in lengths of the direction: the plane is 2 away and the direction is 4 long, so t
    // is 0.5.
    EXPECT_TRUE(plane.IntersectRay({0, 0, 0}, {0, 0, 4}, t));
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_FALSE(plane.IntersectRay({0, 0, 0}, {0, 0, -1}, t)); // behind
    EXPECT_FLOAT_EQ(t, -2.0f);

    cPlane from_points;
    // The normal is opposite to the right-handed cross product of the edges from the first point,
    // which would be +z here.
    from_points.SetFromPoints({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    ExpectNear(from_points.GetNormal(), {0, 0, -1});
    const cPlane point_normal({0, 3, 0}, {0, 10, 0});
    EXPECT_FLOAT_EQ(point_normal.b, 1.0f);
    EXPECT_FLOAT_EQ(point_normal.d, -3.0f);
}

struct TriangleCase {
    cVector3 point;
    bool inside;
};

void PrintTo(const TriangleCase& c, std::ostream* out) {
    *out << "(" << c.point.x << ", " << c.point.y << ", " << c.point.z << ")";
}

TEST(Planes, PointInTriangleCountsEdgesAsInside) {
    // The slanted edge is x + y = 2, so (1, 1) lies on it and counts as inside, while (1.5, 1.5)
    // lies beyond.
    const cVector3 A(0, 0, 1), B(2, 0, 1), C(0, 2, 1); // in the plane z = 1, z dominant
    cPlane plane;
    plane.SetFromPoints(A, B, C);
    const TriangleCase cases[] = {{{0.5f, 0.5f, 1}, true}, {{0, 0, 1}, true},        {{1, 0, 1}, true},
                                  {{1, 1, 1}, true},       {{1.5f, 1.5f, 1}, false}, {{-0.1f, 0.5f, 1}, false}};
    for (const TriangleCase& c : cases)
        EXPECT_EQ(PointInTriangle(c.point, A, B, C, plane), c.inside) << c.point.x << "," << c.point.y;

    // Here x is constant, so the test has to work in y and z; seen along another axis the triangle
    // collapses to a line.
    const cVector3 D(3, 0, 0), E(3, 0, 2), F(3, 2, 0); // in the plane x = 3, x dominant
    cPlane side;
    side.SetFromPoints(D, E, F);
    EXPECT_TRUE(PointInTriangle({3, 0.5f, 0.5f}, D, E, F, side));
    EXPECT_FALSE(PointInTriangle({3, 1.5f, 1.5f}, D, E, F, side));

    // The three points lie on one line and define no normal, so the plane is set by hand. The
    // point equals a corner and is still outside.
    cPlane flat;
    flat.Set(0, 0, 1, 0);
    EXPECT_FALSE(PointInTriangle({1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, flat)); // degenerate
}
