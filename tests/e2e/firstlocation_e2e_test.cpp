// The real program on the sample game under Xvfb: from the menu, a new player starts the first location, clicks
// through the opening dialog and takes the six things lying in the study, and the game saves the room's
// state into the player's profile when it goes on to the next level. A screenshot shows the scene.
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

} // namespace

class FirstLocation : public SampleGamePlay {};

TEST_F(FirstLocation, ClicksTakeTheFindsAndTheProfileKeepsThem) {
    const XServer& x = X();

    ProgramLaunch launch = HomeLaunch();
    const pid_t pid = StartGame(launch);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(StartNewGame(x, "Player")) << Log();

    const fs::path before = TestHome() / "before.png";
    x.Tool("import -window root '" + before.string() + "'");
    // The wall above the desk and the floor in the front are the study's background.
    const std::string wall = Pixel(before, 600, 250);
    const std::string floor = Pixel(before, 60, 720);
    EXPECT_GT(Channel(wall, 2), Channel(wall, 1)) << wall;    // violet
    EXPECT_GT(Channel(floor, 0), Channel(floor, 2)) << floor; // brown
    const std::string key_before = Pixel(before, 370, 578);
    EXPECT_GT(Channel(key_before, 0), 200) << key_before; // the brass key

    // The opening dialog and the inventory pointer are clicked away, then every find is clicked once.
    EXPECT_TRUE(PassTheStudyIntro(x));
    // A find fades out for a second, and the script takes no other click until it has gone.
    for (const Find& find : FINDS)
        EXPECT_TRUE(ClickToTake(x, find.x, find.y, find.name)) << Log();
    WaitForStill(x); // the last fade out

    const fs::path after = TestHome() / "after.png";
    x.Tool("import -window root '" + after.string() + "'");
    EXPECT_NE(Pixel(after, 370, 578), key_before) << "the key is still drawn";
    EXPECT_EQ(Pixel(after, 600, 250), wall);

    // The key, taken from its slot of the panel, opens the drawer's close-up; taking both things in it
    // closes it, and the note that then fades in ends the level. The game goes on to the second level
    // once the town map has drawn the way there.
    ASSERT_TRUE(ClickUntil(x, FIRST_SLOT, "the key in the hand", [] { return LogHas("Hand: key"); }));
    for (const Find& find :
         {Find{"drawer", DRAWER.x, DRAWER.y}, Find{"coin", COIN.x, COIN.y}, Find{"ring", RING.x, RING.y}}) {
        EXPECT_TRUE(TakeAndSettle(x, find.x, find.y, find.name)) << Log();
    }
    // The drawer closes once the flights and their trails are over; then the note fades in.
    EXPECT_TRUE(ClickToTake(x, NOTE, "note"));
    EXPECT_TRUE(ClickThroughStage(x, STUDY_TO_HALL_COMICS, "Location loaded: location_2\\location_2")) << Log();

    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, WAIT_LIMIT), 0);

    // The study was saved as it was left: each find disabled, faded out and hidden.
    const std::string profile = ReadWholeFile(UserFolder() / "usersdata" / "profiles" / "8010897121101114.prf");
    ASSERT_FALSE(profile.empty());
    EXPECT_NE(profile.find(Le32(10) + "location_1"), std::string::npos);
    for (const Find& find : FINDS) {
        const std::string name = find.name;
        const std::string record = Le32(static_cast<uint32_t>(name.size())) + name + std::string("\x00", 1);
        const size_t at = profile.find(record);
        ASSERT_NE(at, std::string::npos) << name;
        EXPECT_EQ(profile.substr(at + record.size() + 1, 8), Le32(0) + Le32(0)) << name;
    }

    // A second run resumes the game in the second level, where it was saved.
    SetLogsAside();
    const pid_t again = StartGame(launch);
    ASSERT_GT(again, 0);
    ASSERT_TRUE(WaitForMenu(x));
    ASSERT_TRUE(EnterLevel(x, "location_2")); // the player is current already
    EXPECT_FALSE(LogHas("Location loaded: location_1\\location_1"));
    kill(again, SIGTERM);
    EXPECT_EQ(WaitForExit(again, WAIT_LIMIT), 0);
}
