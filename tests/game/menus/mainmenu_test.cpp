/*
 * Runs the main menu inside a window state, with its profile list in a scratch directory. Entering
 * the state asks for a first name or picks a listed profile; later updates write the greeting,
 * blink the eyes and delete closed credits. Tests press buttons with Click, let the GUI run with
 * Updates, and read the outcome from the profile list, the labels and the dialogs' states. The
 * hover sequence that opens the credits is stepped directly, without input. The last two tests
 * need no menu window: they cover taking an address from a link file and passing it to the
 * launcher.
 */
#include "game/menus/gamemainmenu.h"

#include "engine/core/log/config.h"
#include "engine/core/timermanager.h"
#include "game/Sources/journal/comicswindow.h"
#include "game/Sources/profile/playerprofile.h"
#include "game/Sources/profile/profileformat.h"
#include "game/Sources/profile/profilelist.h"
#include "game/Sources/profile/profilesystem.h"
#include "game/Sources/screen/windowstate.h"
#include "game/menus/dialog_forms_fixture.h"
#include "game/menus/gameentername.h"
#include "game/menus/messagebox.h"
#include "gui/include/guieditbox.h"
#include "gui/include/guistatic.h"
#include "gui/sources/application.h"
#include "gui/sources/resources/scene_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The menu with its greeting, the eyes and two buttons, and the dialogs without animations.
const std::string FORMS = R"(<list>
  <resource name="gui\windows\main_menu" type="form">
    <form><static name="profile"/><window name="eyes"/><button name="start_game_btn"/><button name="exit_btn"/></form>
  </resource>)" + YES_NO_DIALOG_FORM +
                          OK_DIALOG_FORM + NAME_DIALOG_FORM + "\n</list>";

struct NewGame {
    int calls = 0;
    void OnNewGame(uintptr_t) { ++calls; }
};

} // namespace

class MainMenuTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        WriteFile("data/gui/forms.resource", FORMS);
        m_manager->AddGroup("data");
        ProfileSystem::Instance()->Init(new GameProfileFormat(ProgramPath(m_scratch.System("user"))));
        profiles = ProfileSystem::Instance()->GetProfileList();
        // The state has to exist before the menu, whose constructor takes a pointer to it;
        // SetWindow then ties the menu to the state.
        owner = std::make_unique<cWindowState>(nullptr, cGameStateOwner());
        menu = new GameMainMenu(owner.get());
        owner->SetWindow(menu);
    }
    void TearDown() override {
        owner.reset();
        SceneTest::TearDown();
    }
    // GUI updates without input: statics have no fonts here, so their layout is skipped.
    void Updates(int count) {
        // The flags are cleared before each update rather than once, because an update can set a
        // label's text again.
        for (int i = 0; i < count; ++i) {
            SkipLayout(user);
            user->Update();
        }
    }
    // Visits the window itself and then its whole subtree; the cast gives null for anything that
    // is not a static, so other windows are left alone.
    static void SkipLayout(GUIWindow* window) {
        if (auto* label = dynamic_cast<GUIStatic*>(window))
            label->m_text_dirty = false;
        for (GUIWindow* child : window->m_children)
            SkipLayout(child);
    }
    std::u16string Greeting() const { return static_cast<GUIStatic*>(menu->FindChild("profile"))->GetText(); }

    ProfileList* profiles = nullptr;
    std::unique_ptr<cWindowState> owner;
    GameMainMenu* menu = nullptr;
};

TEST_F(MainMenuTest, FirstProfileLoopAsksAgainAfterNoAndCreatesTheTypedName) {
    // The profile list is empty here, so entering the state opens the name dialog.
    owner->OnEnter();
    GameEnterName* dialog = GameEnterName::Existing();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->m_effective_visible);

    // Cancel asks whether to leave; "no" brings the name dialog back once it has finished closing.
    Click(dialog, "cancel_btn");
    YesNoMessageBox* question = YesNoMessageBox::Existing();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->m_effective_visible);
    Click(question, "no");
    Updates(4);
    EXPECT_TRUE(dialog->m_effective_visible);
    EXPECT_EQ(dialog->m_state, FORM_STATE_WORKING);

    // Typed as it is: the backslash and n stay two characters; the greeting follows in the next update.
    static_cast<GUIEditBox*>(dialog->FindChild("edit_box_name"))->SetText(u"Ann\\n");
    Click(dialog, "ok_btn");
    ASSERT_NE(profiles->m_current, nullptr);
    EXPECT_EQ(profiles->m_current->m_name, u"Ann\\n");
    Updates(1);
    EXPECT_EQ(Greeting(), u" Ann\\n!"); // no text table: empty welcome texts, and "!" for the empty ending

    // "yes" to the exit question ends the program.
    Click(menu, "exit_btn");
    // The box found earlier also asks the exit question, so the same pointer answers both.
    Click(question, "yes");
    EXPECT_TRUE(cApplication::Instance()->m_quit);
}

TEST_F(MainMenuTest, GreetingIsWrittenOncePerChangeAndFollowsARename) {
    ASSERT_NE(profiles->AddProfile(u"Ann"), nullptr);
    ASSERT_TRUE(profiles->SetCurrentProfile(u"Ann"));
    owner->OnEnter();
    Updates(1);
    EXPECT_EQ(Greeting(), u" Ann!");
    // A marker the menu would never write: if it survives two updates, the greeting was not
    // written again without a change.
    static_cast<GUIStatic*>(menu->FindChild("profile"))->SetText(u"untouched");
    Updates(2);
    EXPECT_EQ(Greeting(), u"untouched");
    // The new name comes first and the old one second.
    ASSERT_TRUE(profiles->RenameProfile(u"Bea", u"Ann"));
    Updates(1);
    EXPECT_EQ(Greeting(), u" Bea!");
}

TEST_F(MainMenuTest, ProfilesWithoutACurrentOneGiveTheFirstAndNoGameStartsWithoutAPlayer) {
    NewGame game;
    menu->BindEvent(MainMenu::EVENT_NEW_GAME, cDelegatePtr(new cMethodDelegate<NewGame>(&game, &NewGame::OnNewGame)));
    ASSERT_NE(profiles->AddProfile(u"Zoe"), nullptr);
    ASSERT_NE(profiles->AddProfile(u"Bob"), nullptr);
    ASSERT_EQ(profiles->m_current, nullptr);
    // Without a current profile the start button asks for one instead of starting.
    Click(menu, "start_game_btn");
    EXPECT_EQ(game.calls, 0);
    // Zoe was added first, yet Bob becomes current: the first profile is the first in the list's
    // order, not in the order of adding.
    owner->OnEnter();
    ASSERT_NE(profiles->m_current, nullptr);
    EXPECT_EQ(profiles->m_current->m_name, u"Bob");
    Click(menu, "start_game_btn");
    EXPECT_EQ(game.calls, 1);
}

TEST_F(MainMenuTest, ANameGivingAListedProfilesFileNameIsRefusedWithAMessage) {
    // U+01C2 and U+0400 "2" both make the file name "102450.prf".
    ASSERT_NE(profiles->AddProfile(u"f\u01C2"), nullptr);
    // The file name strings together the decimal codes of the characters: f is 102 and U+01C2 is
    // 450, while U+0400 is 1024 and the digit 2 is 50, so both names give 102450.
    GameEnterName::Show(u"", u"", u"\u04002", cDelegatePtr(), cDelegatePtr());
    GameEnterName* dialog = GameEnterName::Existing();
    Click(dialog, "ok_btn");
    // The dialog was shown with empty delegates, so its ok button only closes it; the menu's
    // handler is called by hand with the dialog as its argument.
    menu->OnNewProfileAccepted(reinterpret_cast<uintptr_t>(dialog));
    EXPECT_EQ(profiles->FindProfile(u"\u04002"), nullptr);
    EXPECT_EQ(profiles->m_profiles.size(), 1u);
    ASSERT_NE(OkMessageBox::Existing(), nullptr);
    EXPECT_TRUE(OkMessageBox::Existing()->m_effective_visible);
}

TEST_F(MainMenuTest, CreditsOpenAfterThreePassesInOrder) {
    // Each row: the hovered positions of successive frames, and the frame (0-based) that opens the credits.
    const struct {
        const char* name;
        std::vector<int> hovered;
        int opens;
    } cases[] = {
        {"three passes", {1, 2, 3, 1, 2, 3, 1, 2, 3}, 8},
        {"leaving between steps", {1, 0, 2, 0, 3, 0, 1, 2, 0, 3, 1, 0, 2, 3}, 13},
        {"staying on one counts once", {1, 1, 2, 2, 3, 3, 1, 2, 3, 1, 2, 3}, 11},
        {"exit first counts nothing", {3, 1, 2, 3, 1, 2, 3, 1, 2}, -1},
        {"back from options resets, then the same element starts again", {1, 2, 1, 1, 2, 3, 1, 2, 3, 1, 2, 3}, 11},
        {"back from options, then away and back", {1, 2, 1, 0, 1, 2, 3, 1, 2, 3, 1, 2, 3}, 12},
    };
    // Opening takes nine steps in order, 1, 2, 3 three times over. In the first row with options,
    // the 1 at index 2 comes where 3 was due and only resets; the 1 at index 3 starts afresh, and
    // nine steps from there end at index 11. In the row with the exit first, the leading 3 is
    // ignored and eight steps follow, one too few.
    for (const auto& c : cases) {
        menu->ResetSequence();
        int opened = -1;
        // Keeps the first frame that opens the credits; -1 remains if none does.
        for (size_t i = 0; i < c.hovered.size(); ++i)
            if (menu->StepSequence(c.hovered[i]) && opened < 0)
                opened = static_cast<int>(i);
        EXPECT_EQ(opened, c.opens) << c.name;
    }
}

TEST_F(MainMenuTest, ClosedCreditsAreDeletedByTheMenu) {
    owner->OnEnter();
    menu->OpenCredits();
    ASSERT_NE(menu->m_credits, nullptr);
    EXPECT_EQ(menu->m_credits->m_parent, menu);
    EXPECT_TRUE(menu->m_credits->m_shown);
    Updates(2);
    ASSERT_NE(menu->m_credits, nullptr);
    menu->m_credits->Hide();
    // The menu deletes the window during its own update, not inside Hide, so a saved pointer to
    // the credits must not be used after this.
    Updates(1);
    EXPECT_EQ(menu->m_credits, nullptr);
    EXPECT_EQ(menu->FindChild("comics"), nullptr);

    // Closed through the prompt, the form runs to its hidden state without Hide: deleted all the same,
    // and the menu has its input back.
    GUIWindow* const held = menu->m_capture;
    menu->OpenCredits();
    EXPECT_EQ(menu->m_capture, menu->m_credits);
    menu->m_credits->SetState(FORM_STATE_HIDDEN);
    Updates(1);
    EXPECT_EQ(menu->m_credits, nullptr);
    EXPECT_EQ(menu->m_capture, held);
}

TEST_F(MainMenuTest, EyesShowForAThirdOfASecondAndHideForFiveToNine) {
    owner->OnEnter();
    cTimerManager::Instance()->m_frame_time = 0.05f;
    GUIWindow* eyes = menu->FindChild("eyes");
    std::vector<bool> shown;
    // 600 frames of 0.05 s make 30 s, enough for several blinks even when each pause lasts nine
    // seconds.
    for (int i = 0; i < 600; ++i) {
        Updates(1);
        shown.push_back(eyes->m_effective_visible);
    }
    // Runs of one look, in frames of 0.05 s, between the first toggle and the last.
    std::vector<std::pair<bool, int>> runs;
    // A change of look starts a new run and a repeat lengthens the last one: hidden, hidden, shown
    // becomes (false, 2), (true, 1).
    for (bool look : shown)
        if (runs.empty() || runs.back().first != look)
            runs.push_back({look, 1});
        else
            ++runs.back().second;
    ASSERT_GE(runs.size(), 4u);
    EXPECT_FALSE(runs.front().first); // the first update hides them
    // The first and last runs are left out because the recording may cut them short.
    for (size_t i = 1; i + 1 < runs.size(); ++i) {
        const float seconds = static_cast<float>(runs[i].second) * 0.05f;
        // A third of a second is passed on the seventh frame, 7 * 0.05 = 0.35; the tolerance
        // allows one frame either way.
        if (runs[i].first)
            EXPECT_NEAR(seconds, 0.35f, 0.051f);
        else
            EXPECT_TRUE(seconds >= 5.0f && seconds <= 9.1f) << seconds;
    }
}

TEST(LinkFile, OnlyAnHttpAddressIsTaken) {
    const struct {
        const char* text;
        const char* url;
    } cases[] = {
        {"[InternetShortcut]\r\nURL=https://example.org/game\r\n", "https://example.org/game"},
        {"[InternetShortcut]\nURL=http://example.org\n", "http://example.org"},
        {"[InternetShortcut]\nURL=file:///etc/passwd\n", ""},
        {"URL=javascript:alert(1)\nURL=https://example.org\n", ""},
        {"[InternetShortcut]\nurl=https://example.org\n", ""},
        {"", ""},
    };
    // The key must be written in capitals, and the first URL line decides: in the fourth row a
    // valid address after a javascript one is not taken.
    for (const auto& c : cases)
        EXPECT_EQ(LinkFileUrl(c.text), c.url) << c.text;
}

TEST_F(MainMenuTest, OpenWithShellHandsTheFilesAddressToTheLauncher) {
    std::vector<std::string> opened;
    SetUrlLauncher([&](const std::string& url) { opened.push_back(url); });
    // Link files are looked up by bare name in this directory, the same one WriteFile fills below.
    cConfig::Instance()->Set("exe_directory", ProgramPath(m_scratch.System("program")));
    WriteFile("program/website.url", "[InternetShortcut]\r\nURL=https://example.org/study\r\n");
    WriteFile("program/play.url", "[InternetShortcut]\r\nURL=ftp://example.org/\r\n");
    OpenWithShell("website.url");
    OpenWithShell("play.url");
    OpenWithShell("missing.url");
    // The launcher refers to the local vector, so it is removed before the vector goes out of
    // scope.
    SetUrlLauncher(nullptr);
    // One entry only: the ftp address and the missing file never reach the launcher.
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/study"});
}
