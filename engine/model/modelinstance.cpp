#include "engine/model/modelinstance.h"

#include "engine/camera/camerahandle.h"
#include "engine/core/plane.h"
#include "engine/model/animationtrack.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr float FARTHEST_PICK = 100000.0f;

// Index i of the buffer as 16- or 32-bit value; false past its end.
bool ReadIndex(const IndexBuffer_D3D7& buffer, uint32_t i, uint32_t& index) {
    if (i >= buffer.m_count)
        return false;
    const uint8_t* at = buffer.m_data.data() + static_cast<size_t>(i) * buffer.m_index_size;
    if (buffer.m_index_size == 4) {
        std::memcpy(&index, at, 4);
    } else {
        uint16_t value;
        std::memcpy(&value, at, 2);
        index = value;
    }
    return true;
}

// The position of vertex i; false past the buffer's end.
bool ReadPosition(const VertexBuffer_D3D7& buffer, uint32_t i, cVector3& position) {
    if (i >= buffer.m_count)
        return false;
    float xyz[3];
    std::memcpy(xyz, buffer.m_data.data() + static_cast<size_t>(i) * buffer.m_vertex_size, sizeof(xyz));
    position = {xyz[0], xyz[1], xyz[2]};
    return true;
}

const IndexBuffer_D3D7* Indices(const IndexBufferHolderPtr& holder) {
    return holder ? dynamic_cast<const IndexBuffer_D3D7*>(holder->m_buffer.Get()) : nullptr;
}

const VertexBuffer_D3D7* Vertices(const VertexBufferHolderPtr& holder) {
    return holder ? dynamic_cast<const VertexBuffer_D3D7*>(holder->m_buffer.Get()) : nullptr;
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
    BuildControllers();
    EvaluateControllers(0, 0, 0.0f);
    ApplyControllers(0, 0, 0.0f);
    m_primitive_count = PrimitiveCount(m_model.Get());
}

ModelInstance::~ModelInstance() {
    for (AnimationTrack* controller : m_controllers)
        delete controller;
    m_controllers.clear();
    m_index_buffer.Reset();
    m_vertex_buffer.Reset();
}

void ModelInstance::BuildControllers() {
    const Model* model = m_model.Get();
    if (!model)
        return;
    for (const AnimationTrack* track : model->m_tracks) {
        AnimationTrack* controller = track->Clone(this);
        m_controllers.push_back(controller);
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

void ModelInstance::EvaluateControllers(uint32_t frame_a, uint32_t frame_b, float t) {
    for (AnimationTrack* controller : m_controllers) {
        controller->SetFrames(frame_a, frame_b, t);
        controller->Evaluate();
    }
}

void ModelInstance::ApplyControllers(uint32_t frame_a, uint32_t frame_b, float t) {
    for (AnimationTrack* controller : m_controllers) {
        controller->SetFrames(frame_a, frame_b, t);
        controller->Apply();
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
    const IndexBuffer_D3D7* indices = Indices(m_index_buffer);
    const VertexBuffer_D3D7* vertices = Vertices(m_vertex_buffer);
    const uint32_t count = (m_model && indices && vertices) ? m_model->m_index_count : 0;
    cVector3 minimum(FLT_MAX, FLT_MAX, FLT_MAX);
    cVector3 maximum(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    uint32_t index;
    cVector3 p;
    for (uint32_t i = 0; i < count && ReadIndex(*indices, i, index); ++i) {
        if (!ReadPosition(*vertices, index, p))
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
    const IndexBuffer_D3D7* indices = Indices(instance.m_index_buffer);
    const VertexBuffer_D3D7* vertices = Vertices(instance.m_vertex_buffer);
    const bool list = (instance.m_flags & MODEL_TRIANGLE_LIST) != 0;
    for (uint32_t i = 0; indices && vertices && i < instance.m_primitive_count; ++i) {
        const uint32_t first = list ? 3 * i : i;
        uint32_t corner[3];
        cVector3 A, B, C;
        if (!ReadIndex(*indices, first, corner[0]) || !ReadIndex(*indices, first + 1, corner[1]) ||
            !ReadIndex(*indices, first + 2, corner[2]))
            break;
        if (!ReadPosition(*vertices, corner[0], A) || !ReadPosition(*vertices, corner[1], B) ||
            !ReadPosition(*vertices, corner[2], C))
            continue;
        cPlane plane;
        plane.SetFromPoints(A, B, C);
        float t = 0.0f;
        if (!plane.IntersectRay(origin, direction, t))
            continue;
        if (!PointInTriangle(origin + direction * t, A, B, C, plane))
            continue;
        hit = true;
        best = std::min(best, t);
        if (!distance)
            return true;
    }
    if (distance)
        *distance = best;
    return hit;
}
