// The i-spy search window with a manual clock: the choice of targets, finds and the items they take from
// the search, the misclick series and its penalty, and the closing when the time is up.
#include "game/Sources/map/ispy_fixture.h"

#include "game/Sources/hints/hintdialog.h"
#include "game/Sources/hints/hintwindow.h"
#include "game/Sources/texts/locationtexts.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Objects in a row along the bottom of the screen, 40 units apart.
std::vector<cVector3> Row(int count) {
    std::vector<cVector3> points;
    for (int i = 0; i < count; ++i)
        points.emplace_back(20.0f + 40.0f * i, 100.0f, 0.0f);
    return points;
}

const cVector3 NOWHERE(1000, 700, 0);

} // namespace

class GetHintGameTest : public ISpyTest {
protected:
    // A shown search past its opening.
    GetHintGame* Running(const std::vector<cVector3>& objects) {
        GetHintGame* game = MakeSearch(objects);
        game->Show();
        Place();
        for (int i = 0; i < 30 && game->m_game_state != GetHintGame::STATE_RUNNING; ++i)
            Step(0.1f);
        EXPECT_EQ(game->m_game_state, GetHintGame::STATE_RUNNING);
        return game;
    }
    int m_reduced = 0;
    void OnReduce(uintptr_t) { ++m_reduced; }
    void CountPenalties(GetHintGame* game) {
        game->SetEventHandler(GetHintGame::EVENT_REDUCE_TIMER,
                              cDelegatePtr(new cMethodDelegate<GetHintGameTest>(this, &GetHintGameTest::OnReduce)));
    }
};

TEST_F(GetHintGameTest, ChoosesOneDifferentTargetPerSlot) {
    AddSlots(8);
    GetHintGame* game = MakeSearch(Row(20));
    ASSERT_EQ(game->m_targets.size(), 8u);
    EXPECT_EQ(std::set<GUIWindow*>(game->m_targets.begin(), game->m_targets.end()).size(), 8u);
    EXPECT_EQ(game->GetProperty("items_count"), "8");

    // Fewer objects than slots: only that many targets.
    GetHintGame* small = MakeSearch(Row(3), "location_1_2");
    EXPECT_EQ(small->m_targets.size(), 3u);
    EXPECT_EQ(small->GetProperty("items_count"), "3");
}

TEST_F(GetHintGameTest, TextSectionFollowsTheLocationNumber) {
    EXPECT_EQ(GetHintGame::TextSection("get_hint\\location_1\\location_1_3"), "get_hint");
    EXPECT_EQ(GetHintGame::TextSection("get_hint\\location_12\\location_12_1"), "get_hint_12");
}

TEST_F(GetHintGameTest, AClickFindsEveryTargetUnderIt) {
    AddSlots(2);
    m_host.search.StartClock(m_host.search.GetTimeLeft(), 5);
    // Two overlapping objects: both are targets, and one click finds both.
    GetHintGame* game = Running({cVector3(100, 100, 0), cVector3(105, 105, 0)});
    Click(Centre(game->m_targets[0]));
    EXPECT_EQ(game->m_found, std::vector<bool>({true, true}));
    EXPECT_EQ(game->m_found_count, 2);
    EXPECT_EQ(m_host.search.GetItemsLeft(), 3);
    EXPECT_FLOAT_EQ(m_host.search.GetReminderTime(), ISpySearch::REMINDER_TIME);
    EXPECT_EQ(m_host.misclicks, 0);

    // The finds fade out over a second; then the window counts them collected and closes.
    EXPECT_EQ(game->GetProperty("items_count"), "2");
    EventLog log;
    game->SetEventHandler(GetHintGame::EVENT_CLOSE, log.Handler());
    for (int i = 0; i < 12; ++i)
        Step(0.1f);
    EXPECT_EQ(game->GetProperty("items_count"), "0");
    EXPECT_EQ(log.raised.size(), 1u);
    EXPECT_EQ(game->m_game_state, GetHintGame::STATE_CLOSING);
}

TEST_F(GetHintGameTest, ThreeQuickMisclicksCostTime) {
    AddSlots(1);
    struct Series {
        std::vector<float> gaps; // seconds before each further misclick
        int penalties;
    };
    const Series cases[] = {{{0.8f, 0.7f}, 1}, {{1.2f, 1.2f}, 0}, {{0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, 2}};
    for (const Series& series : cases) {
        GetHintGame* game = Running(Row(1));
        CountPenalties(game);
        m_reduced = 0;
        Click(NOWHERE);
        for (float gap : series.gaps) {
            Step(gap);
            Click(NOWHERE);
        }
        EXPECT_EQ(m_reduced, series.penalties) << series.gaps.size();
        delete game;
    }
}

TEST_F(GetHintGameTest, AFindBreaksTheSeriesAndPenaltiesBlockClicks) {
    AddSlots(2);
    m_host.search.StartClock(m_host.search.GetTimeLeft(), 2);
    GetHintGame* game = Running(Row(2));
    CountPenalties(game);
    Click(NOWHERE);
    Click(NOWHERE);
    Click(Centre(game->m_targets[0]));
    Click(NOWHERE);
    EXPECT_EQ(m_reduced, 0);
    EXPECT_EQ(game->m_miss_count, 1);

    // During a penalty and over the hint map, clicks neither find nor miss.
    m_host.search.AddPenalty(1.0f);
    Click(Centre(game->m_targets[1]));
    m_host.search.ClearPenalty();
    m_host.hint_map_shown = true;
    Click(Centre(game->m_targets[1]));
    EXPECT_FALSE(game->m_found[1]);
    EXPECT_EQ(m_host.misclicks, 3);
}

TEST_F(GetHintGameTest, TimeUpClosesOverTwoSecondsAndEndsTheSearch) {
    AddSlots(2);
    GetHintGame* game = Running(Row(4));
    // The end of the search deletes the window from inside its own update.
    m_host.on_exit = [game] { delete game; };
    m_host.search.StartClock(0.0f, m_host.search.GetItemsLeft());
    Step(0.1f);
    EXPECT_EQ(game->m_game_state, GetHintGame::STATE_CLOSING);
    for (int i = 0; i < 18; ++i)
        Step(0.1f);
    EXPECT_TRUE(m_host.exited.empty());
    for (int i = 0; i < 10 && m_host.exited.empty(); ++i)
        Step(0.1f);
    ASSERT_EQ(m_host.exited.size(), 1u);
    EXPECT_EQ(m_host.exited[0], nullptr);
    EXPECT_EQ(user->FindChild("GetHintGame"), nullptr);
    Step(0.1f);
}

TEST_F(GetHintGameTest, TheOpeningRevealsObjectsBeyondTheScreenCorner) {
    AddSlots(1);
    GetHintGame* game = Running({cVector3(20, 100, 0), cVector3(1100, 800, 0)});
    EXPECT_FLOAT_EQ(game->m_objects[1]->m_visual.GetColor().a, 1.0f);
}

TEST_F(GetHintGameTest, EachTutorialStepClearsOnlyItsOwnFlag) {
    // Zero-based flags: 0 "ispy1_ispy", 2 the reminder pointer, 3 "ispy_hint2"; the others belong to the
    // panel and the journal.
    const struct {
        size_t flag;
        const char* shown;
    } steps[] = {{0, "ispy1_ispy"}, {1, nullptr}, {2, "reminder"}, {3, "ispy_hint2"}, {4, nullptr}, {5, nullptr}};
    for (const auto& step : steps) {
        m_profile.m_progress.m_tutorial = {};
        m_profile.m_progress.m_tutorial[step.flag] = true;
        m_host.shown.clear();
        GetHintGame* game = MakeSearch(Row(2));
        game->Show();
        Step(0.1f);
        if (step.shown) {
            EXPECT_EQ(m_host.shown, std::vector<std::string>({step.shown})) << step.flag;
            EXPECT_FALSE(m_profile.m_progress.m_tutorial[step.flag]) << step.flag;
        } else {
            EXPECT_TRUE(m_host.shown.empty()) << step.flag;
            EXPECT_TRUE(m_profile.m_progress.m_tutorial[step.flag]) << step.flag;
        }
        delete game;
    }
}

// A search deleted while the hero still speaks its phrases takes them from the hint window.
TEST_F(GetHintGameTest, ADeletedSearchTakesItsPhrasesFromTheHintWindow) {
    GetHintGame* game = MakeSearch(Row(2));
    game->m_phrases = std::make_unique<HintDialog>(std::vector<Phrase>{Phrase{"hero", u"Look closer."}});
    game->Show();
    HintWindow* hints = HintWindow::Current();
    ASSERT_NE(hints, nullptr);
    ASSERT_EQ(hints->m_dialog, game->m_phrases.get());
    delete game;
    EXPECT_EQ(hints->m_dialog, nullptr);
    // The frames go on, and the next click reaches the hint window with nothing to advance.
    hints->Update();
    Step(0.0f, NOWHERE, true);
    hints->Update();
}
