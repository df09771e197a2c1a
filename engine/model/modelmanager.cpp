#include "engine/model/modelmanager.h"

#include "engine/model/modelinstance.h"
#include "engine/render/graphicssystem.h"

#include <algorithm>
#include <cmath>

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
    render->BeginFrame();
    for (ModelInstance* instance : m_draw_list)
        instance->Draw();
    render->EndFrame();
}
