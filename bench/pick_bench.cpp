// Ray picking of a model instance against a bare loop over the same triangles (Moller-Trumbore in
// model space, nearest hit), on a grid mesh, in turns. Both sides test the ray against the model's box
// first, so a miss costs each side its box test, and both bring the ray into model space through the
// inverse of the instance's world matrix.
#include "engine/core/maths/matrix4.h"
#include "engine/model/model.h"
#include "engine/model/modelinstance.h"

#include "bench_pair.h"

#include <benchmark/benchmark.h>

#include <algorithm>

#include <cmath>
#include <vector>

namespace {

// A grid of side x side quads in the z = 0 plane, two listed triangles each.
Model* Grid(int side) {
    const uint32_t vertices = static_cast<uint32_t>((side + 1) * (side + 1));
    const uint32_t indices = static_cast<uint32_t>(side * side * 6);
    auto* model = new Model(MODEL_STATIC | MODEL_TRIANGLE_LIST, "grid", vertices, indices);
    auto* v = static_cast<Vertex*>(model->m_vertex_buffer->m_buffer->Lock(0, vertices));
    for (int y = 0; y <= side; ++y)
        for (int x = 0; x <= side; ++x)
            v[y * (side + 1) + x] = {static_cast<float>(x), static_cast<float>(y), 0, 0, 0, -1, 0, 0, 0};
    std::vector<uint16_t> list;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const auto i = static_cast<uint16_t>(y * (side + 1) + x);
            const auto up = static_cast<uint16_t>(i + side + 1);
            list.insert(list.end(), {i, up, static_cast<uint16_t>(up + 1), i, static_cast<uint16_t>(up + 1),
                                     static_cast<uint16_t>(i + 1)});
        }
    model->m_index_buffer->SetIndices(indices, list.data(), 2);
    model->m_bounds = BoundingBox::FromBounds({0, 0, 0}, {float(side), float(side), 0});
    return model;
}

// The baseline: every triangle, nearest hit.
bool BarePick(const Vertex* v, const uint16_t* indices, uint32_t triangles, const cVector3& o, const cVector3& d,
              float& best) {
    bool hit = false;
    for (uint32_t i = 0; i < triangles; ++i) {
        const Vertex& a = v[indices[3 * i]];
        const Vertex& b = v[indices[3 * i + 1]];
        const Vertex& c = v[indices[3 * i + 2]];
        const cVector3 A(a.x, a.y, a.z), e1 = cVector3(b.x, b.y, b.z) - A, e2 = cVector3(c.x, c.y, c.z) - A;
        const cVector3 p = cVector3::Cross(d, e2);
        const float det = cVector3::Dot(e1, p);
        if (std::fabs(det) < 1e-8f)
            continue;
        const float inv = 1.0f / det;
        const cVector3 s = o - A;
        const float u = cVector3::Dot(s, p) * inv;
        if (u < 0 || u > 1)
            continue;
        const cVector3 q = cVector3::Cross(s, e1);
        const float w = cVector3::Dot(d, q) * inv;
        if (w < 0 || u + w > 1)
            continue;
        const float t = cVector3::Dot(e2, q) * inv;
        if (t > 0 && t < best) {
            best = t;
            hit = true;
        }
    }
    return hit;
}

// The baseline's box test: the segment against the model's box, with slabs, as a bare loop would.
bool BareBoxTest(const BoundingBox& box, const cVector3& o, const cVector3& v) {
    const cVector3 low = box.m_center - box.m_half, high = box.m_center + box.m_half;
    float near = 0.0f, far = 1.0f;
    const float origin[3] = {o.x, o.y, o.z}, vector[3] = {v.x, v.y, v.z};
    const float lows[3] = {low.x, low.y, low.z}, highs[3] = {high.x, high.y, high.z};
    for (int k = 0; k < 3; ++k) {
        if (vector[k] == 0.0f) {
            if (origin[k] < lows[k] || origin[k] > highs[k])
                return false;
            continue;
        }
        const float a = (lows[k] - origin[k]) / vector[k], b = (highs[k] - origin[k]) / vector[k];
        near = std::max(near, std::min(a, b));
        far = std::min(far, std::max(a, b));
    }
    return near <= far;
}

const Ray HIT{{10.3f, 20.6f, -5}, {0, 0, 10}};
const Ray MISS{{-3, 20.6f, -5}, {0, 0, 10}};
// A hit by a ray that moves along every axis, as a perspective camera's do.
const Ray OBLIQUE{{5, 15, -5}, {10.6f, 11.2f, 10}};

// Our pick of the instance against the bare loop (box test, then every triangle), in turns.
void BM_Pick(benchmark::State& state) {
    const ModelHandle grid(Grid(static_cast<int>(state.range(0))));
    ModelInstance instance(grid, nullptr, 0);
    instance.SetBoundingBox(&grid->m_bounds);
    const Ray& ray = state.range(1) == 2 ? OBLIQUE : state.range(1) ? HIT : MISS;
    const auto* v = static_cast<const Vertex*>(grid->m_vertex_buffer->m_buffer->Lock(0, 0));
    uint32_t count = 0;
    const auto* indices = static_cast<const uint16_t*>(grid->m_index_buffer->m_buffer->Lock(0, count));
    const uint32_t triangles = grid->m_index_count / 3;
    cVector3 d = ray.vector;
    d.Normalize();
    const cMatrix4 world = instance.m_world;
    // Both sides find the same hit at the same distance.
    float ours_distance = 0.0f, bare_distance = 100000.0f;
    const bool ours_hit = instance.Pick(ray, &ours_distance);
    const bool bare_hit = BareBoxTest(grid->m_bounds, ray.origin, ray.vector) &&
                          BarePick(v, indices, triangles, ray.origin, d, bare_distance);
    if (ours_hit != bare_hit || (ours_hit && std::fabs(ours_distance - bare_distance) > 1e-4f)) {
        state.SkipWithError("the two sides disagree");
        return;
    }
    RunPaired(
        state,
        [&] {
            float distance = 0.0f;
            benchmark::DoNotOptimize(instance.Pick(ray, &distance));
            benchmark::DoNotOptimize(distance);
        },
        [&] {
            float best = 100000.0f;
            bool hit = false;
            if (BareBoxTest(grid->m_bounds, ray.origin, ray.vector)) {
                cMatrix4 inverse = world;
                cMatrix4::Invert(inverse);
                const cVector3 origin = cMatrix4::TransformPoint(ray.origin, inverse);
                cVector3 direction = cMatrix4::TransformPoint(ray.origin + ray.vector, inverse) - origin;
                direction.Normalize();
                hit = BarePick(v, indices, triangles, origin, direction, best);
            }
            benchmark::DoNotOptimize(hit);
            benchmark::DoNotOptimize(best);
        },
        state.range(1) ? 20 : 2000);
    state.counters["triangles"] = triangles;
}
// hit: 1 along z, 2 oblique, 0 a miss.
BENCHMARK(BM_Pick)->ArgNames({"side", "hit"})->Args({32, 1})->Args({32, 2})->Args({32, 0})->UseManualTime();

} // namespace
