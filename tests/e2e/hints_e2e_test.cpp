// The real program on the sample game under Xvfb: a hint spent in the study puts its arrow on a thing that
// can be taken, and the i-spy search, started with the lens the book gives, is won and pays its hints; a
// quit in the middle of a search ends the program cleanly.
#include "e2e_points.h"
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace e2e;

// The hero's opening phrases and the pointer at the inventory, clicked away.
void ReadOpening(const XServer& x) {
    EXPECT_TRUE(PassTheStudyIntro(x));
}

class Hints : public SampleGamePlay {
protected:
    void SetUp() override {
        SampleGamePlay::SetUp();
        if (!Ready())
            return;
        m_pid = StartGame(HomeLaunch());
        ASSERT_GT(m_pid, 0);
        ASSERT_TRUE(StartNewGame(X(), "Player")) << Log();
        ReadOpening(X());
    }
    void TearDown() override {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            EXPECT_EQ(WaitForExit(m_pid, WAIT_LIMIT), 0);
        }
    }
    // The key ends the first help; the book gives the lens, whose flight unlocks the i-spy button; the
    // lens offers the searches on the map, and its first marker opens one. The form offered, or empty.
    std::string OpenSearch() {
        if (!ClickToTake(X(), 360, 577, "key") || !TakeAndSettle(X(), 412, 417, "book"))
            return "";
        const std::string panel = ScreenBytes(X());
        if (!ClickUntil(X(), LENS, "the i-spy search offered", [] { return LogHas("I-spy search offered: "); }))
            return "";
        const std::string form = LastLogValue("I-spy search offered: ");
        EXPECT_TRUE(WaitForChangeThenStill(X(), panel)); // the map opens
        Shot(X(), "ispy_map");
        EXPECT_TRUE(ReadThePhrase(X(), 900, 650)); // the hero's phrase on the map, once it shows
        if (WaitUntil([] { return LogHas("Tutorial pointer: ispyexit_ispy2"); }, seconds(3))) {
            EXPECT_TRUE(ClickAndSettle(X(), 900, 650)); // the pointer at the button that leaves the search
        }
        EXPECT_TRUE(ClickAndSettle(X(), GATE_MARKER)); // the picture sweeps in
        return form;
    }
    pid_t m_pid = -1;
    fs::path m_clock;
};

} // namespace

TEST_F(Hints, ASpentHintPutsItsArrowOnAThingThatCanBeTaken) {
    const fs::path before = Shot(X(), "hints_before");
    ASSERT_TRUE(HintShown(before, 0) && HintShown(before, 1)) << "a new game holds two hints";
    EXPECT_FALSE(HintShown(before, 2));

    Click(X(), FIRST_HINT);
    ASSERT_TRUE(WaitForLog("Hint: ")) << Log();
    const std::string value = LastLogValue("Hint: ");
    char name[64] = {};
    int tx = 0, ty = 0;
    ASSERT_EQ(std::sscanf(value.c_str(), "%63s at %d %d", name, &tx, &ty), 3) << value;
    // The screen that shows the arrow, kept: the arrow lasts two seconds of the program's, which a screen
    // that stands still while the spent hint's button fades can outlast or come before.
    const fs::path shot = TestHome() / "hints_arrow.png";
    EXPECT_TRUE(WaitForScreen(X(), "the arrow", [&](const fs::path& arrow) {
        const std::string rgb = Pixel(arrow, tx, 768 - ty - 60);
        std::error_code error;
        fs::copy_file(arrow, shot, fs::copy_options::overwrite_existing, error);
        return Channel(rgb, 0) > 200 && Channel(rgb, 2) < 110;
    }));
    bool findable = false;
    for (const Find& find : FINDS)
        findable = findable || std::string(name) == find.name;
    EXPECT_TRUE(findable) << name;
    // The arrow's shaft stands orange above the target; one hint is spent.
    const std::string arrow = Pixel(shot, tx, 768 - ty - 60);
    EXPECT_GT(Channel(arrow, 0), 200) << arrow;
    EXPECT_LT(Channel(arrow, 2), 110) << arrow;
    WaitForStill(X()); // the spent hint's button has faded
    const fs::path spent = Shot(X(), "hints_spent");
    EXPECT_TRUE(HintShown(spent, 1));
    EXPECT_FALSE(HintShown(spent, 0));

    // The target under the arrow is taken by a click.
    EXPECT_TRUE(ClickToTake(X(), tx, 768 - ty, name)) << Log();
    EXPECT_FALSE(LogHas("): Error")) << Log();
}

TEST_F(Hints, TheISpySearchIsWonAndPaysTwoHints) {
    const std::string form = OpenSearch();
    ASSERT_FALSE(form.empty()) << Log();
    ClickAwayTutorialSteps(X());
    const fs::path search = Shot(X(), "ispy_search");

    const std::vector<Thing> things = SearchThings(form);
    ASSERT_EQ(things.size(), 10u) << form;
    // A click beside every thing shows the misclick mark there for a moment only.
    const Thing* miss = nullptr;
    const Thing spots[] = {{"", 512, 300}, {"", 150, 150}, {"", 880, 160}, {"", 300, 420}, {"", 700, 450}};
    for (const Thing& spot : spots)
        if (!miss && std::all_of(things.begin(), things.end(), [&](const Thing& thing) {
                return std::abs(thing.x - spot.x) > 70 || std::abs(thing.y - spot.y) > 70;
            }))
            miss = &spot;
    ASSERT_NE(miss, nullptr);
    SearchClicks clicks;
    clicks.Click(X(), miss->x, miss->y);
    EXPECT_TRUE(WaitForScreen(X(), "the misclick mark gone", [&](const fs::path& shot) {
        return Pixel(shot, miss->x, miss->y) == Pixel(search, miss->x, miss->y);
    }));
    // Every thing of the picture is clicked once; the two not named are misses, more than a second apart.
    for (const Thing& thing : things) {
        clicks.Click(X(), thing.x, thing.y);
        WaitForStill(X());
        if (&thing == &things[4])
            m_clock = Shot(X(), "ispy_clock");
    }
    ASSERT_TRUE(WaitForLog("I-spy search won")) << Log();
    // The window sweeps out and the hints fly in.
    EXPECT_TRUE(WaitForScreen(X(), "four hints", [](const fs::path& shot) { return HintShown(shot, 3); }));
    WaitForStill(X());
    const fs::path after = Shot(X(), "ispy_after");
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(HintShown(after, i)) << i;
    EXPECT_FALSE(HintShown(after, 4));
    EXPECT_FALSE(LogHas("): Error")) << Log();
}

TEST_F(Hints, QuittingDuringASearchEndsTheProgramCleanly) {
    ASSERT_FALSE(OpenSearch().empty()) << Log();
    Shot(X(), "ispy_before_quit");
    X().Tool("xdotool key alt+F4");
    EXPECT_TRUE(WaitForScreen(X(), "the quit question", ShowsDialog));
    WaitForStill(X());
    Click(X(), DIALOG_LEFT_BUTTON_X, DIALOG_BUTTON_Y);
    EXPECT_EQ(WaitForExit(m_pid, WAIT_LIMIT), 0);
    m_pid = -1;
}
