#include "gui/include/guichildlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

namespace {

struct Item {
    GUIListing m_listing;
};

// The plain vector the list must read like: append unless present, remove the first occurrence, move to
// either end.
struct Reference {
    std::vector<Item*> items;
    bool Append(Item* item) {
        if (std::find(items.begin(), items.end(), item) != items.end())
            return false;
        items.push_back(item);
        return true;
    }
    bool Remove(Item* item) {
        const auto found = std::find(items.begin(), items.end(), item);
        if (found == items.end())
            return false;
        items.erase(found);
        return true;
    }
    bool Move(Item* item, bool to_front) {
        const auto found = std::find(items.begin(), items.end(), item);
        if (found == items.end() || (to_front ? found == items.begin() : found + 1 == items.end()))
            return false;
        items.erase(found);
        items.insert(to_front ? items.begin() : items.end(), item);
        return true;
    }
};

// Random appends, removals and moves on two lists sharing their items (so that some items are listed
// twice, the case the lists cannot answer from the item alone) give the same lists and the same answers
// as plain vectors, step by step.
TEST(GUIChildListTest, ReadsLikeAVectorThroughAnyOrderOfChanges) {
    std::array<Item, 40> pool;
    std::array<GUIChildList<Item>, 2> lists;
    std::array<Reference, 2> expected;
    std::mt19937 random(7);
    for (int step = 0; step < 20000; ++step) {
        const size_t which = random() % 2;
        Item* item = &pool[random() % pool.size()];
        GUIChildList<Item>& list = lists[which];
        Reference& reference = expected[which];
        switch (random() % 5) {
        case 0:
        case 1:
            ASSERT_EQ(list.AppendUnique(item), reference.Append(item)) << step;
            break;
        case 2:
            ASSERT_EQ(list.Remove(item), reference.Remove(item)) << step;
            break;
        default: {
            const bool to_front = random() % 2;
            ASSERT_EQ(list.MoveWithin(item, to_front), reference.Move(item, to_front)) << step;
        }
        }
        ASSERT_TRUE(list == reference.items) << step;
        ASSERT_EQ(list.size(), reference.items.size());
        for (size_t i = 0; i < list.size(); ++i)
            ASSERT_EQ(list.IndexOf(list[i]), i);
        ASSERT_EQ(list.Contains(item), std::count(reference.items.begin(), reference.items.end(), item) == 1);
    }
}

// A window's teardown takes its first child again and again, a form's its last: both leave the rest of
// the list in order.
TEST(GUIChildListTest, TakingFromEitherEndKeepsTheRestInOrder) {
    std::array<Item, 6> pool;
    for (const bool from_front : {true, false}) {
        GUIChildList<Item> list;
        std::vector<Item*> rest;
        for (Item& item : pool) {
            list.AppendUnique(&item);
            rest.push_back(&item);
        }
        while (!list.empty()) {
            Item* taken = from_front ? list.front() : list.back();
            EXPECT_EQ(taken, from_front ? rest.front() : rest.back());
            EXPECT_TRUE(list.Remove(taken));
            rest.erase(from_front ? rest.begin() : rest.end() - 1);
            EXPECT_TRUE(list == rest);
            EXPECT_FALSE(list.Contains(taken));
        }
        // Emptied, it fills again from the start.
        list.AppendUnique(&pool[3]);
        EXPECT_TRUE(list == std::vector<Item*>{&pool[3]});
        list.Remove(&pool[3]);
    }
}

} // namespace
