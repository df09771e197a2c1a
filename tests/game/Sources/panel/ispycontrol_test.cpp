// The panel's side of the i-spy search with a manual clock: the clock's reading, the penalty of a run of
// misclicks, the reward places and the panel restored at the end.
#include "engine/core/files/memorystream.h"
#include "engine/core/xml/xmldocument.h"
#include "game/Sources/map/gamemap.h"
#include "game/Sources/panel/panel_fixture.h"
#include "gui/sources/application.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class ISpyOwner : public GamePanelOwner {
public:
    void SaveGame() override {}
    void FadeToMenu() override {}
    void PlayStage(const std::vector<std::string>&, bool) override {}
    int CurrentLocationIndex() const override { return m_index; }
    Location* GetLocation() const override { return nullptr; }
    void StartISpy() override {
        ++m_started;
        if (m_panel)
            m_panel->StartGetHintGame();
    }
    void AskYesNo(const std::string& title_id, const std::string& text_id, const cDelegatePtr& on_yes) override {
        m_question = title_id + " " + text_id;
        m_on_yes = on_yes;
    }
    GamePanel* m_panel = nullptr;
    int m_index = 2;
    int m_started = 0;
    std::string m_question;
    cDelegatePtr m_on_yes;
};

} // namespace

class ISpyControlTest : public PanelTest {
protected:
    // A panel whose form also has the clock, the hint strokes and the search slots.
    GamePanel* MakeISpyPanel(int hints) {
        m_profile.m_progress.m_hints = hints;
        std::string extra = m_extra_form;
        for (const char* name : {"left_true", "center_true", "right_true"})
            extra += "<static name=\"" + std::string(name) + "\"/>";
        for (int i = 0; i < GamePanel::HINT_BUTTONS; ++i)
            extra += "<window name=\"hint_stroke_" + std::to_string(i) + "\"/>";
        WritePanelContent({"key"});
        // The misclick effect: a triangle of two frames (5 and 6) that "anim" plays in half a second.
        const std::filesystem::path effect = m_scratch.System("data/gui/game_panel/game_panel/get_hint_error.mlf");
        std::filesystem::create_directories(effect.parent_path());
        EXPECT_TRUE(WriteModelListFile(MorphTriangle(), effect.string()));
        std::string form = "<list><resource name=\"gui\\game_panel\\game_panel\" type=\"form\"><models>"
                           "<model name=\"get_hint_error\"><state name=\"anim\" frames=\"5 6\" speed=\"0.5\"/>"
                           "</model></models><form>"
                           "<window name=\"inventory\"/><window name=\"get_hint\"/><window name=\"map_true\"/>"
                           "<window name=\"get_hint_error\" model=\"get_hint_error\" visible=\"false\"/>";
        for (int i = 0; i < GamePanel::HINT_BUTTONS; ++i)
            form += "<window name=\"hint_" + std::to_string(i) + "\"/>";
        WriteFile("data/gui/game_panel.resource", form + extra + "</form></resource></list>");
        m_manager->AddGroup("data");
        m_group_added = true;
        auto* panel = new GamePanel(); // the singleton list deletes it
        SetLocationPanel(panel);
        m_owner.m_panel = panel;
        panel->SetGameLogic(&m_owner);
        panel->Activate();
        panel->LoadFromProfile();
        return panel;
    }
    static const ISpySearch& Search(GamePanel& panel) { return panel.GetISpyControl().GetSearch(); }
    static std::string Clock(GamePanel& panel) {
        auto text = [&](const char* name) {
            GUIWindow* window = panel.GetForm()->FindChild(name);
            return window ? window->GetProperty("text") : std::string("?");
        };
        return text("left_true") + text("center_true") + text("right_true");
    }
    // Search windows for the first five locations, each with as many objects as the panel has search slots.
    void WriteSearches(int objects = 2) {
        std::string items;
        m_extra_form.clear();
        for (int i = 0; i < objects; ++i) {
            items += "<window name=\"o" + std::to_string(i) + "\" item=\"true\"/>";
            m_extra_form += "<window name=\"get_hint_item_0" + std::to_string(i) + "\"/>";
        }
        std::string forms = "<list>";
        for (int location = 1; location <= 5; ++location)
            for (int variant = 1; variant <= 3; ++variant)
                forms += "<resource name=\"get_hint\\location_" + std::to_string(location) + "\\location_" +
                         std::to_string(location) + "_" + std::to_string(variant) + "\" type=\"form\"><form>" + items +
                         "</form></resource>";
        WriteFile("data/gui/get_hint.resource", forms + "</list>");
    }
    ISpyOwner m_owner;
    std::string m_extra_form;
};

// The times as the documents already written give them, and as XML names, which an XML reader takes.
TEST(ISpyTimes, AreReadByTheirOwnNamesOrTheirXmlNames) {
    const struct {
        const char* time;
        float two_hints;
        float one_hint;
    } cases[] = {
        {R"(<time 2hints="120" 1hints="60"/>)", 120.0f, 60.0f},
        {R"(<time two_hints="120.5" one_hint="60"/>)", 120.5f, 60.0f},
        {R"(<time 2hints="120" two_hints="90" one_hint="45"/>)", 120.0f, 45.0f},
        {R"(<time one_hint="45"/>)", 300.0f, 45.0f},
        {R"(<other/>)", 300.0f, 300.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        const std::string text = std::string("<ispy>") + c.time + "</ispy>";
        cXmlDocument document;
        cMemoryStream stream;
        stream.Write(text.data(), static_cast<uint32_t>(text.size()));
        stream.Seek(0, SEEK_ORIGIN_BEGIN);
        ASSERT_TRUE(document.Parse(stream));
        float two_hints = 0.0f, one_hint = 0.0f;
        ISpyControl::ReadTimes(document.GetRoot(), two_hints, one_hint);
        EXPECT_FLOAT_EQ(two_hints, c.two_hints);
        EXPECT_FLOAT_EQ(one_hint, c.one_hint);
    }
}

TEST_F(ISpyControlTest, TheClockRunsFromTenMinutesAndAPenaltyCostsThirtyThreeSeconds) {
    GamePanel* panel = MakeISpyPanel(0);
    panel->GetISpyControl().OnGetHint(0);
    EXPECT_EQ(m_owner.m_started, 1);
    EXPECT_FALSE(panel->GetHintCards().IsLensAllowed());
    EXPECT_EQ(Search(*panel).GetItemsLeft(), 13);
    ASSERT_TRUE(panel->GetISpyControl().GetSmallMap()->m_hint_mode);
    panel->Update(0.016f);
    EXPECT_EQ(Clock(*panel), "09:59");
    EXPECT_TRUE(Search(*panel).AreTwoHintsOpen());
    EXPECT_EQ(panel->GetISpyControl().GetRewardSlots().size(), 2u);

    const float before = Search(*panel).GetTimeLeft();
    panel->GetISpyControl().OnReduceTimer(0);
    for (int i = 0; i < 40; ++i)
        panel->Update(0.1f);
    EXPECT_NEAR(before - Search(*panel).GetTimeLeft(), 4.0f + 30.0f, 0.05f); // 4 s passed, 3 of them eleven times over
    EXPECT_LE(Search(*panel).GetPenaltyTime(), 0.0f);

    // The game menu, also as the search's answer to a lost focus, holds the clock until it closes.
    const float held = Search(*panel).GetTimeLeft();
    cApplication::Instance()->m_focus_handler->Invoke(0);
    ASSERT_TRUE(panel->IsGameMenuOpen());
    panel->Update(1.0f);
    EXPECT_FLOAT_EQ(Search(*panel).GetTimeLeft(), held);
    panel->OnBackToGame(0);
    panel->Update(1.0f);
    EXPECT_FLOAT_EQ(Search(*panel).GetTimeLeft(), held - 1.0f);
}

TEST_F(ISpyControlTest, TheSecondRewardPlaceGoesWithTheTwoHintPhase) {
    const struct {
        int hints;
        size_t places;
        bool second_stays;
    } cases[] = {{0, 2, false}, {3, 2, false}, {4, 1, true}};
    GamePanel* panel = MakeISpyPanel(0);
    for (const auto& test : cases) {
        m_profile.m_progress.m_hints = test.hints;
        panel->LoadFromProfile();
        panel->StartGetHintGame();
        EXPECT_TRUE(cApplication::Instance()->m_focus_handler);
        ASSERT_EQ(panel->GetISpyControl().GetRewardSlots().size(), test.places) << test.hints;
        // One frame from the start into the one-hint phase.
        panel->Update(Search(*panel).GetTimeLeft() - panel->GetISpyControl().GetOneHintTime() + 0.05f);
        EXPECT_FALSE(Search(*panel).AreTwoHintsOpen());
        EXPECT_EQ(panel->GetISpyControl().GetRewardSlots().back()->m_visible, test.second_stays) << test.hints;
        EXPECT_EQ(Clock(*panel), "04:59");

        // The end of the search restores the panel: strokes hidden, buttons enabled, no warning left.
        panel->GetISpyControl().OnReduceTimer(0);
        panel->GetISpyControl().GetSmallMap()->Hide();
        EXPECT_FALSE(panel->GetISpyControl().GetSmallMap()->m_hint_mode);
        EXPECT_FALSE(cApplication::Instance()->m_focus_handler);
        EXPECT_FLOAT_EQ(Search(*panel).GetPenaltyTime(), 0.0f);
        EXPECT_TRUE(panel->GetISpyControl().GetRewardSlots().empty());
        for (GUIWindow* stroke : panel->GetHintCards().GetHintStrokes())
            EXPECT_FALSE(stroke->m_visible);
        for (GUIWindow* button : panel->GetHintCards().GetHintButtons())
            EXPECT_TRUE(button->m_enabled);
    }
}

TEST_F(ISpyControlTest, ASearchWhoseFormsAreMissingOffersNothing) {
    GamePanel* panel = MakeISpyPanel(0);
    EXPECT_EQ(panel->GetISpyControl().CreateGetHintGame("get_hint\\location_1\\location_1_1"), nullptr);
    panel->StartGetHintGame();
    EXPECT_TRUE(panel->GetISpyControl().GetSmallMap()->m_offered_games.empty());
    EXPECT_FALSE(panel->GetISpyControl().GetSmallMap()->Refresh());
    EXPECT_EQ(m_profile.m_progress.m_hints, 0);
}

// The leave button asks first; the search runs on under the question and ends on the yes answer.
TEST_F(ISpyControlTest, LeavingTheSearchAsksAndEndsItOnlyOnYes) {
    GamePanel* panel = MakeISpyPanel(1);
    panel->GetISpyControl().OnGetHint(0);
    ASSERT_TRUE(panel->IsISpyRunning());
    panel->GetISpyControl().OnExitGetHint(0);
    EXPECT_EQ(m_owner.m_question, "EXIT_TITLE ispy_exit");
    EXPECT_TRUE(panel->IsISpyRunning());
    const float before = Search(*panel).GetTimeLeft();
    panel->Update(0.5f);
    EXPECT_LT(Search(*panel).GetTimeLeft(), before); // the clock runs on under the box
    ASSERT_TRUE(m_owner.m_on_yes);
    InvokeDelegate(m_owner.m_on_yes, 0);
    EXPECT_FALSE(panel->IsISpyRunning());
    EXPECT_FALSE(Search(*panel).IsWon());
    for (GUIWindow* button : panel->GetHintCards().GetHintButtons())
        EXPECT_TRUE(button->m_enabled);
}

// What a search window reports reaches the search: a find counts down and holds the reminder off for its
// whole time, and the reminder pointer shown from a window points at the map and holds it off again.
TEST_F(ISpyControlTest, AFindAndTheRemindersPointerRestartTheReminder) {
    GamePanel* panel = MakeISpyPanel(0);
    ISpyControl& ispy = panel->GetISpyControl();
    ispy.OnGetHint(0);
    const int left = Search(*panel).GetItemsLeft();
    panel->Update(30.0f);
    ASSERT_LT(Search(*panel).GetReminderTime(), ISpySearch::REMINDER_TIME);
    ispy.OnItemFound();
    EXPECT_EQ(Search(*panel).GetItemsLeft(), left - 1);
    EXPECT_FLOAT_EQ(Search(*panel).GetReminderTime(), ISpySearch::REMINDER_TIME);

    panel->Update(30.0f);
    ispy.ShowReminderPointer();
    EXPECT_EQ(m_profile.m_progress.m_help_text, "ispy4_ispy1");
    EXPECT_FLOAT_EQ(Search(*panel).GetReminderTime(), ISpySearch::REMINDER_TIME);
}

// The things left to find are what the offered searches hide, but no more than 13 before the fifth location
// and 21 from it on; the search is won once that many are found.
TEST_F(ISpyControlTest, TheCountLeftIsTheSmallerOfTheLocationsNumberAndTheOfferedTargets) {
    WriteSearches(8);
    GamePanel* panel = MakeISpyPanel(0);
    ISpyControl& ispy = panel->GetISpyControl();
    const struct {
        int index;
        size_t offers;
        int left;
    } cases[] = {{0, 1, 8}, {2, 2, 13}, {4, 3, 21}};
    for (const auto& test : cases) {
        m_profile.m_progress.m_hints = 0;
        panel->LoadFromProfile();
        m_owner.m_index = test.index;
        ispy.OnGetHint(0);
        GameMap* map = ispy.GetSmallMap();
        ASSERT_EQ(map->m_offered_games.size(), test.offers) << test.index;
        EXPECT_EQ(Search(*panel).GetItemsLeft(), test.left) << test.index;

        for (int find = 1; find < test.left; ++find)
            ispy.OnItemFound();
        EXPECT_FALSE(map->Refresh()) << test.index;
        ispy.OnItemFound();
        EXPECT_TRUE(map->Refresh()) << test.index;
        EXPECT_EQ(m_profile.m_progress.m_hints, 2) << test.index;
        map->Hide();
    }
}

// A misclick shows the effect where it happened and plays it once; a misclick while it plays moves nothing.
TEST_F(ISpyControlTest, TheMisclickEffectPlaysOnceWhereTheClickWas) {
    GamePanel* panel = MakeISpyPanel(0);
    GUIWindow* effect = panel->GetISpyControl().GetMisclickEffect();
    ASSERT_NE(effect, nullptr);
    ModelInstance* model = effect->m_visual.m_main;
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(effect->m_visible);
    panel->GetISpyControl().ShowMisclickEffect(300.0f, 200.0f);
    EXPECT_TRUE(effect->m_visible);
    EXPECT_EQ(model->m_player.m_name, "anim");
    EXPECT_TRUE(model->m_player.m_playing);
    EXPECT_FLOAT_EQ(effect->m_world.At(3, 0), 300.0f);
    EXPECT_FLOAT_EQ(effect->m_world.At(3, 1), 200.0f);

    model->m_player.Advance(0.2f);
    const float time = model->m_player.m_time;
    panel->GetISpyControl().ShowMisclickEffect(600.0f, 100.0f);
    EXPECT_FLOAT_EQ(effect->m_world.At(3, 0), 300.0f);
    EXPECT_FLOAT_EQ(model->m_player.m_time, time);
    panel->Update(0.1f);
    EXPECT_TRUE(effect->m_visible); // still playing

    model->m_player.Advance(1.0f);
    panel->Update(0.1f);
    EXPECT_FALSE(effect->m_visible);
    panel->GetISpyControl().ShowMisclickEffect(600.0f, 100.0f);
    EXPECT_TRUE(effect->m_visible);
    EXPECT_FLOAT_EQ(model->m_player.m_time, 0.0f);
    EXPECT_FLOAT_EQ(effect->m_world.At(3, 0), 600.0f);
}

// Zero-based flags: 1 "ispy2_ispy", 4 "ispyexit_ispy2"; flag 5 is the journal's and stays.
TEST_F(ISpyControlTest, ThePanelsTutorialStepsClearOnlyTheirOwnFlags) {
    m_profile.m_progress.m_tutorial = {false, true, false, false, true, true};
    GamePanel* panel = MakeISpyPanel(0);
    panel->GetISpyControl().OnGetHint(0);
    ASSERT_TRUE(panel->GetISpyControl().GetSmallMap()->m_hint_mode);
    ASSERT_TRUE(panel->GetISpyControl().GetSmallMap()->m_effective_visible);
    panel->GetISpyControl().SetMapOpened(false);
    panel->Update(0.016f);
    EXPECT_EQ(m_profile.m_progress.m_help_text, "ispyexit_ispy2");
    EXPECT_EQ(m_profile.m_progress.m_tutorial, (std::array<bool, 6>{false, true, false, false, false, true}));

    panel->ShowTutorialPointer("", false, nullptr);
    // A frame to five seconds before the end of the two-hint phase.
    panel->Update(Search(*panel).GetTimeLeft() - panel->GetISpyControl().GetOneHintTime() - 5.0f);
    EXPECT_EQ(m_profile.m_progress.m_help_text, "ispy2_ispy");
    EXPECT_EQ(m_profile.m_progress.m_tutorial, (std::array<bool, 6>{false, false, false, false, false, true}));
}

// Loading the panel for a continued game ends a search left for the menu: no search window stays current,
// and the next search runs its own windows.
TEST_F(ISpyControlTest, LoadingThePanelEndsASearchLeftForTheMenu) {
    WriteSearches();
    GamePanel* panel = MakeISpyPanel(0);
    panel->GetISpyControl().OnGetHint(0);
    GameMap* map = panel->GetISpyControl().GetSmallMap();
    ASSERT_FALSE(map->m_offered_games.empty());
    panel->GetISpyControl().EndGetHintGame(map->m_offered_games.begin()->second);
    ASSERT_NE(panel->GetISpyControl().GetCurrentSearch(), nullptr);

    panel->LoadFromProfile();
    EXPECT_FALSE(panel->IsISpyRunning());
    EXPECT_EQ(panel->GetISpyControl().GetCurrentSearch(), nullptr);
    EXPECT_TRUE(map->m_offered_games.empty());
    EXPECT_FALSE(cApplication::Instance()->m_focus_handler);
    const float clock = Search(*panel).GetTimeLeft();
    panel->Update(1.0f);
    EXPECT_FLOAT_EQ(Search(*panel).GetTimeLeft(), clock);

    panel->GetISpyControl().OnGetHint(0);
    ASSERT_FALSE(map->m_offered_games.empty());
    GetHintGame* next = map->m_offered_games.begin()->second;
    panel->GetISpyControl().EndGetHintGame(next);
    EXPECT_EQ(panel->GetISpyControl().GetCurrentSearch(), next);
}

// The lens starts a search only between searches: from the lens click on, the panel's frames keep the
// "get_hint" button disabled (the GUI offers no input to a disabled window), also after the search ended,
// until the game logic allows it again; with five hints held it stays disabled even then.
TEST_F(ISpyControlTest, TheLensStaysDisabledFromItsClickUntilTheGameLogicAllowsIt) {
    GamePanel* panel = MakeISpyPanel(1);
    GUIWindow* lens = panel->GetHintCards().GetLensButton();
    ASSERT_NE(lens, nullptr);
    panel->Update(0.016f);
    ASSERT_TRUE(lens->m_enabled);

    panel->GetISpyControl().OnGetHint(0);
    ASSERT_TRUE(panel->IsISpyRunning());
    for (int frame = 0; frame < 3; ++frame) {
        panel->Update(0.016f);
        EXPECT_FALSE(lens->m_enabled) << "while the search runs, frame " << frame;
    }
    panel->GetISpyControl().OnExitGetHint(0);
    ASSERT_TRUE(m_owner.m_on_yes);
    InvokeDelegate(m_owner.m_on_yes, 0);
    ASSERT_FALSE(panel->IsISpyRunning());
    panel->Update(0.016f);
    EXPECT_FALSE(lens->m_enabled) << "after the search, before the game logic allows it";
    EXPECT_EQ(m_owner.m_started, 1);

    panel->AllowGetHint(true);
    panel->Update(0.016f);
    EXPECT_TRUE(lens->m_enabled);
    m_profile.m_progress.m_hints = HintCards::MAX_HINTS;
    panel->Update(0.016f);
    EXPECT_FALSE(lens->m_enabled) << "five hints held";
}

// The journal's pointer waits for a click on the journal button, which a search's layout hides: while it
// is up the lens stays disabled and a click on it in the frame the pointer came up starts nothing; once the
// journal has opened the lens starts a search again.
TEST_F(ISpyControlTest, TheLensWaitsWhileTheJournalsPointerIsUp) {
    GamePanel* panel = MakeISpyPanel(1);
    GUIWindow* lens = panel->GetHintCards().GetLensButton();
    ASSERT_NE(lens, nullptr);
    panel->Update(0.016f);
    ASSERT_TRUE(lens->m_enabled);

    panel->ShowTutorialPointer("tutjournal_diary", true, nullptr);
    ASSERT_TRUE(panel->IsBusy());
    panel->GetISpyControl().OnGetHint(0);
    EXPECT_EQ(m_owner.m_started, 0);
    EXPECT_FALSE(panel->IsISpyRunning());
    panel->Update(0.016f);
    EXPECT_FALSE(lens->m_enabled);

    panel->GetJournalHelp().OnJournal(0);
    panel->GetJournalHelp().HideJournal();
    panel->Update(0.016f);
    EXPECT_TRUE(lens->m_enabled);
    panel->GetISpyControl().OnGetHint(0);
    EXPECT_EQ(m_owner.m_started, 1);
    EXPECT_TRUE(panel->IsISpyRunning());
}
