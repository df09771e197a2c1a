// Test fixture for the game panel: the location fixture with a panel form of nine slots, counters, five
// hint buttons and the menu button, an inventory scene of unit squares for the named items, and the real
// panel over them.
#pragma once

#include "game/Sources/location/location_fixture.h"
#include "game/Sources/panel/flyitem.h"
#include "game/Sources/panel/gamepanel.h"
#include "gui/include/guiformwindow.h"

#include <string>
#include <vector>

class PanelTest : public LocationTest {
protected:
    // The items of the inventory scene; "key" also has its highlight "key_a".
    void WritePanelContent(const std::vector<std::string>& items) {
        std::string form = "<list><resource name=\"gui\\game_panel\\game_panel\" type=\"form\"><form>"
                           "<window name=\"inventory\"/><window name=\"game_menu\"/><window name=\"get_hint\"/>";
        for (int i = 0; i < GamePanel::SLOTS; ++i)
            form += "<window name=\"inventory_" + std::to_string(i) + "\"/><static name=\"inventory_count_" +
                    std::to_string(i) + "\"/>";
        for (int i = 0; i < GamePanel::HINT_BUTTONS; ++i)
            form += "<window name=\"hint_" + std::to_string(i) + "\"/>";
        form += "</form></resource></list>";
        WriteFile("data/gui/game_panel.resource", form);
        std::string scene = "<list><resource name=\"inventory\\inventory\" type=\"scene\"><models>";
        for (const std::string& item : items) {
            scene += "<model name=\"" + item + "\"/>";
            WriteSquare("data/inventory/inventory/" + item + ".mlf");
        }
        scene += "</models></resource></list>";
        WriteFile("data/inventory/inventory.resource", scene);
    }
    // The content, the group and a panel over them.
    template <class Panel = GamePanel> Panel* MakePanel(const std::vector<std::string>& items) {
        WritePanelContent(items);
        m_manager->AddGroup("data");
        m_group_added = true;
        auto* panel = new Panel(); // the singleton list deletes it
        SetLocationPanel(panel);
        return panel;
    }
    // Runs the panel's frames until no flight is left, at most a few seconds of them.
    static void Land(GamePanel& panel, float dt = 0.1f) {
        for (int i = 0; i < 100 && panel.HasFlyingItems(); ++i)
            panel.Update(dt);
    }
    static std::string Slots(const GamePanel& panel) {
        std::string text;
        for (size_t i = 0; i < panel.GetInventory().GetCount(); ++i) {
            const InventoryEntry& entry = panel.GetInventory().GetEntry(i);
            text += entry.m_name + "x" + std::to_string(entry.m_count) + " ";
        }
        return text;
    }
    static std::string Counter(GamePanel& panel, int slot) {
        GUIWindow* window = panel.GetForm()->FindChild("inventory_count_" + std::to_string(slot));
        return window ? window->GetProperty("text") : "?";
    }
};
