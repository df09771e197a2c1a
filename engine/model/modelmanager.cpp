#include "engine/model/modelmanager.h"

#include "engine/model/modelinstance.h"
#include "engine/render/graphicssystem.h"

#include <algorithm>
#include <cmath>

namespace {

// 0 for the first sort class (whatever else the flags carry), 1 for the rest.
int ClassRank(uint32_t flags) {
    return (flags & INSTANCE_SORT_FIRST) ? 0 : 1;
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
    if (instance && std::find(m_instances.begin(), m_instances.end(), instance) == m_instances.end())
        m_instances.push_back(instance);
}

void ModelManager::Remove(ModelInstance* instance) {
    if (!instance)
        return;
    auto found = std::find(m_instances.begin(), m_instances.end(), instance);
    if (found != m_instances.end())
        m_instances.erase(found);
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
    for (size_t i = 0; i < m_instances.size(); ++i) {
        ModelInstance* instance = m_instances[i];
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
    std::stable_sort(m_draw_list.begin(), m_draw_list.end(), DrawsBefore);
    render->BeginFrame();
    for (ModelInstance* instance : m_draw_list)
        instance->Draw();
    render->EndFrame();
}
