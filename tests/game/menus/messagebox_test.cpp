#include "game/menus/messagebox.h"

#include "game/menus/dialog_forms_fixture.h"
#include "game/menus/gameentername.h"
#include "gui/include/guieditbox.h"
#include "gui/include/guistatic.h"
#include "gui/sources/resources/scene_fixture.h"

#include <gtest/gtest.h>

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
    void UntilHidden(GUIFormWindow* window) {
        for (int i = 0; i < 10 && window->m_state != FORM_STATE_HIDDEN; ++i) {
            for (GUIWindow* child : window->m_children)
                if (auto* label = dynamic_cast<GUIStatic*>(child))
                    label->m_text_dirty = false;
            window->Update();
        }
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
