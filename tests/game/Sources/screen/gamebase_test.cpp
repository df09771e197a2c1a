/*
 * Tests how the game object starts up and how it switches states. For start-up, InitGame puts the
 * XML on disk, opens the content and runs Init, and the results are read back from the gui font
 * and text tables and the current language. For switching, RecordingState objects append to one
 * shared log, so a single comparison covers both which calls happened and their order. A state
 * asks for a switch through its cGameStateOwner, which leads to either the game or a parent state.
 */
#include "game/Sources/screen/gamebase.h"

#include "engine/core/languagemanager.h"
#include "engine/core/log/config.h"
#include "game/Sources/screen/gamestate.h"
#include "gui/include/guifont.h"
#include "gui/include/guifontresource.h"
#include "gui/include/guitextresource.h"
#include "gui/sources/resources/scene_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Fonts told apart by their size, and a text table per language.
const char* const RESOURCES = R"(<resources>
  <resource name="fonts\small" type="font" size="10"/>
  <resource name="fonts\large" type="font" size="20"/>
  <resource name="fonts\russian" type="font" size="30"/>
  <resource name="en" type="text"><section name="main"><text id="title" text="English"/></section></resource>
  <resource name="ru" type="text"><section name="main"><text id="title" text="Russian"/></section></resource>
</resources>)";

// A state that records its calls into a shared log.
class RecordingState : public cGameState {
public:
    RecordingState(const char* name, std::vector<std::string>* log, const cGameStateOwner& owner = {})
        : cGameState(owner), m_name(name), m_log(log) {}
    void OnEnter() override { m_log->push_back(m_name + " enter"); }
    void OnLeave() override { m_log->push_back(m_name + " leave"); }
    // The line is logged first, so a parent's entry comes before that of its child, which the base
    // Update runs. The switch is requested last. Its target is not cleared, so every later update
    // of this state would request it again.
    void Update(float dt) override {
        m_log->push_back(m_name + " update");
        cGameState::Update(dt);
        if (m_switch_to_on_update)
            m_owner.SwitchTo(m_switch_to_on_update);
    }
    std::string m_name;
    std::vector<std::string>* m_log;
    cGameState* m_switch_to_on_update = nullptr;
};

class TestGame : public cGameBase {};

} // namespace

class GameBaseTest : public SceneTest {
protected:
    // The directory setting must be in place before a game object is built, because construction
    // creates that folder.
    void SetUp() override {
        SceneTest::SetUp();
        cConfig::Instance()->Set("engine_directory", m_scratch.Program("user\\data"));
        WriteFile("data/resources.resource", RESOURCES);
    }
    // Writes the start-up description, opens the content and runs a new game object's Init.
    void InitGame(const std::string& game_init) {
        // Empty text writes nothing, so a description that is already on disk stays in use.
        if (!game_init.empty())
            WriteFile("data/game_init/game_init.xml", game_init);
        // The group has to be added before Init, which takes its fonts and texts from it.
        m_manager->AddGroup("data");
        game = std::make_unique<TestGame>();
        game->Init(nullptr);
    }
    // Gives -1 for an id without a font, a value that no font in RESOURCES has as its size.
    float FontSize(int id) const {
        const cSharedPtr<GUIFont> font = gui->m_font_table->GetFont(id);
        return font ? font->m_size : -1.0f;
    }
    std::string Current() const { return cLanguageManager::Instance()->GetCurrentCode(); }

    std::unique_ptr<TestGame> game;
    std::vector<std::string> log;
};

TEST_F(GameBaseTest, ConstructionCreatesTheUserFolderAndSelectsRussian) {
    game = std::make_unique<TestGame>();
    EXPECT_TRUE(m_scratch.Exists("user/data"));
    EXPECT_EQ(Current(), "ru");
    EXPECT_EQ(game->m_font_count, 0);
    EXPECT_TRUE(game->m_select_handlers.at("font"));
}

TEST_F(GameBaseTest, LanguageBlockBeforeTheSelectionUsesTheDefaultLanguage) {
    // Elements take effect in document order. Russian is still current at the first block, whose
    // font gets id 0. After the switch to en the last block applies, and its font gets id 1. The
    // unknown select and the other element do not advance the counter, which ends at 2.
    InitGame(R"(<game_init>
  <lang name="ru"><select type="font" name="fonts\russian"/></lang>
  <active_language lang="en"/>
  <lang name="EN"><select type="font" name="fonts\small"/></lang>
  <lang name="en"><select type="font" name="fonts\large"/><select type="unknown"/><other/></lang>
</game_init>)");
    EXPECT_EQ(Current(), "en");
    EXPECT_EQ(FontSize(0), 30.0f) << "the Russian block was read while ru was current";
    EXPECT_EQ(FontSize(1), 20.0f) << "a block named in other letter case is skipped";
    EXPECT_EQ(game->m_font_count, 2);
    EXPECT_EQ(gui->m_text_table->GetText("title"), u"English");
    EXPECT_TRUE(game->m_select_handlers.count("unknown")) << "a type without a handler gets an empty entry";
    EXPECT_FALSE(game->m_select_handlers.at("unknown"));
}

TEST_F(GameBaseTest, FontIdsFollowTheCounterAndExplicitIds) {
    // The first two fonts take ids 0 and 1. The third replaces id 0, yet moves the counter to 3,
    // so the fourth takes id 3 and id 2 stays empty. The ids -1 and 99999999 are refused but still
    // counted, and "seven" puts the large font at id 0. The counter ends at 7, while the table
    // size is 4, one more than the highest id in use.
    InitGame(R"(<game_init>
  <active_language lang="en"/>
  <lang name="en">
    <select type="font" name="fonts\small"/>
    <select type="font" name="fonts\large"/>
    <select type="font" name="fonts\russian" id="0"/>
    <select type="font" name="fonts\small"/>
    <select type="font" name="fonts\large" id="-1"/>
    <select type="font" name="fonts\large" id="99999999"/>
    <select type="font" name="fonts\large" id="seven"/>
  </lang>
</game_init>)");
    EXPECT_EQ(FontSize(0), 20.0f) << "an id that is not a number is 0";
    EXPECT_EQ(FontSize(1), 20.0f);
    EXPECT_EQ(FontSize(2), -1.0f);
    EXPECT_EQ(FontSize(3), 10.0f) << "the counter advances also for an explicit id";
    EXPECT_EQ(gui->m_font_table->GetSize(), 4u) << "negative and huge ids are refused";
    EXPECT_EQ(game->m_font_count, 7);
}

TEST_F(GameBaseTest, WithoutStartUpDescriptionTheTextTableOfTheDefaultLanguageIsInstalled) {
    InitGame("");
    EXPECT_EQ(Current(), "ru");
    EXPECT_EQ(gui->m_font_table->GetSize(), 0u);
    EXPECT_EQ(gui->m_text_table->GetText("title"), u"Russian");
}

// A start-up description that gives the language no font is named in the log.
TEST_F(GameBaseTest, AStartUpDescriptionThatChoosesNoFontIsNamedInTheLog) {
    // The last two texts both lack closing tags. The first of them breaks off inside the select
    // element, so no font is chosen. The other breaks off after a complete select, and its font
    // counts although the document is unfinished.
    const std::pair<const char*, bool> cases[] = {
        {"", true},
        {"<game_init><active_language lang=\"en\"/><lang name=\"en\"><sel", true},
        {"<game_init><active_language lang=\"en\"/><lang name=\"en\"><select type=\"font\" name=\"fonts\\small\"/>",
         false}};
    for (const auto& [text, named] : cases) {
        // Written directly because InitGame would skip the empty first text and leave no file at
        // all.
        WriteFile("data/game_init/game_init.xml", text);
        testing::internal::CaptureStderr();
        InitGame("");
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.find("game_init\\game_init: no font is chosen for the language") != std::string::npos, named)
            << text << log;
        // Destroys this game before the next round. Without it, InitGame would construct the new
        // game while the old one still exists.
        game.reset();
    }
}

TEST_F(GameBaseTest, SwitchingStatesCallsLeaveThenEnterOnce) {
    game = std::make_unique<TestGame>();
    RecordingState a("a", &log, cGameStateOwner(game.get()));
    RecordingState b("b", &log, cGameStateOwner(game.get()));
    game->SetState(&a);
    // Setting the state that is already current must not log a second enter.
    game->SetState(&a);
    a.m_switch_to_on_update = &b;
    // The switch from a to b completes inside this call, but b gets its first update only from the
    // next one.
    game->Update(0.1f);
    game->Update(0.1f);
    game->SetState(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a enter", "a update", "a leave", "b enter", "b update", "b leave"}));
    EXPECT_EQ(game->m_state, nullptr);
}

TEST_F(GameBaseTest, PauseRequestTakesEffectAtTheNextUpdate) {
    game = std::make_unique<TestGame>();
    RecordingState a("a", &log);
    game->SetState(&a);
    // The two fields form one request: the flag asks for a change and the value says which. The
    // state sees nothing of it until Update, which also clears the flag.
    game->m_pause_value = true;
    game->m_pause_requested = true;
    EXPECT_FALSE(a.m_paused);
    game->Update(0.1f);
    EXPECT_TRUE(a.m_paused);
    game->m_pause_value = false;
    game->m_pause_requested = true;
    // The log holds one update for two calls, which shows that the pause kept one of them from the
    // state.
    game->Update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a enter", "a update"}));
    EXPECT_FALSE(game->m_pause_requested);
}

TEST_F(GameBaseTest, ChildStatesSwitchThroughTheirParent) {
    game = std::make_unique<TestGame>();
    RecordingState parent("parent", &log, cGameStateOwner(game.get()));
    // Both children have parent as their owner, so their requests replace the parent's child and
    // leave the game's own state alone. That is why the log has no leave for parent.
    RecordingState first("first", &log, cGameStateOwner(&parent));
    RecordingState second("second", &log, cGameStateOwner(&parent));
    game->SetState(&parent);
    parent.SetChild(&first);
    parent.SetChild(&first);
    first.m_switch_to_on_update = &second;
    game->Update(0.1f);
    second.m_switch_to_on_update = &parent; // a state clears the child by passing the parent itself
    game->Update(0.1f);
    // With the child gone, this call adds only the parent's own line.
    game->Update(0.1f);
    EXPECT_EQ(parent.m_child, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"parent enter", "first enter", "parent update", "first update",
                                             "first leave", "second enter", "parent update", "second update",
                                             "second leave", "parent update"}));
}
