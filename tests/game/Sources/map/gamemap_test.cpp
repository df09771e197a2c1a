// The town map with a manual clock: the routes and the visited places, the route animation and its end,
// the offers of the hint map and the reward of a won search.
#include "game/Sources/map/gamemap.h"

#include "game/Sources/map/ispy_fixture.h"
#include "gui/include/guistatic.h"
#include "gui/include/guiwindowmanager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

struct RouteSpec {
    int from;
    int to;
    int windows;
};

const char* const PLACES[] = {"gate", "house", "lower", "bank", "shop", "police", "museum", "rar", "cave"};

} // namespace

class GameMapTest : public ISpyTest {
protected:
    // A map without a form whose elements are squares added by hand: every place, the arrows of the
    // locations, a hint marker and counter per location, and the routes in order.
    GameMap* MakeMap(const std::vector<RouteSpec>& routes, const std::string& form = "") {
        auto* map = new GameMap(form, false);
        for (const char* place : PLACES)
            Quad(place, map, 0, 0, 10, 10);
        for (int i = 1; i <= GameMap::LOCATIONS; ++i) {
            Quad("get_hint_location_" + std::to_string(i), map, 50, 10.0f * i, 5, 5);
            Quad("get_hint_text_" + std::to_string(i), map, 60, 10.0f * i, 5, 5);
        }
        for (const char* arrow : {"arrow_location_1_9", "arrow_location_2_10_11", "arrow_location_3",
                                  "arrow_location_4", "arrow_location_5", "arrow_location_6_12_15",
                                  "arrow_location_7_8", "arrow_location_13", "arrow_location_14"})
            Quad(arrow, map, 0, 0, 5, 5);
        int n = 1;
        for (const RouteSpec& route : routes) {
            for (int i = 0; i < route.windows; ++i) {
                GUIWindow* path = Quad("path_" + std::to_string(n++), map, 10.0f * i, 10, 5, 5);
                path->SetProperty("from", std::to_string(route.from));
                path->SetProperty("to", std::to_string(route.to));
            }
        }
        map->FindElements();
        return map;
    }
    const std::vector<int32_t>& Visited() const { return m_profile.m_progress.m_visited_places; }
    // Frames of the map alone until its route is done, at most frames; the number of frames taken.
    int AnimateRoute(GameMap* map, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (!map->m_route)
                return i;
            Step(0.05f);
        }
        return frames;
    }
};

TEST_F(GameMapTest, RoutesAreFoundByTheirPlaces) {
    GameMap* map = MakeMap({{1, 2, 4}, {7, 7, 5}, {2, 1, 3}});
    EXPECT_EQ(map->m_paths.size(), 12u);
    EXPECT_EQ(map->m_routes[1][2].size(), 4u);

    // Locations 7 and 8 share the museum: the route stays inside it.
    EXPECT_TRUE(map->RecordVisit(6, 7));
    EXPECT_EQ(map->m_route, &map->m_routes[7][7]);
    EXPECT_TRUE(map->IsTravelling());
    EXPECT_EQ(Visited(), std::vector<int32_t>({6}));

    EXPECT_TRUE(map->RecordVisit(0, 9)); // gate to house
    EXPECT_EQ(map->m_route, &map->m_routes[1][2]);
    EXPECT_EQ(Visited(), std::vector<int32_t>({6, 0, 1}));

    // No route from the bank to the cave: the visits count all the same, and nothing is animated.
    map->m_route = nullptr;
    map->StopTravel();
    EXPECT_FALSE(map->RecordVisit(3, 13));
    EXPECT_EQ(map->m_route, nullptr);
    EXPECT_FALSE(map->IsTravelling());
    EXPECT_EQ(Visited(), std::vector<int32_t>({6, 0, 1, 3, 8}));

    map->SetCurrentLocation(8); // the gate again
    EXPECT_EQ(Visited().size(), 5u);
    EXPECT_EQ(map->m_current_location, 8);
}

TEST_F(GameMapTest, ShowShowsTheVisitedPlacesAndTheArrow) {
    GameMap* map = MakeMap({});
    map->SetCurrentLocation(4);
    map->SetCurrentLocation(1);
    map->Show();
    EXPECT_EQ(user->m_capture, map);
    EXPECT_TRUE(map->m_places[1]->m_visible);
    EXPECT_TRUE(map->m_places[4]->m_visible);
    EXPECT_FALSE(map->m_places[0]->m_visible);
    EXPECT_TRUE(map->m_arrows[1]->m_visible);
    EXPECT_FALSE(map->m_arrows[4]->m_visible);
}

TEST_F(GameMapTest, EveryRouteFinishes) {
    for (int windows : {1, 2, 3, 4, 8}) {
        GameMap* map = MakeMap({{1, 2, windows}});
        ASSERT_TRUE(map->RecordVisit(0, 1));
        map->Show();
        Place();
        // No press ends the map while the route is drawn.
        Step(0.05f, cVector3(500, 400, 0), true);
        EXPECT_TRUE(map->IsTravelling()) << windows;
        EXPECT_LT(AnimateRoute(map, 200), 200) << windows;
        EXPECT_EQ(map->m_state, FORM_STATE_HELD) << windows;
        EXPECT_TRUE(map->m_press_key->m_visible) << windows;
        // The last window stays drawn; the older ones of a long route have faded out.
        EXPECT_FLOAT_EQ(map->m_routes[1][2].back()->m_visual.GetColor().a, 1.0f) << windows;
        if (windows > 3) {
            EXPECT_FLOAT_EQ(map->m_routes[1][2].front()->m_visual.GetColor().a, 0.0f) << windows;
        }

        // The press after the route: the travel is over.
        Step(0.05f, cVector3(500, 400, 0), false);
        Step(0.05f, cVector3(500, 400, 0), true);
        EXPECT_FALSE(map->IsTravelling()) << windows;
        delete map;
    }
}

TEST_F(GameMapTest, OffersFollowTheReachedLocationsAndTheirGroups) {
    const struct {
        int current;
        size_t offers;
    } counts[] = {{0, 1}, {1, 2}, {3, 2}, {4, 3}, {14, 3}};
    for (const auto& count : counts) {
        for (uint32_t seed = 0; seed < 50; ++seed) {
            SetRandomSeed(seed);
            const std::vector<int> offers = GameMap::PickOffers(count.current);
            ASSERT_EQ(offers.size(), count.offers) << count.current;
            EXPECT_EQ(std::set<int>(offers.begin(), offers.end()).size(), offers.size());
            for (int offer : offers)
                EXPECT_TRUE(offer >= 1 && offer <= count.current + 1) << offer;
            // At most one of each group.
            for (const std::set<int>& group :
                 {std::set<int>{1, 9}, std::set<int>{2, 10, 11}, std::set<int>{6, 12, 15, 7, 8}})
                EXPECT_LE(std::count_if(offers.begin(), offers.end(), [&](int n) { return group.count(n) > 0; }), 1);
        }
    }
    EXPECT_TRUE(GameMap::PickOffers(-1).empty());
}

class HintMapTest : public GameMapTest {
protected:
    void SetUp() override {
        GameMapTest::SetUp();
        AddSlots(2);
        // Every offer is a search of two objects.
        m_host.make = [this](const std::string& name) {
            auto* game = new GetHintGame(name, m_panel_form);
            for (int i = 0; i < 2; ++i) {
                Quad("object" + std::to_string(i), game, 100.0f + 50 * i, 100, 20, 20)->SetProperty("item", "true");
            }
            game->FindElements();
            game->SetVisible(false);
            return game;
        };
    }
    // Marks every target of the search found and faded.
    static void Collect(GetHintGame* game) {
        for (size_t i = 0; i < game->m_targets.size(); ++i) {
            game->m_found[i] = true;
            game->m_target_fade[i] = 0.0f;
        }
    }
};

// The map counts what its offered searches hide (two places of two things each), shows the search's count
// left, and a find shows in that count and the place's.
TEST_F(HintMapTest, TheMapShowsTheSearchsCountLeftAndEachPlacesCount) {
    GameMap* map = MakeMap({}, GameMap::SMALL_FORM);
    Quad("items_remained_number", map, 70, 0, 5, 5);
    map->FindElements();
    map->Show();
    map->ShowHintMap(2);
    ASSERT_EQ(map->m_offered_games.size(), 2u);
    EXPECT_EQ(map->OfferedTargets(), 4);
    m_host.search.SetItemsLeft(4);
    EXPECT_FALSE(map->Refresh());
    EXPECT_EQ(map->FindChild("items_remained_number")->GetProperty("text"), "4");

    GetHintGame* first = map->m_offered_games.begin()->second;
    first->m_found[0] = true;
    first->m_target_fade[0] = 0.0f;
    m_host.OnItemFound(); // as a find in a search window reports
    EXPECT_FALSE(map->Refresh());
    int places = 0;
    for (const auto& [index, game] : map->m_offered_games)
        places += std::atoi(map->m_hint_texts[index]->GetProperty("text").c_str());
    EXPECT_EQ(places, 3);
    EXPECT_EQ(map->FindChild("items_remained_number")->GetProperty("text"), "3");
}

TEST_F(HintMapTest, AWonSearchPaysItsHintsOnce) {
    const struct {
        int hints;
        bool two;
        int paid;
    } cases[] = {{0, false, 1}, {2, true, 4}, {4, true, 5}, {5, false, 5}};
    for (const auto& test : cases) {
        m_profile.m_progress.m_hints = test.hints;
        m_host.search.Begin();
        m_host.search.StartClock(m_host.search.GetTimeLeft(), 4);
        if (!test.two)
            m_host.search.CloseSecondHint();
        GameMap* map = MakeMap({}, GameMap::SMALL_FORM);
        map->Show();
        map->ShowHintMap(2);
        ASSERT_EQ(map->m_offered_games.size(), 2u);
        EXPECT_TRUE(map->m_hint_mode);
        EXPECT_EQ(map->m_offers_with_items, 2);
        EXPECT_FALSE(map->Refresh());

        // The first search is done: its marker goes, the other stays.
        auto first = map->m_offered_games.begin();
        Collect(first->second);
        EXPECT_FALSE(map->Refresh());
        EXPECT_FALSE(map->m_hint_locations[first->first]->m_visible);
        EXPECT_EQ(map->m_offers_with_items, 1);
        EXPECT_TRUE(map->IsSearchStarted());

        Collect(std::next(first)->second);
        EXPECT_TRUE(map->Refresh());
        EXPECT_TRUE(m_host.search.IsWon());
        EXPECT_EQ(m_profile.m_progress.m_hints, test.paid);
        EXPECT_EQ(map->m_fail_sound, nullptr);
        // A refresh after the win pays nothing more.
        EXPECT_TRUE(map->Refresh());
        map->ReopenHintMap();
        EXPECT_EQ(m_profile.m_progress.m_hints, test.paid);
        EXPECT_EQ(user->m_capture, nullptr);
        delete map;
    }
}

TEST_F(HintMapTest, HidingTheHintMapDeletesItsOffersAndEndsTheSearch) {
    GameMap* map = MakeMap({}, GameMap::SMALL_FORM);
    map->Show();
    map->ShowHintMap(5);
    ASSERT_EQ(map->m_offered_games.size(), 3u);
    EXPECT_EQ(m_host.created.size(), 3u);
    EXPECT_EQ(m_host.created[0].rfind("get_hint\\location_", 0), 0u);

    // A click on a marker runs its search and hides the map.
    const int index = map->m_offered_games.begin()->first;
    GetHintGame* chosen = map->m_offered_games.begin()->second;
    map->OnArrowClick(reinterpret_cast<uintptr_t>(map->m_hint_locations[index]));
    EXPECT_EQ(map->m_chosen_game, chosen);
    ASSERT_EQ(m_host.ended.size(), 1u);
    EXPECT_EQ(m_host.ended[0], chosen);
    EXPECT_FALSE(map->m_visible);

    map->Hide();
    EXPECT_TRUE(map->m_offered_games.empty());
    EXPECT_EQ(user->FindChild("GetHintGame"), nullptr);
    EXPECT_FALSE(map->m_hint_mode);
    ASSERT_EQ(m_host.ended.size(), 2u);
    EXPECT_EQ(m_host.ended[1], nullptr);
}

TEST_F(HintMapTest, ASearchWithoutOffersEndsAsFailed) {
    m_host.make = nullptr;
    GameMap* map = MakeMap({}, GameMap::SMALL_FORM);
    map->Show();
    map->ShowHintMap(3);
    EXPECT_TRUE(map->m_offered_games.empty());
    EXPECT_FALSE(map->Refresh());
    Step(0.1f);
    EXPECT_FALSE(map->m_hint_mode);
    EXPECT_FALSE(m_host.search.IsWon());
    EXPECT_EQ(m_profile.m_progress.m_hints, 0);
}

TEST_F(HintMapTest, TimeUpHidesTheHintMap) {
    GameMap* map = MakeMap({}, GameMap::SMALL_FORM);
    map->Show();
    map->ShowHintMap(3);
    Step(0.1f);
    EXPECT_TRUE(map->m_hint_mode);
    m_host.search.StartClock(0.0f, m_host.search.GetItemsLeft());
    Step(0.1f);
    EXPECT_FALSE(map->m_hint_mode);
    EXPECT_TRUE(map->m_offered_games.empty());
    EXPECT_FALSE(m_host.search.IsWon());
}

TEST_F(HintMapTest, TheWindowTreeMayDestroyTheOffersBeforeTheMap) {
    GameMap* map = MakeMap({}, GameMap::SMALL_FORM);
    map->Show();
    map->ShowHintMap(3);
    ASSERT_EQ(map->m_offered_games.size(), 2u);
    // One offer goes on its own: the map forgets it and counts the other.
    delete map->m_offered_games.begin()->second;
    EXPECT_FALSE(map->Refresh());
    EXPECT_EQ(map->m_offered_games.size(), 1u);
    EXPECT_EQ(map->m_offers_with_items, 1);
    // With the map behind its offers under "user" the tree destroys them first.
    map->MoveToFront(false);
    ASSERT_EQ(user->m_children.back(), map);
    GUIWindowManager::Instance()->DestroyWindow("user");
    user = nullptr;
}
