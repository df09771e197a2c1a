/*
 * Exercises sprite batches and the manager that owns them, using one orthographic camera from the
 * shader fixture. A sprite is put into a slot, and Update turns the occupied slots into
 * camera-facing quads of four vertices and six indices, packed from vertex 0 in depth or slot
 * order. The checks therefore read the vertex buffer and index count after an Update as well as
 * the slots. Sort mode and camera rotation are written straight into fields, so the calls that
 * follow each write matter.
 */
#include "engine/model/spritebatch.h"

#include "engine/camera/cameramanager.h"
#include "engine/model/spritemanager.h"
#include "engine/render/graphicssystem.h"
#include "engine/render/vertexbuffer.h"
#include "engine/shaders/shader_fixture.h"
#include "model_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class SpriteBatchTest : public ShaderTest {
protected:
    // The base SetUp has to come first, because graphics is read right after it for both the
    // sprite manager and the camera.
    void SetUp() override {
        ShaderTest::SetUp();
        sprites = graphics->m_sprite_manager;
        ASSERT_NE(sprites, nullptr);
        camera = graphics->m_camera_manager->CreateCamera(CAMERA_ORTHOGRAPHIC);
    }
    // Corner i of quad j of the batch's vertices.
    static cVector3 Corner(const SpriteBatch& batch, uint32_t j, uint32_t i) {
        // Quads lie four vertices apart, so corner 3 of quad 1 is vertex 7. j counts quads in the
        // order they were written, which need not be the sprite's slot.
        return PositionOf(VertexAt(batch.GetInstance()->m_vertex_buffer, 4 * j + i));
    }

    SpriteManager* sprites = nullptr;
    CameraHandle* camera = nullptr;
};

TEST_F(SpriteBatchTest, SlotsAreHandedOutFromTheBackAndAFullBatchSaysSo) {
    SpriteBatch batch(camera, 3, ShaderHandle());
    EXPECT_EQ(batch.AddSprite({0, 0, 0}, 1, {}), 2u);
    EXPECT_EQ(batch.AddSprite({0, 0, 0}, 1, {}), 1u);
    EXPECT_EQ(batch.AddSprite({7, 0, 0}, 1, {}), 0u);
    batch.RemoveSprite(1);
    EXPECT_EQ(batch.AddSprite({0, 0, 0}, 1, {}), 1u);
    // Full: an invalid index, never slot 0, and slot 0 keeps its sprite.
    EXPECT_EQ(batch.AddSprite({9, 9, 9}, 2, {}), SPRITE_NONE);
    EXPECT_EQ(batch.GetSprite(0).position, cVector3(7, 0, 0));
    // Removing the invalid index or a free slot twice changes nothing.
    batch.RemoveSprite(SPRITE_NONE);
    // A second entry for slot 2 in the free list would later hand that slot to two sprites, so the
    // repeated removal has to leave one entry.
    batch.RemoveSprite(2);
    batch.RemoveSprite(2);
    EXPECT_EQ(batch.m_free.size(), 1u);

    const Model& model = *batch.GetInstance()->m_model.Get();
    EXPECT_EQ(model.m_name, "sprites");
    EXPECT_EQ(model.m_flags, SPRITE_MODEL_FLAGS);
    // Three slots at four vertices each. Update has not been called here, so the texture
    // coordinates checked below do not depend on it.
    EXPECT_EQ(model.m_vertex_count, 12u);
    EXPECT_EQ(batch.GetInstance()->m_flags, SPRITE_MODEL_FLAGS | SPRITE_INSTANCE_FLAGS);
    EXPECT_EQ(batch.GetInstance()->m_coloured_draw, 0);
    const Vertex v3 = VertexAt(batch.GetInstance()->m_vertex_buffer, 3);
    EXPECT_EQ(v3.u, 1.0f);
    EXPECT_EQ(v3.v, 1.0f);
}

TEST_F(SpriteBatchTest, QuadsFaceTheCameraFromTwoDirections) {
    struct {
        const char* name;
        float rotation_x;
        cVector3 right, up;
    } cases[] = {
        {"looking along z", 0.0f, {1, 0, 0}, {0, 1, 0}},
        {"turned a quarter about x", static_cast<float>(M_PI / 2), {1, 0, 0}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        camera->Get()->m_rotation_x = c.rotation_x;
        // SetAspect follows the direct write to the rotation so that the view matrix read next
        // includes the turn.
        camera->SetAspect(1.0f);
        cMatrix4 axes = camera->Get()->m_view;
        // Once transposed, the first two rows of the view matrix hold the camera's right and up
        // axes in world space.
        cMatrix4::Transpose(axes);
        const cVector3 R(axes.At(0, 0), axes.At(0, 1), axes.At(0, 2));
        const cVector3 U(axes.At(1, 0), axes.At(1, 1), axes.At(1, 2));
        ExpectNear3(R, c.right);
        // The sign of the up axis is left open; the corner checks below use the signed U, so they
        // hold for either direction.
        ExpectNear3(cVector3(std::fabs(U.x), std::fabs(U.y), std::fabs(U.z)), c.up);

        SpriteBatch batch(camera, 2, ShaderHandle());
        batch.m_depth_sort = 0;
        // With a capacity of two this sprite lands in slot 1, yet it is read back as quad 0
        // because empty slots leave no gap in the vertices.
        batch.AddSprite({10, 20, 30}, 2, {1, 0, 0, 1});
        batch.Update();
        const cVector3 p(10, 20, 30);
        // Size is the distance from the centre along each axis, not the full width: with R =
        // (1,0,0) and U = (0,1,0), corner 0 is (8,18,30) and corner 3 is (12,22,30).
        ExpectNear3(Corner(batch, 0, 0), p + (-R - U) * 2);
        ExpectNear3(Corner(batch, 0, 3), p + (R + U) * 2);
        EXPECT_EQ(VertexAt(batch.GetInstance()->m_vertex_buffer, 0).diffuse, 0xFFFF0000u) << c.name;
        // One sprite gives two triangles, six indices, even though the batch has room for two.
        EXPECT_EQ(batch.GetInstance()->m_model->m_index_count, 6u) << c.name;

        // A quarter-eighth turn makes a diamond with its corners on the R and U axes through p.
        batch.GetSprite(1).angle = static_cast<float>(M_PI / 4);
        batch.Update();
        for (uint32_t i = 0; i < 4; ++i) {
            const cVector3 d = Corner(batch, 0, i) - p;
            // Taking the smaller and larger component avoids fixing which corner lands on which
            // axis. An unturned corner is 2 along both, so its distance from p, 2 x sqrt(2), is
            // what remains along one axis after the turn.
            const float along_r = std::fabs(cVector3::Dot(d, R)), along_u = std::fabs(cVector3::Dot(d, U));
            EXPECT_NEAR(std::fmin(along_r, along_u), 0.0f, 1e-4f) << c.name << " corner " << i;
            EXPECT_NEAR(std::fmax(along_r, along_u), 2.0f * std::sqrt(2.0f), 1e-4f) << c.name;
        }
    }
}

TEST_F(SpriteBatchTest, DepthSortWritesFarSpritesFirstAndHiddenBatchesKeepTheirQuads) {
    camera->Get()->m_position = {3, 4, 5};
    camera->Get()->m_rotation_x = 0.3f;
    camera->SetAspect(1.0f);
    cMatrix4 axes = camera->Get()->m_view;
    cMatrix4::Transpose(axes);
    // The third row of the transposed view is the camera's depth axis; both sprites are placed
    // along it so that depth alone tells them apart.
    const cVector3 F(axes.At(2, 0), axes.At(2, 1), axes.At(2, 2));
    SpriteBatch batch(camera, 3, ShaderHandle());
    batch.AddSprite(camera->Get()->m_position - F * 5.0f, 1, {}); // far, slot 2
    batch.AddSprite(camera->Get()->m_position - F * 1.0f, 1, {}); // near, slot 1
    // Corners 0 and 3 are opposite, so their offsets cancel and their sum is twice the centre.
    // That identifies the sprite in quad 0.
    batch.Update();
    // depth key = F . (P - position): 5 for the far one, 1 for the near one; the larger key first.
    ExpectNear3(Corner(batch, 0, 0) + Corner(batch, 0, 3), (camera->Get()->m_position - F * 5.0f) * 2);
    batch.m_depth_sort = 0;
    batch.Update(); // slot order: the near one in slot 1 first
    ExpectNear3(Corner(batch, 0, 0) + Corner(batch, 0, 3), (camera->Get()->m_position - F * 1.0f) * 2);

    batch.SetVisible(false);
    // The third sprite takes slot 0, but a hidden batch is not rebuilt: the count stays at two
    // quads, 12 indices.
    batch.AddSprite({100, 0, 0}, 1, {});
    batch.Update();
    EXPECT_EQ(batch.GetInstance()->m_model->m_index_count, 12u);
    // Visibility has to return before the last Update, or the emptied batch would keep its old
    // index count.
    batch.SetVisible(true);
    batch.RemoveSprite(0);
    batch.RemoveSprite(1);
    batch.RemoveSprite(2);
    batch.Update();
    EXPECT_EQ(batch.GetInstance()->m_model->m_index_count, 0u);
}

TEST_F(SpriteBatchTest, ManagerSlotsAreReusedOldestFirstAndCompactedBelowHalf) {
    SpriteBatch* batches[4];
    for (SpriteBatch*& batch : batches)
        batch = sprites->CreateBatch(ShaderHandle(), 1, camera);
    SlotList<SpriteBatch>& list = sprites->m_batches;
    ASSERT_EQ(list.m_slots.size(), 4u);
    // Free slot 2 then slot 0: the next two take 2, then 0.
    sprites->DestroyBatch(batches[2]);
    sprites->DestroyBatch(batches[0]);
    // Two live out of four is exactly half, which does not compact, so both freed slots are still
    // waiting for reuse.
    EXPECT_EQ(list.m_free.size(), 2u);
    batches[2] = sprites->CreateBatch(ShaderHandle(), 1, camera);
    batches[0] = sprites->CreateBatch(ShaderHandle(), 1, camera);
    EXPECT_EQ(list.m_slots[2], batches[2]);
    EXPECT_EQ(list.m_slots[0], batches[0]);
    // A batch that is not listed is not removed (nor deleted).
    SpriteBatch stranger(camera, 1, ShaderHandle());
    EXPECT_FALSE(list.Remove(&stranger));
    EXPECT_FALSE(list.Remove(nullptr));
    EXPECT_EQ(list.m_live, 4u);
    // Three of four gone: compacted to the live one; the next is appended.
    sprites->DestroyBatch(batches[0]);
    sprites->DestroyBatch(batches[1]);
    sprites->DestroyBatch(batches[2]);
    ASSERT_EQ(list.m_slots.size(), 1u);
    EXPECT_EQ(list.m_slots[0], batches[3]);
    // The freed indices 0, 1 and 2 belonged to the four-slot layout and would be wrong for the
    // shortened list, so compaction drops them.
    EXPECT_TRUE(list.m_free.empty());
    SpriteBatch* next = sprites->CreateBatch(ShaderHandle(), 1, camera);
    EXPECT_EQ(list.m_slots.size(), 2u);
    EXPECT_EQ(list.m_slots[1], next);
    // A copy has its own model and the same sprites.
    batches[3]->AddSprite({1, 2, 3}, 4, {});
    SpriteBatch* copy = sprites->CloneBatch(*batches[3]);
    EXPECT_NE(copy->GetInstance()->m_model.Get(), batches[3]->GetInstance()->m_model.Get());
    EXPECT_EQ(copy->GetSprite(0).position, cVector3(1, 2, 3));
    // The source's single slot is taken, and the copy must agree, or its next AddSprite would
    // overwrite the copied sprite.
    EXPECT_EQ(copy->m_free.size(), 0u);
    sprites->DestroyBatch(copy);
    sprites->DestroyBatch(next);
    sprites->DestroyBatch(batches[3]);
}

TEST_F(SpriteBatchTest, OversizedBatchIsHeldToWhat16BitIndicesAddress) {
    // A 16-bit index can reach 65536 vertices, which is 16384 quads of four; a larger request is
    // lowered instead of letting indices wrap.
    SpriteBatch batch(camera, SPRITE_BATCH_MAX + 1, ShaderHandle());
    EXPECT_EQ(batch.m_capacity, SPRITE_BATCH_MAX);
    EXPECT_EQ(batch.GetInstance()->m_model->m_vertex_count, 4 * SPRITE_BATCH_MAX);
}

} // namespace
