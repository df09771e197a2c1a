// InventoryEntry: one item of the inventory: its name, the inventory scene's instance that draws it, the
// optional highlight drawn over it while the cursor is on it, and how many the player holds.
#pragma once
#include <cstdint>
#include <string>

class ModelInstance;

struct InventoryEntry {
    std::string m_name;
    ModelInstance* m_model = nullptr;     // owned by the inventory scene
    ModelInstance* m_highlight = nullptr; // owned by the inventory scene, may be null
    int32_t m_count = 0;
};
