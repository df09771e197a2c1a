#include "game/menus/messagebox.h"

#include "game/menus/dialog_forms_fixture.h"
#include "game/menus/dialogkeys.h"
#include "game/menus/dialogtexts.h"
#include "game/menus/gameentername.h"
#include "gui/include/guieditbox.h"
#include "gui/include/guistatic.h"
#include "gui/sources/resources/scene_fixture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The three dialog forms, each without animations: title, text, two continuation lines and buttons.
const std::string FORMS = R"(<list>
  <resource name="gui\windows\ok_small_window" type="form">
    <form>
      <static name="title_text_0"/><static name="main_text_0"/>
      <static name="main_text_1" link="true"/><static name="main_text_2" link="true"/>
      <button name="ok"/>
    </form>
  </resource>
  <resource name="gui\windows\yes_no_small_window" type="form">
    <form>
      <static name="title_text_0"/><static name="main_text_0"/><static name="main_text_1" link="true"/>
      <button name="yes"/><button name="no"/>
    </form>
  </resource>)" + NAME_DIALOG_FORM +
                          "\n</list>";

struct Answers {
    int yes = 0;
    int no = 0;
    std::string name;
    void OnYes(uintptr_t) { ++yes; }
    void OnNo(uintptr_t) { ++no; }
    void OnName(uintptr_t dialog) { name = reinterpret_cast<GUIWindow*>(dialog)->GetProperty("edit_text"); }
    // Asks again from inside the answer: the box is still disappearing, so this is dropped.
    void OnYesAskAgain(uintptr_t) {
        ++yes;
        YesNoMessageBox::Show(u"again", u"again", cDelegatePtr(), cDelegatePtr());
    }
    template <class T> static cDelegatePtr Bind(T* target, void (T::*method)(uintptr_t)) {
        return cDelegatePtr(new cMethodDelegate<T>(target, method));
    }
};

std::u16string TextOf(GUIWindow* dialog, const char* name) {
    return static_cast<GUIStatic*>(dialog->FindChild(name))->GetText();
}

} // namespace

class MessageBoxTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        WriteFile("data/gui/forms.resource", FORMS);
        m_manager->AddGroup("data");
    }
    // Runs the GUI updates until the window is hidden. The test has no fonts, so the statics' text
    // layout (which would stop the update) is skipped.
    void UntilHidden(GUIFormWindow* window) { UntilState(window, FORM_STATE_HIDDEN); }
    void UntilState(GUIFormWindow* window, int state) {
        for (int i = 0; i < 10 && window->m_state != state; ++i) {
            SkipTextLayout(window);
            window->Update();
        }
    }
    static void SkipTextLayout(GUIWindow* window) {
        for (GUIWindow* child : window->m_children) {
            if (auto* label = dynamic_cast<GUIStatic*>(child))
                label->m_text_dirty = false;
            SkipTextLayout(child);
        }
    }
    // One frame's input with the keys recorded in it (a character, or a key-down's code).
    void KeysFrame(const std::vector<std::pair<bool, uint16_t>>& keys) {
        cApplication* application = cApplication::Instance();
        for (const auto& [is_char, code] : keys)
            application->RecordKey(is_char, code);
        root->ProcessInput(cVector3(0, 0, 0), false);
        application->ClearKeys();
    }
};

TEST_F(MessageBoxTest, ASecondShowWhileOnScreenChangesNothing) {
    Answers answers;
    YesNoMessageBox::Show(u"first", u"text", Answers::Bind(&answers, &Answers::OnYes), cDelegatePtr());
    YesNoMessageBox* box = YesNoMessageBox::Existing();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(IsMessageBoxOpen());
    YesNoMessageBox::Show(u"second", u"text", cDelegatePtr(), Answers::Bind(&answers, &Answers::OnNo));
    EXPECT_EQ(TextOf(box, "title_text_0"), u"first");
    Click(box, "no"); // the first caller's empty on_no: only closes
    EXPECT_EQ(answers.no, 0);
    EXPECT_EQ(box->m_state, FORM_STATE_DISAPPEAR);
    EXPECT_TRUE(IsMessageBoxOpen()); // until the disappear animation has finished
    UntilHidden(box);
    EXPECT_FALSE(IsMessageBoxOpen());
}

TEST_F(MessageBoxTest, AnswerRunsAfterTheBoxStartedClosing) {
    Answers answers;
    YesNoMessageBox::Show(u"title", u"text", Answers::Bind(&answers, &Answers::OnYesAskAgain), cDelegatePtr());
    YesNoMessageBox* box = YesNoMessageBox::Existing();
    Click(box, "yes");
    EXPECT_EQ(answers.yes, 1);
    EXPECT_EQ(TextOf(box, "title_text_0"), u"title"); // the second Show was dropped
    UntilHidden(box);
    // The other box still opens from inside an answer.
    OkMessageBox::Show(u"ok", u"text");
    EXPECT_TRUE(OkMessageBox::Existing()->m_effective_visible);
    CloseMessageBoxes();
    EXPECT_EQ(OkMessageBox::Existing()->m_state, FORM_STATE_DISAPPEAR);
}

TEST_F(MessageBoxTest, AShortTextEmptiesTheContinuationLines) {
    OkMessageBox::Show(u"t", u"long");
    OkMessageBox* box = OkMessageBox::Existing();
    static_cast<GUIStatic*>(box->FindChild("main_text_2"))->SetText(u"left over");
    Click(box, "ok");
    UntilHidden(box);
    OkMessageBox::Show(u"t", u"short");
    EXPECT_EQ(TextOf(box, "main_text_0"), u"short");
    EXPECT_EQ(TextOf(box, "main_text_2"), u"");
}

TEST_F(MessageBoxTest, CloseWithNoBoxEverShownDoesNothing) {
    CloseMessageBoxes();
    EXPECT_FALSE(IsMessageBoxOpen());
    EXPECT_EQ(OkMessageBox::Existing(), nullptr);
}

TEST_F(MessageBoxTest, EnterNameEnablesOkOnlyForANonBlankNameAndGivesItAsTyped) {
    Answers answers;
    GameEnterName::Show(u"title", u"text", u"   ", Answers::Bind(&answers, &Answers::OnName), cDelegatePtr());
    GameEnterName* dialog = GameEnterName::Existing();
    ASSERT_NE(dialog, nullptr);
    auto* box = static_cast<GUIEditBox*>(dialog->FindChild("edit_box_name"));
    EXPECT_FALSE(dialog->FindChild("ok_btn")->m_enabled);

    // Typed text is taken as it is: a backslash and n stay two characters.
    box->SetText(u" Ann\\n ");
    EXPECT_TRUE(dialog->FindChild("ok_btn")->m_enabled);
    EXPECT_EQ(TrimName(GameEnterName::TypedName(dialog)), u"Ann\\n");

    // A Show while the dialog is on the screen is dropped, delegates included.
    GameEnterName::Show(u"other", u"text", u"Bob", cDelegatePtr(), cDelegatePtr());
    EXPECT_EQ(box->m_text, u" Ann\\n ");
    Click(dialog, "ok_btn");
    EXPECT_EQ(answers.name, " Ann\\n ");
    EXPECT_EQ(dialog->m_state, FORM_STATE_DISAPPEAR);
}

TEST_F(MessageBoxTest, EnterNameCutsLongNames) {
    GameEnterName::Show(u"t", u"t", std::u16string(80, u'x'), cDelegatePtr(), cDelegatePtr());
    EXPECT_EQ(GameEnterName::TypedName(GameEnterName::Existing()).size(), GAME_NAME_MAX_LENGTH);
}

TEST_F(MessageBoxTest, EnterAndEscapeAnswerTheBoxesAsTheirButtons) {
    struct Case {
        bool yes_no;
        uint16_t key;
        int yes, no;
    };
    const Case cases[] = {
        {true, GUI_KEY_RETURN, 1, 0},
        {true, GUI_KEY_ESCAPE, 0, 1},
        {false, GUI_KEY_RETURN, 0, 0},
        {false, GUI_KEY_ESCAPE, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.yes_no ? "yes/no box, key " : "ok box, key ") << c.key);
        Answers answers;
        GUIDialog* box = nullptr;
        if (c.yes_no) {
            YesNoMessageBox::Show(u"t", u"t", Answers::Bind(&answers, &Answers::OnYes),
                                  Answers::Bind(&answers, &Answers::OnNo));
            box = YesNoMessageBox::Existing();
        } else {
            OkMessageBox::Show(u"t", u"t");
            box = OkMessageBox::Existing();
        }
        // While the box appears a key does nothing.
        KeysFrame({{false, c.key}});
        EXPECT_EQ(box->m_state, FORM_STATE_APPEAR);
        UntilState(box, FORM_STATE_WORKING);
        // A typed character and another key answer nothing.
        KeysFrame({{true, u'y'}, {false, GUI_KEY_BACKSPACE}});
        EXPECT_EQ(box->m_state, FORM_STATE_WORKING);
        KeysFrame({{false, c.key}});
        EXPECT_EQ(box->m_state, FORM_STATE_DISAPPEAR);
        EXPECT_EQ(answers.yes, c.yes);
        EXPECT_EQ(answers.no, c.no);
        UntilHidden(box);
    }
}

TEST_F(MessageBoxTest, EnterTakesTheNameTypedInTheSameFrameAndEscapeCancels) {
    struct Answer {
        std::string accepted;
        int cancelled = 0;
        void OnAccept(uintptr_t dialog) { accepted = reinterpret_cast<GUIWindow*>(dialog)->GetProperty("edit_text"); }
        void OnCancel(uintptr_t) { ++cancelled; }
    } answer;
    const auto show = [&] {
        GameEnterName::Show(u"t", u"t", u"", Answers::Bind(&answer, &Answer::OnAccept),
                            Answers::Bind(&answer, &Answer::OnCancel));
        UntilState(GameEnterName::Existing(), FORM_STATE_WORKING);
    };
    show();
    GameEnterName* dialog = GameEnterName::Existing();
    // No name yet: ok is disabled and Enter does nothing.
    KeysFrame({{false, GUI_KEY_RETURN}});
    EXPECT_EQ(dialog->m_state, FORM_STATE_WORKING);
    EXPECT_EQ(answer.accepted, "");
    // The fixture has no font: the box types a space alone; the name comes in as set text.
    SetWindowText(dialog->FindChild("edit_box_name"), u"Ann");
    KeysFrame({{true, u' '}, {false, GUI_KEY_RETURN}});
    EXPECT_EQ(answer.accepted, "Ann ");
    EXPECT_EQ(answer.cancelled, 0);
    UntilHidden(dialog);

    show();
    KeysFrame({{false, GUI_KEY_ESCAPE}});
    EXPECT_EQ(answer.cancelled, 1);
    EXPECT_EQ(dialog->m_state, FORM_STATE_DISAPPEAR);
}
