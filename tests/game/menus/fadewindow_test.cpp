#include "game/menus/fadewindow.h"

#include "game/menus/logowindow.h"
#include "game/menus/messagebox.h"
#include "gui/include/guidrawgroup.h"
#include "gui/sources/gui_fixture.h"

#include <gtest/gtest.h>

namespace {

struct Covered {
    int calls = 0;
    int frame = -1;
    int* now = nullptr;
    void OnCovered(uintptr_t) {
        ++calls;
        frame = *now;
    }
};

// The game's "loading" cover, shown, whose delegate records the frame it ran in.
FadeWindow* ShowFade(Covered& covered, int& frame) {
    covered.now = &frame;
    auto* fade = new FadeWindow(cDelegatePtr(new cMethodDelegate<Covered>(&covered, &Covered::OnCovered)), "loading",
                                "gui\\windows\\fade");
    fade->Show();
    return fade;
}

} // namespace

using FadeWindowTest = GUITest;

// Without a form there are no animations: appear ends at the second update, the delegate runs at the
// next, disappear ends at the one after, and the window is gone.
TEST_F(FadeWindowTest, DelegateRunsOnceWhenCoveredAndTheWindowDeletesItself) {
    int frame = 0;
    Covered covered;
    ShowFade(covered, frame);
    for (frame = 1; frame <= 8 && user->FindChild("loading"); ++frame)
        user->Update();
    EXPECT_EQ(covered.calls, 1);
    EXPECT_EQ(covered.frame, 3);
    EXPECT_EQ(user->FindChild("loading"), nullptr);
    EXPECT_EQ(user->m_capture, nullptr);
}

// A window that the new screen puts in front after the switch, while the cover fades out (the hero's first
// phrase), is drawn under the cover from the frame it came.
TEST_F(FadeWindowTest, TheFadingCoverIsDrawnOverWhatTheNewScreenPutInFront) {
    int frame = 0;
    Covered covered;
    FadeWindow* fade = ShowFade(covered, frame);
    for (frame = 1; frame <= 8 && !covered.calls; ++frame)
        user->Update();
    ASSERT_EQ(fade->m_state, FORM_STATE_DISAPPEAR);
    auto* phrase = new GUIWindow("hint_window", user);
    phrase->MoveToFront(false);
    Place();
    ASSERT_FALSE(user->m_draw_group.m_children.empty());
    EXPECT_EQ(user->m_draw_group.m_children.back(), &fade->m_draw_group) << "the cover is drawn last";
}

TEST_F(FadeWindowTest, AnEmptyDelegateStillFadesAndGoes) {
    auto* fade = new FadeWindow(cDelegatePtr(), "loading", "gui\\windows\\fade");
    fade->Show();
    for (int i = 0; i < 8; ++i)
        user->Update();
    EXPECT_EQ(user->FindChild("loading"), nullptr);
}

TEST_F(FadeWindowTest, LogoWithoutBackgroundClosesOnItsFirstWorkingFrameAndClosesBoxes) {
    auto* logo = new LogoWindow("logo_window", "gui\\windows\\logo_window\\missing");
    EXPECT_FALSE(LogoWindow::IsShowing());
    logo->Show();
    EXPECT_TRUE(LogoWindow::IsShowing()) << "a box opened now would close with the logo";
    OkMessageBox::Show(u"t", u"t");
    ASSERT_TRUE(IsMessageBoxOpen());
    for (int i = 0; i < 3; ++i)
        logo->Update();
    EXPECT_EQ(logo->m_state, FORM_STATE_DISAPPEAR);
    EXPECT_EQ(OkMessageBox::Existing()->m_state, FORM_STATE_DISAPPEAR);
    EXPECT_FALSE(LogoWindow::IsShowing());
    delete logo;
    EXPECT_FALSE(LogoWindow::IsShowing());
}

namespace {

// Counts its updates.
class CountingWindow : public GUIWindow {
public:
    using GUIWindow::GUIWindow;
    bool Update() override {
        ++updates;
        return GUIWindow::Update();
    }
    int updates = 0;
};

// Builds a screen of windows under the fade's parent from inside the fade's update, as the game does.
struct ScreenBuilder {
    GUIWindow* parent = nullptr;
    CountingWindow* built = nullptr;
    void OnCovered(uintptr_t) { built = new CountingWindow("screen", parent); }
};

} // namespace

TEST_F(FadeWindowTest, WindowsMadeAndTheFadesOwnDeletionInsideTheParentsUpdateAreSafe) {
    auto* before = new CountingWindow("before", user);
    ScreenBuilder builder{user};
    auto* fade = new FadeWindow(cDelegatePtr(new cMethodDelegate<ScreenBuilder>(&builder, &ScreenBuilder::OnCovered)),
                                "loading", "gui\\windows\\fade");
    auto* after = new CountingWindow("after", user);
    fade->Show();
    int frames = 0;
    for (; frames < 8 && user->FindChild("loading"); ++frames)
        user->Update();
    ASSERT_NE(builder.built, nullptr);
    EXPECT_EQ(user->FindChild("loading"), nullptr);
    // The siblings live on: the one before updates every frame; the one after waits for the next frame
    // when the child list changed in front of it (the screen built, the fade gone).
    EXPECT_EQ(before->updates, frames);
    EXPECT_GE(after->updates, frames - 2);
    // The windows made by the delegate lie before the fade moved itself to the tail, and live on.
    user->Update();
    EXPECT_GE(builder.built->updates, 1);
}
