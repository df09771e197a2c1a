// The amulet and medallion cards: their flights, the profile flags their completions set, and the lion's
// amulet given back in a location without a lion.
#include "game/Sources/panel/panel_fixture.h"

#include <gtest/gtest.h>

class HintCardsTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        WritePanelContent({"key"});
        std::string form = "<list><resource name=\"gui\\game_panel\\game_panel\" type=\"form\"><form>"
                           "<window name=\"inventory\"/>";
        for (const char* name : {"medalion_half", "medalion_full", "amulet"})
            form += "<window name=\"" + std::string(name) + "\"/>";
        WriteFile("data/gui/game_panel.resource", form + "</form></resource></list>");
        m_manager->AddGroup("data");
        m_group_added = true;
        m_panel = new GamePanel(); // the singleton list deletes it
        SetLocationPanel(m_panel);
        m_panel->Activate();
    }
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
