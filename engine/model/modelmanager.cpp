#include "engine/model/modelmanager.h"

#include "engine/camera/cameramanager.h"
#include "engine/light/lightmanager.h"
#include "engine/model/modelinstance.h"
#include "engine/render/graphicssystem.h"
#include "engine/render/indexbuffer.h"
#include "engine/render/rendersystem_d3d7.h"
#include "engine/render/vertexbuffer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

bool ModelInstanceList::Add(ModelInstance* instance) {
    if (!instance || !m_positions.emplace(instance, m_slots.size()).second)
        return false;
    m_slots.push_back(instance);
    return true;
}

bool ModelInstanceList::Remove(ModelInstance* instance) {
    const auto found = m_positions.find(instance);
    if (found == m_positions.end())
        return false;
    m_slots[found->second] = nullptr;
    m_positions.erase(found);
    PackIfSparse();
    return true;
}

bool ModelInstanceList::Contains(const ModelInstance* instance) const {
    return m_positions.count(instance) != 0;
}

ModelInstance* ModelInstanceList::back() const {
    size_t slot = m_slots.size();
    while (!m_slots[slot - 1])
        --slot;
    return m_slots[slot - 1];
}

void ModelInstanceList::EndWalk() {
    --m_walks;
    PackIfSparse();
}

void ModelInstanceList::PackIfSparse() {
    if (m_walks > 0)
        return;
    // Empty slots at the end go at once; the rest when they are more than half.
    while (!m_slots.empty() && !m_slots.back())
        m_slots.pop_back();
    if (m_positions.size() * 2 >= m_slots.size())
        return;
    size_t kept = 0;
    for (ModelInstance* instance : m_slots)
        if (instance) {
            m_positions[instance] = kept;
            m_slots[kept++] = instance;
        }
    m_slots.resize(kept);
}

namespace {

// 0 for the first sort class (whatever else the flags carry), 1 for the rest.
int ClassRank(uint32_t flags) {
    return (flags & INSTANCE_SORT_FIRST) ? 0 : 1;
}

// The draw list sorted stably. A short list, as a screen's usually is, is sorted in place by insertion,
// without the buffer a merge sort takes every frame; equal keys keep their order either way, so both give
// the same list.
void SortDrawList(std::vector<ModelInstance*>& list) {
    constexpr size_t SHORT_LIST = 64;
    if (list.size() > SHORT_LIST) {
        std::stable_sort(list.begin(), list.end(), ModelManager::DrawsBefore);
        return;
    }
    for (size_t i = 1; i < list.size(); ++i) {
        ModelInstance* instance = list[i];
        size_t at = i;
        for (; at > 0 && ModelManager::DrawsBefore(instance, list[at - 1]); --at)
            list[at] = list[at - 1];
        list[at] = instance;
    }
}

// A blend factor on a source of opaque white: 0 or 1 in every channel, or none when it reads the target.
std::optional<float> FactorOnWhite(DWORD factor) {
    switch (factor) {
    case D3DBLEND_ZERO:
    case D3DBLEND_INVSRCCOLOR:
    case D3DBLEND_INVSRCALPHA:
        return 0.0f;
    case D3DBLEND_ONE:
    case D3DBLEND_SRCCOLOR:
    case D3DBLEND_SRCALPHA:
        return 1.0f;
    default:
        return std::nullopt;
    }
}

// Opaque white blended with these factors gives the same pixel over any target: the target's factor is 0,
// or both are 1 and the sum saturates.
bool WhiteIgnoresTarget(DWORD source, DWORD destination) {
    const std::optional<float> s = FactorOnWhite(source);
    const std::optional<float> d = FactorOnWhite(destination);
    return s && d && (*d == 0.0f || *s == 1.0f);
}

bool HasShader(const ModelInstance& instance) {
    return instance.m_shader.m_handle.m_shader && instance.m_shader.m_descriptor;
}

// The factors a shader's Apply sets, if it sets any, give opaque white the same pixel over any target.
bool ShaderBlendIgnoresTarget(const ModelInstance& instance) {
    if (!HasShader(instance))
        return true;
    const ShaderDescriptor& description = *instance.m_shader.m_descriptor;
    return !(description.m_flags & SHADER_FLAG_ALPHA_BLEND) ||
           WhiteIgnoresTarget(GetBlendD3D(description.m_source_blend), GetBlendD3D(description.m_destination_blend));
}

// A position times a row-vector matrix.
std::array<float, 4> Times(const std::array<float, 4>& p, const cMatrix4& m) {
    std::array<float, 4> out{};
    for (int column = 0; column < 4; ++column)
        out[column] = p[0] * m.At(0, column) + p[1] * m.At(1, column) + p[2] * m.At(2, column) + p[3] * m.At(3, column);
    return out;
}

// Whether the instance's draw paints the whole viewport of its camera in opaque white: no shader (its
// stages are all unbound), the coloured draw of white (lit, no light: the emissive white saturates), no
// depth test, no culling, and two triangles split along a diagonal of a rectangle that reaches at least a
// quarter pixel past every pixel centre of the viewport, within the depth range.
bool PaintsViewportWhite(const ModelInstance& instance) {
    constexpr uint32_t UNWANTED_FLAGS = INSTANCE_Z_ENABLE | INSTANCE_CULL_CW | INSTANCE_TWO_SIDED;
    if (HasShader(instance) || !instance.m_coloured_draw || !(instance.m_colour == cColor(1.0f, 1.0f, 1.0f, 1.0f)) ||
        (instance.m_flags & UNWANTED_FLAGS) || !instance.m_camera || !instance.m_camera->Get())
        return false;
    const Model* model = instance.m_model.Get();
    if (!model || model->m_strip || instance.m_primitive_count != 2 || !instance.m_vertex_buffer ||
        !instance.m_index_buffer)
        return false;
    const auto* vertices = dynamic_cast<const VertexBuffer_D3D7*>(instance.m_vertex_buffer->m_buffer.Get());
    const auto* indices = dynamic_cast<const IndexBuffer_D3D7*>(instance.m_index_buffer->m_buffer.Get());
    if (!vertices || !indices || vertices->m_fill_pending || vertices->m_vertex_size != VERTEX_SIZE ||
        indices->m_data.size() < 6 * sizeof(WORD))
        return false;
    cCameraTransforms camera;
    if (!instance.m_camera->Get()->DeviceTransforms((instance.m_flags & INSTANCE_Z_BIASED) != 0, camera) ||
        camera.width == 0 || camera.height == 0)
        return false;
    // The six corners in normalised device coordinates.
    std::array<std::array<float, 3>, 6> corners{};
    for (size_t i = 0; i < corners.size(); ++i) {
        WORD index = 0;
        std::memcpy(&index, indices->m_data.data() + i * sizeof(WORD), sizeof index);
        if (index >= model->m_vertex_count || (size_t{index} + 1) * VERTEX_SIZE > vertices->m_data.size())
            return false;
        Vertex vertex;
        std::memcpy(&vertex, vertices->m_data.data() + size_t{index} * VERTEX_SIZE, sizeof vertex);
        const std::array<float, 4> clip =
            Times(Times(Times({vertex.x, vertex.y, vertex.z, 1.0f}, instance.m_world), camera.view), camera.projection);
        if (!(clip[3] > 0.0f))
            return false;
        corners[i] = {clip[0] / clip[3], clip[1] / clip[3], clip[2] / clip[3]};
    }
    float low[2] = {corners[0][0], corners[0][1]};
    float high[2] = {low[0], low[1]};
    for (const auto& corner : corners)
        for (int axis = 0; axis < 2; ++axis) {
            low[axis] = std::min(low[axis], corner[axis]);
            high[axis] = std::max(high[axis], corner[axis]);
        }
    // Each triangle has three different corners of the rectangle (a right half of it); the two share the
    // diagonal, so each has the corner the other lacks.
    int seen[2][2] = {};
    for (size_t i = 0; i < corners.size(); ++i) {
        const auto& corner = corners[i];
        const bool at_x = corner[0] == low[0] || corner[0] == high[0];
        const bool at_y = corner[1] == low[1] || corner[1] == high[1];
        constexpr float DEPTH_MARGIN = 1e-4f;
        if (!at_x || !at_y || !(corner[2] >= DEPTH_MARGIN && corner[2] <= 1.0f - DEPTH_MARGIN))
            return false;
        seen[corner[0] == high[0]][corner[1] == high[1]] |= 1 << (i / 3);
    }
    for (size_t t = 0; t < 2; ++t)
        for (size_t a = 0; a < 3; ++a)
            for (size_t b = a + 1; b < 3; ++b)
                if (corners[3 * t + a][0] == corners[3 * t + b][0] && corners[3 * t + a][1] == corners[3 * t + b][1])
                    return false;
    const int both = 3;
    const bool split =
        (seen[0][0] == both && seen[1][1] == both && seen[0][1] && seen[1][0] && seen[0][1] != seen[1][0]) ||
        (seen[0][1] == both && seen[1][0] == both && seen[0][0] && seen[1][1] && seen[0][0] != seen[1][1]);
    if (!split)
        return false;
    // Pixel centres lie half a pixel inside the viewport's edges.
    constexpr float REACH = 0.25f;
    const float size[2] = {static_cast<float>(camera.width), static_cast<float>(camera.height)};
    for (int axis = 0; axis < 2; ++axis)
        if ((low[axis] + 1.0f) * 0.5f * size[axis] > REACH ||
            (high[axis] + 1.0f) * 0.5f * size[axis] < size[axis] - REACH)
            return false;
    return true;
}

} // namespace

ModelManager::~ModelManager() {
    // Each instance takes itself out of the list while it is deleted; take it out first.
    while (!m_instances.empty()) {
        ModelInstance* instance = m_instances.back();
        m_instances.pop_back();
        delete instance;
    }
}

ModelManager* ModelManager::Existing() {
    GraphicsSystem* graphics = GraphicsSystem::Existing();
    return graphics ? graphics->m_model_manager : nullptr;
}

void ModelManager::Add(ModelInstance* instance) {
    m_instances.Add(instance);
}

void ModelManager::Remove(ModelInstance* instance) {
    m_instances.Remove(instance);
}

bool ModelManager::DrawsBefore(const ModelInstance* a, const ModelInstance* b) {
    const int rank_a = ClassRank(a->m_flags);
    const int rank_b = ClassRank(b->m_flags);
    if (rank_a != rank_b)
        return rank_a < rank_b;
    if (rank_a == 0)
        return a->m_view_depth < b->m_view_depth;
    return a->m_view_depth > b->m_view_depth;
}

void ModelManager::Render() {
    m_primitive_total = m_drawn_primitives = m_instance_count = m_drawn_instance_count = 0;
    GraphicsSystem* graphics = GraphicsSystem::Existing();
    RenderSystem* render = graphics ? graphics->m_render_system.Get() : nullptr;
    if (!render || !render->m_device_ready)
        return;
    m_draw_list.clear();
    m_draw_list.reserve(m_instances.size());
    // An update may add or remove instances: added ones are walked too, removed ones leave a null slot.
    m_instances.BeginWalk();
    for (size_t i = 0; i < m_instances.SlotCount(); ++i) {
        ModelInstance* instance = m_instances.Slot(i);
        if (!instance || !(instance->m_flags & INSTANCE_VISIBLE))
            continue;
        instance->Update(true);
        m_primitive_total += instance->m_primitive_count;
        m_drawn_primitives += instance->m_draw_count;
        ++m_instance_count;
        if (instance->m_draw_count > 0) {
            ++m_drawn_instance_count;
            // A NaN depth would break the ordering; it sorts as depth 0.
            if (std::isnan(instance->m_view_depth))
                instance->m_view_depth = 0.0f;
            m_draw_list.push_back(instance);
        }
    }
    m_instances.EndWalk();
    SortDrawList(m_draw_list);
    m_covered_count = m_skip_covered ? static_cast<uint32_t>(CoveredDrawCount()) : 0;
    render->BeginFrame();
    for (size_t i = 0; i < m_draw_list.size(); ++i) {
        render->m_states_only = i < m_covered_count;
        m_draw_list[i]->Draw();
    }
    render->m_states_only = false;
    render->EndFrame();
}

size_t ModelManager::CoveredDrawCount() const {
    size_t cover = m_draw_list.size();
    while (cover > 0 && !PaintsViewportWhite(*m_draw_list[cover - 1]))
        --cover;
    if (cover <= 1)
        return 0;
    --cover;
    GraphicsSystem* graphics = GraphicsSystem::Existing();
    if (!graphics || !m_device || !graphics->m_camera_manager || !graphics->m_light_manager ||
        !graphics->m_light_manager->m_live.empty())
        return 0;
    const CameraHandle* camera = m_draw_list[cover]->m_camera;
    if (graphics->m_camera_manager->m_last_camera == camera)
        return 0;
    DWORD source = 0, destination = 0;
    if (FAILED(m_device->GetRenderState(D3DRENDERSTATE_SRCBLEND, &source)) ||
        FAILED(m_device->GetRenderState(D3DRENDERSTATE_DESTBLEND, &destination)) ||
        !WhiteIgnoresTarget(source, destination))
        return 0;
    for (size_t i = 0; i <= cover; ++i) {
        const ModelInstance& instance = *m_draw_list[i];
        const bool writes_depth = (instance.m_flags & INSTANCE_Z_ENABLE) && (instance.m_flags & INSTANCE_Z_WRITE);
        if (instance.m_camera != camera || writes_depth || !ShaderBlendIgnoresTarget(instance))
            return 0;
    }
    return cover;
}
