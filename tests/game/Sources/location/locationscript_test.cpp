// The interpreter's walk, frame by frame, over small scripts on a room of three items a, b and c.
#include "game/Sources/hints/hintdialog.h"
#include "game/Sources/location/location_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One frame of a case: a click on the object at that place (press and release), or an idle frame (-1),
// with the frame time dt; then the expected Describe text.
struct ScriptFrame {
    // Index of the clicked item in the order a, b, c: 1 clicks b. A negative value means an idle
    // frame.
    int click;
    float dt;
    // Per object a state digit and + or - for enabled: "a0+" is hidden yet still enabled, "b2-"
    // shown but disabled. The text ends in "wait" while a fade holds the script.
    std::string expected;
};

struct ScriptCase {
    // Becomes the suffix of the gtest name, so it must be unique and hold nothing but letters,
    // digits and underscores.
    const char* name;
    const char* script;
    std::vector<ScriptFrame> frames;
};

// Indentation makes a line the child of the one above, and a bracketed key is the answer or object
// it needs. With a shown, "isvisible a" answers true, its [false] child is not taken, and the walk
// falls through to the sibling "enable c": b2- c2+. After a plain "enable a" the sibling "enable
// b" does not run, not even a frame later.
const std::vector<ScriptCase> CASES = {
    {"SequenceRunsAsAChainInOneFrame",
     "onload\n    enable a\n        enable b\nclick\n    [a] flashhide a\n        flashhide b\n",
     {{-1, 0.1f, "a2+ b2+ c2- @0 "}, {0, 0.1f, "a0+ b0+ c2- @0 "}}},
    {"ASiblingWithTheSameKeyWaitsWhenTheFirstEndsItsBranch",
     "onload\n    enable a\n    enable b\n",
     {{-1, 0.1f, "a2+ b2- c2- @0 "}, {-1, 0.1f, "a2+ b2- c2- @0 "}}},
    {"AnAnswerNoChildTakesLetsTheNextSiblingRun",
     "onload\n    isvisible a\n        [false] enable b\n    enable c\n",
     {{-1, 0.1f, "a2- b2- c2+ @0 "}}},
    {"AConditionChildAfterAnUntakenSiblingRuns",
     "onload\n    isenable a\n        [false] isvisible a\n        [false] enable c\n",
     {{-1, 0.1f, "a2- b2- c2+ @0 "}}},
    {"AFadeParksTheScriptUntilItEnds",
     "onload\n    flashhide a\n        show a\n            enable b\n",
     {{-1, 0.5f, "a3- b2- c2- @3 wait"},
      {-1, 0.5f, "a3- b2- c2- @3 wait"},
      {-1, 0.5f, "a3- b2- c2- @3 wait"},
      {-1, 0.5f, "a2- b2+ c2- @0 "}}},
    {"OnLoadRunsOnce",
     "onload\n    isvisible a\n        [true] flashhide a\n        [false] flashshow a\n",
     {{-1, 0.1f, "a0- b2- c2- @0 "}, {-1, 0.1f, "a0- b2- c2- @0 "}}},
    {"ADisabledObjectIsNotClicked",
     "onload\n    disable a\nclick\n    [a] flashhide a\n",
     {{-1, 0.1f, "a2- b2- c2- @0 "}, {0, 0.1f, "a2- b2- c2- @0 "}}},
    {"TheLastEnabledClickedObjectIsTheCandidate",
     "onload\n    enable a\n        enable b\nclick\n    [b] flashhide b\n    [a] flashhide a\n",
     {{-1, 0.1f, "a2+ b2+ c2- @0 "}, {1, 0.1f, "a2+ b0+ c2- @0 "}, {0, 0.1f, "a0+ b0+ c2- @0 "}}},
};

} // namespace

class LocationScript : public LocationTest, public testing::WithParamInterface<ScriptCase> {};

TEST_P(LocationScript, WalksFrameByFrame) {
    const ScriptCase& test = GetParam();
    WriteLocation("f", "room", {"i_a", "i_b", "i_c"}, test.script);
    Location* room = Open("f", "room");
    Place(*room);
    room->SetActive(true, true);
    int frame = 0;
    for (const ScriptFrame& step : test.frames) {
        if (step.click < 0) {
            // An idle frame keeps the cursor at x 1000 with the button up, so it clicks no object.
            Move(1000, CLIENT_Y);
            Step(*room, 1000, CLIENT_Y, false, step.dt);
        } else {
            Click(*room, step.click, step.dt);
        }
        // EXPECT rather than ASSERT: the remaining frames still run after a mismatch, and the
        // frame number tells which one differed.
        EXPECT_EQ(Describe(*room), step.expected) << "frame " << frame;
        ++frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, LocationScript, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<ScriptCase>& info) { return info.param.name; });

// A room where the coin is used on b or on c.
const char* const COIN_ROOM =
    "onload\n    enable a\n        enable b\nclick coin\n    [b] flashhide b\nclick coin\n    [c] flashhide c\n";

class LocationWrongUse : public LocationTest {
protected:
    // Returns a room whose "onload" branch has already run in one idle frame: with the default
    // script a and b are enabled and c is not. The five reaction phrases are registered under the
    // location's own name, "room", before it is opened.
    Location* OpenRoom(const std::string& script = COIN_ROOM) {
        LocationTextTable& texts = LocationTexts::Instance()->m_root_table.m_children["room"];
        for (int i = 1; i <= 5; ++i)
            texts.m_phrases["wrong_use" + std::to_string(i)] = {Phrase{"hero", u"No."}};
        WriteLocation("f", "room", {"i_a", "i_b", "i_c"}, script);
        Location* room = Open("f", "room");
        Place(*room);
        room->SetActive(true, true);
        Move(1000, CLIENT_Y);
        Step(*room, 1000, CLIENT_Y, false);
        return room;
    }
    // Compares the running dialog by pointer with each of the room's five reactions. The null test
    // keeps an idle hint window from matching a lookup that finds nothing.
    bool WrongUseShown(const Location& room) const {
        HintDialog* running = HintWindow::Instance()->m_dialog;
        for (int i = 1; i <= 5; ++i)
            if (running && running == room.FindHintDialog("wrong_use" + std::to_string(i)))
                return true;
        return false;
    }
};

TEST_F(LocationWrongUse, AnItemNoClickTakesGivesExactlyOneReaction) {
    Location* room = OpenRoom();
    m_panel.m_hand = "coin";
    m_panel.m_count = 1;
    // Taken after OpenRoom, so that random draws made while opening do not count.
    const uint32_t seed = GetRandomSeed();
    // The coin is used on a, while the two click nodes accept b or c.
    Click(*room, 0);
    EXPECT_TRUE(WrongUseShown(*room));
    // One draw for the two click nodes that missed.
    const uint32_t after = GetRandomSeed();
    // Rewinds to the saved seed and draws once by hand. Equal seeds then mean the click drew once
    // too; a draw per missed node would leave a different seed.
    SetRandomSeed(seed);
    Random();
    EXPECT_EQ(after, GetRandomSeed());
    EXPECT_EQ(m_panel.m_hand, "coin");
}

// The use is taken even though its branch ends nowhere (no answer of the check matches) and the walk goes on.
TEST_F(LocationWrongUse, ATakenUseWhoseBranchLeadsNowhereGivesNone) {
    Location* room = OpenRoom("onload\n    enable a\n        enable b\nclick coin\n    [b] isvisible b\n"
                              "        [false] flashhide b\n");
    m_panel.m_hand = "coin";
    m_panel.m_count = 1;
    Click(*room, 1);
    // The emptied hand shows that the use was accepted, although nothing visible follows.
    EXPECT_EQ(m_panel.m_hand, "");
    // b is shown, so "isvisible b" answers true and the [false] child that would hide it never
    // runs.
    EXPECT_EQ(room->FindObject("b")->m_state, LocationObject::STATE_SHOWN);
    EXPECT_FALSE(WrongUseShown(*room));
}

TEST_F(LocationWrongUse, ARightUseOrAnEmptyHandGivesNone) {
    Location* room = OpenRoom();
    const uint32_t seed = GetRandomSeed();
    // The hand is still empty here, so clicking a is no use of an item at all.
    Click(*room, 0);
    EXPECT_FALSE(WrongUseShown(*room));
    m_panel.m_hand = "coin";
    m_panel.m_count = 1;
    Click(*room, 1);
    EXPECT_EQ(room->FindObject("b")->m_state, LocationObject::STATE_HIDDEN);
    EXPECT_EQ(m_panel.m_hand, "");
    EXPECT_FALSE(WrongUseShown(*room));
    // Neither click may draw: the random state must be exactly what it was before both.
    EXPECT_EQ(GetRandomSeed(), seed);
}
