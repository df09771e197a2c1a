// The real program on the sample game under Xvfb, in the garden hall with the lens found: while the journal's
// pointer that a torn photograph's piece raises is up, the lens opens no search (whose layout would hide the
// journal button the pointer waits for); the journal button takes the pointer away, and then the lens works.
#include "e2e_points.h"
#include "e2e_profile.h"
#include "e2e_support.h"

#include "game/Sources/profile/playerprofile.h"
#include "game/Sources/profile/profilesystem.h"

#include <gtest/gtest.h>

#include <csignal>

using namespace e2e;

namespace {

constexpr ScreenPoint PHOTO_RIGHT{904, 330};

class JournalPointer : public SampleGamePlay {
protected:
    // The player "Player", current, at the start of the garden hall with the lens found.
    void SetUp() override {
        SampleGamePlay::SetUp();
        if (!Ready())
            return;
        SeedPlayerAtTheStartOf("location_2",
                               [](PlayerProfile& profile) { profile.m_progress.m_get_hint_found = true; });
    }
};

} // namespace

TEST_F(JournalPointer, TheLensOpensNoSearchUntilTheJournalTakesThePointer) {
    const XServer& x = X();
    const pid_t pid = StartGame(HomeLaunch());
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitForMenu(x));
    ASSERT_TRUE(EnterLevel(x, "location_2")) << Log();
    EXPECT_TRUE(ClickAndSettle(x, EMPTY_FLOOR)); // the hall's opening phrase

    ASSERT_TRUE(ClickToTake(x, PHOTO_RIGHT, "photo_right")) << Log();
    ASSERT_TRUE(WaitForLog("Tutorial pointer: tutjournal_diary")) << Log();
    WaitForStill(x); // the piece flies to the journal button
    for (int click = 0; click < 3; ++click) {
        Click(x, LENS);
        WaitForStill(x);
    }
    ASSERT_TRUE(ClickUntil(x, JOURNAL_BUTTON, "the journal", [] { return LogHas("Journal shown"); })) << Log();
    EXPECT_FALSE(LogHas("I-spy search offered: ")) << "a search opened under the journal's pointer";

    // A click closes the journal; the lens offers a search now.
    EXPECT_TRUE(ClickUntil(x, LENS, "a search offered", [] { return LogHas("I-spy search offered: "); })) << Log();

    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, WAIT_LIMIT), 0);
}
