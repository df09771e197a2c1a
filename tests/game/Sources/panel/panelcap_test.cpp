// The puzzle layout's cap over the panel's slots: a click on it gives no item into the hand, nor does the
// release of a press that closed the puzzle; once the cap has gone a click on the slot takes its item.
#include "game/Sources/panel/panel_fixture.h"

#include "engine/model/model_fixtures.h"
#include "tools/modellist/modellistwriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// A square of the given sides in GUI units from the origin.
ModelListDescription Rectangle(float width, float height) {
    ModelListDescription model = StaticSquare();
    for (auto& vertex : model.vertices) {
        vertex.position.x *= width;
        vertex.position.y *= height;
    }
    model.boxes = {{{0, 0, 0}, {width, height, 0}}};
    return model;
}

// Where the first slot lies (GUI units, y up), and the client point over the middle of its item.
constexpr float SLOT_X = 100.0f, SLOT_Y = 40.0f;
constexpr int ITEM_X = 140, ITEM_Y = 768 - 80;

} // namespace

class PanelCapTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        WritePanelContent({"cup"});
        WriteModel("data/inventory/inventory/cup.mlf", Rectangle(80, 80));
        // The panel's form with its hit area, the model of "game_panel", along the bottom of the screen.
        std::string form = "<list><resource name=\"gui\\game_panel\\game_panel\" type=\"form\"><models>"
                           "<model name=\"game_panel\"/></models><form><window name=\"game_panel\" "
                           "model=\"game_panel\"/><window name=\"inventory\"/>";
        for (int i = 0; i < GamePanel::SLOTS; ++i)
            form += "<window name=\"inventory_" + std::to_string(i) + "\"/><static name=\"inventory_count_" +
                    std::to_string(i) + "\"/>";
        WriteFile("data/gui/game_panel.resource", form + "</form></resource></list>");
        WriteModel("data/gui/game_panel/game_panel/game_panel.mlf", Rectangle(1024, 160));
        m_manager->AddGroup("data");
        m_group_added = true;
        m_panel = new GamePanel(); // the singleton list deletes it
        SetLocationPanel(m_panel);
        m_panel->ShowPanel(true);
        m_panel->GetForm()->FindChild("inventory_0")->SetMatrix(cMatrix4::Translation(cVector3(SLOT_X, SLOT_Y, 0)));
        ASSERT_TRUE(m_panel->FlyItemToInventory("cup", cVector3(500, 400, 0), 1, false));
        Land(*m_panel);
    }
    void WriteModel(const std::string& relative, const ModelListDescription& model) const {
        const std::filesystem::path path = m_scratch.System(relative);
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(WriteModelListFile(model, path.string()));
    }
    // A press or a release over the cup's slot, then the panel's frame.
    void Press(bool down) {
        Frame(ITEM_X, ITEM_Y, down);
        m_panel->Update(0.1f);
    }
    // The puzzle layout of the panel, with its cap over the slots, on or off.
    void PuzzleLayout(bool on) { m_panel->SetExitMode(on, "", cDelegatePtr(), false); }
    // What the hand holds, emptied for the next step.
    std::string TakeHand() {
        const std::string held = m_panel->GetHandItem();
        m_panel->SetItemInHand("", 0);
        return held;
    }

    GamePanel* m_panel = nullptr;
};

TEST_F(PanelCapTest, TheCapGivesNoItemNorDoesTheReleaseOfThePressThatClosedThePuzzle) {
    Press(false); // the cursor over the slot, no button
    Press(true);
    Press(false);
    EXPECT_EQ(TakeHand(), "cup") << "a click on the bare slot";

    PuzzleLayout(true);
    Press(true);
    Press(false);
    EXPECT_EQ(TakeHand(), "") << "a click on the cap";

    // The press closes the puzzle; its release comes frames after.
    Press(true);
    PuzzleLayout(false);
    Press(true);
    Press(false);
    EXPECT_EQ(TakeHand(), "") << "the release of the press that closed the puzzle";

    Press(true);
    Press(false);
    EXPECT_EQ(TakeHand(), "cup") << "a click once the cap has gone";
}
