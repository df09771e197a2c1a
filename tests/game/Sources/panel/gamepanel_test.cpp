// The panel's journal and help: the journal button, the journal cards that fly to it or reach it at once,
// the tutorial pointers with their targets and placements, what keeps the script's "showhelp" waiting,
// and the help dialog of the game menu.
#include "game/Sources/journal/diaryhost.h"
#include "game/Sources/journal/diarywindow.h"
#include "game/Sources/map/gamemap.h"
#include "game/Sources/panel/panel_fixture.h"
#include "gui/include/guidialog.h"
#include "gui/include/guievents.h"
#include "gui/include/sceneresource.h"

#include <gtest/gtest.h>

namespace {

// The game screen as the panel sees it: a plain form window stands for the help popup, and what the panel
// asks of it is recorded.
class HelpOwner : public GamePanelOwner {
public:
    void SaveGame() override { ++m_saves; }
    void FadeToMenu() override {}
    void PlayStage(const std::vector<std::string>& entries, bool last) override {
        m_stages.push_back(entries);
        m_last_flags.push_back(last);
    }
    int CurrentLocationIndex() const override { return 1; }
    Location* GetLocation() const override { return m_location; }
    void StartISpy() override {}
    GUIFormWindow* CreateHelpPopup() override {
        m_popup = new GUIFormWindow("HelpWindow", nullptr);
        return m_popup;
    }
    void ShowHelpText(GUIFormWindow*, const std::string& text_id, int placement, ModelInstance* target) override {
        m_text_id = text_id;
        m_placement = placement;
        m_target = target;
    }
    Location* m_location = nullptr;
    GUIFormWindow* m_popup = nullptr;
    std::string m_text_id;
    int m_placement = -1;
    ModelInstance* m_target = nullptr;
    int m_saves = 0;
    std::vector<std::vector<std::string>> m_stages;
    std::vector<bool> m_last_flags;
};

// The panel elements the pointers aim at, each with a model.
const char* const TARGET_ELEMENTS[] = {"journal", "hero",     "amulet",      "map",      "exit_from_get_hint",
                                       "hint_0",  "get_hint", "inventory_0", "game_menu"};

} // namespace

class GamePanelTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        WritePanelContent({"key", "card1", "card2", "card3"});
        std::string form = "<list><resource name=\"gui\\game_panel\\game_panel\" type=\"form\"><models>";
        for (const char* name : TARGET_ELEMENTS) {
            form += "<model name=\"" + std::string(name) + "\"/>";
            WriteSquare("data/gui/game_panel/game_panel/" + std::string(name) + ".mlf");
        }
        form += "</models><form><window name=\"inventory\"/>";
        for (const char* name : TARGET_ELEMENTS)
            form += "<window name=\"" + std::string(name) + "\" model=\"" + name + "\"/>";
        WriteFile("data/gui/game_panel.resource", form + "</form></resource></list>");
        WriteFile("data/gui/help.resource", "<list><resource name=\"gui\\help\\help\" type=\"form\"><form>"
                                            "<button name=\"ok_btn\"/></form></resource></list>");
        WriteLocation("f", "room", {"i_a", "i_b"}, "onload\n    enable b\n");
        m_manager->AddGroup("data");
        m_group_added = true;
        m_profile.ResetForNewGame();
        m_panel = new GamePanel(); // the singleton list deletes it
        SetLocationPanel(m_panel);
        m_panel->SetGameLogic(&m_owner);
        m_panel->Activate();
        m_panel->LoadFromProfile();
    }
    ModelInstance* Model(const char* element) const { return m_panel->GetForm()->FindChild(element)->m_visual.m_main; }
    bool PopupShown() const { return m_owner.m_popup && m_owner.m_popup->m_shown; }

    HelpOwner m_owner;
    GamePanel* m_panel = nullptr;
};

TEST_F(GamePanelTest, EachPointerTargetPointsAtItsElementWithItsPlacement) {
    struct Case {
        const char* text;
        const char* element;
        int placement;
        bool holds_input;
    };
    const Case cases[] = {{"tip_hero", "hero", 0, false},
                          {"tip_diary", "journal", 1, false},
                          {"tip_inventory", "inventory_0", 0, false},
                          {"tip_hint", "hint_0", 2, false},
                          {"tip_map", "map", 1, false},
                          {"tip_lens", "get_hint", 1, false},
                          {"tip_amulet", "amulet", 0, false},
                          {"tip_ispy1", "map", 0, true},
                          {"tip_ispy2_more", "exit_from_get_hint", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        m_panel->ShowTutorialPointer("", false, nullptr);
        m_panel->ShowTutorialPointer(c.text, true, nullptr);
        EXPECT_EQ(m_profile.m_progress.m_help_text, c.text);
        EXPECT_EQ(m_owner.m_text_id, "tip");
        EXPECT_EQ(m_owner.m_target, Model(c.element));
        EXPECT_EQ(m_owner.m_placement, c.placement);
        EXPECT_TRUE(PopupShown());
        EXPECT_EQ(m_owner.m_popup->m_capture == m_owner.m_popup, c.holds_input);
    }
    // The pointers' flags: the journal's, the hint buttons', the small map's and the search's.
    EXPECT_TRUE(m_panel->GetJournalHelp().GetJournal()->IsHeldForTutorialPointer());
    EXPECT_TRUE(m_panel->GetJournalHelp().HasHintPointer());
    EXPECT_TRUE(m_panel->GetISpyControl().GetSmallMap()->IsHeldForTutorialPointer());
    EXPECT_TRUE(m_panel->GetISpyControl().IsISpyMode());
}

TEST_F(GamePanelTest, APointerWithNothingToPointAtShowsNothingButKeepsItsText) {
    Location* room = Open("f", "room");
    Place(*room);
    m_owner.m_location = room;
    m_panel->ShowTutorialPointer("tip_model_b", true, room);
    EXPECT_EQ(m_owner.m_target, room->FindObjectModel("b"));
    EXPECT_EQ(m_owner.m_placement, 2);
    m_panel->ShowTutorialPointer("", false, nullptr);
    m_owner.m_target = nullptr;

    // An unknown target, an object missing from the location, no location at all, and the i-spy pointer
    // outside a search (no reward place) point at nothing.
    for (const char* text : {"tip_nowhere", "tip_model_c", "tip_quest", "tip_ispy", "tip"}) {
        SCOPED_TRACE(text);
        m_panel->ShowTutorialPointer(text, true, std::string(text) == "tip_quest" ? nullptr : room);
        EXPECT_EQ(m_profile.m_progress.m_help_text, text);
        EXPECT_FALSE(PopupShown());
        EXPECT_EQ(m_owner.m_target, nullptr);
    }
}

TEST_F(GamePanelTest, HidingThePointerClearsTheTextAndSavesOnlyWhenThePopupWasShown) {
    m_panel->ShowTutorialPointer("tip_nowhere", true, nullptr);
    m_panel->ShowTutorialPointer("", false, nullptr);
    EXPECT_EQ(m_owner.m_saves, 0);
    EXPECT_TRUE(m_profile.m_progress.m_help_text.empty());

    m_panel->ShowTutorialPointer("tip_hero", true, nullptr);
    ASSERT_TRUE(PopupShown());
    m_panel->ShowTutorialPointer("", false, nullptr);
    EXPECT_EQ(m_owner.m_saves, 1);
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(m_profile.m_progress.m_help_text.empty());
}

TEST_F(GamePanelTest, ShowHelpWaitsForAPointerTheJournalAndAPopupThatAClickCloses) {
    EXPECT_FALSE(m_panel->IsBusy());
    // A popup that only the panel closes lets the script go on; one that a click closes holds it.
    m_panel->ShowTutorialPointer("tip_hint", true, nullptr);
    EXPECT_FALSE(m_panel->IsBusy());
    m_panel->ShowTutorialPointer("tip_hero", true, nullptr);
    EXPECT_TRUE(m_panel->IsBusy());
    m_panel->ShowTutorialPointer("", false, nullptr);
    m_owner.m_popup->SetState(FORM_STATE_HIDDEN);
    EXPECT_FALSE(m_panel->IsBusy());

    // The journal pointer holds it until the journal has been opened and closed again.
    m_panel->ShowTutorialPointer("tip_diary", true, nullptr);
    m_panel->ShowTutorialPointer("", false, nullptr);
    m_owner.m_popup->SetState(FORM_STATE_HIDDEN);
    EXPECT_TRUE(m_panel->IsBusy());
    m_panel->GetJournalHelp().OnJournal(0);
    EXPECT_FALSE(m_panel->GetJournalHelp().GetJournal()->IsHeldForTutorialPointer());
    EXPECT_TRUE(m_panel->IsBusy());
    EXPECT_TRUE(m_panel->IsJournalOrMapVisible());
    m_panel->GetJournalHelp().GetJournal()->Hide();
    // While it disappears the room takes clicks again.
    EXPECT_FALSE(m_panel->IsJournalOrMapVisible());
    m_panel->GetJournalHelp().GetJournal()->SetState(FORM_STATE_HIDDEN);
    EXPECT_FALSE(m_panel->IsBusy());
    EXPECT_FALSE(m_panel->IsJournalOrMapVisible());
}

TEST_F(GamePanelTest, TheJournalButtonOpensTheJournalWithTheInputAndTheHiddenPanelClosesItAndThePopup) {
    m_panel->ShowTutorialPointer("tip_hero", true, nullptr);
    m_panel->GetJournalHelp().OnJournal(0);
    DiaryWindow* journal = m_panel->GetJournalHelp().GetJournal();
    EXPECT_TRUE(journal->m_shown);
    EXPECT_TRUE(journal->m_effective_visible);
    EXPECT_EQ(journal->m_parent->m_capture, journal);
    m_panel->ShowPanel(false);
    EXPECT_FALSE(journal->m_shown);
    EXPECT_NE(journal->m_parent->m_capture, journal);
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(m_profile.m_progress.m_help_text, "tip_hero"); // shown again when the game is entered again
}

TEST_F(GamePanelTest, APictureCardFliesToTheJournalButtonAndOtherCardsReachTheJournalAtOnce) {
    const GameProgress& progress = m_profile.m_progress;
    Location* room = Open("f", "room");
    Place(*room);
    const ModelInstance* piece = room->FindObjectModel("b");

    m_panel->AddCard("picture_3_4", cVector3(300, 300, 0), 1, piece);
    ASSERT_EQ(m_panel->GetFlights().Count(), 1u);
    const FlyItem& flight = m_panel->GetFlights().At(0);
    EXPECT_EQ(flight.m_record.m_kind, FLY_JOURNAL_PAGE);
    EXPECT_EQ(flight.m_record.m_text, "picture_3_4");
    EXPECT_TRUE(flight.m_fade);
    EXPECT_EQ(flight.m_destination, Model("journal")->m_bounds.m_center);
    EXPECT_EQ(progress.m_picture_pieces[3], 0);
    Land(*m_panel);
    EXPECT_EQ(progress.m_picture_pieces[3], 1);
    EXPECT_EQ(progress.m_picture_sizes[3], 4);

    // Without the object's model the piece is recorded at once; so are the other journal cards.
    m_panel->AddCard("picture_3_4", cVector3(300, 300, 0), 1, nullptr);
    m_panel->AddCard("add_petition_2", cVector3(), 1, nullptr);
    m_panel->AddCard("add_page_1", cVector3(), 1, nullptr);
    m_panel->AddCard("aim_find the key", cVector3(), 1, piece);
    EXPECT_TRUE(m_panel->GetFlights().Empty());
    EXPECT_EQ(progress.m_picture_pieces[3], 2);
    EXPECT_EQ(progress.m_petition, 2);
    EXPECT_EQ(progress.m_aims, std::vector<std::string>{"find the key"});

    // A "play_" name is no card: its stage window plays, not as the last one.
    m_panel->AddCard("play_gui\\comics\\one", cVector3(), 1, nullptr);
    ASSERT_EQ(m_owner.m_stages.size(), 1u);
    EXPECT_EQ(m_owner.m_stages[0], std::vector<std::string>{"gui\\comics\\one"});
    EXPECT_FALSE(m_owner.m_last_flags[0]);
}

TEST_F(GamePanelTest, APictureCardWithoutACardModelIsNotLost) {
    // An inventory scene without the card models: the piece goes to the journal at once.
    GamePanel* bare = m_panel;
    for (ModelInstance* instance : bare->GetInventory().GetScene()->m_instances)
        if (instance->m_name.rfind("card", 0) == 0)
            instance->m_name = "other";
    Location* room = Open("f", "room");
    Place(*room);
    bare->AddCard("picture_5", cVector3(300, 300, 0), 1, room->FindObjectModel("b"));
    EXPECT_TRUE(bare->GetFlights().Empty());
    EXPECT_EQ(m_profile.m_progress.m_pictures_done, std::vector<int32_t>{5});
    EXPECT_TRUE(bare->GetJournalHelp().IsFoundPicture("picture_5"));
    EXPECT_FALSE(bare->GetJournalHelp().IsFoundPicture("picture_4"));
}

TEST_F(GamePanelTest, TheJournalsReplayIsNotTheLastStageWindowAndItsNewsReachesThePanel) {
    m_panel->GetJournalHelp().GetJournalHost().PlayStage({"map_1_2"});
    ASSERT_EQ(m_owner.m_last_flags.size(), 1u);
    EXPECT_FALSE(m_owner.m_last_flags[0]);
    m_panel->GetJournalHelp().GetJournalHost().SetJournalNews();
    EXPECT_TRUE(m_panel->GetPortrait().HasNews());
    m_panel->Update(0.1f);
    EXPECT_FALSE(m_panel->GetPortrait().HasNews());
}

TEST_F(GamePanelTest, TheMenusHelpEntryShowsTheHelpDialogAndItsOkHidesIt) {
    GUIDialog* help = m_panel->GetJournalHelp().GetHelpDialog();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->m_name, "help");
    m_panel->GetJournalHelp().OnHelp(0);
    EXPECT_TRUE(help->m_shown);
    EXPECT_EQ(help->m_parent->m_capture, help);
    GUIWindow* ok = help->FindChild("ok_btn");
    ok->RaiseEvent(ok->m_events[GUI_EVENT_CLICK]);
    EXPECT_FALSE(help->m_shown);
    EXPECT_NE(help->m_parent->m_capture, help);
}
