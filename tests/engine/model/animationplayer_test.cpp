/*
 * Checks how a player turns elapsed time into two stored frames and a blend between them. Advance
 * moves the time by the given step; a looping animation wraps, and a non-looping one stops on its
 * end frame and clears m_playing. The animation's own frame numbers are then shifted by the base
 * frame and clamped to the frames the model stores. Time carries over from one Advance to the
 * next, so the expected values in a sequence depend on the steps before them.
 */
#include "engine/model/animationplayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

struct Frames {
    uint32_t a, b;
    float blend;
};

// A player of `frames` stored frames playing one animation at one frame per advance of 1.0.
AnimationPlayer Playing(uint32_t frames, const AnimationState& state, uint32_t base = 0) {
    // The state lists length, looping flag, first and last frame: {4.0f, 0, 0, 4} runs (4 - 0) / 4
    // = 1 frame per second. The animation is added before it is selected, since selecting an
    // unknown name changes nothing.
    AnimationPlayer player(frames, base);
    player.AddAnimation("walk", state);
    player.SetAnimation("walk");
    player.Play();
    return player;
}

TEST(AnimationPlayer, DefCoversEveryFrameAndReachesTheLastAtOnce) {
    AnimationPlayer player(6, 0);
    EXPECT_EQ(player.m_name, "def");
    EXPECT_EQ(player.m_animations.at("def").last, 5u);
    // Five frames over a length of 0 make an infinite rate, so the first Advance lands on frame 5
    // and playback ends there.
    EXPECT_TRUE(std::isinf(player.m_rate));
    player.Play();
    player.Advance(0.016f);
    EXPECT_EQ(player.m_frame_a, 5u);
    EXPECT_EQ(player.m_blend, 0.0f);
    EXPECT_FALSE(player.m_playing);
    // One stored frame: 0 / 0 frames per second, still no conversion of NaN.
    AnimationPlayer single(1, 0);
    single.Play();
    single.Advance(0.016f);
    EXPECT_EQ(single.m_frame_a, 0u);
    EXPECT_FALSE(single.m_playing);
    // No frames at all: nothing to select.
    AnimationPlayer none(0, 0);
    EXPECT_TRUE(none.m_animations.empty());
    none.Advance(1.0f);
    EXPECT_EQ(none.m_frame_a, 0u);
}

TEST(AnimationPlayer, NonLoopingStopsOnItsLastFrame) {
    AnimationPlayer player = Playing(5, {4.0f, 0, 0, 4}); // one frame per second
    std::vector<uint32_t> seen;
    for (int i = 0; i < 5; ++i) {
        player.Advance(1.0f);
        seen.push_back(player.m_frame_a);
    }
    // The fifth step would reach frame 5; the time is held at the end instead, and playback stops
    // with nothing left to blend.
    EXPECT_EQ(seen, (std::vector<uint32_t>{1, 2, 3, 4, 4}));
    EXPECT_FALSE(player.m_playing);
    EXPECT_EQ(player.m_blend, 0.0f);
}

TEST(AnimationPlayer, LoopingWrapsWithAPeriodOfOneFrameLess) {
    AnimationPlayer player = Playing(5, {4.0f, 1, 0, 4});
    std::vector<uint32_t> seen;
    for (int i = 0; i < 6; ++i) {
        player.Advance(1.0f);
        seen.push_back(player.m_frame_a);
    }
    // Time 4.0 wraps to 0, so the fourth step shows frame 0 and frame 4 does not appear as frame
    // A.
    EXPECT_EQ(seen, (std::vector<uint32_t>{1, 2, 3, 0, 1, 2}));
    // Six steps leave the time at 6 - 4 = 2; half a step more gives 2.5, midway between frames 2
    // and 3.
    player.Advance(0.5f);
    EXPECT_EQ(player.m_frame_a, 2u);
    EXPECT_EQ(player.m_frame_b, 3u);
    EXPECT_FLOAT_EQ(player.m_blend, 0.5f);
    // A very long frame wraps at once.
    player.Advance(4000001.0f);
    EXPECT_LT(player.m_frame_a, 4u);
}

TEST(AnimationPlayer, BackwardsPlayback) {
    AnimationPlayer player = Playing(5, {4.0f, 0, 0, 4});
    // The direction is set before Rewind, which then puts the time at the end, 4.0, and not at 0.
    // Advancing by 1.5 gives 4 - 1.5 = 2.5: frame 2, blend 0.5.
    player.m_forward = 0;
    player.Rewind();
    EXPECT_EQ(player.m_time, 4.0f);
    player.Play();
    player.Advance(1.5f);
    EXPECT_EQ(player.m_frame_a, 2u);
    EXPECT_FLOAT_EQ(player.m_blend, 0.5f);
    // 2.5 - 5 falls below zero, so playback stops on the first frame.
    player.Advance(5.0f);
    EXPECT_EQ(player.m_frame_a, 0u);
    EXPECT_FALSE(player.m_playing);
}

TEST(AnimationPlayer, AbsoluteFramesMapOntoTheStoredFrames) {
    // Frames 10 to 14 of a model that stores frames 12 to 15.
    AnimationPlayer player = Playing(4, {4.0f, 0, 10, 14}, 12);
    // The steps add up on one player. After the third the time is 2.5, absolute frame 10 + 2.5 =
    // 12.5; less the base of 12 that is stored frames 0 and 1, blend 0.5.
    const struct {
        float step;
        Frames expected;
    } steps[] = {
        {0.5f, {0, 0, 0.0f}}, // 10.5: below the base frame
        {1.0f, {0, 0, 0.0f}}, // 11.5: frame B is 12, frame A below
        {1.0f, {0, 1, 0.5f}}, // 12.5
        {1.0f, {1, 2, 0.5f}}, // 13.5
        {1.0f, {2, 0, 0.0f}}, // the end: 14, frame B from the animation's first frame
    };
    for (const auto& s : steps) {
        player.Advance(s.step);
        EXPECT_EQ(player.m_frame_a, s.expected.a) << player.m_time;
        EXPECT_EQ(player.m_frame_b, s.expected.b) << player.m_time;
        EXPECT_FLOAT_EQ(player.m_blend, s.expected.blend) << player.m_time;
    }
    // Frames past the stored ones are clamped.
    AnimationPlayer past = Playing(2, {4.0f, 0, 0, 4});
    // Time 3.5 asks for frames 3 and 4, but only 0 and 1 are stored, so both become 1.
    past.Advance(3.5f);
    EXPECT_EQ(past.m_frame_a, 1u);
    EXPECT_EQ(past.m_frame_b, 1u);
}

TEST(AnimationPlayer, ZeroAndNonFiniteTimesNeverHang) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A looping animation without a positive length stays on its first frame, a non-looping one of
    // length 0 jumps to its last, and an infinite length gives a rate of 0, so frame 0 stays. An
    // infinite or NaN step must not remain in m_time, or later steps could not recover from it.
    const struct {
        const char* name;
        AnimationState state;
        float frame_time;
        uint32_t frame_a;
    } cases[] = {
        {"looping, length 0", {0.0f, 1, 0, 4}, 0.016f, 0},
        {"non-looping, length 0", {0.0f, 0, 0, 4}, 0.016f, 4},
        {"looping, negative length", {-2.0f, 1, 0, 4}, 0.5f, 0},
        {"looping, infinite frame time", {4.0f, 1, 0, 4}, inf, 0},
        {"looping, NaN frame time", {4.0f, 1, 0, 4}, nan, 0},
        {"non-looping, infinite length", {inf, 0, 0, 4}, 1.0f, 0},
        {"range given backwards", {4.0f, 1, 4, 0}, 1.0f, 4},
        {"the whole frame range", {1.0f, 1, 0, 0xFFFFFFFF}, 1.0f, 1},
    };
    for (const auto& c : cases) {
        AnimationPlayer player = Playing(5, c.state);
        for (int i = 0; i < 3; ++i)
            player.Advance(c.frame_time);
        EXPECT_EQ(player.m_frame_a, std::min<uint32_t>(c.frame_a, 4)) << c.name;
        EXPECT_TRUE(std::isfinite(player.m_time)) << c.name;
    }
}

TEST(AnimationPlayer, UnknownAnimationKeepsTheCurrentOne) {
    AnimationPlayer player = Playing(5, {4.0f, 1, 0, 4});
    player.SetAnimation("fly");
    EXPECT_EQ(player.m_name, "walk");
    player.AddAnimation("walk", {1.0f, 0, 2, 3}); // a name already there keeps its state
    EXPECT_EQ(player.m_animations.at("walk").length, 4.0f);
}

} // namespace
