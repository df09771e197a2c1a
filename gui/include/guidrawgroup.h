// GUIDrawGroup: a window's node in the draw-order tree. It lists the window's model instances (its main
// instance first) and its children's groups, and gives all of them the view depths that make the render
// queue draw the GUI in pre-order: a window's instances, then each child's subtree in list order.
#pragma once

#include "gui/include/guichildlist.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

class ModelInstance;

// The flag bits every instance the GUI draws carries: the second sort class, its depth kept as the GUI
// assigns it, no depth test.
constexpr uint32_t GUI_SORT_FIRST = 0x200;
constexpr uint32_t GUI_SORT_SECOND = 0x400;
constexpr uint32_t GUI_KEEP_VIEW_DEPTH = 0x800;
constexpr uint32_t GUI_DEPTH_TEST = 0x80;
constexpr uint32_t GUI_LIGHTING = 0x40;
void SetGUIInstanceFlags(ModelInstance* instance);

class GUIDrawGroup {
public:
    explicit GUIDrawGroup(const std::string& name) : m_name(name) {}
    // Leaves the parent group; child groups still listed are let go (they belong to their windows).
    virtual ~GUIDrawGroup();
    GUIDrawGroup(const GUIDrawGroup&) = delete;
    GUIDrawGroup& operator=(const GUIDrawGroup&) = delete;

    // The instances get d, d - 1, ...; each child group then starts one below where the previous ended.
    // Returns where this subtree ended.
    float AssignDepth(float d);

    // Leaves the old parent group and joins the end of the new one's list (null: no parent).
    void SetParentGroup(GUIDrawGroup* group);
    // Appends unless present.
    void AddChildGroup(GUIDrawGroup* group);
    // Removes the first occurrence; the group's parent link is cleared when it pointed here.
    void RemoveChildGroup(GUIDrawGroup* group);

    // The GUI flags, then appended unless present.
    void AddObject(ModelInstance* instance);
    void RemoveObject(ModelInstance* instance);
    // A listed instance that is not first becomes first.
    void MoveObjectToFront(ModelInstance* instance);

    // Within the parent group's list: to the head (drawn beneath the siblings) or the tail.
    void MoveToFront();
    void MoveToBack();

    // A count that every change to any group's lists moves on: depths assigned at one count hold until it
    // moves.
    static uint64_t Changes() { return s_changes; }

    std::string m_name;
    GUIDrawGroup* m_parent = nullptr;
    GUIChildList<GUIDrawGroup> m_children;   // not owned
    std::vector<ModelInstance*> m_instances; // not owned
    // Kept by the child lists that hold the group.
    GUIListing m_listing;

private:
    bool HasInstance(const ModelInstance* instance) const;

    // The instances again, for the look-up of a long list; empty while the list is short.
    std::unordered_set<const ModelInstance*> m_instance_index;
    static inline uint64_t s_changes = 0;
};
