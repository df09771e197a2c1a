// Inventory: the panel's nine slots with their counters, the item in the hand drawn beside the pointer,
// the tooltip over a slot, and the inventory scene that holds the model of every item. Items enter it by
// their flights (kind FLY_ADD_ITEM, whose completion it registers) and leave it by the script's drops;
// every change is mirrored in the current profile's items.
#pragma once
#include "engine/core/maths/vector3.h"
#include "game/Sources/panel/inventoryentry.h"
#include "game/Sources/profile/gameprogress.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FlightList;
class GUIFormWindow;
class GUIStatic;
class GUIWindow;
class ModelInstance;
class SceneResource;

class Inventory {
public:
    static constexpr const char* SCENE = "inventory\\inventory";
    static constexpr int SLOTS = 9;

    // Takes the inventory scene into the form's "inventory", hidden; makes the tooltip on the form and the
    // cursor window under holder.
    Inventory(GUIFormWindow& form, GUIWindow* holder, FlightList& flights);
    // The hand emptied, the scene's instances out of the slots' draw list, the scene released.
    ~Inventory();
    Inventory(const Inventory&) = delete;
    Inventory& operator=(const Inventory&) = delete;

    // Items.
    // Completion of an item's flight: the record's count of the item enters the profile and a slot.
    void AddItem(const ProgressEntry& record);
    void RemoveItem(const std::string& name, int32_t count);
    // An entry of that name with at least count (-1: any count).
    bool HasItem(const std::string& name, int32_t count) const;
    // Starts an item's flight to its slot; false (with an error entry) for an item that cannot have one.
    bool FlyItemToSlot(const std::string& name, const cVector3& origin, int32_t count, bool from_slot);
    // The entries and slots rebuilt from items in their order (each also enters the profile again).
    void Reload(const std::vector<ItemCount>& items);

    // Drawing.
    // Places and labels the nine slots.
    void Layout();
    // Shows or hides the whole inventory: slots, counters and items.
    void Show(bool show);
    // The entries' models drawn or withdrawn, the slots as they are.
    void ShowItems(bool show);

    // The hand.
    void SetItemInHand(const std::string& name, uint32_t count);
    const std::string& GetHandItem() const { return m_hand_item; }
    int32_t GetHandCount() const { return m_hand_count; }
    // The copy of the held item's model that the cursor window draws, or null.
    const ModelInstance* GetHandModel() const { return m_hand_model.get(); }

    // Frame, after the flights: the hand follows the cursor and a release empties it; then the tooltip goes,
    // and over_panel lets the slots answer hover and pick-up.
    void UpdateHand();
    void HideTooltip();
    void UpdateSlots(float dt, bool over_panel);

    // Queries.
    size_t GetCount() const { return m_entries.size(); }
    const InventoryEntry& GetEntry(size_t index) const { return m_entries.at(index); }
    // The first entry of that name, or null.
    const InventoryEntry* FindEntry(const std::string& name) const;
    // Item names in the order of their first flight; a flight aims at its name's index.
    const std::vector<std::string>& GetSlotNames() const { return m_slot_names; }
    // The slot a name stands in or will stand in, or -1.
    int SlotOf(const std::string& name) const;
    // The inventory scene's instance of that name, or null.
    ModelInstance* FindSceneModel(const std::string& name) const;
    SceneResource* GetScene() const { return m_scene; }

private:
    GUIWindow* Child(const std::string& name) const;
    // Why the inventory scene has no model of that name, for the error entry.
    std::string MissingModelText(const std::string& name) const;
    // The centre of the slot window's model, or of the window itself.
    cVector3 SlotCentre(int slot) const;

    GUIFormWindow& m_form;
    FlightList& m_flights;
    SceneResource* m_scene = nullptr; // one reference held
    std::vector<InventoryEntry> m_entries;
    std::vector<std::string> m_slot_names;
    std::string m_hand_item;
    int32_t m_hand_count = 0;
    std::unique_ptr<ModelInstance> m_hand_model;
    GUIWindow* m_cursor_window = nullptr; // owned through the window tree
    GUIStatic* m_tooltip = nullptr;       // owned through the window tree
};
