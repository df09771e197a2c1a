/*
 * Binds one-stage shaders made in code to a ShaderAnimation, moves its clock by chosen steps and
 * reads back the clock, texture offset and frame index. SetShader gives the animation its own copy
 * of the description and sets the starting clock; Update then moves the clock and turns it into an
 * offset for net and sequence stages or an index for rotatory ones. Later tests reach the same
 * step through the render pass, so they set the shared timer's frame time before BeginRender.
 */
#include "engine/core/maths/random.h"
#include "engine/core/timermanager.h"
#include "engine/shaders/shader.h"
#include "engine/shaders/shader_fixture.h"
#include "engine/shaders/shaderanimation.h"
#include "engine/texture/texture2d_d3d7.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class ShaderAnimationTest : public ShaderTest {
protected:
    // Binds a shader built in code from one animated stage.
    void Bind(ShaderAnimation& animation, uint32_t type, uint32_t width, uint32_t height, uint32_t frames, float speed,
              const std::string& diffuse = "", uint32_t flags = 0) {
        auto* description = new ShaderDescriptor(false, type, width, height, frames, speed, diffuse, "", false);
        // Added with OR so that the flags the constructor chose for the stage stay set.
        description->m_stages[0].m_flags |= flags;
        // A starting offset that is not the default, so a test can tell a stage that was left
        // alone from one set to 0. It has to be in place before SetShader, which copies the
        // description.
        description->m_stages[0].m_offset_u = 0.75f;
        animation.SetShader(ShaderHandle(cSharedPtr<Shader>(new Shader(description))));
    }
    // Reads the animation's own copy of the stage, not the shader's. It needs a bound shader,
    // since m_descriptor is null without one.
    static const ShaderStage& Stage(const ShaderAnimation& animation) { return animation.m_descriptor->m_stages[0]; }
};

TEST_F(ShaderAnimationTest, NetCellsMoveTheOffsetAcrossAndDownTheGrid) {
    ShaderAnimation animation;
    // The frame count of 0 plays no part here: a net's period is its cell count, 4 x 2 = 8.
    Bind(animation, SSAT_NET, 4, 2, 0, 2.0f);
    // The clock counts cells: two per second.
    const struct {
        float clock;
        float u, v;
    } cases[] = {{0.0f, 0.0f, 0.0f},  {1.0f, 0.25f, 0.0f},  {3.0f, 0.75f, 0.0f},
                 {4.0f, 0.0f, -0.5f}, {5.5f, 0.25f, -0.5f}, {7.5f, 0.75f, -0.5f}};
    float now = 0.0f;
    for (const auto& c : cases) {
        // Turns the wanted clock into a time step at two cells per second: from 1 to 3 is one
        // second. At clock 5.5 the cell is 5, column 1 of row 1, so u = 1/4 and v = -1/2.
        animation.Update((c.clock - now) / 2.0f);
        now = c.clock;
        EXPECT_FLOAT_EQ(animation.m_stage_time[0], c.clock);
        EXPECT_FLOAT_EQ(Stage(animation).m_offset_u, c.u) << c.clock;
        EXPECT_FLOAT_EQ(Stage(animation).m_offset_v, c.v) << c.clock;
        EXPECT_EQ(Stage(animation).m_frame_index, 0u);
    }
    // Eight cells in four seconds: 7.5 + 2 x 0.5 wraps to 0.5.
    animation.Update(0.5f);
    EXPECT_FLOAT_EQ(animation.m_stage_time[0], 0.5f);
    // A clock equal to the cell count is not wrapped: column 0 of row H.
    animation.m_stage_time[0] = 8.0f;
    // A step of zero leaves the clock as written but still works out the offset from it.
    animation.Update(0.0f);
    EXPECT_FLOAT_EQ(Stage(animation).m_offset_u, 0.0f);
    EXPECT_FLOAT_EQ(Stage(animation).m_offset_v, -1.0f);
    animation.Update(0.05f); // 8.1 wraps to 0.1
    // Taking 8 from 8.1 leaves a rounding error far larger than EXPECT_FLOAT_EQ allows near 0.1,
    // hence the wider tolerance.
    EXPECT_NEAR(animation.m_stage_time[0], 0.1f, 1e-5f);
}

TEST_F(ShaderAnimationTest, SequenceFramesAreCellsOfTheTextureInTexels) {
    textures.Add("strip", SolidImage(64, 32, 24, cColor(1, 1, 1, 1)));
    ShaderAnimation animation;
    // 16 x 16 frames on a 64 x 32 texture: four per row; eight frames in two seconds.
    Bind(animation, SSAT_SEQUENCE, 16, 16, 8, 2.0f, "strip");
    const struct {
        float at;
        float u, v;
    } cases[] = {{0.25f, 0.25f, 0.0f}, {1.0f, 0.0f, -0.5f}, {1.75f, 0.75f, -0.5f}, {2.5f, 0.5f, 0.0f}};
    // The clock gains four frames a second. At 2.5 seconds that is frame 10, which wraps to 2:
    // column 2 of row 0, u = 2 x 16/64 = 0.5.
    float now = 0.0f;
    for (const auto& c : cases) {
        animation.Update(c.at - now);
        now = c.at;
        EXPECT_FLOAT_EQ(Stage(animation).m_offset_u, c.u) << c.at;
        EXPECT_FLOAT_EQ(Stage(animation).m_offset_v, c.v) << c.at;
    }
    // A speed of 0 never advances: the frame of the start time stays.
    Bind(animation, SSAT_SEQUENCE, 16, 16, 8, 0.0f, "strip");
    // Set after Bind, which restarts the clock. Frame 5 is column 1 of row 1, giving u = 0.25 and
    // v = -0.5.
    animation.m_stage_time[0] = 5.0f;
    animation.Update(3.0f);
    EXPECT_EQ(animation.m_stage_time[0], 5.0f);
    EXPECT_FLOAT_EQ(Stage(animation).m_offset_u, 0.25f);
    EXPECT_FLOAT_EQ(Stage(animation).m_offset_v, -0.5f);
}

// A texture whose build waits is built by the first update: its cells come from its size from the start.
TEST_F(ShaderAnimationTest, ASequenceBuildsAWaitingTextureForItsCells) {
    textures.Add("strip_later", SolidImage(64, 32, 24, cColor(1, 1, 1, 1)));
    ShaderAnimation animation;
    // Deferral is a static switch, so it is held just around the binding that asks for the texture
    // and turned off again before the update.
    Texture2D_D3D7::DeferBuilds(true);
    Bind(animation, SSAT_SEQUENCE, 16, 16, 8, 2.0f, "strip_later");
    Texture2D_D3D7::DeferBuilds(false);
    EXPECT_EQ(Texture2D_D3D7::DeferredCount(), 1u);
    // Needs the real texture size: 1.75 seconds is frame 7, and 64/16 = 4 frames per row puts it
    // in column 3 of row 1.
    animation.Update(1.75f);
    EXPECT_EQ(Texture2D_D3D7::DeferredCount(), 0u);
    EXPECT_FLOAT_EQ(Stage(animation).m_offset_u, 0.75f);
    EXPECT_FLOAT_EQ(Stage(animation).m_offset_v, -0.5f);
}

TEST_F(ShaderAnimationTest, RotatoryStagesStepTheFrameIndexThroughOneTexture) {
    textures.Add("t", SolidImage(4, 4, 24, cColor(1, 1, 1, 1)));
    ShaderAnimation animation;
    Bind(animation, SSAT_ROTATORY_DIFFUSE_MAP, 1, 1, 3, 1.0f, "t");
    std::vector<uint32_t> frames;
    for (int second = 0; second < 5; ++second) {
        // Recorded before the update, so the first entry is the frame right after binding. The
        // clock reaches 3 after three updates and wraps to 0.
        frames.push_back(Stage(animation).m_frame_index);
        animation.Update(1.0f);
    }
    EXPECT_EQ(frames, (std::vector<uint32_t>{0, 1, 2, 0, 1}));
    EXPECT_EQ(Stage(animation).m_offset_u, 0.75f); // the offset is not touched
}

TEST_F(ShaderAnimationTest, AStageWithoutAnimationKeepsFrameZeroAndItsOffset) {
    ShaderAnimation animation;
    Bind(animation, SSAT_NONE, 1, 1, 1, 5.0f);
    animation.Update(10.0f);
    // The clock itself stands still, although the stage has a speed of 5 and ten seconds pass.
    EXPECT_EQ(animation.m_stage_time[0], 0.0f);
    EXPECT_EQ(Stage(animation).m_frame_index, 0u);
    EXPECT_EQ(Stage(animation).m_offset_u, 0.75f);
}

TEST_F(ShaderAnimationTest, StagesThatCannotGiveAFrameStayStill) {
    // Each row leaves the cell or frame computation without a usable divisor. A width of 128 on a
    // 64 texel texture, for instance, gives 64/128 = 0 frames per row in whole numbers.
    const struct {
        const char* name;
        uint32_t type, width, height, frames;
        const char* diffuse;
    } cases[] = {
        {"net without columns", SSAT_NET, 0, 2, 4, ""},
        {"net without rows", SSAT_NET, 2, 0, 4, ""},
        {"sequence without texture", SSAT_SEQUENCE, 16, 16, 8, ""},
        {"sequence wider than its texture", SSAT_SEQUENCE, 128, 16, 8, "small"},
        {"sequence of zero width", SSAT_SEQUENCE, 0, 16, 8, "small"},
        {"rotatory without frames", SSAT_ROTATORY_OPACITY_MAP, 1, 1, 0, "small"},
    };
    textures.Add("small", SolidImage(64, 64, 24, cColor(1, 1, 1, 1)));
    for (const auto& c : cases) {
        ShaderAnimation animation;
        Bind(animation, c.type, c.width, c.height, c.frames, 3.0f, c.diffuse);
        // The huge steps in both directions check that no clock value can bring such a stage to
        // move.
        for (float dt : {0.5f, 1e30f, -1e30f})
            animation.Update(dt);
        EXPECT_EQ(Stage(animation).m_frame_index, 0u) << c.name;
        EXPECT_EQ(Stage(animation).m_offset_u, 0.75f) << c.name;
        // Drawing has to cope with these stages too; the call has no expectation beyond returning.
        animation.Apply();
    }
}

TEST_F(ShaderAnimationTest, HugeAndNegativeClocksStayWithinTheirPeriod) {
    ShaderAnimation animation;
    Bind(animation, SSAT_ROTATORY_DIFFUSE_MAP, 1, 1, 3, -1.0f);
    animation.Update(0.5f);
    // The clock goes to -0.5 and wraps up by the period of three frames to 2.5, so the index stays
    // a valid 2.
    EXPECT_FLOAT_EQ(animation.m_stage_time[0], 2.5f);
    EXPECT_EQ(Stage(animation).m_frame_index, 2u);
    Bind(animation, SSAT_NET, 2, 2, 0, 1e30f);
    animation.Update(1.0f);
    EXPECT_GE(animation.m_stage_time[0], 0.0f);
    // The upper bound is included because a clock equal to the cell count, here 2 x 2 = 4, is not
    // wrapped.
    EXPECT_LE(animation.m_stage_time[0], 4.0f);
}

TEST_F(ShaderAnimationTest, RandomStartsDrawOnceForEachRandomStagePerBinding) {
    ShaderAnimation animation;
    SetRandomSeed(0);
    Bind(animation, SSAT_ROTATORY_DIFFUSE_MAP, 1, 1, 4, 1.0f, "", SHADER_STAGE_RANDOM_START);
    // Seeding again replays the draw that the binding made, so the expected start can be computed
    // from it.
    SetRandomSeed(0);
    // Scales the draw to the four frames: 16384 would give 16384 / 32768 x 4 = 2.
    const float expected = static_cast<float>(Random()) / 32768.0f * 4.0f;
    EXPECT_EQ(animation.m_stage_time[0], expected);
    EXPECT_EQ(GetRandomSeed(), 1013904223u);
    // Frame count 0 starts at 0, but the generator still moves on.
    Bind(animation, SSAT_ROTATORY_DIFFUSE_MAP, 1, 1, 0, 1.0f, "", SHADER_STAGE_RANDOM_START);
    EXPECT_EQ(animation.m_stage_time[0], 0.0f);
    EXPECT_NE(GetRandomSeed(), 1013904223u);
    // Without the random flag a binding must leave the generator alone and start at 0.
    const uint32_t seed = GetRandomSeed();
    Bind(animation, SSAT_ROTATORY_DIFFUSE_MAP, 1, 1, 4, 1.0f);
    EXPECT_EQ(GetRandomSeed(), seed);
    EXPECT_EQ(animation.m_stage_time[0], 0.0f);
}

TEST_F(ShaderAnimationTest, InstancesOfOneShaderAnimateOnTheirOwnAtTheFrameTime) {
    cSharedPtr<Shader> shader(
        new Shader(new ShaderDescriptor(false, SSAT_ROTATORY_DIFFUSE_MAP, 1, 1, 4, 1.0f, "", "", false)));
    ShaderAnimation a, b;
    a.SetShader(ShaderHandle(shader));
    b.SetShader(ShaderHandle(shader));
    a.Update(2.0f);
    EXPECT_EQ(Stage(a).m_frame_index, 2u);
    EXPECT_EQ(Stage(b).m_frame_index, 0u);
    // Stepping works on each animation's copy, so the description shared through the shader keeps
    // its index.
    EXPECT_EQ(shader->GetDescriptor().m_stages[0].m_frame_index, 0u);
    // Each render pass advances every bound animation by the timer's frame time.
    cTimerManager::Instance()->m_frame_time = 1.0f;
    graphics->BeginRender();
    EXPECT_EQ(Stage(a).m_frame_index, 3u);
    EXPECT_EQ(Stage(b).m_frame_index, 1u);
    // Binding again restarts.
    a.SetShader(a.m_handle);
    EXPECT_EQ(Stage(a).m_frame_index, 0u);
}

TEST_F(ShaderAnimationTest, OnlyAnimatedShadersTakeFrameCallsAndStillStagesKeepTheirFrame) {
    // Looks for the animation's address in the graphics object's list, read anew at each call.
    auto listens = [this](const ShaderAnimation& animation) {
        const auto& list = graphics->m_frame_listeners;
        return std::find(list.begin(), list.end(), &animation) != list.end();
    };
    ShaderAnimation animation;
    EXPECT_FALSE(listens(animation));
    // A still stage whose description names a list entry draws entry 0, as every frame's update sets it.
    auto* still = new ShaderDescriptor(false, SSAT_NONE, 1, 1, 1, 0.0f, "", "", false);
    // The animation will not be called each frame, so binding itself has to bring this index back
    // to 0.
    still->m_stages[0].m_frame_index = 5;
    animation.SetShader(ShaderHandle(cSharedPtr<Shader>(new Shader(still))));
    EXPECT_FALSE(listens(animation));
    EXPECT_EQ(Stage(animation).m_frame_index, 0u);
    Bind(animation, SSAT_ROTATORY_DIFFUSE_MAP, 1, 1, 4, 1.0f);
    EXPECT_TRUE(listens(animation));
    cTimerManager::Instance()->m_frame_time = 1.0f;
    graphics->BeginRender();
    EXPECT_EQ(Stage(animation).m_frame_index, 1u);
    animation.SetShader(ShaderHandle());
    EXPECT_FALSE(listens(animation));
    {
        // The inner scope destroys a bound animation. It must leave the list by then, or the next
        // render pass would call through a dangling pointer.
        ShaderAnimation gone;
        Bind(gone, SSAT_NET, 2, 2, 0, 1.0f);
        EXPECT_TRUE(listens(gone));
    }
    EXPECT_EQ(graphics->m_frame_listeners.size(), 0u);
}

TEST_F(ShaderAnimationTest, AnUnboundAnimationDrawsWithEveryStageUnbound) {
    textures.Add("t", SolidImage(4, 4, 24, cColor(1, 1, 1, 1)));
    ShaderAnimation animation;
    Bind(animation, SSAT_NONE, 1, 1, 1, 0.0f, "t");
    animation.Apply();
    // Shows that a texture really was bound; without this the null checks at the end would prove
    // nothing.
    ASSERT_NE(Bound(0), nullptr);
    animation.SetShader(ShaderHandle());
    EXPECT_EQ(animation.m_descriptor, nullptr);
    // Both calls must do without a description. Apply also has to clear the texture that the
    // earlier Apply left on stage 0.
    animation.OnFrame();
    animation.Apply();
    for (DWORD stage = 0; stage < 8; ++stage)
        EXPECT_EQ(Bound(stage), nullptr) << stage;
}

} // namespace
