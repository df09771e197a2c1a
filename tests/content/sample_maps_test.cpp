// The sample game's town maps and i-spy searches as the content target built them: both maps hold every
// place and arrow, the routes of the levels' way draw to their end, the small map marks the searches of
// the three levels, every search names eight things to find in both languages, and what stands in front
// of a search's picture leaves the middle of each thing in sight.
#include "game/Sources/map/gamemap.h"
#include "game/Sources/map/gethintgame.h"
#include "gui/include/guiformresource.h"
#include "gui/include/guitextresource.h"
#include "sample_game_fixture.h"

#include <gtest/gtest.h>

class SampleMapsTest : public SampleGameTest {};

namespace {

// The forms of the i-spy searches: three layouts for each of the three levels.
std::vector<std::string> SearchForms() {
    std::vector<std::string> forms;
    for (int location = 1; location <= 3; ++location)
        for (int variant = 1; variant <= 3; ++variant) {
            const std::string number = std::to_string(location);
            forms.push_back("get_hint\\location_" + number + "\\location_" + number + "_" + std::to_string(variant));
        }
    return forms;
}

} // namespace

TEST_F(SampleMapsTest, BothMapsHoldEveryPlaceAndTheLevelsRoutesDrawToTheirEnd) {
    for (const char* form : {GameMap::DEFAULT_FORM, GameMap::SMALL_FORM}) {
        GameMap map(form, false);
        for (int i = 0; i < GameMap::LOCATIONS; ++i)
            EXPECT_NE(map.m_arrows[i], nullptr) << form << " " << i;
        for (int i = 0; i < GameMap::PLACES; ++i)
            EXPECT_NE(map.m_places[i], nullptr) << form << " " << i;
        // The sample's levels are locations 1, 2 and 3.
        for (int from : {0, 1}) {
            ASSERT_TRUE(map.RecordVisit(from, from + 1)) << form << " " << from;
            EXPECT_GE(map.m_route->size(), 4u);
            map.SetVisible(true);
            map.Show();
            for (int frame = 0; frame < 100 && map.m_route; ++frame)
                map.Update();
            EXPECT_EQ(map.m_route, nullptr) << form << " " << from;
            EXPECT_EQ(map.m_state, FORM_STATE_HELD);
        }
    }
    GameMap small(GameMap::SMALL_FORM, false);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(small.m_hint_locations[i], nullptr) << i;
        EXPECT_NE(small.m_hint_texts[i], nullptr) << i;
    }
    for (const char* name : {"items_remained", "items_remained_number", "map_back"})
        EXPECT_NE(small.FindChild(name), nullptr) << name;
}

TEST_F(SampleMapsTest, EverySearchNamesEightThingsToFindInBothLanguages) {
    auto* panel = new GUIFormWindow("panel", user);
    cGUIFormResource* form = cResourceManager::Instance()->GetForm("gui\\game_panel\\game_panel");
    ASSERT_NE(form, nullptr);
    panel->AttachForm(form);
    ReleaseResource(form);
    cGUITextResource* texts[] = {cResourceManager::Instance()->GetText("en"),
                                 cResourceManager::Instance()->GetText("ru")};
    for (const std::string& name : SearchForms()) {
        GetHintGame game(name, panel);
        EXPECT_GE(game.m_objects.size(), 8u) << name;
        ASSERT_EQ(game.m_targets.size(), 8u) << name;
        for (GUIWindow* object : game.m_objects)
            for (cGUITextResource* table : texts) {
                ASSERT_NE(table, nullptr);
                const auto section = table->m_sections.find(game.m_text_section);
                ASSERT_NE(section, table->m_sections.end()) << game.m_text_section;
                EXPECT_TRUE(section->second.count(object->m_name)) << name << " " << object->m_name;
            }
    }
    for (cGUITextResource* table : texts)
        ReleaseResource(table);
}

// The things in front of a search's picture (the background's children) hide the things to find only in
// part: the middle of every thing, where a click finds it, stays in sight.
TEST_F(SampleMapsTest, EverySearchLeavesTheMiddleOfEachThingInSight) {
    for (const std::string& name : SearchForms()) {
        GetHintGame game(name, nullptr);
        GUIWindow* background = game.FindChild("background");
        ASSERT_NE(background, nullptr) << name;
        EXPECT_FALSE(background->m_children.empty()) << name << ": nothing in front of the picture";
        for (GUIWindow* object : game.m_objects) {
            ASSERT_NE(object->m_visual.m_main, nullptr) << name << " " << object->m_name;
            const cVector3 middle = object->m_visual.m_main->m_bounds.m_center;
            for (GUIWindow* cover : background->m_children) {
                ASSERT_NE(cover->m_visual.m_main, nullptr) << name << " " << cover->m_name;
                const BoundingBox& box = cover->m_visual.m_main->m_bounds;
                EXPECT_FALSE(middle.x >= box.m_world_min.x && middle.x <= box.m_world_max.x &&
                             middle.y >= box.m_world_min.y && middle.y <= box.m_world_max.y)
                    << name << ": " << cover->m_name << " covers the middle of the " << object->m_name;
            }
        }
    }
}
