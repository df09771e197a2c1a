// The real program on the sample game under Xvfb: the player reads the opening dialog, takes the six
// finds of the study into the inventory, takes the key from its slot and opens the drawer with it, takes
// the coin and the ring (the key stays in the emptied drawer), and takes the note that ends the level; the town map
// draws the way to the second level, where the game goes on after a click and saves. A second run finds the game in the
// second level, where the map button shows the small map.
#include "e2e_points.h"
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace e2e;

// Window pixels (y down) of what the player looks at, as the sample's models place them.
using Point = ScreenPoint;
constexpr Point SECOND_SLOT{FIRST_SLOT.x + SLOT_STEP, FIRST_SLOT.y};
// The note in the first panel of the comics, and the green garden in the last.
constexpr Point COMICS_FIRST_PANEL{160, 128};
constexpr Point COMICS_LAST_PANEL{160, 560};
// On the transition map: the last step of the route to the house, and the two places.
constexpr Point ROUTE_END{273, 183};
constexpr Point GATE{108, 270};
constexpr Point HOUSE{300, 190};

} // namespace

class Levels : public SampleGamePlay {};

TEST_F(Levels, TheFirstLevelEndsAndTheGameResumesInTheSecond) {
    const XServer& x = X();

    ProgramLaunch launch = HomeLaunch();
    const pid_t pid = StartGame(launch);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(StartNewGame(x, "Player")) << Log();

    EXPECT_TRUE(PassTheStudyIntro(x));
    // Each find fades out and flies into its slot; the script takes no other click until it has gone.
    for (const Find& find : FINDS)
        ASSERT_TRUE(ClickToTake(x, find.x, find.y, find.name)) << Log();
    const auto key_in_slot = [](const std::string& rgb) { return Channel(rgb, 0) > 200 && Channel(rgb, 1) > 150; };
    EXPECT_TRUE(WaitForScreen(x, "the key in the first slot", [&](const fs::path& shot) {
        return key_in_slot(Pixel(shot, FIRST_SLOT.x, FIRST_SLOT.y));
    }));
    WaitForStill(x);

    // The key lies in the first slot of the panel.
    const fs::path panel = TestHome() / "panel.png";
    x.Tool("import -window root '" + panel.string() + "'");
    const std::string key = Pixel(panel, FIRST_SLOT.x, FIRST_SLOT.y);
    EXPECT_TRUE(key_in_slot(key)) << key;
    const std::string cup = Pixel(panel, SECOND_SLOT.x, SECOND_SLOT.y);

    // The key from its slot opens the drawer; both things in it fly into the inventory.
    ASSERT_TRUE(ClickUntil(x, FIRST_SLOT.x, FIRST_SLOT.y, "the key in the hand", [] { return LogHas("Hand: key"); }));
    ASSERT_TRUE(TakeAndSettle(x, DRAWER.x, DRAWER.y, "drawer")) << Log();
    ASSERT_TRUE(TakeAndSettle(x, COIN.x, COIN.y, "coin")) << Log();
    ASSERT_TRUE(ClickToTake(x, RING.x, RING.y, "ring")) << Log();
    // The drawer closes once the flights and their trails are over; then the note turns up on the desk.
    ASSERT_TRUE(ClickToTake(x, NOTE.x, NOTE.y, "note")) << Log();
    // The comics between the levels shows its panels.
    ASSERT_TRUE(WaitForLog(std::string("Stage window shown: ") + STUDY_TO_HALL_COMICS)) << Log();
    EXPECT_TRUE(WaitForScreen(x, "the comics' panels", [](const fs::path& shot) {
        return Channel(Pixel(shot, COMICS_FIRST_PANEL.x, COMICS_FIRST_PANEL.y), 0) > 150 &&
               Channel(Pixel(shot, COMICS_LAST_PANEL.x, COMICS_LAST_PANEL.y), 1) > 150;
    }));
    WaitForStill(x);
    // Then the town map draws the way from the gate to the house; a click after the route goes on.
    ASSERT_TRUE(ClickThroughStage(x, STUDY_TO_HALL_COMICS, "Stage window shown: gui\\map\\map")) << Log();
    EXPECT_TRUE(LogHas("Transition map from location 1 to 2")) << Log();
    const auto red_dot = [](const std::string& rgb) { return Channel(rgb, 0) > 200 && Channel(rgb, 1) < 110; };
    EXPECT_TRUE(WaitForScreen(x, "the route drawn to the house",
                              [&](const fs::path& shot) { return red_dot(Pixel(shot, ROUTE_END.x, ROUTE_END.y)); }));
    WaitForStill(x);
    const fs::path map = Shot(x, "transition_map");
    const std::string last_step = Pixel(map, ROUTE_END.x, ROUTE_END.y);
    EXPECT_TRUE(red_dot(last_step)) << last_step; // a red dot near the house
    for (const Point& place : {GATE, HOUSE}) {
        const std::string rgb = Pixel(map, place.x, place.y);
        EXPECT_GT(Channel(rgb, 0), 150) << rgb; // the place is drawn, lighter than the night streets
    }
    EXPECT_FALSE(LogHas("Location loaded: location_2\\location_2")); // the map waits for the player
    ASSERT_TRUE(ClickThroughStage(x, "gui\\map\\map", "Location loaded: location_2\\location_2")) << Log();
    WaitForStill(x);

    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, WAIT_LIMIT), 0);
    const std::string profile = ReadWholeFile(UserFolder() / "usersdata" / "profiles" / "8010897121101114.prf");
    ASSERT_FALSE(profile.empty());
    EXPECT_NE(profile.find(Le32(10) + "location_2"), std::string::npos);
    for (const char* item : {"cup", "candle", "coin", "ring"})
        EXPECT_NE(profile.find(Le32(static_cast<uint32_t>(std::string(item).size())) + item + Le32(1)),
                  std::string::npos)
            << item;
    EXPECT_EQ(profile.find(Le32(3) + "key" + Le32(1)), std::string::npos) << "the key stays in the drawer";

    // A second run goes straight back to the second level.
    SetLogsAside();
    const pid_t again = StartGame(launch);
    ASSERT_GT(again, 0);
    ASSERT_TRUE(WaitForMenu(x));
    ASSERT_TRUE(EnterLevel(x, "location_2")) << Log(); // the player is current already
    EXPECT_FALSE(LogHas("Location loaded: location_1\\location_1"));
    const fs::path restored = TestHome() / "restored.png";
    x.Tool("import -window root '" + restored.string() + "'");
    // The cup moved up into the key's slot.
    EXPECT_EQ(Pixel(restored, FIRST_SLOT.x, FIRST_SLOT.y), cup) << "the inventory is restored";

    // The map found in the study opens the small map with the arrow over the house; a click closes it.
    EXPECT_TRUE(ClickAndSettle(x, MAP_BUTTON.x, MAP_BUTTON.y));
    const fs::path small_map = Shot(x, "small_map");
    const std::string arrow = Pixel(small_map, HOUSE_ARROW.x, HOUSE_ARROW.y);
    EXPECT_GT(Channel(arrow, 0), 200) << arrow;
    EXPECT_GT(Channel(arrow, 1), 160) << arrow;
    EXPECT_LT(Channel(arrow, 2), 120) << arrow;
    EXPECT_TRUE(ClickAndSettle(x, 512, 400));
    EXPECT_NE(Pixel(Shot(x, "small_map_closed"), HOUSE_ARROW.x, HOUSE_ARROW.y), arrow);
    kill(again, SIGTERM);
    EXPECT_EQ(WaitForExit(again, WAIT_LIMIT), 0);
}
