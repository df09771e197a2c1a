// The amulet and medallion cards: their flights, the profile flags their completions set, and the lion's
// amulet given back, in a location with a lion and in one without.
#include "game/Sources/location/itemsearchresult.h"
#include "game/Sources/panel/panel_fixture.h"

#include <gtest/gtest.h>

namespace {

// The game logic as the hint buttons see it: the level it holds and its hint's target.
class HintOwner : public GamePanelOwner {
public:
    bool ShowHintEffect(GUIWindow*, cVector3& target) override {
        SearchEntry entry;
        if (!m_location || !FindHintTarget(*m_location, entry))
            return false;
        target = entry.m_point;
        GamePanel::Existing()->ShowItemHint(entry.m_use_item, target, nullptr);
        return true;
    }
    void SaveGame() override {}
    void FadeToMenu() override {}
    void PlayStage(const std::vector<std::string>&, bool) override {}
    int CurrentLocationIndex() const override { return 0; }
    Location* GetLocation() const override { return m_location; }
    void StartISpy() override {}
    Location* m_location = nullptr;
};

} // namespace

class HintCardsTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        WritePanelContent({"key"});
        std::string form = "<list><resource name=\"gui\\game_panel\\game_panel\" type=\"form\"><form>"
                           "<window name=\"inventory\"/>";
        for (int i = 0; i < GamePanel::HINT_BUTTONS; ++i)
            form += "<window name=\"hint_" + std::to_string(i) + "\"/>";
        for (const char* name : {"medalion_half", "medalion_full", "amulet", "hint_arrow_0", "hint_arrow_1"})
            form += "<window name=\"" + std::string(name) + "\"/>";
        WriteFile("data/gui/game_panel.resource", form + "</form></resource></list>");
        // A room whose item b can be taken, and one where nothing is left to do.
        WriteLocation("f", "room", {"i_a", "i_b"}, "onload\n    enable b\nclick\n    [b] addinventory key\n");
        WriteLocation("f", "idle", {"i_a", "i_b"}, "onload\n    enable b\n");
        WriteLocation("f", "lion_room", {"i_a", "i_lion"}, "onload\n    enable lion\n");
        m_manager->AddGroup("data");
        m_group_added = true;
        m_panel = new GamePanel(); // the singleton list deletes it
        SetLocationPanel(m_panel);
        m_panel->Activate();
        m_panel->SetGameLogic(&m_owner);
    }
    // The location, the hints as given and the buttons shown for them.
    Location* Room(int hints, const char* name = "room") {
        m_locations.push_back(std::make_unique<Location>("f", name, nullptr));
        Location* room = m_locations.back().get();
        Place(*room);
        for (const auto& object : room->m_objects)
            object->m_enabled = true;
        m_owner.m_location = room;
        m_profile.m_progress.m_hints = hints;
        m_panel->LoadFromProfile();
        return room;
    }
    HintOwner m_owner;
    bool Shown(const char* name) const { return m_panel->m_form->FindChild(name)->m_visible; }
    GamePanel* m_panel = nullptr;
};

TEST_F(HintCardsTest, MedallionCardsFlyAndRecordTheirFlags) {
    const GameProgress& progress = m_profile.m_progress;
    m_panel->AddCard("add_locket_half", cVector3(500, 400, 0), 1, nullptr);
    EXPECT_EQ(m_panel->m_fly_items.size(), 1u);
    EXPECT_FALSE(progress.m_medallion_half);
    Land(*m_panel);
    EXPECT_TRUE(progress.m_medallion_half);
    EXPECT_TRUE(Shown("medalion_half"));

    // Taking the half away is at once, without a flight; the whole medallion flies in.
    m_panel->AddCard("remove_locket_half", cVector3(500, 400, 0), 1, nullptr);
    EXPECT_TRUE(m_panel->m_fly_items.empty());
    EXPECT_FALSE(progress.m_medallion_half);
    EXPECT_FALSE(Shown("medalion_half"));
    m_panel->AddCard("add_locket", cVector3(500, 400, 0), 1, nullptr);
    Land(*m_panel);
    EXPECT_TRUE(progress.m_medallion_full);
    EXPECT_TRUE(Shown("medalion_full"));

    m_panel->AddCard("add_lion_amulet", cVector3(500, 400, 0), 1, nullptr);
    Land(*m_panel);
    EXPECT_TRUE(progress.m_amulet);
}

TEST_F(HintCardsTest, TheAmuletWithoutALionIsAnErrorAndFliesNowhere) {
    m_profile.m_progress.m_amulet = true;
    m_panel->AddCard("remove_lion_amulet", cVector3(500, 400, 0), 1, nullptr);
    EXPECT_TRUE(m_panel->m_fly_items.empty());
    EXPECT_FALSE(m_profile.m_progress.m_amulet);
}

TEST_F(HintCardsTest, TheAmuletLeavesThePanelForTheLionWhoThenWearsIt) {
    LocationObject* lion = Room(0, "lion_room")->FindObject("lion");
    ASSERT_NE(lion, nullptr);
    lion->SetShown(false);
    m_panel->AddCard("add_lion_amulet", cVector3(500, 400, 0), 1, nullptr);
    Land(*m_panel);
    ASSERT_TRUE(Shown("amulet"));

    m_panel->AddCard("remove_lion_amulet", cVector3(500, 400, 0), 1, nullptr);
    EXPECT_FALSE(m_profile.m_progress.m_amulet);
    EXPECT_FALSE(Shown("amulet")); // its flying copy takes its place
    ASSERT_EQ(m_panel->m_fly_items.size(), 1u);
    const cVector3 to = m_panel->m_fly_items[0]->m_destination;
    const cVector3 centre = lion->GetBoundsCentre();
    EXPECT_FLOAT_EQ(to.x, centre.x);
    EXPECT_FLOAT_EQ(to.y, centre.y + 9.0f);
    EXPECT_FALSE(lion->IsShown());
    Land(*m_panel);
    EXPECT_TRUE(lion->IsShown());
}

TEST_F(HintCardsTest, AHintFliesToTheFirstTargetAndTheArrowPointsThere) {
    Location* room = Room(2);
    const cVector3 target = room->FindObject("b")->GetBoundsCentre();
    GUIWindow* button = m_panel->m_hint_buttons[1];
    ASSERT_TRUE(button->m_visible);
    m_panel->OnHintButton(reinterpret_cast<uintptr_t>(button));
    EXPECT_EQ(m_profile.m_progress.m_hints, 1);
    EXPECT_FALSE(button->m_visible);
    ASSERT_EQ(m_panel->m_fly_items.size(), 1u);
    GUIWindow* arrow = m_panel->m_hint_arrows[0];
    EXPECT_TRUE(arrow->m_visible);
    EXPECT_FLOAT_EQ(arrow->m_world.At(3, 0), target.x);
    EXPECT_FLOAT_EQ(arrow->m_world.At(3, 1), target.y);
    EXPECT_FALSE(m_panel->m_hint_arrows[1]->m_visible); // no inventory item is to be used
    Land(*m_panel);
    EXPECT_EQ(m_profile.m_progress.m_hints, 1); // the flight adds nothing back
}

TEST_F(HintCardsTest, AHintWithNothingToDoSpendsNothingAndCheatsKeepTheLast) {
    Room(2, "idle");
    m_panel->OnHintButton(reinterpret_cast<uintptr_t>(m_panel->m_hint_buttons[1]));
    EXPECT_EQ(m_profile.m_progress.m_hints, 2);
    EXPECT_TRUE(m_panel->m_fly_items.empty());

    Room(1);
    m_profile.m_cheat_mode = true;
    m_panel->OnHintButton(reinterpret_cast<uintptr_t>(m_panel->m_hint_buttons[0]));
    EXPECT_EQ(m_profile.m_progress.m_hints, 1);
    EXPECT_TRUE(m_panel->m_hint_buttons[0]->m_visible);
    EXPECT_EQ(m_panel->m_fly_items.size(), 1u);
}
