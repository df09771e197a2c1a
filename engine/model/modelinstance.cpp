#include "engine/model/modelinstance.h"

#include "engine/camera/camerahandle.h"
#include "engine/camera/cameramanager.h"
#include "engine/core/maths/plane.h"
#include "engine/light/lightmanager.h"
#include "engine/model/animationtrack.h"
#include "engine/model/modelmanager.h"
#include "engine/model/morphtrack.h"
#include "engine/render/graphicssystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

namespace {

constexpr float FARTHEST_PICK = 100000.0f;

// The render states applied last, shared by every instance.
struct RenderStateCache {
    CameraHandle* camera = nullptr;
    uint32_t flags = 0;
    uint8_t z_enable = 0;
    uint8_t z_write = 0;
    uint8_t lighting = 0;
};
RenderStateCache g_render_states;

RenderSystem* CurrentRenderSystem() {
    GraphicsSystem* graphics = GraphicsSystem::Existing();
    return graphics ? graphics->m_render_system.Get() : nullptr;
}

// The locked indices of a buffer, read as 16- or 32-bit values by their element size.
class IndexView {
public:
    explicit IndexView(const IndexBufferHolderPtr& holder) {
        if (!holder)
            return;
        IndexBuffer& buffer = *holder->m_buffer;
        uint32_t count = 0;
        m_data = static_cast<const uint8_t*>(buffer.Lock(0, count));
        m_count = m_data ? count : 0;
        m_size = buffer.m_index_size;
        buffer.Unlock();
    }
    explicit operator bool() const { return m_data != nullptr; }
    const uint8_t* Data() const { return m_data; }
    uint32_t Count() const { return m_count; }
    uint32_t Size() const { return m_size; }
    // Index i; false past the end.
    bool Read(uint32_t i, uint32_t& index) const {
        if (i >= m_count)
            return false;
        const uint8_t* at = m_data + static_cast<size_t>(i) * m_size;
        if (m_size == 4) {
            std::memcpy(&index, at, 4);
        } else {
            uint16_t value;
            std::memcpy(&value, at, 2);
            index = value;
        }
        return true;
    }

private:
    const uint8_t* m_data = nullptr;
    uint32_t m_count = 0;
    uint32_t m_size = 2;
};

// The vertex positions of a buffer.
class PositionView {
public:
    explicit PositionView(const VertexBufferHolderPtr& holder) {
        if (!holder)
            return;
        VertexBuffer& buffer = *holder->m_buffer;
        m_count = buffer.m_count;
        m_stride = buffer.m_vertex_size;
        m_data = m_count ? static_cast<const uint8_t*>(buffer.Lock(0, m_count)) : nullptr;
        buffer.Unlock();
    }
    explicit operator bool() const { return m_data != nullptr; }
    uint32_t Count() const { return m_count; }
    // The position of vertex i; false past the end.
    bool Read(uint32_t i, cVector3& position) const {
        if (i >= m_count)
            return false;
        float xyz[3];
        std::memcpy(xyz, m_data + static_cast<size_t>(i) * m_stride, sizeof(xyz));
        position = {xyz[0], xyz[1], xyz[2]};
        return true;
    }

private:
    const uint8_t* m_data = nullptr;
    uint32_t m_count = 0;
    uint32_t m_stride = VERTEX_SIZE;
};

// Bit for bit, so that equal inputs give equal results whatever they hold (a NaN, a negative zero).
template <class T> bool SameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

float Min3(float a, float b, float c) {
    return std::min(a, std::min(b, c));
}
float Max3(float a, float b, float c) {
    return std::max(a, std::max(b, c));
}

// The span of ray parameters over which the ray lies within a range on one axis.
struct Span {
    float near;
    float far;
};
constexpr float ALL = std::numeric_limits<float>::infinity();

// Whether the spans share a parameter ahead of the origin.
inline bool Meet(const Span& a, const Span& b) {
    return std::max(0.0f, std::max(a.near, b.near)) <= std::min(a.far, b.far);
}

// The pre-test of the triangles against one ray in model space. The exact test's hit point lies on the
// ray ahead of its origin and, on the two axes across the triangle's normal, within the triangle's box;
// on the third axis too unless the ray grazes the triangle's plane, where the hit distance may be far off.
// So a triangle can be accepted only when the ray meets its box on two axes ahead of the origin, and on
// all three unless it grazes the plane. The boxes are grown by a margin far above the rounding of the
// exact test, taken from the largest coordinate of the vertices and of the origin.
//
// Each vertex's place is worked out once per pick: on an axis the ray moves along, the ray parameter at
// the vertex's coordinate; on one it does not (or too little for a float's inverse), the offset from the
// origin.
class TrianglePreTest {
public:
    TrianglePreTest(const cVector3& origin, const cVector3& direction, const PositionView& vertices)
        : m_direction(direction) {
        const float o[3] = {origin.x, origin.y, origin.z};
        const float d[3] = {direction.x, direction.y, direction.z};
        float inverse[3];
        for (int k = 0; k < 3; ++k) {
            inverse[k] = 1.0f / d[k];
            m_moves[k] = std::isfinite(inverse[k]);
            if (!m_moves[k])
                inverse[k] = 1.0f;
        }
        const uint32_t count = vertices.Count();
        std::vector<float>& places = Places();
        places.resize(size_t(count) * 3);
        float largest = Max3(std::fabs(o[0]), std::fabs(o[1]), std::fabs(o[2]));
        cVector3 p;
        for (uint32_t i = 0; i < count && vertices.Read(i, p); ++i) {
            const float v[3] = {p.x, p.y, p.z};
            for (int k = 0; k < 3; ++k) {
                largest = std::max(largest, std::fabs(v[k]));
                places[size_t(i) * 3 + k] = (v[k] - o[k]) * inverse[k];
            }
        }
        // Within 4e-4 of the coordinates' size, 4e-3 of a triangle's extent (at most twice that size).
        const float margin = 4e-4f * 2.0f * largest + 8e-3f * largest + 4e-4f;
        for (int k = 0; k < 3; ++k)
            m_margin[k] = margin * std::fabs(inverse[k]);
        m_places = places.data();
    }

    // Corners a, b, c are vertex numbers below the vertex count of vertices.
    [[gnu::always_inline]] bool MayHit(uint32_t a, uint32_t b, uint32_t c, const PositionView& vertices) const {
        Span spans[3];
        auto span = [&](int k) {
            const float pa = m_places[size_t(a) * 3 + k], pb = m_places[size_t(b) * 3 + k];
            const float pc = m_places[size_t(c) * 3 + k];
            const float low = Min3(pa, pb, pc) - m_margin[k], high = Max3(pa, pb, pc) + m_margin[k];
            if (m_moves[k])
                return Span{low, high};
            return low <= 0.0f && high >= 0.0f ? Span{-ALL, ALL} : Span{ALL, -ALL};
        };
        spans[0] = span(0);
        spans[1] = span(1);
        // Two empty spans leave no pair (a ray along z, as the GUI's are, mostly ends here).
        if (spans[0].near > spans[0].far && spans[1].near > spans[1].far)
            return false;
        spans[2] = span(2);
        const bool xy = Meet(spans[0], spans[1]), xz = Meet(spans[0], spans[2]), yz = Meet(spans[1], spans[2]);
        if (!xy && !xz && !yz)
            return false;
        if (xy && Meet(Span{std::max(spans[0].near, spans[1].near), std::min(spans[0].far, spans[1].far)}, spans[2]))
            return true;
        cVector3 A, B, C;
        vertices.Read(a, A);
        vertices.Read(b, B);
        vertices.Read(c, C);
        const cVector3 normal = cVector3::Cross(C - A, B - A);
        const float along = cVector3::Dot(normal, m_direction);
        return along * along < 0.01f * cVector3::Dot(normal, normal);
    }

private:
    // Kept across picks on this thread, so that a pick does not allocate.
    static std::vector<float>& Places() {
        thread_local std::vector<float> places;
        return places;
    }

    cVector3 m_direction;
    bool m_moves[3];
    float m_margin[3];
    const float* m_places = nullptr;
};

// Hands the corners of the triangles that pass the pre-test, in order, to visit until it returns true
// (then true); a triangle naming a vertex past the buffer is skipped, and the walk ends where the indices
// do. The indices are Index values.
template <class Index, class Visit>
bool WalkTriangles(const IndexView& indices, const PositionView& vertices, const TrianglePreTest& pre_test,
                   uint32_t primitives, bool list, Visit& visit) {
    const uint32_t vertex_count = vertices.Count();
    const uint8_t* data = indices.Data();
    const uint64_t count = indices.Count();
    const uint32_t step = list ? 3 : 1;
    uint64_t first = 0;
    for (uint32_t i = 0; i < primitives && first + 2 < count; ++i, first += step) {
        Index corner[3];
        std::memcpy(corner, data + first * sizeof(Index), sizeof corner);
        if (corner[0] >= vertex_count || corner[1] >= vertex_count || corner[2] >= vertex_count ||
            !pre_test.MayHit(corner[0], corner[1], corner[2], vertices))
            continue;
        cVector3 A, B, C;
        vertices.Read(corner[0], A);
        vertices.Read(corner[1], B);
        vertices.Read(corner[2], C);
        if (visit(A, B, C))
            return true;
    }
    return false;
}

} // namespace

uint32_t PrimitiveCount(const Model* model) {
    if (!model)
        return 0;
    if (model->m_strip)
        return model->m_index_count > 2 ? model->m_index_count - 2 : 0;
    return model->m_index_count / 3;
}

ModelInstance::ModelInstance(const ModelHandle& model, CameraHandle* camera, uint32_t extra_flags)
    : m_camera(camera), m_model(model), m_player(model ? model->m_frame_count : 1, model ? model->m_base_frame : 1) {
    m_flags = (m_model ? m_model->m_flags : 0) | extra_flags;
    m_flags = (m_flags & ~INSTANCE_SORT_FIRST) | INSTANCE_SORT_SECOND;
    Build();
}

ModelInstance::ModelInstance(const ModelInstance& source)
    : m_camera(source.m_camera), m_model(source.m_model),
      m_player(m_model ? m_model->m_frame_count : 1, m_model ? m_model->m_base_frame : 1) {
    m_flags = source.m_flags;
    m_player = source.m_player;
    Build();
    m_coloured_draw = source.m_coloured_draw;
    SetShader(source.m_shader.m_handle);
}

ModelInstance::~ModelInstance() {
    if (ModelManager* queue = ModelManager::Existing())
        queue->Remove(this);
    for (AnimationTrack* controller : m_controllers)
        delete controller;
    m_controllers.clear();
    m_index_buffer.Reset();
    m_vertex_buffer.Reset();
}

void ModelInstance::Build() {
    BuildControllers();
    if ((m_flags & INSTANCE_VISIBLE) != 0)
        if (ModelManager* queue = ModelManager::Existing())
            queue->Add(this);
    EvaluateControllers(0, 0, 0.0f);
    ApplyControllers(0, 0, 0.0f);
    m_primitive_count = PrimitiveCount(m_model.Get());
    m_hidden = 0;
    m_coloured_draw = 1;
}

void ModelInstance::BuildControllers() {
    const Model* model = m_model.Get();
    if (!model)
        return;
    for (const AnimationTrack* track : model->m_tracks) {
        AnimationTrack* controller = track->Clone(this);
        m_controllers.push_back(controller);
        if (!dynamic_cast<MorphTrack*>(controller))
            m_morph_only = false;
        if (controller->NeedsOwnIndices() && !m_index_buffer && model->m_index_buffer)
            m_index_buffer.Reset(new IndexBufferHolder(*model->m_index_buffer));
        if (controller->NeedsOwnVertices() && !m_vertex_buffer && model->m_vertex_buffer)
            m_vertex_buffer.Reset(new VertexBufferHolder(*model->m_vertex_buffer));
    }
    if (!m_index_buffer)
        m_index_buffer = model->m_index_buffer;
    if (!m_vertex_buffer)
        m_vertex_buffer = model->m_vertex_buffer;
}

ModelInstance::UpdateInputs ModelInstance::CurrentUpdateInputs() const {
    UpdateInputs in;
    in.frame_a = m_player.m_frame_a;
    in.frame_b = m_player.m_frame_b;
    in.blend = m_player.m_blend;
    in.flags = m_flags;
    in.controller_count = static_cast<uint32_t>(m_controllers.size());
    if (const Model* model = m_model.Get()) {
        in.model = model;
        in.index_count = model->m_index_count;
        in.strip = model->m_strip;
    }
    if (const Camera* camera = m_camera ? m_camera->Get() : nullptr) {
        in.camera = camera;
        for (int i = 0; i < Frustum::PLANE_COUNT; ++i) {
            const cPlane& plane = camera->m_frustum.m_planes[i];
            in.planes[i][0] = plane.a;
            in.planes[i][1] = plane.b;
            in.planes[i][2] = plane.c;
            in.planes[i][3] = plane.d;
        }
        in.camera_position = camera->m_position;
        in.view_axis = camera->m_view_axis;
    }
    in.world = m_world;
    in.bounds = m_bounds;
    return in;
}

// Everything an update reads, kept in its inputs. The frame pair comes from the player; a morph track
// evaluates from it alone (its keys are never changed once cloned) and writes only its own box and the
// instance's bounds and view test, which come from that box, the matrix and the camera's frustum; the
// counts come from the model and the flags, the depth from the camera and the bounds. Controllers of
// any other kind (or a box rebuilt from the vertices) read more, and are always evaluated.
void ModelInstance::Update(bool cull) {
    if (m_model && m_model->IsAnimated())
        m_player.Advance();
    const bool cacheable =
        m_morph_only && !m_controllers.empty() && !((m_flags & INSTANCE_DYNAMIC_BOUNDS) && (m_flags & MODEL_STATIC));
    UpdateInputs inputs;
    if (cacheable) {
        inputs = CurrentUpdateInputs();
        if (m_update_cache.valid && SameBits(inputs, m_update_cache.inputs)) {
            const UpdateResults& results = m_update_cache.results;
            m_bounds = results.bounds;
            m_in_view = results.in_view;
            m_primitive_count = results.primitive_count;
            m_draw_count = (cull && !m_in_view) ? 0 : m_primitive_count;
            if (m_draw_count != 0 && results.has_depth && !(m_flags & INSTANCE_KEEP_DEPTH))
                m_view_depth = results.view_depth;
            if (m_draw_count != 0)
                RunControllers(true, m_player.m_frame_a, m_player.m_frame_b, m_player.m_blend);
            return;
        }
    }
    m_update_cache.valid = false;
    m_in_view = 1;
    RunControllers(false, m_player.m_frame_a, m_player.m_frame_b, m_player.m_blend);
    if ((m_flags & INSTANCE_DYNAMIC_BOUNDS) && (m_flags & MODEL_STATIC)) {
        ComputeLocalBounds(m_bounds);
        SetBoundingBox(nullptr);
    }
    m_primitive_count = PrimitiveCount(m_model.Get());
    m_draw_count = (cull && !m_in_view) ? 0 : m_primitive_count;
    // The depth the camera gives the box, kept for a later update even where this one does not write it.
    const Camera* camera = m_camera ? m_camera->Get() : nullptr;
    const float depth = camera ? cVector3::Dot(camera->m_view_axis, camera->m_position - m_bounds.m_center) : 0.0f;
    if (cacheable) {
        m_update_cache.inputs = inputs;
        m_update_cache.results = {m_bounds, m_in_view, m_primitive_count, camera != nullptr, depth};
        m_update_cache.valid = true;
    }
    if (m_draw_count == 0)
        return;
    if (!(m_flags & INSTANCE_KEEP_DEPTH) && camera)
        m_view_depth = depth;
    RunControllers(true, m_player.m_frame_a, m_player.m_frame_b, m_player.m_blend);
}

void ModelInstance::Draw() {
    RenderSystem* render = CurrentRenderSystem();
    if (!m_camera || !render)
        return;
    render->SetWorldMatrix(m_world);
    ApplyRenderStates(m_flags, m_camera);
    const bool two_sided = (m_flags & INSTANCE_TWO_SIDED) != 0;
    if (!two_sided)
        render->SetCullMode((m_flags & INSTANCE_CULL_CW) ? 1 : 0);
    m_shader.Apply();
    if (m_index_buffer)
        m_index_buffer->m_buffer->Bind();
    if (m_vertex_buffer)
        m_vertex_buffer->m_buffer->Bind();
    const bool strip = m_model && m_model->m_strip;
    const uint32_t vertex_count = m_model ? m_model->m_vertex_count : 0;
    for (int pass = 0; pass < (two_sided ? 2 : 1); ++pass) {
        if (two_sided)
            render->SetCullMode(pass == 0 ? 2 : 1);
        if (m_coloured_draw)
            render->DrawIndexedColored(strip, 0, 0, vertex_count, 0, m_primitive_count, m_colour);
        else
            render->DrawIndexed(strip, 0, 0, vertex_count, 0, m_primitive_count);
    }
}

void ModelInstance::ApplyRenderStates(uint32_t flags, CameraHandle* camera) {
    GraphicsSystem* graphics = GraphicsSystem::Existing();
    RenderSystem* render = graphics ? graphics->m_render_system.Get() : nullptr;
    if (!render)
        return;
    bool forced = false;
    if (graphics->m_model_manager) {
        forced = graphics->m_model_manager->m_force_states != 0;
        graphics->m_model_manager->m_force_states = 0;
    }
    if (graphics->m_camera_manager)
        graphics->m_camera_manager->Apply(camera, (flags & INSTANCE_Z_BIASED) != 0);
    g_render_states.camera = camera;
    if (!forced && flags == g_render_states.flags)
        return;
    g_render_states.flags = flags;

    const uint8_t lighting = (flags & INSTANCE_LIGHTING) ? 1 : 0;
    if (forced || lighting != g_render_states.lighting) {
        if (lighting) {
            if (graphics->m_light_manager)
                graphics->m_light_manager->Enable(true);
            else
                render->SetLighting(true);
            render->SetNormalizeNormals(true);
        } else {
            render->SetLighting(false);
            render->SetNormalizeNormals(false);
        }
        g_render_states.lighting = lighting;
    }
    const uint8_t z_enable = (flags & INSTANCE_Z_ENABLE) ? 1 : 0;
    if (forced || z_enable != g_render_states.z_enable) {
        render->SetZEnable(z_enable != 0);
        g_render_states.z_enable = z_enable;
    }
    const uint8_t z_write = (flags & INSTANCE_Z_WRITE) ? 1 : 0;
    if (forced || z_write != g_render_states.z_write) {
        render->SetZWrite(z_write != 0);
        g_render_states.z_write = z_write;
    }
}

void ModelInstance::ResetRenderStateCache() {
    g_render_states = RenderStateCache{};
}

void ModelInstance::SetVisible(bool visible) {
    if (visible == IsVisible())
        return;
    ModelManager* queue = ModelManager::Existing();
    if (visible) {
        m_flags |= INSTANCE_VISIBLE;
        if (queue) {
            if (m_hidden)
                queue->Remove(this);
            else
                queue->Add(this);
        }
    } else {
        m_flags &= ~INSTANCE_VISIBLE;
        if (queue)
            queue->Remove(this);
    }
}

void ModelInstance::SetHidden(bool hidden) {
    m_hidden = hidden ? 1 : 0;
    ModelManager* queue = ModelManager::Existing();
    if (!queue)
        return;
    if (hidden)
        queue->Remove(this);
    else
        queue->Add(this);
}

void ModelInstance::SetShader(const ShaderHandle& shader) {
    m_shader.SetShader(shader);
}

void ModelInstance::UpdateBoundingBox() {
    ComputeLocalBounds(m_bounds);
    m_bounds.SetTransform(m_world);
}

void ModelInstance::EvaluateControllers(uint32_t frame_a, uint32_t frame_b, float t) {
    m_update_cache.valid = false;
    RunControllers(false, frame_a, frame_b, t);
}

void ModelInstance::ApplyControllers(uint32_t frame_a, uint32_t frame_b, float t) {
    m_update_cache.valid = false;
    RunControllers(true, frame_a, frame_b, t);
}

void ModelInstance::RunControllers(bool apply, uint32_t frame_a, uint32_t frame_b, float t) {
    for (AnimationTrack* controller : m_controllers) {
        controller->SetFrames(frame_a, frame_b, t);
        if (apply)
            controller->Apply();
        else
            controller->Evaluate();
    }
}

bool ModelInstance::SetBoundingBox(const BoundingBox* box) {
    if (box)
        m_bounds = *box;
    m_bounds.SetTransform(m_world);
    if (m_in_view && m_camera && m_camera->Get())
        m_in_view = m_camera->Get()->m_frustum.Test(m_bounds) ? 1 : 0;
    else
        m_in_view = 0;
    return m_in_view != 0;
}

void ModelInstance::ComputeLocalBounds(BoundingBox& box) const {
    const IndexView indices(m_index_buffer);
    const PositionView vertices(m_vertex_buffer);
    const uint32_t count = (m_model && indices && vertices) ? m_model->m_index_count : 0;
    cVector3 minimum(FLT_MAX, FLT_MAX, FLT_MAX);
    cVector3 maximum(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    uint32_t index;
    cVector3 p;
    for (uint32_t i = 0; i < count && indices.Read(i, index); ++i) {
        if (!vertices.Read(index, p))
            continue;
        minimum = {std::min(minimum.x, p.x), std::min(minimum.y, p.y), std::min(minimum.z, p.z)};
        maximum = {std::max(maximum.x, p.x), std::max(maximum.y, p.y), std::max(maximum.z, p.z)};
    }
    box.SetBounds(minimum, maximum);
}

bool ModelInstance::IntersectRay(const ModelInstance& instance, const Ray& ray, float* distance) {
    if (!instance.m_bounds.IntersectsSegment(ray.origin, ray.vector))
        return false;
    cMatrix4 inverse = instance.m_world;
    cMatrix4::Invert(inverse);
    const cVector3 origin = cMatrix4::TransformPoint(ray.origin, inverse);
    cVector3 direction = cMatrix4::TransformPoint(ray.origin + ray.vector, inverse) - origin;
    direction.Normalize();

    float best = FARTHEST_PICK;
    bool hit = false;
    const IndexView indices(instance.m_index_buffer);
    const PositionView vertices(instance.m_vertex_buffer);
    const bool list = (instance.m_flags & MODEL_TRIANGLE_LIST) != 0;
    if (!indices || !vertices) {
        if (distance)
            *distance = best;
        return false;
    }
    const TrianglePreTest pre_test(origin, direction, vertices);
    // True ends the walk: the first hit is enough without a distance.
    auto visit = [&](const cVector3& A, const cVector3& B, const cVector3& C) {
        cPlane plane;
        plane.SetFromPoints(A, B, C);
        float t = 0.0f;
        if (!plane.IntersectRay(origin, direction, t) || !PointInTriangle(origin + direction * t, A, B, C, plane))
            return false;
        hit = true;
        best = std::min(best, t);
        return distance == nullptr;
    };
    if (indices.Size() == 4)
        WalkTriangles<uint32_t>(indices, vertices, pre_test, instance.m_primitive_count, list, visit);
    else
        WalkTriangles<uint16_t>(indices, vertices, pre_test, instance.m_primitive_count, list, visit);
    if (distance)
        *distance = best;
    return hit;
}
