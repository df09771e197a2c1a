#include "game/minigames/minigame.h"
#include "game/minigames/minigamefactory.h"

#include "gui/sources/gui_fixture.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// A game around the mini-game: stored values, hints and what was asked of the panel and the boxes.
class FakeHost : public MiniGameHost {
public:
    std::string GetLocationValue(const std::string& key, const std::string& fallback) override {
        auto it = values.find(key);
        return it == values.end() ? fallback : it->second;
    }
    void SetLocationValue(const std::string& key, const std::string& value) override { values[key] = value; }
    int GetHints() const override { return hints; }
    void SetHints(int count) override { hints = count; }
    bool IsCheatMode() const override { return cheat; }
    void UpdateHintButtons() override { ++hint_button_updates; }
    void SetExitMode(bool on, const std::string&, const cDelegatePtr& on_click) override {
        exit_on = on;
        exit_click = on_click;
    }
    bool IsHeroSpeaking() const override { return speaking; }
    void ShowYesNo(const std::string&, const std::string& text_id, const cDelegatePtr& on_yes) override {
        asked = text_id;
        yes = on_yes;
    }
    void ShowOk(const std::string&, const std::string& text_id) override { told = text_id; }

    std::map<std::string, std::string> values;
    int hints = 0;
    bool cheat = false;
    int hint_button_updates = 0;
    bool exit_on = false;
    cDelegatePtr exit_click;
    bool speaking = false;
    std::string asked;
    cDelegatePtr yes;
    std::string told;
};

} // namespace

class MiniGameTest : public GUITest {
protected:
    void SetUp() override {
        GUITest::SetUp();
        SetMiniGameHost(&host);
    }
    void TearDown() override {
        SetMiniGameHost(nullptr);
        GUITest::TearDown();
    }

    // A formless game with one element at (100, 100)-(200, 200), shown and past its appear state.
    MiniGame* Running() {
        auto* game = new MiniGame("puzzle", user);
        game->AttachForm(nullptr);
        Quad("element", game, 100, 100, 100, 100);
        game->Show();
        Place();
        Frame(0, 0, false);
        Frame(0, 0, false);
        EXPECT_EQ(game->m_state, FORM_STATE_WORKING);
        return game;
    }
    // Client pixels of a GUI point (the client area is the 1024 x 768 virtual screen, y downward). The
    // cursor moves there first: the pick ray follows the cursor window one frame later.
    void Click(float x, float y) {
        Frame(int(x), int(768 - y), false);
        Frame(int(x), int(768 - y), true);
        Frame(int(x), int(768 - y), false);
    }
    void Skip() { InvokeDelegate(host.exit_click, 0); }
    // The hero starts speaking over a game: the game pauses and the speech window of the hint window
    // takes the input. Returns the hint window.
    GUIWindow* HeroSpeaksOver(MiniGame* game) {
        auto* hints = new GUIWindow("hint_window", user);
        auto* speech = new GUIWindow("speech", hints);
        host.speaking = true;
        game->UpdateHintPause();
        GUIWindow::SetCapture(hints, speech);
        return hints;
    }

    FakeHost host;
};

TEST_F(MiniGameTest, ShowWaitsCapturesAndOffersTheSkip) {
    host.values["puzzle"] = "win";
    auto* game = new MiniGame("puzzle", user);
    EXPECT_TRUE(game->IsWon());
    game->AttachForm(nullptr);
    game->Show();
    EXPECT_EQ(game->GetResult(), "wait");
    EXPECT_FALSE(game->IsWon());
    EXPECT_TRUE(host.exit_on);
    EXPECT_EQ(game->m_input_guard, MINI_GAME_INPUT_GUARD);
    EXPECT_EQ(user->m_capture, game);
}

TEST_F(MiniGameTest, GuardIgnoresClicksThenAPressOutsideCloses) {
    MiniGame* game = Running();
    // Two dispatches went into the appear state; the rest of the guard swallows every press.
    while (game->m_input_guard > 0)
        Click(500, 500);
    EXPECT_EQ(game->GetResult(), "wait");

    Click(150, 150); // on the element
    EXPECT_EQ(game->GetResult(), "wait");
    Click(500, 500);
    EXPECT_EQ(game->GetResult(), "close");
    EXPECT_EQ(host.values["puzzle"], "close");
    EXPECT_FALSE(host.exit_on);
    EXPECT_EQ(user->m_capture, nullptr);
}

TEST_F(MiniGameTest, AClickWhileAWonGameDisappearsKeepsTheWin) {
    MiniGame* game = Running();
    game->m_input_guard = 0;
    game->Finish("win");
    // The game still holds no capture, so offer the input to it directly.
    Frame(500, 500, true);
    game->ProcessInput(cVector3(500, 500, 0), true);
    EXPECT_EQ(game->GetResult(), "win");
}

TEST_F(MiniGameTest, SkipCostsThreeHintsOrTellsThereAreTooFew) {
    struct Case {
        int hints;
        bool cheat;
        bool offered;
        int hints_after;
    };
    for (const Case& c : {Case{3, false, true, 0}, Case{2, false, false, 2}, Case{1, true, true, -2}}) {
        host = FakeHost();
        host.hints = c.hints;
        host.cheat = c.cheat;
        MiniGame* game = Running();
        Skip();
        EXPECT_EQ(host.asked.empty(), !c.offered) << c.hints;
        EXPECT_EQ(host.told.empty(), c.offered) << c.hints;
        InvokeDelegate(host.yes, 0);
        EXPECT_EQ(host.hints, c.hints_after) << c.hints;
        EXPECT_EQ(game->GetResult(), c.offered ? "win" : "wait");
        EXPECT_EQ(host.hint_button_updates, c.offered ? 1 : 0);
        delete game;
    }
}

TEST_F(MiniGameTest, HeroSpeechPausesTheWorkingGame) {
    MiniGame* game = Running();
    host.speaking = true;
    game->UpdateHintPause();
    EXPECT_EQ(game->m_state, FORM_STATE_HELD);
    Frame(0, 0, false);
    EXPECT_EQ(game->m_state, FORM_STATE_HELD);
    host.speaking = false;
    game->UpdateHintPause();
    EXPECT_EQ(game->m_state, FORM_STATE_WORKING);
}

// The speech window takes the input while the hero speaks and lets go of its whole chain at the end; the
// game takes the input back when its pause ends.
TEST_F(MiniGameTest, TheGameTakesTheInputBackAfterTheHeroSpoke) {
    MiniGame* game = Running();
    GUIWindow* hints = HeroSpeaksOver(game);
    EXPECT_EQ(user->m_capture, hints);
    GUIWindow::SetCapture(hints, nullptr);
    EXPECT_EQ(user->m_capture, nullptr);
    host.speaking = false;
    game->UpdateHintPause();
    EXPECT_EQ(game->m_state, FORM_STATE_WORKING);
    EXPECT_EQ(user->m_capture, game);

    // A game that has ended takes nothing back.
    host.speaking = true;
    game->UpdateHintPause();
    game->Finish("close");
    host.speaking = false;
    game->UpdateHintPause();
    EXPECT_EQ(user->m_capture, nullptr);
}

TEST_F(MiniGameTest, FactoryMatchesWholeNamesOnly) {
    std::unique_ptr<MiniGame> plain(CreateMiniGame("Clock", user));
    EXPECT_EQ(plain->m_name, "Clock");
    EXPECT_EQ(dynamic_cast<MiniGameDocument*>(plain.get()), nullptr);

    std::unique_ptr<MiniGame> letter(CreateMiniGame("letter", user));
    ASSERT_NE(dynamic_cast<MiniGameDocument*>(letter.get()), nullptr);
    EXPECT_EQ(letter->m_name, "text");
}

TEST_F(MiniGameTest, ADocumentIsDoneOnceClosedAndSharesItsResult) {
    std::unique_ptr<MiniGame> letter(CreateMiniGame("letter", user));
    EXPECT_FALSE(letter->IsWon());
    letter->Show();
    EXPECT_FALSE(host.exit_on);
    letter->Finish("win");
    EXPECT_EQ(letter->GetResult(), "close");
    EXPECT_TRUE(letter->IsWon());
    std::unique_ptr<MiniGame> journal(CreateMiniGame("journal", user));
    EXPECT_TRUE(journal->IsWon());
}

// The guard counts the dispatches after the game was shown, and the speech window takes them while the
// hero speaks: the first click after the last phrase belongs to the game.
TEST_F(MiniGameTest, TheFirstClickAfterTheHeroSpokeIsTheGames) {
    MiniGame* game = Running();
    GUIWindow* hints = HeroSpeaksOver(game);
    Click(500, 500); // read by the speech window
    EXPECT_EQ(game->GetResult(), "wait");
    // The last phrase's click ends the speech after the frame's input; the location has not yet let
    // the game go on when the next click comes.
    GUIWindow::SetCapture(hints, nullptr);
    host.speaking = false;
    Click(500, 500);
    EXPECT_EQ(game->GetResult(), "close");
}
