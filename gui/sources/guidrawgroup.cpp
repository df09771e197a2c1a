#include "gui/include/guidrawgroup.h"

#include "engine/model/modelinstance.h"

#include <algorithm>

namespace {

template <class T> bool EraseFirst(std::vector<T*>& list, T* item) {
    const auto found = std::find(list.begin(), list.end(), item);
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

template <class T> bool AppendUnique(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) != list.end())
        return false;
    list.push_back(item);
    return true;
}

// Moves a listed item to the head (front) or the tail; false when it is not listed or already there.
template <class T> bool MoveWithin(std::vector<T*>& list, T* item, bool to_front) {
    const auto found = std::find(list.begin(), list.end(), item);
    if (found == list.end())
        return false;
    if (to_front ? found == list.begin() : found + 1 == list.end())
        return false;
    list.erase(found);
    if (to_front)
        list.insert(list.begin(), item);
    else
        list.push_back(item);
    return true;
}

} // namespace

void SetGUIInstanceFlags(ModelInstance* instance) {
    if (!instance)
        return;
    instance->m_flags =
        (instance->m_flags | GUI_SORT_SECOND | GUI_KEEP_VIEW_DEPTH) & ~(GUI_SORT_FIRST | GUI_DEPTH_TEST);
}

GUIDrawGroup::~GUIDrawGroup() {
    ++s_changes;
    SetParentGroup(nullptr);
    for (GUIDrawGroup* child : m_children)
        if (child->m_parent == this)
            child->m_parent = nullptr;
}

float GUIDrawGroup::AssignDepth(float d) {
    const size_t n = m_instances.size();
    for (size_t i = 0; i < n; ++i)
        m_instances[i]->m_view_depth = d - static_cast<float>(i);
    float cur = d - static_cast<float>(n) - 1.0f;
    for (GUIDrawGroup* child : m_children)
        cur = child->AssignDepth(cur - 1.0f);
    return cur;
}

void GUIDrawGroup::SetParentGroup(GUIDrawGroup* group) {
    ++s_changes;
    if (m_parent)
        m_parent->RemoveChildGroup(this);
    m_parent = group;
    if (group)
        group->AddChildGroup(this);
}

void GUIDrawGroup::AddChildGroup(GUIDrawGroup* group) {
    ++s_changes;
    if (group)
        AppendUnique(m_children, group);
}

void GUIDrawGroup::RemoveChildGroup(GUIDrawGroup* group) {
    ++s_changes;
    // A group let go forgets this one, so that it never reaches back into a group that is gone.
    if (EraseFirst(m_children, group) && group->m_parent == this)
        group->m_parent = nullptr;
}

void GUIDrawGroup::AddObject(ModelInstance* instance) {
    ++s_changes;
    if (!instance)
        return;
    SetGUIInstanceFlags(instance);
    AppendUnique(m_instances, instance);
}

void GUIDrawGroup::RemoveObject(ModelInstance* instance) {
    ++s_changes;
    EraseFirst(m_instances, instance);
}

void GUIDrawGroup::MoveObjectToFront(ModelInstance* instance) {
    ++s_changes;
    MoveWithin(m_instances, instance, true);
}

void GUIDrawGroup::MoveToFront() {
    ++s_changes;
    if (m_parent)
        MoveWithin(m_parent->m_children, this, true);
}

void GUIDrawGroup::MoveToBack() {
    ++s_changes;
    if (m_parent)
        MoveWithin(m_parent->m_children, this, false);
}
