/*
 * Runs a game in which a light circles a ring of lamps, shows a sequence of colours and waits for
 * the player to repeat it on four buttons. The fixture writes the stage data and builds the form,
 * then the tests step frames until a phase is reached and click colours. As the tests use them,
 * phase 0 shows the sequence, 2 comes before the answer, 3 takes the answer, and 4 and 5 show a
 * won or a lost stage. Stage data must be written before the game is created and shown.
 */
#include "game/minigames/puzzles/minigamemusicbox.h"

#include "puzzle_fixture.h"

namespace {

// The stages differ in length, two colours and then three, so the sequence size tells which one is
// running.
const char* const TWO_STAGES = R"(<music_box><stages>
    <stage time="1" count="2" success="result_1"/>
    <stage time="1.2" count="3" success="result_2"/>
</stages></music_box>)";

} // namespace

class MiniGameMusicBoxTest : public PuzzleTest {
protected:
    // The ring around the middle, the big lamps inside it, the buttons below and two result elements.
    MiniGameMusicBox* Load(const char* stages, const std::string& missing = "") {
        // A null pointer writes no file, which is how a test gets a game without stage data.
        if (stages)
            WriteFile("data/game_data/music_box.xml", stages);
        BeginForm("minigames\\location_5\\music_box");
        // The order matters: a colour lamp stands at every third place (0, 3, 6, 9) with two small
        // lamps after it, so a lamp's index divided by 3 gives its sector.
        const char* const ring[12] = {"blue_shine",   "small_0", "small_1", "red_shine",   "small_2", "small_3",
                                      "yellow_shine", "small_4", "small_5", "green_shine", "small_6", "small_7"};
        for (int i = 0; i < 12; ++i) {
            const float x = 100.0f + 60.0f * float(i);
            if (ring[i] != missing)
                Element("window", ring[i], Rectangle(x, 600, x + 40, 640));
        }
        // The row index is the colour number used in the sequence, and ClickColour lists its
        // buttons in the same order; both must change together.
        const char* const names[4][2] = {
            {"big_blue", "blue"}, {"big_red", "red"}, {"big_yellow", "yellow"}, {"big_green", "green"}};
        for (int c = 0; c < 4; ++c) {
            const float x = 150.0f + 150.0f * float(c);
            if (names[c][0] != missing)
                Element("window", names[c][0], Rectangle(x, 400, x + 100, 500));
            if (names[c][1] != missing)
                Element("button", names[c][1], Rectangle(x, 100, x + 100, 200));
        }
        Element("window", "result_1", Rectangle(800, 300, 900, 350));
        Element("window", "result_2", Rectangle(800, 400, 900, 450));
        Element("window", "indicator_1", Rectangle(10, 10, 20, 20));
        return static_cast<MiniGameMusicBox*>(Create("musicbox"));
    }
    MiniGameMusicBox* Box() { return static_cast<MiniGameMusicBox*>(game); }
    int FrameOf(const std::string& name) {
        return int(game->FindChild(name)->m_visual.m_main->m_shader.m_stage_time[0]);
    }
    // Frames until the phase is reached, at most limit.
    void RunToPhase(int phase, int limit = 400) {
        // Also stops at the limit, so a phase that never comes fails the check below instead of
        // hanging. That failure leaves only this helper, and the calling test goes on.
        for (int i = 0; i < limit && Box()->m_phase != phase; ++i)
            At(0, 0, false);
        ASSERT_EQ(Box()->m_phase, phase);
    }
    void ClickColour(int c) {
        static const char* const buttons[4] = {"blue", "red", "yellow", "green"};
        ClickOn(buttons[c]);
    }
};

TEST_F(MiniGameMusicBoxTest, TheLightRunsTwelveLampsPerTurn) {
    // The position is 12 * timer / time, split into whole lamps k and the fraction f: 0.125 of a 1
    // s turn is 1.5, so k = 1 and f = 0.5. A full turn gives 12 and does not wrap to 0.
    const struct {
        float timer, time;
        int k;
        float f;
    } cases[] = {{0, 1, 0, 0}, {0.5f, 1, 6, 0}, {0.125f, 1, 1, 0.5f}, {1, 1, 12, 0}, {1.5f, 2, 9, 0}};
    for (const auto& c : cases) {
        const MusicBoxLight light = MusicBoxLightAt(c.timer, c.time);
        EXPECT_EQ(light.k, c.k) << c.timer << "/" << c.time;
        EXPECT_NEAR(light.f, c.f, 1e-4f) << c.timer << "/" << c.time;
    }
}

TEST_F(MiniGameMusicBoxTest, StagesAreReadWithTheirDefaultsAndBadDataIsRefused) {
    std::vector<MusicBoxStage> stages;
    // The children's tag names differ on purpose, as stages are taken by position. The first
    // leaves out time and count, which both become 1.
    auto document = ParseXml(R"(<a><stages><x success="s"/><y time="2.5" count="4"/></stages></a>)");
    ASSERT_TRUE(ReadMusicBoxStages(document->GetRoot(), stages));
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_FLOAT_EQ(stages[0].time, 1.0f);
    EXPECT_EQ(stages[0].count, 1);
    EXPECT_EQ(stages[0].success, "s");
    EXPECT_FLOAT_EQ(stages[1].time, 2.5f);
    EXPECT_EQ(stages[1].count, 4);
    for (const char* bad : {"<a/>", "<a><stages/></a>", R"(<a><stages><s time="0"/></stages></a>)",
                            R"(<a><stages><s count="0"/></stages></a>)", R"(<a><stages><s time="-1"/></stages></a>)"}) {
        auto refused = ParseXml(bad);
        EXPECT_FALSE(ReadMusicBoxStages(refused->GetRoot(), stages)) << bad;
    }
}

TEST_F(MiniGameMusicBoxTest, RepeatingEveryStageWinsOnceAfterTheLastResult) {
    Load(TWO_STAGES);
    Start();
    EXPECT_FALSE(game->FindChild("indicator_1")->m_visible);
    for (size_t stage = 0; stage < 2; ++stage) {
        RunToPhase(3);
        EXPECT_EQ(Box()->m_stage, stage);
        // A copy, because each click runs frames of the game that owns the deque, and the loop
        // must not depend on what they do to it.
        const std::deque<int> sequence = Box()->m_sequence;
        ASSERT_EQ(sequence.size(), stage == 0 ? 2u : 3u);
        for (int colour : sequence)
            ClickColour(colour);
        EXPECT_EQ(Box()->m_phase, 4);
        const std::string result = "result_" + std::to_string(stage + 1);
        EXPECT_TRUE(game->FindChild(result)->m_visible);
        EXPECT_EQ(FrameOf(result), 0) << "the won picture";
        // The result shows for 5 s before the next stage or the win.
        for (int i = 0; i < 95; ++i)
            At(0, 0, false);
        // 95 frames of 0.05 s make 4.75 s, just short of the 5 s, so the stage must not have moved
        // on.
        EXPECT_EQ(Box()->m_stage, stage);
        EXPECT_EQ(game->m_result, MINI_GAME_WAIT);
    }
    RunUntilDone(20);
    EXPECT_EQ(game->m_result, MINI_GAME_WIN);
    // Further frames after the win, so that a second store of the result would show in the count.
    RunUntilDone(20);
    EXPECT_EQ(host.stores, 1);
}

TEST_F(MiniGameMusicBoxTest, ALongSequenceCirclesTheRingAndEachBigLampShowsItsNewestColour) {
    Load(R"(<m><stages><s count="6" success="result_1"/></stages></m>)");
    game->Show();
    std::vector<int> drawn;
    while (Box()->m_phase == 0 && drawn.size() < 10) {
        // At most one colour may come per frame; otherwise the back of the deque would miss one
        // and the sectors below would be checked against the wrong colour.
        ASSERT_LE(Box()->m_sequence.size(), drawn.size() + 1);
        At(0, 0, false);
        if (Box()->m_sequence.size() > drawn.size()) {
            drawn.push_back(Box()->m_sequence.back());
            const int sector = Box()->m_light / 3;
            EXPECT_EQ(sector, int(drawn.size() - 1) % 4) << "colour " << drawn.size();
        }
    }
    ASSERT_EQ(drawn.size(), 6u);
    // Six colours fall on sectors 0, 1, 2, 3, 0, 1, so the fifth and sixth replace the first two
    // on the blue and red lamps, while yellow and green keep the third and fourth.
    EXPECT_EQ(FrameOf("big_blue"), drawn[4]);
    EXPECT_EQ(FrameOf("big_red"), drawn[5]);
    EXPECT_EQ(FrameOf("big_yellow"), drawn[2]);
    EXPECT_EQ(FrameOf("big_green"), drawn[3]);
}

TEST_F(MiniGameMusicBoxTest, AWrongPressLosesTheStageAndItStartsAgainWithANewSequence) {
    Load(TWO_STAGES);
    Start();
    RunToPhase(2);
    ClickColour(0);
    EXPECT_EQ(Box()->m_sequence.size(), 2u) << "presses before the answer are ignored";
    RunToPhase(3);
    const std::deque<int> first = Box()->m_sequence;
    ClickColour(first[0]);
    // Adding 1 modulo 4 gives a valid colour that surely differs from the expected one; 3 becomes
    // 0.
    ClickColour((first[1] + 1) % 4);
    EXPECT_EQ(Box()->m_phase, 5);
    EXPECT_EQ(FrameOf("result_1"), 1) << "the lost picture";
    ClickColour(first[1]);
    EXPECT_EQ(Box()->m_phase, 5) << "presses after the stage is decided are ignored";
    // 110 frames are 5.5 s, enough for the lost picture to run out.
    RunToPhase(0, 110);
    EXPECT_EQ(Box()->m_stage, 0u);
    EXPECT_TRUE(Box()->m_sequence.empty());
    RunToPhase(3);
    // Only the length is compared, since a new sequence may happen to equal the old one.
    EXPECT_EQ(Box()->m_sequence.size(), 2u);
}

TEST_F(MiniGameMusicBoxTest, TheFirstColourComesHalfASecondAfterTheSpeechBubbleHasGone) {
    Load(TWO_STAGES);
    host.bubble = true;
    Start();
    // Two seconds, twice the first stage's turn time, so a light running under the bubble would
    // have shown a colour by now.
    for (int i = 0; i < 40; ++i)
        At(0, 0, false);
    EXPECT_TRUE(Box()->m_sequence.empty()) << "a colour under the fading bubble";
    EXPECT_FALSE(game->FindChild("blue_shine")->m_visible);
    host.bubble = false;
    for (int i = 0; i < 9; ++i) // 0.45 s
        At(0, 0, false);
    EXPECT_TRUE(Box()->m_sequence.empty());
    // Ten steps of 0.05 s need not add up to exactly half a second in floating point; the eleventh
    // is clearly past it.
    At(0, 0, false);
    At(0, 0, false);
    EXPECT_EQ(Box()->m_sequence.size(), 1u);
}

// Where the light stops for the player's answer it shines fully, however long the frames: at the first
// sector when the answer begins, and at the next one after a right press.
TEST_F(MiniGameMusicBoxTest, TheRestingLightShinesFullyAtAnyFrameTime) {
    for (const float frame_time : {1.0f / 60.0f, 0.05f, 0.1f}) {
        SCOPED_TRACE(frame_time);
        SetFrameTime(frame_time);
        // With 1.8 s a turn each lamp lasts 0.15 s: 9 frames at 1/60 s, 3 at 0.05 s, but 1.5 at
        // 0.1 s, so the light can step over the exact start of a lamp. Two colours keep the stage
        // open after one right press.
        Load(R"(<m><stages><s time="1.8" count="2" success="result_1"/></stages></m>)");
        Start();
        RunToPhase(3);
        for (int i = 0; i < 20; ++i)
            At(0, 0, false);
        EXPECT_FLOAT_EQ(game->FindChild("blue_shine")->m_visual.GetColor().a, 1.0f);
        ClickColour(Box()->m_sequence.front());
        for (int i = 0; i < 60; ++i)
            At(0, 0, false);
        // Lamp 3 is red_shine, the start of the second sector.
        EXPECT_EQ(Box()->m_light, 3);
        EXPECT_FLOAT_EQ(game->FindChild("red_shine")->m_visual.GetColor().a, 1.0f);
        delete game;
    }
}

TEST_F(MiniGameMusicBoxTest, MissingOrBadDataAndElementsKeepTheGameFromStarting) {
    const struct {
        const char* stages;
        const char* missing;
    } cases[] = {
        {nullptr, ""},
        {"<m/>", ""},
        {"<m><stages/></m>", ""},
        {R"(<m><stages><s success="result_1"/><s success="nothing"/></stages></m>)", ""},
        {R"(<m><stages><s success="result_1"/></stages></m>)", "small_4"},
        {R"(<m><stages><s success="result_1"/></stages></m>)", "green"},
    };
    for (const auto& c : cases) {
        // Load leaves an existing file alone when given no stages, so the previous one is removed
        // first; removing a file that is not there is no error.
        std::filesystem::remove(m_scratch.System("data/game_data/music_box.xml"));
        Load(c.stages, c.missing);
        game->Show();
        EXPECT_EQ(game->m_result, "") << (c.stages ? c.stages : "no file") << " " << c.missing;
        EXPECT_NE(game->m_state, FORM_STATE_APPEAR);
        // A frame after the refused start, which the idle game has to get through as well.
        At(0, 0, false);
        delete game;
    }
}
