// ModelManager: the render queue of the whole program. Visible instances, scene and GUI alike, register
// themselves; once per frame the queue updates and culls each, sorts the ones left to draw (the first
// sort class by increasing view depth, then the second by decreasing view depth) and draws them between
// the begin and the end of the scene.
#pragma once

#include <cstdint>
#include <vector>

class ModelInstance;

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
    // The frame's queue pass: update, cull, sort, draw. Nothing while the device is not ready.
    void Render();

    // Whether a is drawn before b: the first sort class before the rest, then the depth, ascending in
    // the first class and descending in the rest. A strict weak ordering for any flags; the sort is
    // stable, so equal keys keep their registration order.
    static bool DrawsBefore(const ModelInstance* a, const ModelInstance* b);

    std::vector<ModelInstance*> m_instances; // not owned
    std::vector<ModelInstance*> m_draw_list; // rebuilt every frame, storage kept
    uint32_t m_primitive_total = 0;
    uint32_t m_drawn_primitives = 0;
    uint32_t m_instance_count = 0;
    uint32_t m_drawn_instance_count = 0;
    // The next draw re-applies every render state (set before the device is reset).
    uint8_t m_force_states = 0;
};
