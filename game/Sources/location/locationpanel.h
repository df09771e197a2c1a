// LocationPanel: what a location asks of the game panel below it: the item in the player's hand, the
// inventory, the cards, the flights under way, the help pointer, whether the journal, a map or the help is
// open and whether the cursor is over the panel. The game panel implements it; until one is installed a
// location sees an empty panel.
#pragma once
#include "engine/core/maths/vector3.h"

#include <cstdint>
#include <string>

class Location;
class ModelInstance;

class LocationPanel {
public:
    virtual ~LocationPanel() = default;
    // The name of the item in hand, empty when the hand is empty, and its count.
    virtual std::string GetHandItem() const { return {}; }
    virtual uint32_t GetHandCount() const { return 0; }
    virtual void SetItemInHand(const std::string& name, uint32_t count) {
        (void)name;
        (void)count;
    }
    virtual bool HasFlyingItems() const { return false; }
    virtual bool IsCursorOverPanel() const { return false; }
    // The journal or one of the map windows is visible: locations hold still.
    virtual bool IsJournalOrMapVisible() const { return false; }

    // An item flies from origin into the inventory; from_slot starts it at its own slot. False when the
    // item cannot have a slot.
    virtual bool FlyItemToInventory(const std::string& name, const cVector3& origin, int32_t count, bool from_slot) {
        (void)name;
        (void)origin;
        (void)count;
        (void)from_slot;
        return false;
    }
    virtual void RemoveInventoryItem(const std::string& name, int32_t count) {
        (void)name;
        (void)count;
    }
    // An entry of that name with at least count (-1: any count).
    virtual bool HasItem(const std::string& name, int32_t count) const {
        (void)name;
        (void)count;
        return false;
    }
    // A card flies from origin (with the model it leaves, or none) to its place on the panel.
    virtual void AddCard(const std::string& name, const cVector3& origin, int32_t count, const ModelInstance* model) {
        (void)name;
        (void)origin;
        (void)count;
        (void)model;
    }
    // The tutorial pointer: on stores the text and points at its target in location; off removes it.
    virtual void ShowTutorialPointer(const std::string& text, bool on, Location* location) {
        (void)text;
        (void)on;
        (void)location;
    }
    // A help pointer or the journal or help window is still open: "showhelp" waits.
    virtual bool IsBusy() const { return false; }
};

// The installed panel, or an empty one; never null.
LocationPanel* GetLocationPanel();
// Installs a panel (null restores the empty one); the caller keeps it alive while it is installed.
void SetLocationPanel(LocationPanel* panel);
