/*
 * Checks the interpolation maths and the tracks that use it to animate a model instance. A track
 * holds one key per stored frame and mixes two of them by a blend factor. EvaluateControllers
 * computes the tracks' values and already moves the instance's world matrix and box, while a
 * colour reaches the instance only in ApplyControllers, so evaluation has to come first. Keys are
 * read with clamped indices, and a track without keys leaves its target as it was.
 */
#include "engine/model/animationtrack.h"

#include "engine/model/colortrack.h"
#include "engine/model/modelinstance.h"
#include "engine/model/transformtrack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Compares component by component, so a quaternion and its negation count as different although
// they describe the same rotation. The sign of a result therefore matters in these tests.
void ExpectQuat(const cVector4& q, const cVector4& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(q.x, expected.x, tolerance);
    EXPECT_NEAR(q.y, expected.y, tolerance);
    EXPECT_NEAR(q.z, expected.z, tolerance);
    EXPECT_NEAR(q.w, expected.w, tolerance);
}

// The textbook Hamilton product, for comparison with the eight-multiplication form.
cVector4 Hamilton(const cVector4& a, const cVector4& b) {
    // Components are stored x, y, z, w, with the scalar part last.
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

TEST(AnimationMaths, LerpAtKeysAndBetween) {
    const cVector3 a(1, 2, 3), b(3, 6, -1);
    // Exact comparison: a blend of 0 or 1 must return the key itself, without rounding.
    EXPECT_EQ(Lerp3(a, b, 0.0f), a);
    EXPECT_EQ(Lerp3(a, b, 1.0f), b);
    EXPECT_EQ(Lerp3(a, b, 0.5f), cVector3(2, 4, 1));
    // The result is not normalised: its squared length is 0.0625 + 0.015625 + 0.5625, about 0.64.
    const cVector4 c = Lerp4({0, 0, 0, 1}, {1, 0.5f, 0, 0}, 0.25f);
    ExpectQuat(c, {0.25f, 0.125f, 0, 0.75f});
}

TEST(AnimationMaths, QuatSlerp) {
    const float s = std::sqrt(0.5f);
    const cVector4 identity{0, 0, 0, 1};
    // A quaternion holds half the angle: 90 degrees gives the sine and cosine of 45, both 0.7071.
    // Halfway, the rotation is 45 degrees and the half angle 22.5 degrees, or 0.3926991 radians.
    const cVector4 quarter_z{0, 0, s, s}; // 90 degrees about z
    ExpectQuat(QuatSlerp(identity, quarter_z, 0.0f), identity);
    ExpectQuat(QuatSlerp(identity, quarter_z, 1.0f), quarter_z);
    // Halfway: 45 degrees about z.
    ExpectQuat(QuatSlerp(identity, quarter_z, 0.5f), {0, 0, std::sin(0.3926991f), std::cos(0.3926991f)});
    // A negative dot product interpolates towards the negated key: t = 1 gives the negated key.
    const cVector4 negated{0, 0, -s, -s};
    // The dot product here is -0.7071. Negating the key keeps its rotation and takes the shorter
    // way round, so both results match those for quarter_z.
    ExpectQuat(QuatSlerp(identity, negated, 1.0f), quarter_z);
    ExpectQuat(QuatSlerp(identity, negated, 0.5f), {0, 0, std::sin(0.3926991f), std::cos(0.3926991f)});
}

TEST(AnimationMaths, QuatSlerpOfNearlyEqualKeysIsLinear) {
    const cVector4 a{0, 0, 0, 1};
    const cVector4 b{0.0005f, 0, 0, 0.9999999f}; // 1 - d below 0.000001
    // With 1 - d near 1e-7 the angle is almost 0, and a division by its sine would be badly
    // conditioned; plain interpolation takes over.
    const cVector4 r = QuatSlerp(a, b, 0.5f);
    ExpectQuat(r, Lerp4(a, b, 0.5f), 1e-7f);
    // Keys longer than unit length have no angle and must not reach acos.
    const cVector4 big = QuatSlerp({0, 0, 0, 2}, {0, 0, 0, 2}, 0.5f);
    // The dot product is 4, for which acos would return NaN.
    ExpectQuat(big, {0, 0, 0, 2});
}

TEST(AnimationMaths, QuatMultiplyIsTheHamiltonProduct) {
    // The third pair is i times j, which gives k, (0, 0, 1, 0). Swapped factors would give -k, so
    // this row shows up a reversed order.
    const cVector4 cases[][2] = {
        {{0.1f, 0.2f, 0.3f, 0.9f}, {-0.4f, 0.5f, 0.2f, 0.7f}},
        {{0, 0, 0, 1}, {0.3f, -0.2f, 0.1f, 0.5f}},
        {{1, 0, 0, 0}, {0, 1, 0, 0}},
        {{-0.5f, 0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}},
    };
    for (const auto& c : cases)
        ExpectQuat(QuatMultiply(c[0], c[1]), Hamilton(c[0], c[1]));
}

TEST(AnimationMaths, QuatToMatrix) {
    const float s = std::sqrt(0.5f);
    const cMatrix4 M = QuatToMatrix({0, 0, s, s}); // 90 degrees about z
    const cVector3 x = cMatrix4::TransformPoint({1, 0, 0}, M);
    // Row-vector convention: the rows of the matrix are the images of the axes.
    EXPECT_NEAR(M.At(0, 1), -1.0f, 1e-6f);
    // The point (1, 0, 0) lands on row 0, (0, -1, 0): a positive angle about z turns x towards
    // negative y. The minus signs before the sines in the TransformTrack cases come from this.
    EXPECT_NEAR(x.y, -1.0f, 1e-6f);
    EXPECT_EQ(M.At(3, 3), 1.0f);
    EXPECT_EQ(M.At(3, 0), 0.0f);
    // Scaled quaternions give the same rotation; the zero quaternion gives the identity.
    EXPECT_NEAR(QuatToMatrix({0, 0, 2 * s, 2 * s}).At(0, 1), -1.0f, 1e-6f);
    EXPECT_EQ(QuatToMatrix({0, 0, 0, 0}), IDENTITY_MATRIX);
}

TEST(AnimationMaths, LerpBoundsInterpolatesCentresAndHalves) {
    const BoundingBox a = BoundingBox::FromBounds({0, 0, 0}, {2, 2, 2});
    const BoundingBox b = BoundingBox::FromBounds({10, 0, 0}, {14, 4, 4});
    // The centres (1, 1, 1) and (12, 2, 2) meet at (6.5, 1.5, 1.5), and the halves 1 and 2 at 1.5,
    // which gives 5 to 8 in x and 0 to 3 in y and z.
    const BoundingBox r = LerpBounds(a, b, 0.5f);
    EXPECT_EQ(r.m_local_min, cVector3(5, 0, 0));
    EXPECT_EQ(r.m_local_max, cVector3(8, 3, 3));
    EXPECT_EQ(r.m_transform, IDENTITY_MATRIX);
}

// The rotation is an axis in x, y, z and an angle in radians in w, not a quaternion: {0, 0, 1, 0}
// means no turn about z, where the same numbers as a quaternion would mean a half turn.
TransformKey Key(const cVector3& scale, const cVector4& rotation, const cVector3& translation) {
    return {scale, rotation, translation};
}

TEST(TransformTrack, EvaluatesKeysAndBetween) {
    TransformTrack track;
    track.m_keys = {Key({1, 1, 1}, {0, 0, 1, 0}, {0, 0, 0}), Key({3, 1, 1}, {0, 0, 1, 1.0f}, {10, 20, 30})};
    const struct {
        uint32_t a, b;
        float t;
        cVector3 point; // the image of (1, 0, 0)
    } cases[] = {
        {0, 0, 0.0f, {1, 0, 0}},
        {0, 1, 1.0f, {10 + 3 * std::cos(1.0f), 20 - 3 * std::sin(1.0f), 30}},
        {0, 1, 0.5f, {5 + 2 * std::cos(0.5f), 10 - 2 * std::sin(0.5f), 15}},
        {1, 1, 0.0f, {10 + 3 * std::cos(1.0f), 20 - 3 * std::sin(1.0f), 30}},
        // Frames past the stored ones read the last key.
        {7, 9, 0.0f, {10 + 3 * std::cos(1.0f), 20 - 3 * std::sin(1.0f), 30}},
    };
    for (const auto& c : cases) {
        track.SetFrames(c.a, c.b, c.t);
        track.Evaluate();
        // The matrix scales, then turns, then moves. At blend 0.5 the scale is 2, the angle 0.5
        // and the translation (5, 10, 15), so (1, 0, 0) goes to (5 + 2 cos 0.5, 10 - 2 sin 0.5,
        // 15).
        const cVector3 p = cMatrix4::TransformPoint({1, 0, 0}, track.m_matrix);
        EXPECT_NEAR(p.x, c.point.x, 1e-4f) << c.a << "/" << c.b << "/" << c.t;
        EXPECT_NEAR(p.y, c.point.y, 1e-4f) << c.a << "/" << c.b << "/" << c.t;
        EXPECT_NEAR(p.z, c.point.z, 1e-4f) << c.a << "/" << c.b << "/" << c.t;
    }
}

TEST(TransformTrack, NonFiniteBlendOrNoKeysChangeNothingUnsafely) {
    TransformTrack track;
    track.SetFrames(3, 4, 0.5f);
    track.Evaluate(); // no keys: nothing read
    EXPECT_EQ(track.m_matrix, IDENTITY_MATRIX);
    track.m_keys = {Key({1, 1, 1}, {0, 0, 1, 0}, {1, 2, 3}), Key({1, 1, 1}, {0, 0, 1, 0}, {5, 6, 7})};
    for (float t : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        // Mixing 1 and 5 by such a blend would spread NaN or infinity into the matrix.
        track.SetFrames(0, 1, t);
        track.Evaluate();
        EXPECT_EQ(track.m_matrix.m[12], 1.0f); // read as frame A
    }
}

TEST(TransformTrack, DrivesTheInstanceWorldMatrixAndBox) {
    auto* model = new Model(MODEL_STATIC | MODEL_TRIANGLE_LIST, "box", 0, 0);
    model->m_bounds = BoundingBox::FromBounds({0, 0, 0}, {1, 1, 1});
    auto* track = new TransformTrack();
    track->m_keys = {Key({1, 1, 1}, {0, 0, 1, 0}, {5, 0, 0}), Key({1, 1, 1}, {0, 0, 1, 0}, {9, 0, 0})};
    model->m_tracks.push_back(track);
    ModelInstance instance(ModelHandle(model), nullptr, 0);
    instance.m_bounds = model->m_bounds;
    // A world matrix set by a caller lasts until the next evaluation.
    instance.m_world = cMatrix4::Translation({100, 0, 0});
    instance.EvaluateControllers(0, 1, 0.5f);
    // Halfway between 5 and 9; the caller's 100 is replaced, not added to.
    EXPECT_EQ(instance.m_world.m[12], 7.0f);
    EXPECT_EQ(instance.m_bounds.m_world_min, cVector3(7, 0, 0));
    EXPECT_FALSE(instance.m_in_view); // no camera
}

TEST(ColorTrack, SetsTheInstanceColourOnlyWithKeys) {
    auto* model = new Model(MODEL_STATIC | MODEL_TRIANGLE_LIST, "tint", 0, 0);
    auto* track = new ColorTrack();
    model->m_tracks.push_back(track);
    ModelInstance instance(ModelHandle(model), nullptr, 0);
    instance.m_colour = cColor(0.2f, 0.3f, 0.4f, 0.5f);
    instance.EvaluateControllers(0, 0, 0.0f);
    instance.ApplyControllers(0, 0, 0.0f);
    EXPECT_EQ(instance.m_colour, cColor(0.2f, 0.3f, 0.4f, 0.5f)); // a file's track has no colours

    auto* controller = static_cast<ColorTrack*>(instance.m_controllers[0]);
    // At blend 0.25 red falls from 1 to 0.75, blue rises to 0.25, and alpha, which is mixed as
    // well, falls to 0.75.
    controller->m_colors = {{1, 0, 0, 1}, {0, 0, 1, 0}};
    instance.EvaluateControllers(0, 1, 0.25f);
    EXPECT_EQ(instance.m_colour, cColor(0.2f, 0.3f, 0.4f, 0.5f)); // evaluation alone writes nothing
    instance.ApplyControllers(0, 1, 0.25f);
    EXPECT_EQ(instance.m_colour, cColor(0.75f, 0, 0.25f, 0.75f));
}

} // namespace
