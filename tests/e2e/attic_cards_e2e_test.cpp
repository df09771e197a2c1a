// The real program on the sample game under Xvfb: in the attic the two halves of the locket fly to the
// panel and join into the whole medallion, the amulet from the wall flies to the panel and is given back
// to the stone lion, which then wears it. The player's profile keeps the medallion and the returned amulet.
#include "e2e_points.h"
#include "e2e_profile.h"
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <thread>

namespace {

using namespace e2e;

// Window pixels (y down), as the sample's models place them.
using Point = ScreenPoint;
constexpr Point LOCKET_LEFT{94, 604};
constexpr Point LOCKET_RIGHT{954, 144};
constexpr Point AMULET{356, 402};
constexpr Point STATUE{704, 560};
// The gold rim of the medallion on the panel: its left side, and the right side that only the whole shows.
constexpr Point MEDALLION_LEFT{846, 740};
constexpr Point MEDALLION_RIGHT{873, 740};
// The gold rim of the amulet on the panel.
constexpr Point PANEL_AMULET{949, 741};
// A lion's eye, dark on the bare statue and gleaming once it wears the amulet.
constexpr Point LION_EYE{696, 491};

bool Gold(const std::string& rgb) {
    return Channel(rgb, 0) > 200 && Channel(rgb, 1) > 140 && Channel(rgb, 2) < 110;
}

// At least that long, and then until the screen stands still: without the minimum, a card was left in
// flight at the exit on an idle machine (cause not found yet).
void Settle(const XServer& x, milliseconds at_least) {
    std::this_thread::sleep_for(at_least);
    WaitForStill(x);
}

void ClosePhrase(const XServer& x) {
    Click(x, EMPTY_FLOOR.x, EMPTY_FLOOR.y);
    Settle(x, milliseconds(600));
}

// Clicks a thing and waits for the script to take it; the hero speaks, and once the phrase is closed the
// thing's card flies.
void Take(const XServer& x, Point point, const std::string& name) {
    ASSERT_TRUE(ClickToTake(x, point.x, point.y, name)) << Log();
    Settle(x, milliseconds(1500)); // the thing fades out
    ClosePhrase(x);
    Settle(x, milliseconds(1200)); // the card's flight
}

} // namespace

class AtticCardsE2E : public SampleGamePlay {};

TEST_F(AtticCardsE2E, TheLocketHalvesJoinAndTheAmuletGoesBackToTheLion) {
    const XServer& x = X();

    pid_t pid = -1;
    ASSERT_TRUE(ResumeInTheAttic(x, HomeLaunch(), pid)) << Log();
    ClosePhrase(x); // the opening phrase
    ClosePhrase(x);

    const fs::path attic = Shot(x, "cards_attic");
    EXPECT_FALSE(Gold(Pixel(attic, MEDALLION_LEFT.x, MEDALLION_LEFT.y))) << "no medallion on a new panel";
    EXPECT_LT(Channel(Pixel(attic, LION_EYE.x, LION_EYE.y), 0), 100) << "the bare lion's eye";

    // The first half flies to the panel; the second joins it into the whole medallion.
    Take(x, LOCKET_LEFT, "locket_left");
    const fs::path half = Shot(x, "cards_half");
    EXPECT_TRUE(Gold(Pixel(half, MEDALLION_LEFT.x, MEDALLION_LEFT.y)))
        << Pixel(half, MEDALLION_LEFT.x, MEDALLION_LEFT.y);
    EXPECT_FALSE(Gold(Pixel(half, MEDALLION_RIGHT.x, MEDALLION_RIGHT.y))) << "only the half";
    Take(x, LOCKET_RIGHT, "locket_right");
    const fs::path whole = Shot(x, "cards_whole");
    EXPECT_TRUE(Gold(Pixel(whole, MEDALLION_LEFT.x, MEDALLION_LEFT.y)));
    EXPECT_TRUE(Gold(Pixel(whole, MEDALLION_RIGHT.x, MEDALLION_RIGHT.y))) << "the whole medallion";

    // The amulet flies to the panel, and from there to the lion.
    Take(x, AMULET, "amulet");
    const fs::path amulet = Shot(x, "cards_amulet");
    EXPECT_TRUE(Gold(Pixel(amulet, PANEL_AMULET.x, PANEL_AMULET.y))) << Pixel(amulet, PANEL_AMULET.x, PANEL_AMULET.y);
    Take(x, STATUE, "statue");
    const fs::path lion = Shot(x, "cards_lion");
    EXPECT_FALSE(Gold(Pixel(lion, PANEL_AMULET.x, PANEL_AMULET.y))) << "the amulet left the panel";
    const std::string eye = Pixel(lion, LION_EYE.x, LION_EYE.y);
    EXPECT_GT(Channel(eye, 0), 200) << eye;
    EXPECT_GT(Channel(eye, 1), 180) << eye;
    EXPECT_FALSE(LogHas("): Error")) << Log();

    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, WAIT_LIMIT), 0);
    PlayerProfile profile;
    ASSERT_TRUE(ReadSavedProfile(PlayerFile(), profile));
    EXPECT_TRUE(profile.m_progress.m_medallion_full);
    EXPECT_FALSE(profile.m_progress.m_medallion_half);
    EXPECT_FALSE(profile.m_progress.m_amulet);
    EXPECT_TRUE(profile.m_progress.m_flights.empty()) << "every card has landed";
}
