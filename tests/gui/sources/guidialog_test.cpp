#include "gui/include/guidialog.h"

#include "engine/core/timermanager.h"

#include "gui/sources/gui_fixture.h"

#include <gtest/gtest.h>

namespace {

// Takes every input offered to it and counts it.
class Catcher : public GUIWindow {
public:
    using GUIWindow::GUIWindow;
    bool ProcessInput(const cVector3&, bool) override {
        ++m_taken;
        return true;
    }
    int m_taken = 0;
};

} // namespace

class GUIDialogTest : public GUITest {
protected:
    // A dialog without a form, with a catcher inside, shown and updated into its working state.
    GUIDialog* Working(const std::string& name) {
        auto* dialog = new GUIDialog(name);
        dialog->AttachForm(nullptr);
        new Catcher(name + "_inside", dialog);
        dialog->Show();
        dialog->Update();
        dialog->Update();
        EXPECT_EQ(dialog->m_state, FORM_STATE_WORKING);
        return dialog;
    }
    static int Taken(GUIWindow* window, const std::string& name) {
        return static_cast<Catcher*>(window->FindChild(name))->m_taken;
    }
    void Offer() { root->ProcessInput(cVector3(10, 10, 0), false); }
};

TEST_F(GUIDialogTest, ShownDialogTakesAllInputAndGivesItBack) {
    auto* outside = new Catcher("outside", user);
    GUIDialog* dialog = Working("dialog");
    EXPECT_EQ(dialog->m_parent, user);
    Offer();
    EXPECT_EQ(outside->m_taken, 0);
    EXPECT_EQ(Taken(dialog, "dialog_inside"), 1);

    dialog->Hide();
    Offer();
    EXPECT_EQ(outside->m_taken, 1);
    EXPECT_EQ(Taken(dialog, "dialog_inside"), 1);
}

TEST_F(GUIDialogTest, NestedDialogsGiveTheCaptureBackInReverseOrder) {
    auto* outside = new Catcher("outside", user);
    GUIDialog* a = Working("a");
    GUIDialog* b = Working("b");
    Offer();
    EXPECT_EQ(Taken(b, "b_inside"), 1);
    b->Hide();
    Offer();
    EXPECT_EQ(Taken(a, "a_inside"), 1);
    a->Hide();
    Offer();
    EXPECT_EQ(outside->m_taken, 1);
}

// Shown twice, a dialog must not record itself as the capture to give back.
TEST_F(GUIDialogTest, ShowingAShownDialogChangesNothing) {
    auto* outside = new Catcher("outside", user);
    GUIDialog* dialog = Working("dialog");
    dialog->Show();
    EXPECT_EQ(dialog->m_state, FORM_STATE_WORKING);
    dialog->Hide();
    Offer();
    EXPECT_EQ(outside->m_taken, 1);
}

TEST_F(GUIDialogTest, HidingADialogNeverShownLeavesTheCapture) {
    GUIDialog* shown = Working("shown");
    auto* never = new GUIDialog("never");
    never->AttachForm(nullptr);
    never->Hide();
    Offer();
    EXPECT_EQ(Taken(shown, "shown_inside"), 1);
}

TEST_F(GUIDialogTest, ADestroyedDialogIsForgottenByTheDialogsShownOverIt) {
    auto* outside = new Catcher("outside", user);
    // b over a: hiding b would give the capture to a, which is gone; it goes where a would have given it.
    GUIDialog* a = Working("a");
    GUIDialog* b = Working("b");
    delete a;
    b->Hide();
    Offer();
    EXPECT_EQ(outside->m_taken, 1);
    EXPECT_EQ(Taken(b, "b_inside"), 0);

    // c under d under e: d goes, and hiding e gives the capture back to c.
    GUIDialog* c = Working("c");
    GUIDialog* d = Working("d");
    GUIDialog* e = Working("e");
    delete d;
    e->Hide();
    Offer();
    EXPECT_EQ(Taken(c, "c_inside"), 1);
    EXPECT_EQ(Taken(e, "e_inside"), 0);
}

TEST_F(GUIDialogTest, DialogDimsWhileAnotherHoldsTheInput) {
    cTimerManager::Instance()->m_frame_time = 0.05f; // 0.1 of colour per frame
    GUIDialog* under = Working("under");
    GUIWindow* inside = under->FindChild("under_inside");
    auto level = [&] { return under->m_visual.GetColor().r; };
    under->Update();
    EXPECT_FLOAT_EQ(level(), 1.0f) << "bright while it holds the input";

    GUIDialog* over = Working("over");
    const float falling[] = {0.9f, 0.8f, 0.7f, 0.7f};
    for (float expected : falling) {
        under->Update();
        EXPECT_NEAR(level(), expected, 1e-5f);
    }
    EXPECT_NEAR(inside->m_visual.GetColor().g, 0.7f, 1e-5f) << "the children dim with it";
    EXPECT_FLOAT_EQ(under->m_visual.GetColor().a, 1.0f) << "the alpha is left alone";
    over->Update();
    EXPECT_FLOAT_EQ(over->m_visual.GetColor().r, 1.0f);

    over->Hide();
    const float rising[] = {0.8f, 0.9f, 1.0f, 1.0f};
    for (float expected : rising) {
        under->Update();
        EXPECT_NEAR(level(), expected, 1e-5f);
    }
}
