// The panel's in-game menu built as the options window on the game menu's form: every way out of it
// closes it and gives the input back, and losing the focus during a search opens it.
#include "engine/core/log/config.h"
#include "game/Sources/panel/panel_fixture.h"
#include "game/menus/gameoptions.h"
#include "gui/include/guievents.h"
#include "gui/sources/application.h"

#include <gtest/gtest.h>

namespace {

const char* const MENU_FORM = R"(<list>
  <resource name="gui\game_menu\game_menu" type="form">
    <form>
      <slider name="sound_volume" min="0" max="100"/><slider name="music_volume" min="0" max="100"/>
      <checkbox name="full_screen"/>
      <button name="ok_btn"/><button name="defaults_btn"/><button name="cancel_btn"/>
      <button name="back_to_game"/><button name="exit_to_menu"/>
    </form>
  </resource>
</list>)";

void Press(GUIWindow* window, const char* name) {
    GUIWindow* button = window->FindChild(name);
    button->RaiseEvent(button->m_events[GUI_EVENT_CLICK]);
}

} // namespace

class GameMenuTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        GamePanel::SetGameMenuCreator([](const std::string& form) { return new GameOptions(form, nullptr); });
        WritePanelContent({"key"});
        WriteFile("data/gui/game_menu.resource", MENU_FORM);
        m_manager->AddGroup("data");
        m_group_added = true;
        m_game_panel = new GamePanel(); // the singleton list deletes it
        SetLocationPanel(m_game_panel);
        m_game_panel->Activate();
    }
    void TearDown() override {
        GamePanel::SetGameMenuCreator(nullptr);
        PanelTest::TearDown();
    }
    GUIWindow* User() const { return GUIWindowManager::Instance()->GetWindow("user"); }
    // Opens the menu from the panel's button as a player does.
    GameOptions* Open() {
        m_game_panel->OnGameMenu(0);
        return dynamic_cast<GameOptions*>(m_game_panel->GetGameMenu());
    }

    GamePanel* m_game_panel = nullptr;
};

TEST_F(GameMenuTest, EveryWayBackToTheGameClosesTheMenuAndGivesTheInputBack) {
    for (const char* button : {"ok_btn", "cancel_btn", "back_to_game"}) {
        GameOptions* menu = Open();
        ASSERT_NE(menu, nullptr) << "the menu is the options window";
        EXPECT_EQ(menu->m_owner, nullptr);
        EXPECT_TRUE(m_game_panel->IsGameMenuOpen()) << button;
        EXPECT_EQ(User()->m_capture, menu) << button;
        Press(menu, button);
        EXPECT_FALSE(m_game_panel->IsGameMenuOpen()) << button;
        EXPECT_NE(User()->m_capture, menu) << button;
        EXPECT_TRUE(m_game_panel->IsActive()) << button;
        // The disappearance plays out before the next opening, as between two clicks of a player.
        menu->SetState(FORM_STATE_HIDDEN);
    }
}

TEST_F(GameMenuTest, TheMenuShowsTheCurrentSettingsAndItsFullScreenBoxSwitchesAtOnce) {
    cConfig::Instance()->Set("video_fullscreen", "false");
    GameOptions* menu = Open();
    ASSERT_NE(menu, nullptr);
    GUIWindow* box = menu->FindChild("full_screen");
    box->SetProperty("checked", "true");
    Press(menu, "full_screen");
    EXPECT_EQ(cConfig::Instance()->Get("video_fullscreen"), "true");
    EXPECT_TRUE(m_game_panel->IsGameMenuOpen()) << "the switch leaves the menu open";
    Press(menu, "ok_btn");
    EXPECT_EQ(cConfig::Instance()->Get("video_fullscreen"), "true");
    EXPECT_FALSE(m_game_panel->IsGameMenuOpen());
}

TEST_F(GameMenuTest, LosingTheFocusDuringASearchOpensTheMenu) {
    m_game_panel->OnFocusChanged(1);
    EXPECT_FALSE(m_game_panel->IsGameMenuOpen());
    m_game_panel->OnFocusChanged(0);
    EXPECT_TRUE(m_game_panel->IsGameMenuOpen());
    EXPECT_EQ(User()->m_capture, m_game_panel->GetGameMenu());
    // A second loss leaves the open menu as it is.
    m_game_panel->OnFocusChanged(0);
    Press(m_game_panel->GetGameMenu(), "cancel_btn");
    EXPECT_NE(User()->m_capture, m_game_panel->GetGameMenu());
}

// A search left for the main menu: the panel is put away, and a later loss of the focus opens nothing
// that would take the main menu's input.
TEST_F(GameMenuTest, LosingTheFocusAfterTheGameWasLeftOpensNothing) {
    m_game_panel->Deactivate();
    m_game_panel->OnFocusChanged(0);
    EXPECT_FALSE(m_game_panel->IsGameMenuOpen());
    EXPECT_EQ(User()->m_capture, nullptr);
}
