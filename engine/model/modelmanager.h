// ModelManager: the render queue of the whole program. Visible instances, scene and GUI alike, register
// themselves; once per frame the queue updates and culls each, sorts the ones left to draw (the first
// sort class by increasing view depth, then the second by decreasing view depth) and draws them between
// the begin and the end of the scene.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <unordered_map>
#include <vector>

class ModelInstance;

// The registered instances in registration order, each at most once. Adding and removing cost O(1): a
// removed instance leaves an empty slot that iteration skips, and the slots are packed again when more
// than half are empty and nothing walks them.
class ModelInstanceList {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = ModelInstance*;
        using difference_type = std::ptrdiff_t;
        using pointer = ModelInstance* const*;
        using reference = ModelInstance* const&;

        const_iterator(const ModelInstanceList* list, size_t slot) : m_list(list), m_slot(slot) { SkipEmpty(); }
        reference operator*() const { return m_list->m_slots[m_slot]; }
        const_iterator& operator++() {
            ++m_slot;
            SkipEmpty();
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const const_iterator& other) const { return m_slot == other.m_slot; }

    private:
        void SkipEmpty() {
            while (m_slot < m_list->m_slots.size() && !m_list->m_slots[m_slot])
                ++m_slot;
        }
        const ModelInstanceList* m_list;
        size_t m_slot;
    };

    // False when the instance is null or listed already.
    bool Add(ModelInstance* instance);
    // False when the instance is not listed.
    bool Remove(ModelInstance* instance);
    bool Contains(const ModelInstance* instance) const;

    size_t size() const { return m_positions.size(); }
    bool empty() const { return m_positions.empty(); }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_slots.size()}; }
    // The last instance listed; the list must not be empty.
    ModelInstance* back() const;
    void pop_back() { Remove(back()); }

    // The slots in order, empty ones null; slots added while walking them come at the end.
    size_t SlotCount() const { return m_slots.size(); }
    ModelInstance* Slot(size_t i) const { return m_slots[i]; }
    // While a walk is open the slots keep their places.
    void BeginWalk() { ++m_walks; }
    void EndWalk();

private:
    void PackIfSparse();

    std::vector<ModelInstance*> m_slots;
    std::unordered_map<const ModelInstance*, size_t> m_positions;
    int m_walks = 0;
};

class ModelManager {
public:
    ModelManager() = default;
    ModelManager(const ModelManager&) = delete;
    ModelManager& operator=(const ModelManager&) = delete;
    // Deletes every instance still registered.
    virtual ~ModelManager();

    // The queue of the graphics system; null when there is none.
    static ModelManager* Existing();

    // Listed once, in registration order; null is ignored.
    void Add(ModelInstance* instance);
    void Remove(ModelInstance* instance);
    // The frame's queue pass: update, cull, sort, draw. Nothing while the device is not ready. With
    // m_skip_covered, the draws a cover hides (CoveredDrawCount) set their states and draw nothing.
    void Render();
    // How many draws at the front of the sorted draw list the last cover in it hides: 0 unless every draw
    // before it is hidden. A cover is a two-triangle rectangle without shader, drawn in opaque white
    // without depth test or culling over the whole viewport of its camera, with no light in the scene.
    // Whatever the states the draws before it leave, it paints every pixel of that viewport alike when
    // the blend factors it may find (the device's now, and those of the shaders before it) all give the
    // same pixel for opaque white over any target. The draws before it must share its camera (so their
    // pixels lie in its viewport), write no depth, and their camera must not be applied yet this frame.
    size_t CoveredDrawCount() const;

    // Whether a is drawn before b: the first sort class before the rest, then the depth, ascending in
    // the first class and descending in the rest. A strict weak ordering for any flags; the sort is
    // stable, so equal keys keep their registration order.
    static bool DrawsBefore(const ModelInstance* a, const ModelInstance* b);

    ModelInstanceList m_instances;           // not owned
    std::vector<ModelInstance*> m_draw_list; // rebuilt every frame, storage kept
    uint32_t m_primitive_total = 0;
    uint32_t m_drawn_primitives = 0;
    uint32_t m_instance_count = 0;
    uint32_t m_drawn_instance_count = 0;
    // The next draw re-applies every render state (set before the device is reset).
    uint8_t m_force_states = 0;
    bool m_skip_covered = false;
    uint32_t m_covered_count = 0; // draws of the last frame that set their states only
};
