// The item search over compiled scripts on a room of items a, b, c and a door to a close-up: the four
// lists it gives, the climb from a game to the click that leads to it, and that it changes nothing.
#include "game/Sources/location/location_fixture.h"
#include "game/minigames/minigame.h"
#include "game/minigames/minigamehost.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

class InventoryPanel : public FakePanel {
public:
    // A count of 0 or less asks only whether the item is there. With one key owned, a count of 1
    // is met and a count of 2 is not.
    bool HasItem(const std::string& name, int32_t count) const override {
        auto it = m_items.find(name);
        return it != m_items.end() && (count <= 0 || it->second >= count);
    }
    std::map<std::string, int32_t> m_items;
};

// The four lists, ";" between lists, "," between entries, an entry as name or name/use item.
std::string DescribeResult(const ItemSearchResult& result) {
    std::string text;
    // The order is item, action, location and game targets. The separators are written even around
    // empty lists, so a search that finds nothing reads ";;;" and a lone game target b reads
    // ";;;b".
    for (int list = 0; list < ItemSearchResult::LIST_COUNT; ++list) {
        if (list)
            text += ";";
        bool first = true;
        for (const SearchEntry& entry : result.List(list)) {
            text += (first ? "" : ",") + entry.m_name + (entry.m_use_item.empty() ? "" : "/" + entry.m_use_item);
            first = false;
        }
    }
    return text;
}

// In game_result an empty string and null differ: the empty string is a game with a window and no
// result yet, while null leaves the location without that game.
struct SearchCase {
    const char* name;
    const char* script;
    std::map<std::string, int32_t> inventory;
    std::vector<std::string> disabled; // objects disabled before the search
    const char* game_result;           // the result of the mini-game "g", or null when it has no window
    const char* expected;
};

// An entry's use item comes from one of two places. For a dropped or required item it is that
// item, as in "a/key". For a card it is the location's last click, which the test sets to "c",
// hence "a/c". A hide that also gives an item lists its object once, under items. In the climbing
// case the game lies below two conditions on a, but the entry is b, the object of the enclosing
// click.
const std::vector<SearchCase> CASES = {
    {"AGainIsAnItemTarget", "click\n    [a] addinventory key\n", {}, {}, nullptr, "a;;;"},
    {"ADropNamesItsItem", "click\n    [a] dropinventory key\n", {}, {}, nullptr, ";a/key;;"},
    {"AClickNeedingAMissingItemIsPassedOver", "click key\n    [a] flashhide a\n", {}, {}, nullptr, ";;;"},
    {"AClickNeedingAnOwnedItemUsesIt", "click key\n    [a] flashhide a\n", {{"key", 1}}, {}, nullptr, ";a/key;;"},
    {"AClickNeedingMoreThanIsOwnedIsPassedOver",
     "click key:2\n    [a] flashhide a\n",
     {{"key", 1}},
     {},
     nullptr,
     ";;;"},
    {"AHideThatGivesIsNoActionTarget",
     "click\n    [a] flashhide a\n        addinventory key\n",
     {},
     {},
     nullptr,
     "a;;;"},
    {"AHideThatGivesACardIsNoActionTarget", "click\n    [a] hide a\n        addcard map1\n", {}, {}, nullptr, ";a/c;;"},
    {"TheHintCardIsNoTarget", "click\n    [a] addcard add_hint\n    [b] addcard map1\n", {}, {}, nullptr, ";b/c;;"},
    {"ADisabledObjectIsPassedOver",
     "click\n    [c] addinventory key\n    [a] addinventory coin\n",
     {},
     {"c"},
     nullptr,
     "a;;;"},
    {"AConditionChoosesItsBranch",
     "click\n    [a] isininventory key\n        [true] dropinventory key\n        [false] addinventory key\n",
     {},
     {},
     nullptr,
     "a;;;"},
    {"AConditionChoosesItsOtherBranch",
     "click\n    [a] isininventory key\n        [true] dropinventory key\n        [false] addinventory key\n",
     {{"key", 1}},
     {},
     nullptr,
     ";a/key;;"},
    {"AConditionOnAHiddenObject",
     "click\n    [a] isvisible b\n        [true] addinventory key\n        [false] dropinventory coin\n",
     {},
     {},
     nullptr,
     "a;;;"},
    {"AnObjectIsListedOnce", "click\n    [a] addinventory key\n    [a] addinventory coin\n", {}, {}, nullptr, "a;;;"},
    {"AGameClimbsToItsClick",
     "click\n    [b] isvisible a\n        [true] isenable a\n            [true] game g\n",
     {},
     {},
     "",
     ";;;b"},
    {"AWonGameIsNoTarget", "click\n    [b] game g\n", {}, {}, MINI_GAME_WIN, ";;;"},
    {"AGameWithoutAWindowIsNoTarget", "click\n    [b] game g\n", {}, {}, nullptr, ";;;"},
    {"AGameOutsideAClickIsNoTarget", "isvisible a\n    [true] game g\n", {}, {}, "", ";;;"},
    {"AGiftOutsideAClickIsNoTarget", "isvisible a\n    [true] addinventory key\n", {}, {}, nullptr, ";;;"},
};

// Every script starts with an "onload" block; this one makes the clicked objects script objects and does
// nothing the search notices.
std::string WithOnLoad(const std::string& script) {
    return "onload\n    enable a b c closeup y\n" + script;
}

} // namespace

class ItemSearchTest : public LocationTest {
protected:
    // The base class installs its own panel, so this one has to be set afterwards to take its
    // place. The base TearDown clears it again.
    void SetUp() override {
        LocationTest::SetUp();
        SetLocationPanel(&m_inventory);
    }
    // The script is written before Open, which adds the content folder on its first call. These
    // tests do not call the room's Update, so the objects are enabled by hand here instead of by a
    // full run of onload.
    Location* OpenRoom(const std::string& script) {
        WriteLocation("f", "room", {"i_a", "i_b", "i_c"}, WithOnLoad(script));
        Location* room = Open("f", "room");
        Place(*room);
        for (const auto& object : room->GetObjects())
            object->m_enabled = true;
        return room;
    }
    InventoryPanel m_inventory;
};

class ItemSearchCases : public ItemSearchTest, public testing::WithParamInterface<SearchCase> {};

// The search runs from the script's root with the inventory, the disabled objects and the game of
// one case. The lists are compared as text, and the room is described before and after to show
// that searching left it alone.
TEST_P(ItemSearchCases, FillsTheFourLists) {
    const SearchCase& test = GetParam();
    m_inventory.m_items = test.inventory;
    Location* room = OpenRoom(test.script);
    for (const std::string& name : test.disabled)
        room->FindObject(name)->m_enabled = false;
    // The factory's window for "g" stays in the window tree; the search sees only the location's games.
    std::map<std::string, MiniGame*>& games = LocationTestAccess::Games(*room);
    // The entry made at load is removed first, so that the case alone decides whether the room has
    // the game and with which result.
    games.erase("g");
    if (test.game_result) {
        MiniGame* game = new MiniGame("g_test", room->GetWindow());
        game->m_result = test.game_result;
        games["g"] = game;
    }
    // The description holds object states, the script position and the value, but not the last
    // click, so that is checked separately at the end.
    LocationTestAccess::LastClick(*room) = "c";
    const std::string before = Describe(*room);
    ItemSearchResult result;
    room->ItemSearch(room->GetRoot(), "", "", result, false);
    EXPECT_EQ(DescribeResult(result), test.expected);
    EXPECT_EQ(Describe(*room), before);
    EXPECT_EQ(room->GetLastClick(), "c");
}

// The case name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Scripts, ItemSearchCases, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<SearchCase>& info) { return info.param.name; });

TEST_F(ItemSearchTest, EntriesPointAtTheirObjects) {
    Location* room = OpenRoom("click\n    [b] addinventory key\n    [c] flashhide c\n");
    LocationTestAccess::LastClick(*room) = "a";
    ItemSearchResult result;
    room->ItemSearch(room->GetRoot(), "", "", result, false);
    // The hide of c takes the last click "a" as its use item, just as cards do.
    ASSERT_EQ(DescribeResult(result), "b;c/a;;");
    EXPECT_EQ(result.m_item_targets[0].m_owner, room);
    // The squares start 200 units apart, so a point taken from the wrong object would miss by at
    // least that much.
    EXPECT_FLOAT_EQ(result.m_item_targets[0].m_point.x, room->FindObject("b")->m_model->m_bounds.m_center.x);
    EXPECT_FLOAT_EQ(result.m_action_targets[0].m_point.x, room->FindObject("c")->m_model->m_bounds.m_center.x);
    // The first target is a pointer into the result's own list, and here the item target comes
    // before the action target.
    EXPECT_EQ(result.FirstTarget(), &result.m_item_targets[0]);
}

TEST_F(ItemSearchTest, AHiddenObjectCountsOnlyWhenAsked) {
    Location* room = OpenRoom("click\n    [a] addinventory key\n");
    // The object stays enabled and is only hidden, so the search's last argument alone decides
    // whether it is listed.
    room->FindObject("a")->SetShown(false);
    ItemSearchResult result;
    room->ItemSearch(room->GetRoot(), "", "", result, false);
    EXPECT_TRUE(result.IsEmpty());
    EXPECT_EQ(result.FirstTarget(), nullptr);
    room->ItemSearch(room->GetRoot(), "", "", result, true);
    EXPECT_EQ(DescribeResult(result), "a;;;");
}

TEST_F(ItemSearchTest, ACloseUpCountsWhenSomethingCanBeDoneInIt) {
    WriteLocation("f", "room", {"i_a", "b_closeup"}, WithOnLoad("click\n    [closeup] showlocation closeup\n"));
    WriteLocation("f", "closeup", {"f_frame", "i_y"}, WithOnLoad("click\n    [y] addinventory key\n"));
    Location* room = Open("f", "room");
    Place(*room);
    // OpenRoom is not used because this room has other models, so each object that matters has to
    // be enabled here. The door needs it to be clickable, and y needs it for the close-up to have
    // something to do.
    room->FindObject("closeup")->m_enabled = true;
    Location* closeup = room->FindChild("closeup");
    ASSERT_NE(closeup, nullptr);
    closeup->FindObject("y")->m_enabled = true;

    ItemSearchResult result;
    room->ItemSearch(room->GetRoot(), "", "", result, false);
    EXPECT_EQ(DescribeResult(result), ";;closeup;");

    // Nothing left to do in the close-up: the door leads nowhere worth a hint.
    closeup->FindObject("y")->m_enabled = false;
    // A new result is used, so the closeup entry from the first search cannot be taken for one of
    // this search.
    ItemSearchResult empty;
    room->ItemSearch(room->GetRoot(), "", "", empty, false);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST_F(ItemSearchTest, TheCursorIsOverTargetsOnlyAboveThem) {
    WriteLocation("f", "room", {"i_a", "b_closeup"}, WithOnLoad("click\n    [closeup] showlocation closeup\n"));
    WriteLocation("f", "closeup", {"f_frame", "i_y"}, WithOnLoad("click\n    [y] addinventory key\n"));
    Location* room = Open("f", "room");
    Place(*room);
    room->FindObject("closeup")->m_enabled = true;
    room->FindChild("closeup")->FindObject("y")->m_enabled = true;
    // The search is stored in the room, and the cursor check works on that stored result. The size
    // is asserted first, so that the later false cannot come from an empty search.
    room->RefreshSearch();
    ASSERT_EQ(room->GetSearch().m_location_targets.size(), 1u);

    // Two equal moves are needed because the pick ray follows the cursor one frame late. After a
    // single move the check would still use the previous place.
    Move(ClientX(1), CLIENT_Y);
    Move(ClientX(1), CLIENT_Y);
    EXPECT_TRUE(room->IsCursorOverTargets());
    // Object a lies under the cursor here, but no click in the script names it. Being over an
    // object is therefore not enough: it has to be a target.
    Move(ClientX(0), CLIENT_Y);
    Move(ClientX(0), CLIENT_Y);
    EXPECT_FALSE(room->IsCursorOverTargets());
}
