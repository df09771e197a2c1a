/*
 * Checks how a skin track turns keys into bone matrices and bounds. A track is built with one bone
 * and two keys, so the key index equals the frame number. SetFrames() picks two frames and a blend
 * factor, and Evaluate() then updates the bone's translation and matrices, its box and the box of
 * the whole track; a test reads results only after that call.
 */
#include "engine/model/skintrack.h"

#include "model_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

SkinTrack OneBone(const BoneKey& a, const BoneKey& b, uint8_t skip = 0) {
    SkinTrack track;
    Bone bone;
    bone.skip_bounds = skip;
    // A unit cube, so in the tests below the bounds show directly how far the bone moved.
    bone.box = BoundingBox::FromBounds({0, 0, 0}, {1, 1, 1});
    track.m_skeleton.m_bones = {bone};
    track.m_skeleton.m_bone_count = 1;
    track.m_keys = {a, b};
    return track;
}

// The defaults are no rotation, as a quaternion with w last, and a scale of one, so a test names
// only the parts it cares about.
BoneKey Key(const cVector3& t, const cVector4& r = {0, 0, 0, 1}, const cVector3& s = {1, 1, 1}) {
    return {t, r, s};
}

TEST(Skeleton, NonUniformScaleStretchesTheRowsCrosswise) {
    SkinTrack track = OneBone(Key({0, 0, 0}, {0, 0, 0, 1}, {2, 3, 5}), Key({0, 0, 0}));
    track.Evaluate();
    const cMatrix4& local = track.m_skeleton.m_bones[0].local_matrix;
    EXPECT_EQ(local.At(0, 0), 5.0f); // the first row by the z scale
    EXPECT_EQ(local.At(1, 1), 3.0f);
    EXPECT_EQ(local.At(2, 2), 2.0f); // the third row by the x scale
}

TEST(Skeleton, LocalMatrixIsTranslationThenRotation) {
    // The sine and cosine of 45 degrees, which as the z and w of a quaternion make a turn of 90
    // degrees about z.
    const float s = std::sqrt(0.5f);
    SkinTrack track = OneBone(Key({1, 0, 0}, {0, 0, s, s}), Key({0, 0, 0}));
    Bone& bone = track.m_skeleton.m_bones[0];
    bone.rest_translation = {0, 2, 0};
    track.Evaluate();
    // (p + (1, 2, 0)) turned a quarter about z: x becomes -y.
    ExpectNear3(cMatrix4::TransformPoint({0, 0, 0}, bone.local_matrix), {2, -1, 0});
    // The rotation matrix carries no translation; only the local matrix does. For the box below,
    // the unit cube moves to x 1 to 2 and y 2 to 3, and the turn makes that x 2 to 3 and y -2 to
    // -1.
    EXPECT_EQ(bone.rotation_matrix.At(3, 0), 0.0f);
    // The bone's box follows its local matrix.
    ExpectNear3(bone.box.m_world_min, {2, -2, 0});
}

TEST(SkinTrack, BlendsKeysAndBoundsTheBones) {
    SkinTrack track = OneBone(Key({0, 0, 0}), Key({4, 0, 0}));
    // A quarter of the way from x = 0 to x = 4 is x = 1, so the unit box of the bone then spans 1
    // to 2.
    track.SetFrames(0, 1, 0.25f);
    track.Evaluate();
    EXPECT_EQ(track.m_skeleton.m_bones[0].translation, cVector3(1, 0, 0));
    EXPECT_EQ(track.m_box.m_local_min, cVector3(1, 0, 0));
    EXPECT_EQ(track.m_box.m_local_max, cVector3(2, 1, 1));
    // Frames past the stored keys read the last one.
    track.SetFrames(5, 9, 0.0f);
    track.Evaluate();
    EXPECT_EQ(track.m_skeleton.m_bones[0].translation, cVector3(4, 0, 0));
}

// Bounds start out inverted, with the minimum above the maximum, so that the first box merged in
// replaces them. With no bone contributing they stay that way, and a caller must not take them for
// a real box.
TEST(SkinTrack, BonesThatSkipBoundsLeaveTheBoxInverted) {
    SkinTrack track = OneBone(Key({0, 0, 0}), Key({0, 0, 0}), 1);
    track.Evaluate();
    EXPECT_EQ(track.m_box.m_local_min, cVector3(100000, 100000, 100000));
    EXPECT_EQ(track.m_box.m_local_max, cVector3(-100000, -100000, -100000));
    SkinTrack bare;
    bare.Evaluate(); // no bones, no keys
    EXPECT_EQ(bare.m_box.m_local_min, cVector3(100000, 100000, 100000));
}

TEST(SkinTrack, ClonesCopyTheSkeletonAndAskForOwnVertices) {
    SkinTrack track = OneBone(Key({0, 0, 0}), Key({4, 0, 0}));
    EXPECT_TRUE(track.NeedsOwnVertices());
    EXPECT_FALSE(track.NeedsOwnIndices());
    // The caller owns the clone. It is moved to the second key while the original stays on the
    // first, so a shared skeleton would show up as x = 4 in both.
    std::unique_ptr<AnimationTrack> clone(track.Clone(nullptr));
    auto* copy = static_cast<SkinTrack*>(clone.get());
    copy->SetFrames(1, 1, 0);
    copy->Evaluate();
    EXPECT_EQ(copy->m_skeleton.m_bones[0].translation, cVector3(4, 0, 0));
    EXPECT_EQ(track.m_skeleton.m_bones[0].translation, cVector3(0, 0, 0));
}

} // namespace
