#include "game/Sources/panel/panel_fixture.h"

#include "engine/core/inputsystem.h"
#include "engine/model/modelinstance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

class InventoryTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        m_panel_under_test =
            MakePanel({"key", "key_a", "coin", "ring", "cup", "book", "apple", "pen", "lamp", "owl", "cat"});
    }
    void Gain(const std::string& name, int32_t count = 1) {
        ASSERT_TRUE(m_panel_under_test->FlyItemToInventory(name, cVector3(500, 400, 0), count, false));
    }
    GamePanel* m_panel_under_test = nullptr;
};

TEST_F(InventoryTest, FlightsFillSlotsWithCountersAndRemovalsMoveLaterItemsLeft) {
    GamePanel& panel = *m_panel_under_test;
    Gain("key");
    Gain("key");
    Gain("key");
    Gain("coin");
    EXPECT_EQ(Slots(panel), ""); // nothing changes before the flights arrive
    EXPECT_EQ(panel.GetInventory().GetSlotNames(), (std::vector<std::string>{"key", "coin"}));
    Land(panel);
    EXPECT_EQ(Slots(panel), "keyx3 coinx1 ");
    EXPECT_EQ(Counter(panel, 0), "3");
    EXPECT_EQ(Counter(panel, 1), ""); // one item shows no counter
    ASSERT_NE(panel.GetInventory().GetEntry(0).m_highlight, nullptr);
    EXPECT_EQ(panel.GetInventory().GetEntry(0).m_highlight->m_colour.a, 0.0f);
    EXPECT_EQ(panel.GetInventory().GetEntry(1).m_highlight, nullptr);
    ASSERT_EQ(m_profile.m_progress.m_items.size(), 2u);
    EXPECT_EQ(m_profile.m_progress.m_items[0].m_count, 3);

    Gain("ring");
    Land(panel);
    panel.RemoveInventoryItem("coin", 1);
    EXPECT_EQ(Slots(panel), "keyx3 ringx1 ");
    EXPECT_EQ(panel.GetInventory().GetSlotNames(), (std::vector<std::string>{"key", "ring"}));
    panel.RemoveInventoryItem("key", 1);
    panel.RemoveInventoryItem("lamp", 1); // not held: nothing changes
    EXPECT_EQ(Slots(panel), "keyx2 ringx1 ");
    EXPECT_EQ(Counter(panel, 0), "2");
    EXPECT_EQ(m_profile.m_progress.m_items.size(), 2u);

    const std::tuple<const char*, int32_t, bool> held[] = {
        {"key", 2, true}, {"key", 3, false}, {"key", -1, true}, {"ring", 1, true}, {"coin", -1, false}};
    for (const auto& [name, count, expected] : held)
        EXPECT_EQ(panel.HasItem(name, count), expected) << name << " " << count;

    panel.ShowInventory(false);
    for (int slot = 0; slot < GamePanel::SLOTS; ++slot)
        EXPECT_FALSE(panel.GetForm()->FindChild("inventory_count_" + std::to_string(slot))->m_visible);
}

// An item without an inventory model and a tenth item are refused before the profile changes.
TEST_F(InventoryTest, ItemsWithoutAModelOrASlotAreRefused) {
    GamePanel& panel = *m_panel_under_test;
    EXPECT_FALSE(panel.FlyItemToInventory("ghost", cVector3(), 1, false));
    for (const char* name : {"key", "coin", "ring", "cup", "book", "apple", "pen", "lamp", "owl"})
        Gain(name);
    EXPECT_FALSE(panel.FlyItemToInventory("cat", cVector3(), 1, false));
    Land(panel);
    EXPECT_EQ(panel.GetInventory().GetCount(), 9u);
    panel.GetInventory().AddItem(ProgressEntry{"cat", 1, "", FLY_DONE});
    panel.GetInventory().AddItem(ProgressEntry{"ghost", 1, "", FLY_DONE});
    EXPECT_EQ(panel.GetInventory().GetCount(), 9u);
    EXPECT_EQ(m_profile.m_progress.m_items.size(), 9u);
    Gain("key"); // an item held already still has its slot
}

// Counts at the limit of their range stay there instead of wrapping round.
TEST_F(InventoryTest, CountsAtTheirLimitStayThere) {
    GamePanel& panel = *m_panel_under_test;
    panel.GetInventory().AddItem(ProgressEntry{"key", INT32_MAX, "", FLY_DONE});
    panel.GetInventory().AddItem(ProgressEntry{"key", 1, "", FLY_DONE});
    ASSERT_EQ(panel.GetInventory().GetCount(), 1u);
    EXPECT_EQ(panel.GetInventory().GetEntry(0).m_count, INT32_MAX);
    EXPECT_EQ(m_profile.m_progress.m_items[0].m_count, INT32_MAX);
    panel.RemoveInventoryItem("key", INT32_MIN);
    EXPECT_EQ(panel.GetInventory().GetEntry(0).m_count, INT32_MAX);
    EXPECT_EQ(m_profile.m_progress.m_items[0].m_count, INT32_MAX);
}

// A removal of more than is held leaves the entry below 0, in its slot and without a counter, in the panel
// and the profile alike; only a removal that brings the count to exactly 0 takes it away.
TEST_F(InventoryTest, OnlyACountReachingExactlyZeroRemovesTheEntry) {
    GamePanel& panel = *m_panel_under_test;
    Gain("key", 2);
    Gain("coin");
    Land(panel);
    const struct {
        const char* name;
        int32_t removed;
        const char* slots;
        int32_t profile_key;
    } steps[] = {{"key", 3, "keyx-1 coinx1 ", -1}, {"key", 1, "keyx-2 coinx1 ", -2}, {"key", -2, "coinx1 ", 0}};
    for (const auto& step : steps) {
        panel.RemoveInventoryItem(step.name, step.removed);
        EXPECT_EQ(Slots(panel), step.slots) << step.removed;
        const auto& items = m_profile.m_progress.m_items;
        const auto key =
            std::find_if(items.begin(), items.end(), [](const ItemCount& item) { return item.m_name == "key"; });
        EXPECT_EQ(key == items.end() ? 0 : key->m_count, step.profile_key) << step.removed;
    }
    EXPECT_EQ(panel.GetInventory().GetSlotNames(), (std::vector<std::string>{"coin"}));
    Gain("key", 2);
    Land(panel);
    panel.RemoveInventoryItem("key", 3);
    EXPECT_EQ(panel.GetInventory().GetSlotNames(), (std::vector<std::string>{"coin", "key"}));
    EXPECT_EQ(Counter(panel, 1), ""); // below 0: no counter
}

// The hand: a release over a slot takes its item, a release elsewhere empties the hand, and a use in
// the script empties it through the panel.
TEST_F(InventoryTest, TheHandTakesTheItemOfTheSlotReleasedOver) {
    GamePanel& panel = *m_panel_under_test;
    Gain("key", 2);
    Land(panel);
    panel.SetItemInHand("key", 2);
    EXPECT_EQ(panel.GetHandItem(), "key");
    EXPECT_EQ(panel.GetHandCount(), 2u);
    ASSERT_NE(panel.GetInventory().GetHandModel(), nullptr);
    panel.SetItemInHand("ghost", 1); // held with nothing drawn
    EXPECT_EQ(panel.GetHandItem(), "ghost");
    EXPECT_EQ(panel.GetInventory().GetHandModel(), nullptr);
    Frame(10, 10, true);
    Frame(10, 10, false);
    panel.Update(0.1f);
    EXPECT_EQ(panel.GetHandItem(), "");
    panel.SetItemInHand("", 0);
    EXPECT_EQ(panel.GetInventory().GetHandModel(), nullptr);
}

// The item in hand is centred on a point below and to the right of the pointer, whichever slot it was
// taken from.
TEST_F(InventoryTest, TheItemInHandHangsBesideThePointerWhicheverSlotItCameFrom) {
    GamePanel& panel = *m_panel_under_test;
    for (int slot = 0; slot < GamePanel::SLOTS; ++slot)
        panel.GetForm()
            ->FindChild("inventory_" + std::to_string(slot))
            ->SetMatrix(cMatrix4::Translation(cVector3(100.0f + 90.0f * float(slot), 40.0f, 0.0f)));
    for (const char* name : {"key", "coin", "ring", "cup", "book", "apple"})
        Gain(name);
    Land(panel);
    for (const char* name : {"key", "book", "apple"}) {
        panel.SetItemInHand(name, 1);
        ASSERT_NE(panel.GetInventory().GetHandModel(), nullptr);
        Frame(300, 500, false);
        panel.Update(0.1f);
        const cVector3 expected = gui->GetCursorPosition() + cVector3(40.0f, -40.0f, 0.0f);
        const cVector3 centre = panel.GetInventory().GetHandModel()->m_bounds.m_center;
        EXPECT_NEAR(centre.x, expected.x, 0.01f) << name;
        EXPECT_NEAR(centre.y, expected.y, 0.01f) << name;
    }
}

// A save during a flight stores its record; loading delivers it once, also when the game is loaded again
// without a save between.
TEST_F(InventoryTest, AFlightSavedUnderWayIsDeliveredOnceByTheLoad) {
    GamePanel& panel = *m_panel_under_test;
    Gain("key");
    Land(panel);
    Gain("key", 2);
    Gain("coin");
    panel.Update(0.1f);
    panel.SaveToProfile();
    ASSERT_EQ(m_profile.m_progress.m_flights.size(), 2u);
    EXPECT_EQ(m_profile.m_progress.m_flights[0].m_kind, FLY_ADD_ITEM);

    panel.LoadFromProfile();
    EXPECT_FALSE(panel.HasFlyingItems());
    EXPECT_EQ(Slots(panel), "keyx3 coinx1 ");
    EXPECT_TRUE(m_profile.m_progress.m_flights.empty());
    panel.LoadFromProfile();
    EXPECT_EQ(Slots(panel), "keyx3 coinx1 ");
    ASSERT_EQ(m_profile.m_progress.m_items.size(), 2u);
    EXPECT_EQ(m_profile.m_progress.m_items[0].m_name, "key");
    EXPECT_EQ(m_profile.m_progress.m_items[0].m_count, 3);
}

TEST_F(InventoryTest, AFlightCompletesOnceWhenItsTimerReachesOneAndEndsWithoutATrail) {
    int completions = 0;
    FlyItemHandlers()[FLY_ADD_HINT] = [&](const ProgressEntry& record) {
        ++completions;
        EXPECT_EQ(record.m_value, 3);
    };
    FlyItem flight(cVector3(100, 0, 0), cVector3(0, 0, 0), nullptr, ProgressEntry{"", 3, "", FLY_DONE});
    flight.SetKind(FLY_ADD_HINT);
    flight.m_fade = true;
    // Full speed for 0.4 s, then the last 0.3 of the timer at falling speed.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(flight.Update(0.1f));
    EXPECT_NEAR(flight.m_timer, 1.3f, 1e-4);
    EXPECT_NEAR(flight.PositionAt(flight.m_timer).x, 100.0f * (1.0f - 0.3f / 0.7f), 1e-3);
    int frames = 0;
    while (flight.m_timer > 1.0f && frames < 1000) {
        EXPECT_EQ(completions, 0);
        EXPECT_TRUE(flight.Update(0.01f));
        ++frames;
    }
    EXPECT_GT(frames, 30); // slower than full speed
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(flight.m_record.m_kind, FLY_DONE);
    flight.Complete();
    EXPECT_FALSE(flight.Update(0.1f)); // no trail: over in the frame after arrival
    EXPECT_EQ(completions, 1);
}

TEST_F(InventoryTest, AFlightBringsItsModelsCentreToItsDestinationAsTheWindowsAreDrawn) {
    Gain("key");
    Land(*m_panel_under_test);
    const ModelInstance* key = m_panel_under_test->GetInventory().GetEntry(0).m_model;
    ASSERT_NE(key, nullptr);
    FlyItem flight(cVector3(500, 400, 0), cVector3(100, 100, 0), key, ProgressEntry{});
    for (int frame = 0; frame < 40; ++frame) {
        flight.Update(0.05f);
        // As drawing does: the model takes the window's matrix, and its world box follows.
        flight.m_model->m_world = flight.m_window->m_local;
        flight.m_model->UpdateBoundingBox();
        if (frame == 3) {
            const cVector3 on_the_way = flight.PositionAt(flight.m_timer);
            EXPECT_NEAR(flight.m_model->m_bounds.m_center.x, on_the_way.x, 0.5f);
            EXPECT_NEAR(flight.m_model->m_bounds.m_center.y, on_the_way.y, 0.5f);
        }
    }
    EXPECT_NEAR(flight.m_model->m_bounds.m_center.x, 500.0f, 0.5f);
    EXPECT_NEAR(flight.m_model->m_bounds.m_center.y, 400.0f, 0.5f);
}
