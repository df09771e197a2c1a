// The real program on the sample game under Xvfb: in the attic the two halves of the locket fly to the
// panel and join into the whole medallion, the amulet from the wall flies to the panel and is given back
// to the stone lion, which then wears it. The player's profile keeps the medallion and the returned amulet.
#include "e2e_points.h"
#include "e2e_profile.h"
#include "e2e_support.h"
#include "game/Sources/panel/flyitem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

namespace {

using namespace e2e;

// Window pixels (y down), as the sample's models place them.
using Point = ScreenPoint;
constexpr Point LOCKET_LEFT{94, 604};
constexpr Point LOCKET_RIGHT{954, 144};
constexpr Point AMULET{356, 402};
constexpr Point STATUE{704, 560};
// The gold rim of the medallion on the panel: its left side, and the right side that only the whole shows.
constexpr Point MEDALLION_LEFT{949, 739};
constexpr Point MEDALLION_RIGHT{972, 739};
// The gold rim of the amulet on the panel.
constexpr Point PANEL_AMULET{992, 739};
// A lion's eye, dark on the bare statue and gleaming once it wears the amulet.
constexpr Point LION_EYE{696, 491};

bool Gold(const std::string& rgb) {
    return Channel(rgb, 0) > 200 && Channel(rgb, 1) > 140 && Channel(rgb, 2) < 110;
}

void ClosePhrase(const XServer& x) {
    EXPECT_TRUE(ReadThePhrase(x, EMPTY_FLOOR.x, EMPTY_FLOOR.y));
}

// Clicks a thing and waits for the script to take it; the thing fades out and the hero speaks, and once
// the phrase is closed the thing's card flies until the screen shows what its landing brings.
template <typename Landed>
void Take(const XServer& x, Point point, const std::string& name, const std::string& landing, Landed landed) {
    ASSERT_TRUE(ClickToTake(x, point.x, point.y, name)) << Log();
    ClosePhrase(x);
    EXPECT_TRUE(WaitForScreen(x, landing, landed));
    WaitForStill(x);
}

bool GoldAt(const fs::path& shot, Point point) {
    return Gold(Pixel(shot, point.x, point.y));
}

// A card lands as it reaches its place; its record stays, completed, while its trail dies out.
bool Landed(const ProgressEntry& flight) {
    return flight.m_kind == FLY_DONE;
}

} // namespace

class AtticCardsE2E : public SampleGamePlay {};

TEST_F(AtticCardsE2E, TheLocketHalvesJoinAndTheAmuletGoesBackToTheLion) {
    const XServer& x = X();

    pid_t pid = -1;
    ASSERT_TRUE(ResumeInTheAttic(x, HomeLaunch(), pid)) << Log();
    ClosePhrase(x); // the opening phrase

    const fs::path attic = Shot(x, "cards_attic");
    EXPECT_FALSE(GoldAt(attic, MEDALLION_LEFT)) << "no medallion on a new panel";
    EXPECT_LT(Channel(Pixel(attic, LION_EYE.x, LION_EYE.y), 0), 100) << "the bare lion's eye";

    // The first half flies to the panel; the second joins it into the whole medallion.
    Take(x, LOCKET_LEFT, "locket_left", "the half medallion on the panel",
         [](const fs::path& shot) { return GoldAt(shot, MEDALLION_LEFT); });
    EXPECT_FALSE(GoldAt(Shot(x, "cards_half"), MEDALLION_RIGHT)) << "only the half";
    Take(x, LOCKET_RIGHT, "locket_right", "the whole medallion on the panel",
         [](const fs::path& shot) { return GoldAt(shot, MEDALLION_LEFT) && GoldAt(shot, MEDALLION_RIGHT); });

    // The amulet flies to the panel, and from there to the lion, whose eye then gleams.
    Take(x, AMULET, "amulet", "the amulet on the panel",
         [](const fs::path& shot) { return GoldAt(shot, PANEL_AMULET); });
    const auto gleams = [](const fs::path& shot) {
        const std::string eye = Pixel(shot, LION_EYE.x, LION_EYE.y);
        return Channel(eye, 0) > 200 && Channel(eye, 1) > 180;
    };
    Take(x, STATUE, "statue", "the lion wearing the amulet", gleams);
    const fs::path lion = Shot(x, "cards_lion");
    EXPECT_FALSE(GoldAt(lion, PANEL_AMULET)) << "the amulet left the panel";
    EXPECT_TRUE(gleams(lion)) << Pixel(lion, LION_EYE.x, LION_EYE.y);
    EXPECT_FALSE(LogHas("): Error")) << Log();

    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, WAIT_LIMIT), 0);
    PlayerProfile profile;
    ASSERT_TRUE(ReadSavedProfile(PlayerFile(), profile));
    EXPECT_TRUE(profile.m_progress.m_medallion_full);
    EXPECT_FALSE(profile.m_progress.m_medallion_half);
    EXPECT_FALSE(profile.m_progress.m_amulet);
    const std::vector<ProgressEntry>& flights = profile.m_progress.m_flights;
    EXPECT_TRUE(std::all_of(flights.begin(), flights.end(), Landed)) << "every card has landed";
}
