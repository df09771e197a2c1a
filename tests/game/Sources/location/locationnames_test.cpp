// The name rules that the game and the content check share: a location's resource, travel, stage entries,
// cards and journal pictures.
#include "game/Sources/location/cardnames.h"
#include "game/Sources/location/locationnames.h"

#include <gtest/gtest.h>

namespace {

TEST(LocationNames, ALocationResourceSplitsIntoItsFolderAndName) {
    EXPECT_EQ(LocationResourceName("location_1", "drawer"), "levels\\location_1\\drawer");
    // The split takes names of exactly three parts that start with "levels". "levels\stage" has
    // two parts, the text resource has four, and "levelsx" shows that the first part must match
    // whole, not just by its opening letters.
    const struct {
        const char* resource;
        bool location;
        const char* folder;
        const char* name;
    } cases[] = {
        {"levels\\location_1\\drawer", true, "location_1", "drawer"},
        {"levels\\location_2\\location_2", true, "location_2", "location_2"},
        {"levels\\stage", false, "", ""},
        {"levels\\text\\en\\locations", false, "", ""},
        {"gui\\comics\\comics_1", false, "", ""},
        {"levelsx\\a\\b", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resource);
        std::string folder, name;
        // A mismatch ends the whole test here, so the later rows are not tried. Folder and name
        // are compared for accepted names alone; what a refusal leaves in them is not fixed by
        // this test.
        ASSERT_EQ(SplitLocationResourceName(c.resource, folder, name), c.location);
        if (c.location) {
            EXPECT_EQ(folder, c.folder);
            EXPECT_EQ(name, c.name);
            EXPECT_EQ(LocationResourceName(folder, name), c.resource);
        }
    }
}

TEST(LocationNames, AnUnderscoreTravelsToTheLevel) {
    EXPECT_TRUE(IsTravelName("_location_2"));
    EXPECT_EQ(TravelTarget("_location_2"), "location_2");
    EXPECT_FALSE(IsTravelName("drawer"));
    EXPECT_FALSE(IsTravelName(""));
    EXPECT_EQ(TravelTarget(""), "");
}

TEST(LocationNames, AMapEntryGivesTheNumbersOfItsTwoLevels) {
    // The numbers in a name count from one and the results from zero, so "map_12_3" gives 11 and
    // 2. A part that is absent or not a number gives -1 without spoiling the other: "map_x_2"
    // gives -1 and 1.
    const struct {
        const char* entry;
        bool map;
        int from;
        int to;
    } cases[] = {
        {"map_1_2", true, 0, 1}, {"map_12_3", true, 11, 2}, {"map_3", true, 2, -1},
        {"map", true, -1, -1},   {"map_x_2", true, -1, 1},  {"gui\\comics\\comics_1", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        ASSERT_EQ(IsStageMap(c.entry), c.map);
        if (!c.map)
            continue;
        // No row expects 7, so an output that StageMapRoute leaves unwritten fails the comparison,
        // even for a bare "map".
        int from = 7, to = 7;
        StageMapRoute(c.entry, from, to);
        EXPECT_EQ(from, c.from);
        EXPECT_EQ(to, c.to);
    }
}

TEST(CardNames, EachNameIsTheCardOfTheOneThatTakesIt) {
    // A picture of -1 means the name holds no usable picture number. Numbers run from 0 to 14, so
    // "picture_15_1" is no card at all, while "add_page_2" is a journal card with no picture.
    // "add_page" fails for want of its number.
    const struct {
        const char* name;
        bool panel;
        bool journal;
        int picture;
    } cases[] = {
        {"add_hint", true, false, -1},
        {"add_map", true, false, -1},
        {"remove_lion_amulet", true, false, -1},
        {"add_hnt", false, false, -1},
        {"picture_0_2", false, true, 0},
        {"picture_14_1", false, true, 14},
        {"picture_15_1", false, false, -1},
        {"picture_x", false, false, -1},
        {"add_page_2", false, true, -1},
        {"add_page", false, false, -1},
        {"add_petition_3", false, true, -1},
        {"add_scheme_1", false, true, -1},
        {"aim_find_the_key", false, true, -1},
        {"$aim_$find_the_key", false, true, -1},
        {"", false, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsPanelCard(c.name), c.panel);
        EXPECT_EQ(IsJournalCard(c.name), c.journal);
        EXPECT_EQ(JournalPictureIndex(c.name), c.picture);
        EXPECT_EQ(IsCardName(c.name), c.panel || c.journal);
    }
    EXPECT_TRUE(IsCardName("play_gui\\comics\\comics_1"));
    // "isinjournal" asks by the picture alone.
    EXPECT_EQ(JournalPictureIndex("picture_9"), 9);
}

} // namespace
