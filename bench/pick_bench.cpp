// Ray picking of a model instance against a bare loop over the same triangles (Moller-Trumbore in
// model space, nearest hit), on a grid mesh. The instance's box test rejects misses before any triangle.
#include "engine/model/model.h"
#include "engine/model/modelinstance.h"

#include <benchmark/benchmark.h>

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

const Ray HIT{{10.3f, 20.6f, -5}, {0, 0, 10}};
const Ray MISS{{-3, 20.6f, -5}, {0, 0, 10}};

void BM_PickInstance(benchmark::State& state) {
    const ModelHandle grid(Grid(static_cast<int>(state.range(0))));
    ModelInstance instance(grid, nullptr, 0);
    instance.SetBoundingBox(&grid->m_bounds);
    const Ray& ray = state.range(1) ? HIT : MISS;
    for (auto _ : state) {
        float distance = 0.0f;
        benchmark::DoNotOptimize(instance.Pick(ray, &distance));
        benchmark::DoNotOptimize(distance);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * instance.m_primitive_count);
}
BENCHMARK(BM_PickInstance)->Args({32, 1})->Args({32, 0});

void BM_PickBareLoop(benchmark::State& state) {
    const ModelHandle grid(Grid(static_cast<int>(state.range(0))));
    const auto* v = static_cast<const Vertex*>(grid->m_vertex_buffer->m_buffer->Lock(0, 0));
    uint32_t count = 0;
    const auto* indices = static_cast<const uint16_t*>(grid->m_index_buffer->m_buffer->Lock(0, count));
    const Ray& ray = state.range(1) ? HIT : MISS;
    cVector3 d = ray.vector;
    d.Normalize();
    for (auto _ : state) {
        float best = 100000.0f;
        benchmark::DoNotOptimize(BarePick(v, indices, grid->m_index_count / 3, ray.origin, d, best));
        benchmark::DoNotOptimize(best);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * (grid->m_index_count / 3));
}
BENCHMARK(BM_PickBareLoop)->Args({32, 1})->Args({32, 0});

} // namespace
