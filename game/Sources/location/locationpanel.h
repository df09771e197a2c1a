// LocationPanel: what a location asks of the game panel below it: the item in the player's hand, the
// flights under way, whether the journal, a map or the help is open and whether the cursor is over the
// panel. The game panel implements it; until one is installed a location sees an empty panel.
#pragma once
#include <cstdint>
#include <string>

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
};

// The installed panel, or an empty one; never null.
LocationPanel* GetLocationPanel();
// Installs a panel (null restores the empty one); the caller keeps it alive while it is installed.
void SetLocationPanel(LocationPanel* panel);
