#include "engine/model/modelinstance.h"

#include "engine/camera/camera.h"
#include "engine/camera/camerahandle.h"
#include "engine/core/timermanager.h"
#include "engine/model/animationtrack.h"
#include "engine/model/morphtrack.h"
#include "engine/model/skintrack.h"
#include "model_fixtures.h"
#include "model_test_support.h"

#include "engine/core/maths/plane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace {

class ModelInstanceTest : public ModelTest {
protected:
    // An instance of a file model, its bounds set from the model's box.
    std::unique_ptr<ModelInstance> Instance(const ModelListDescription& description, uint32_t extra = 0) {
        models.emplace_back(Load(description).release());
        Model* model = models.back().Get();
        auto instance = std::make_unique<ModelInstance>(models.back(), nullptr, extra);
        if (model->m_bounds.m_local_min.x <= model->m_bounds.m_local_max.x)
            instance->SetBoundingBox(&model->m_bounds);
        return instance;
    }

    std::vector<ModelHandle> models;
};

Ray Down(float x, float y, float length = 10.0f) {
    return {{x, y, -5}, {0, 0, length}};
}

TEST_F(ModelInstanceTest, NewInstanceFlagsAndBuffers) {
    const auto square = Instance(StaticSquare(), INSTANCE_SORT_FIRST | 0x80);
    EXPECT_EQ(square->m_flags, MODEL_STATIC | MODEL_TRIANGLE_LIST | 0x80 | INSTANCE_SORT_SECOND);
    EXPECT_EQ(square->m_primitive_count, 2u);
    EXPECT_EQ(square->m_colour, cColor(1, 1, 1, 1));
    EXPECT_EQ(square->m_world, IDENTITY_MATRIX);
    // A static model's buffers are shared.
    EXPECT_EQ(square->m_vertex_buffer, models.back().Get()->m_vertex_buffer);
    EXPECT_EQ(square->m_index_buffer, models.back().Get()->m_index_buffer);

    // Morphed instances own both buffers, skinned instances their vertices.
    const auto morph = Instance(MorphTriangle());
    EXPECT_FALSE(morph->m_vertex_buffer == models.back().Get()->m_vertex_buffer);
    EXPECT_FALSE(morph->m_index_buffer == models.back().Get()->m_index_buffer);
    const auto skin = Instance(SkinnedPair());
    EXPECT_FALSE(skin->m_vertex_buffer == models.back().Get()->m_vertex_buffer);
    EXPECT_EQ(skin->m_index_buffer, models.back().Get()->m_index_buffer);

    // Without a model: nothing to draw or pick.
    ModelInstance empty(ModelHandle(), nullptr, 0);
    EXPECT_EQ(empty.m_primitive_count, 0u);
    EXPECT_FALSE(empty.Pick(Down(0.5f, 0.5f)));
}

TEST_F(ModelInstanceTest, MorphedInstanceShowsItsFramesAndBox) {
    const auto instance = Instance(MorphTriangle());
    // A new instance shows its first stored frame.
    EXPECT_EQ(PositionOf(VertexAt(instance->m_vertex_buffer, 2)), cVector3(1, 0, 0));
    EXPECT_EQ(instance->m_bounds.m_world_max, cVector3(1, 1, 0));
    instance->EvaluateControllers(0, 1, 0.5f);
    instance->ApplyControllers(0, 1, 0.5f);
    const Vertex v = VertexAt(instance->m_vertex_buffer, 2);
    EXPECT_EQ(PositionOf(v), cVector3(2, 0, 0));
    EXPECT_EQ(v.u, 0.5f);
    EXPECT_EQ(v.v, 0.5f);
    EXPECT_EQ(v.diffuse, VERTEX_DEFAULT_COLOR);
    EXPECT_EQ(instance->m_bounds.m_world_min, cVector3(1, 0, 0));
    EXPECT_EQ(instance->m_bounds.m_world_max, cVector3(2, 1, 0));
    // The model's own vertices stay as read.
    EXPECT_EQ(PositionOf(VertexAt(models.back().Get()->m_vertex_buffer, 2)), cVector3(0, 0, 0));
}

TEST_F(ModelInstanceTest, PickingASquare) {
    const auto square = Instance(StaticSquare());
    const struct {
        const char* name;
        Ray ray;
        bool hit;
    } cases[] = {
        {"centre", Down(0.5f, 0.5f), true},
        {"beside", Down(1.5f, 0.5f), false},
        {"on the edge", Down(1.0f, 0.5f), true},
        {"on the diagonal between the triangles", Down(0.5f, 0.5f), true},
        {"segment ends short of the square", Down(0.5f, 0.5f, 4.9f), false},
        {"from behind", {{0.5f, 0.5f, 5}, {0, 0, -10}}, true},
        {"pointing away", {{0.5f, 0.5f, -5}, {0, 0, -10}}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(square->Pick(c.ray), c.hit) << c.name;
        float distance = -1.0f;
        EXPECT_EQ(square->Pick(c.ray, &distance), c.hit) << c.name;
        if (c.hit) {
            EXPECT_FLOAT_EQ(distance, 5.0f) << c.name;
        }
    }
}

TEST_F(ModelInstanceTest, PickingATransformedInstance) {
    const auto square = Instance(StaticSquare());
    cMatrix4 world = cMatrix4::Scaling({4, 4, 1});
    cMatrix4::Translate(world, {10, 0, 2});
    square->m_world = world;
    square->SetBoundingBox(nullptr);
    EXPECT_FALSE(square->Pick(Down(0.5f, 0.5f)));
    float distance = 0.0f;
    EXPECT_TRUE(square->Pick(Down(13.5f, 3.5f), &distance));
    EXPECT_FLOAT_EQ(distance, 7.0f); // from z = -5 to the square at z = 2, in model units
    EXPECT_FALSE(square->Pick(Down(14.5f, 3.5f)));
}

TEST_F(ModelInstanceTest, BoxHitWithoutTriangleReportsTheFarthestDistance) {
    ModelListDescription triangle = StaticSquare();
    triangle.indices = {0, 1, 2}; // the upper-left half only
    const auto instance = Instance(triangle);
    float distance = 0.0f;
    EXPECT_FALSE(instance->Pick(Down(0.9f, 0.1f), &distance));
    EXPECT_EQ(distance, 100000.0f);
    distance = -1.0f;
    EXPECT_FALSE(instance->Pick(Down(5, 5), &distance)); // box missed: distance untouched
    EXPECT_EQ(distance, -1.0f);
}

TEST_F(ModelInstanceTest, NearestOfStackedTrianglesAndStrips) {
    ModelListDescription stacked;
    stacked.flags = MODEL_STATIC | MODEL_TRIANGLE_LIST;
    stacked.vertices = {At(0, 0, 3), At(0, 1, 3), At(1, 0, 3), At(0, 0, 1), At(0, 1, 1), At(1, 0, 1)};
    stacked.indices = {0, 1, 2, 3, 4, 5}; // the far one first
    stacked.boxes = {{{0, 0, 1}, {1, 1, 3}}};
    const auto instance = Instance(stacked);
    float distance = 0.0f;
    EXPECT_TRUE(instance->Pick(Down(0.2f, 0.2f), &distance));
    EXPECT_FLOAT_EQ(distance, 6.0f);

    // Four strip indices make the triangles (0, 1, 2) and (1, 2, 3).
    ModelListDescription strip;
    strip.flags = MODEL_STATIC;
    strip.vertices = {At(0, 0, 0), At(0, 1, 0), At(1, 0, 0), At(1, 1, 0)};
    strip.indices = {0, 1, 2, 3};
    strip.boxes = {{{0, 0, 0}, {1, 1, 0}}};
    const auto quad = Instance(strip);
    EXPECT_EQ(quad->m_primitive_count, 2u);
    EXPECT_TRUE(quad->Pick(Down(0.2f, 0.2f)));
    EXPECT_TRUE(quad->Pick(Down(0.8f, 0.8f)));
}

TEST_F(ModelInstanceTest, SkinnedInstancesShowAndPickTheirOwnPoses) {
    ModelHandle handle(Load(SkinnedPair()).release());
    ModelInstance rest(handle, nullptr, 0);
    ModelInstance posed(handle, nullptr, 0);
    posed.EvaluateControllers(0, 1, 1.0f);
    posed.ApplyControllers(0, 1, 1.0f);
    // Bone 0 moved up by 5, bone 1 turned a quarter about z.
    ExpectNear3(PositionOf(VertexAt(posed.m_vertex_buffer, 1)), {0, 6, 0});
    ExpectNear3(PositionOf(VertexAt(posed.m_vertex_buffer, 3)), {0, -2, 0});
    ExpectNear3(PositionOf(VertexAt(rest.m_vertex_buffer, 1)), {0, 1, 0});
    EXPECT_EQ(VertexAt(posed.m_vertex_buffer, 4).u, 2.0f);
    EXPECT_EQ(VertexAt(posed.m_vertex_buffer, 1).nz, -1.0f);

    EXPECT_TRUE(rest.Pick(Down(0.25f, 0.25f)));
    EXPECT_FALSE(rest.Pick(Down(0.25f, 5.25f)));
    EXPECT_FALSE(posed.Pick(Down(0.25f, 0.25f)));
    EXPECT_TRUE(posed.Pick(Down(0.25f, 5.25f)));
}

TEST_F(ModelInstanceTest, LocalBoundsFromTheIndexedVertices) {
    ModelListDescription description = StaticSquare();
    description.vertices.push_back(At(9, 9, 9)); // not indexed
    const auto instance = Instance(description);
    BoundingBox box;
    instance->ComputeLocalBounds(box);
    EXPECT_EQ(box.m_local_min, cVector3(0, 0, 0));
    EXPECT_EQ(box.m_local_max, cVector3(1, 1, 0));
}

TEST_F(ModelInstanceTest, UpdateAdvancesTheAnimationByTheFrameTime) {
    const auto instance = Instance(MorphTriangle());
    // Absolute frames 5 and 6 are the two stored frames; one second from the first to the last.
    instance->m_player.AddAnimation("move", {1.0f, 0, 5, 6});
    instance->m_player.SetAnimation("move");
    instance->m_player.Play();
    cTimerManager::Instance()->m_frame_time = 0.5f;
    const struct {
        float x; // of vertex 2, which moves from 1 to 3
        uint8_t playing;
    } frames[] = {{2.0f, 1}, {3.0f, 0}, {3.0f, 0}};
    for (const auto& f : frames) {
        instance->Update(false);
        EXPECT_FLOAT_EQ(PositionOf(VertexAt(instance->m_vertex_buffer, 2)).x, f.x);
        EXPECT_EQ(instance->m_player.m_playing, f.playing);
        EXPECT_EQ(instance->m_draw_count, 1u);
    }
    // Culled, it counts nothing to draw: the morph box it set without a camera is out of view, and the
    // controllers are not applied.
    instance->Update(true);
    EXPECT_EQ(instance->m_draw_count, 0u);
}

// A camera that only holds what culling and the view depth read.
class StillCamera : public Camera {
public:
    StillCamera() : Camera(CAMERA_ORTHOGRAPHIC) {
        const float planes[Frustum::PLANE_COUNT][4] = {{1, 0, 0, 100},  {-1, 0, 0, 100}, {0, 1, 0, 100},
                                                       {0, -1, 0, 100}, {0, 0, 1, 100},  {0, 0, -1, 100}};
        for (int i = 0; i < Frustum::PLANE_COUNT; ++i)
            m_frustum.m_planes[i].Set(planes[i][0], planes[i][1], planes[i][2], planes[i][3]);
        m_position = cVector3(0, 0, -10);
        m_view_axis = cVector3(0, 0, 1);
    }
    void SetAspect(float) override {}
    void Apply(bool) override {}
};

bool SameBits(const BoundingBox& a, const BoundingBox& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// An update repeated over unchanged inputs gives back the results of the last one instead of evaluating
// the morph track again. Each input an update reads, changed after a run of updates, must give what the
// same updates give evaluated in full every time (a controller evaluated by hand forgets what was kept).
TEST_F(ModelInstanceTest, RepeatedUpdateAfterAnyChangedInputMatchesAFullUpdate) {
    using Change = void (*)(ModelInstance&, Camera&, Model&);
    const struct {
        const char* input;
        Change change;
    } changes[] = {
        {"nothing", [](ModelInstance&, Camera&, Model&) {}},
        {"frame pair", [](ModelInstance& i, Camera&, Model&) { i.m_player.m_time = 0.5f; }},
        {"last frame", [](ModelInstance& i, Camera&, Model&) { i.m_player.m_time = 1.0f; }},
        {"world matrix",
         [](ModelInstance& i, Camera&, Model&) {
             i.m_world = cMatrix4::Translation({4, 0, 0});
         }},
        {"matrix out of view",
         [](ModelInstance& i, Camera&, Model&) {
             i.m_world = cMatrix4::Translation({400, 0, 0});
         }},
        {"frustum", [](ModelInstance&, Camera& c, Model&) { c.m_frustum.m_planes[0].d = -50.0f; }},
        {"camera position", [](ModelInstance&, Camera& c, Model&) { c.m_position = cVector3(0, 0, -20); }},
        {"view axis", [](ModelInstance&, Camera& c, Model&) { c.m_view_axis = cVector3(0, 1, 0); }},
        {"depth kept by the owner",
         [](ModelInstance& i, Camera&, Model&) {
             i.m_flags |= INSTANCE_KEEP_DEPTH;
             i.m_view_depth = 42.0f;
         }},
        {"bounds written",
         [](ModelInstance& i, Camera&, Model&) {
             i.m_bounds = BoundingBox::FromBounds({7, 7, 7}, {8, 8, 8});
         }},
        {"model's indices", [](ModelInstance&, Camera&, Model& m) { m.m_index_count = 0; }},
        {"camera taken away", [](ModelInstance& i, Camera&, Model&) { i.m_camera = nullptr; }},
        {"evaluated by hand", [](ModelInstance& i, Camera&, Model&) { i.EvaluateControllers(0, 1, 1.0f); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.input);
        for (const bool cull : {true, false}) {
            // Each instance on a model and a camera of its own, so that a change reaches one of them.
            auto make = [&](CameraHandle& camera) {
                auto instance = Instance(MorphTriangle());
                instance->m_camera = &camera;
                instance->m_player.AddAnimation("move", {1.0f, 0, 5, 6});
                instance->m_player.SetAnimation("move");
                return instance;
            };
            CameraHandle warm_camera(new StillCamera), full_camera(new StillCamera);
            const auto warm = make(warm_camera);
            Model& warm_model = *models.back().Get();
            const auto full = make(full_camera);
            Model& full_model = *models.back().Get();
            auto full_update = [&] {
                full->EvaluateControllers(0, 0, 0.0f);
                full->Update(cull);
            };
            for (int i = 0; i < 3; ++i) {
                warm->Update(cull);
                full_update();
            }
            c.change(*warm, *warm_camera.Get(), warm_model);
            c.change(*full, *full_camera.Get(), full_model);
            warm->Update(cull);
            full_update();
            auto expect_same = [&] {
                EXPECT_TRUE(SameBits(warm->m_bounds, full->m_bounds));
                EXPECT_EQ(warm->m_in_view, full->m_in_view);
                EXPECT_EQ(warm->m_primitive_count, full->m_primitive_count);
                EXPECT_EQ(warm->m_draw_count, full->m_draw_count);
                EXPECT_EQ(warm->m_view_depth, full->m_view_depth);
                EXPECT_EQ(PositionOf(VertexAt(warm->m_vertex_buffer, 2)),
                          PositionOf(VertexAt(full->m_vertex_buffer, 2)));
            };
            expect_same();
            // And once more over the changed inputs, from the kept results.
            warm->Update(cull);
            full_update();
            expect_same();
        }
    }
}

} // namespace

// The exact test on every triangle, as picking defines it: the plane's hit ahead of the origin, inside
// the triangle.
bool ReferencePick(const std::vector<cVector3>& corners, const cVector3& origin, const cVector3& direction,
                   float& best) {
    bool hit = false;
    for (size_t i = 0; i + 2 < corners.size(); i += 3) {
        cPlane plane;
        plane.SetFromPoints(corners[i], corners[i + 1], corners[i + 2]);
        float t = 0.0f;
        if (!plane.IntersectRay(origin, direction, t) ||
            !PointInTriangle(origin + direction * t, corners[i], corners[i + 1], corners[i + 2], plane))
            continue;
        hit = true;
        best = std::min(best, t);
    }
    return hit;
}

TEST(ModelInstancePickTest, SameNearestHitAndDistanceAsTheExactTestOnEveryTriangle) {
    // A bumpy, tilted sheet of triangles of mixed sizes and slopes, some nearly edge-on to the rays.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<cVector3> corners;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            auto point = [&](float px, float py) { return cVector3(px * 3.0f, py * 3.0f, 2.0f * unit(random)); };
            const cVector3 a = point(x, y), b = point(x, y + 1.0f), c = point(x + 1.0f, y + 1.0f);
            corners.insert(corners.end(), {a, b, c, a, c, point(x + 1.0f, y + 0.05f * unit(random))});
        }
    auto* model = new Model(MODEL_STATIC | MODEL_TRIANGLE_LIST, "sheet", static_cast<uint32_t>(corners.size()),
                            static_cast<uint32_t>(corners.size()));
    auto* v = static_cast<Vertex*>(model->m_vertex_buffer->m_buffer->Lock(0, model->m_vertex_count));
    std::vector<uint16_t> indices;
    for (size_t i = 0; i < corners.size(); ++i) {
        v[i] = {corners[i].x, corners[i].y, corners[i].z, 0, 0, -1, 0, 0, 0};
        indices.push_back(static_cast<uint16_t>(i));
    }
    model->m_index_buffer->SetIndices(model->m_index_count, indices.data(), 2);
    const ModelHandle handle(model);
    ModelInstance instance(handle, nullptr, 0);
    const BoundingBox box = BoundingBox::FromBounds({-1, -1, -1}, {40, 40, 3});
    instance.SetBoundingBox(&box);

    int hits = 0;
    for (int i = 0; i < 3000; ++i) {
        // Steep rays from above and shallow ones from the side, from near and from far.
        const float reach = i % 3 == 0 ? 1000.0f : 20.0f;
        const cVector3 target(36.0f * unit(random), 36.0f * unit(random), 2.0f * unit(random));
        const cVector3 from = i % 2 ? cVector3(target.x + 2.0f * unit(random) - 1.0f, target.y, reach)
                                    : cVector3(-reach, 36.0f * unit(random), 0.5f + unit(random));
        const Ray ray{from, (target - from) * 2.0f};
        // The direction as the instance takes it into model space (its world is the identity).
        cVector3 direction = (ray.origin + ray.vector) - ray.origin;
        direction.Normalize();
        float expected = 100000.0f;
        const bool expected_hit = ReferencePick(corners, ray.origin, direction, expected);
        float distance = 0.0f;
        ASSERT_EQ(instance.Pick(ray, &distance), expected_hit) << i;
        ASSERT_EQ(instance.Pick(ray), expected_hit) << i;
        if (expected_hit) {
            EXPECT_EQ(distance, expected) << i;
            ++hits;
        }
    }
    EXPECT_GT(hits, 1000);
}
