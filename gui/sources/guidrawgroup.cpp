/*
 * Holds a tree of draw groups and turns its order into view depths. AssignDepth numbers a group's
 * own instances first and then its children, each value lower than the one before, so list order
 * alone decides the depths. The calls that alter the tree or a list raise the shared counter
 * s_changes, even when they end up changing nothing. Groups do not own their instances or
 * children.
 */
#include "gui/include/guidrawgroup.h"

#include "engine/model/modelinstance.h"

#include <algorithm>

namespace {

// Instance lists this long keep an index beside them for the look-up; shorter ones are searched.
constexpr size_t INDEXED_INSTANCES = 32;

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

// The parent drops this group, and the children lose their back pointer, which they would
// otherwise follow when they are moved or destroyed.
GUIDrawGroup::~GUIDrawGroup() {
    ++s_changes;
    SetParentGroup(nullptr);
    for (GUIDrawGroup* child : m_children)
        if (child->m_parent == this)
            child->m_parent = nullptr;
}

// With d = 100 and three instances, these get 100, 99 and 98, and cur becomes 96. The first child
// starts at 95; if it has two instances it returns 92, and the next child starts at 91.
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
    // Set after the removal, because RemoveChildGroup clears m_parent.
    m_parent = group;
    if (group)
        group->AddChildGroup(this);
}

void GUIDrawGroup::AddChildGroup(GUIDrawGroup* group) {
    ++s_changes;
    if (group)
        m_children.AppendUnique(group);
}

void GUIDrawGroup::RemoveChildGroup(GUIDrawGroup* group) {
    ++s_changes;
    // A group let go forgets this one, so that it never reaches back into a group that is gone.
    if (group && m_children.Remove(group) && group->m_parent == this)
        group->m_parent = nullptr;
}

void GUIDrawGroup::AddObject(ModelInstance* instance) {
    ++s_changes;
    if (!instance)
        return;
    SetGUIInstanceFlags(instance);
    // A second entry would overwrite the first one's depth and outlive a single RemoveObject.
    if (HasInstance(instance))
        return;
    m_instances.push_back(instance);
    if (!m_instance_index.empty())
        m_instance_index.insert(instance);
    else if (m_instances.size() >= INDEXED_INSTANCES)
        m_instance_index.insert(m_instances.begin(), m_instances.end());
}

void GUIDrawGroup::RemoveObject(ModelInstance* instance) {
    ++s_changes;
    if (!HasInstance(instance))
        return;
    m_instances.erase(std::find(m_instances.begin(), m_instances.end(), instance));
    m_instance_index.erase(instance);
    // Dropped at under 16 but built at 32, so a count wavering around 32 does not rebuild it each
    // time.
    if (m_instances.size() < INDEXED_INSTANCES / 2)
        m_instance_index.clear();
}

bool GUIDrawGroup::HasInstance(const ModelInstance* instance) const {
    // An index that is not empty must list every instance, since the vector is then not searched.
    if (!m_instance_index.empty())
        return m_instance_index.count(instance) != 0;
    return std::find(m_instances.begin(), m_instances.end(), instance) != m_instances.end();
}

void GUIDrawGroup::MoveObjectToFront(ModelInstance* instance) {
    ++s_changes;
    MoveWithin(m_instances, instance, true);
}

void GUIDrawGroup::MoveToFront() {
    ++s_changes;
    if (m_parent)
        m_parent->m_children.MoveWithin(this, true);
}

void GUIDrawGroup::MoveToBack() {
    ++s_changes;
    if (m_parent)
        m_parent->m_children.MoveWithin(this, false);
}
