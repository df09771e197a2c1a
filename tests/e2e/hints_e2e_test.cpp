// The real program on the sample game under Xvfb: a hint spent in the study puts its arrow on a thing that
// can be taken, and the i-spy search, started with the lens the book gives, is won and pays its hints; a
// quit in the middle of a search ends the program cleanly.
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

// Window pixels (y down) of the panel's buttons, as the sample's models place them.
constexpr int HINT_Y = 697;
constexpr int FIRST_HINT_X = 859; // hint_0; each next one 30 pixels to the right
constexpr int LENS_X = 124, LENS_Y = 717;
// The marker of the first location on the small map.
constexpr int GATE_MARKER_X = 278, GATE_MARKER_Y = 227;

// The hero's opening phrases and the pointer at the inventory, clicked away.
void ReadOpening(const XServer& x) {
    PassTheStudyIntro(x);
}

// A golden hint star in the button at that index.
bool HintShown(const fs::path& shot, int index) {
    const std::string rgb = Pixel(shot, FIRST_HINT_X + 30 * index, HINT_Y);
    return Channel(rgb, 0) > 200 && Channel(rgb, 1) > 170 && Channel(rgb, 2) < 140;
}

class Hints : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveXTools())
            GTEST_SKIP() << "Xvfb, xdotool and imagemagick are needed";
        ASSERT_TRUE(fs::exists(fs::path(QV_BIN_DIR) / "data" / "get_hint")) << "the sample data is not built";
        fs::remove_all(UserFolder()); // every test starts with no player
        m_x = std::make_unique<XServer>();
        ASSERT_TRUE(m_x->m_ready);
        UseXServer(*m_x);
        m_pid = StartProgram(HomeLaunch());
        ASSERT_GT(m_pid, 0);
        ASSERT_TRUE(StartNewGame(*m_x, "Player")) << Log();
        ReadOpening(*m_x);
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
        if (!ClickToTake(*m_x, 360, 577, "key") || !ClickToTake(*m_x, 412, 417, "book"))
            return "";
        Settle(*m_x, milliseconds(1500));
        if (!ClickUntil(*m_x, LENS_X, LENS_Y, "the i-spy search offered",
                        [] { return LogHas("I-spy search offered: "); }))
            return "";
        const std::string form = LastLogValue("I-spy search offered: ");
        Settle(*m_x, milliseconds(1500));
        Shot(*m_x, "ispy_map");
        Click(*m_x, 900, 650); // the hero's phrase on the map
        Settle(*m_x, milliseconds(800));
        if (WaitUntil([] { return LogHas("Tutorial pointer: ispyexit_ispy2"); }, seconds(3))) {
            Click(*m_x, 900, 650); // the pointer at the button that leaves the search
            Settle(*m_x, milliseconds(800));
        }
        Click(*m_x, GATE_MARKER_X, GATE_MARKER_Y);
        Settle(*m_x, milliseconds(2500)); // the picture sweeps in
        return form;
    }
    std::unique_ptr<XServer> m_x;
    pid_t m_pid = -1;
    fs::path m_clock;
};

} // namespace

TEST_F(Hints, ASpentHintPutsItsArrowOnAThingThatCanBeTaken) {
    const fs::path before = Shot(*m_x, "hints_before");
    ASSERT_TRUE(HintShown(before, 0) && HintShown(before, 1)) << "a new game holds two hints";
    EXPECT_FALSE(HintShown(before, 2));

    Click(*m_x, FIRST_HINT_X, HINT_Y);
    ASSERT_TRUE(WaitForLog("Hint: ")) << Log();
    Settle(*m_x, milliseconds(900)); // the arrow fades in
    const fs::path shot = Shot(*m_x, "hints_arrow");
    const std::string value = LastLogValue("Hint: ");
    char name[64] = {};
    int tx = 0, ty = 0;
    ASSERT_EQ(std::sscanf(value.c_str(), "%63s at %d %d", name, &tx, &ty), 3) << value;
    bool findable = false;
    for (const Find& find : FINDS)
        findable = findable || std::string(name) == find.name;
    EXPECT_TRUE(findable) << name;
    // The arrow's shaft stands orange above the target; one hint is spent.
    const std::string arrow = Pixel(shot, tx, 768 - ty - 60);
    EXPECT_GT(Channel(arrow, 0), 200) << arrow;
    EXPECT_LT(Channel(arrow, 2), 110) << arrow;
    EXPECT_TRUE(HintShown(shot, 1));
    EXPECT_FALSE(HintShown(shot, 0));

    // The target under the arrow is taken by a click.
    EXPECT_TRUE(ClickToTake(*m_x, tx, 768 - ty, name)) << Log();
    EXPECT_FALSE(LogHas("): Error")) << Log();
}

TEST_F(Hints, TheISpySearchIsWonAndPaysTwoHints) {
    const std::string form = OpenSearch();
    ASSERT_FALSE(form.empty()) << Log();
    ClickAwayTutorialSteps(*m_x);
    const fs::path search = Shot(*m_x, "ispy_search");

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
    Click(*m_x, miss->x, miss->y);
    Settle(*m_x, milliseconds(1200)); // gone again, and no part of a series of misses
    EXPECT_EQ(Pixel(Shot(*m_x, "ispy_misclick_gone"), miss->x, miss->y), Pixel(search, miss->x, miss->y));
    // Every thing of the picture is clicked once; the two not named are misses, more than a second apart.
    for (const Thing& thing : things) {
        Click(*m_x, thing.x, thing.y);
        Settle(*m_x, milliseconds(700));
        if (&thing == &things[4])
            m_clock = Shot(*m_x, "ispy_clock");
    }
    ASSERT_TRUE(WaitForLog("I-spy search won")) << Log();
    Settle(*m_x, milliseconds(5000)); // the window sweeps out, the hints fly in
    const fs::path after = Shot(*m_x, "ispy_after");
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(HintShown(after, i)) << i;
    EXPECT_FALSE(HintShown(after, 4));
    EXPECT_FALSE(LogHas("): Error")) << Log();
}

TEST_F(Hints, QuittingDuringASearchEndsTheProgramCleanly) {
    ASSERT_FALSE(OpenSearch().empty()) << Log();
    Shot(*m_x, "ispy_before_quit");
    m_x->Tool("xdotool key alt+F4");
    Settle(*m_x, milliseconds(700));
    Click(*m_x, DIALOG_LEFT_BUTTON_X, DIALOG_BUTTON_Y);
    EXPECT_EQ(WaitForExit(m_pid, WAIT_LIMIT), 0);
    m_pid = -1;
}
