#include "game/menus/fadewindow.h"

#include "game/menus/logowindow.h"
#include "game/menus/messagebox.h"
#include "gui/include/guidrawgroup.h"
#include "gui/include/guiformresource.h"
#include "gui/sources/gui_fixture.h"
#include "gui/sources/resources/scene_fixture.h"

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

namespace {

// The cover as the game has it: one model whose fade in and out take 0.4 s each.
const char* const COVER_FORM = R"(<list>
  <resource name="gui\windows\fade" type="form">
    <models>
      <model name="cover" order="0">
        <state name="appear" frames="0 1" speed="0.4"/>
        <state name="disappear" frames="0 1" speed="0.4"/>
      </model>
    </models>
    <form><window name="cover" model="cover"/></form>
  </resource>
</list>)";

// Records, for each delegate, the frame it ran in.
struct CoverSteps {
    int* now = nullptr;
    std::vector<std::string> calls;
    void OnNearlyCovered(uintptr_t) { calls.push_back("nearly " + std::to_string(*now)); }
    void OnCovered(uintptr_t) { calls.push_back("covered " + std::to_string(*now)); }
};

} // namespace

class FadeWindowCoverTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        WriteFile("data/gui/windows/fade.resource", COVER_FORM);
        std::filesystem::create_directories(m_scratch.System("data/gui/windows/fade"));
        ASSERT_TRUE(WriteModelListFile(MorphTriangle(), m_scratch.System("data/gui/windows/fade/cover.mlf")));
        m_manager->AddGroup("data");
    }
    // Frames of the given lengths, each the GUI update and then the advance of the visible cover, until
    // the cover has gone; the delegates' calls with their frames (counted from 1).
    std::vector<std::string> Run(const std::vector<float>& frames, bool with_nearly = true) {
        int frame = 0;
        CoverSteps steps;
        steps.now = &frame;
        auto* fade = new FadeWindow(
            cDelegatePtr(new cMethodDelegate<CoverSteps>(&steps, &CoverSteps::OnCovered)), "loading",
            "gui\\windows\\fade",
            with_nearly ? cDelegatePtr(new cMethodDelegate<CoverSteps>(&steps, &CoverSteps::OnNearlyCovered))
                        : cDelegatePtr());
        fade->Show();
        for (const float dt : frames) {
            ++frame;
            if (!user->FindChild("loading"))
                break;
            user->Update();
            if (!user->FindChild("loading"))
                break;
            for (ModelInstance* model : fade->m_form->m_instances)
                if (model->IsVisible())
                    model->m_player.Advance(dt);
        }
        return steps.calls;
    }
};

// The nearly-covered delegate runs once, at the first update with at most 0.1 s of the fade in left,
// before the covered one, which keeps the frame it had without it.
TEST_F(FadeWindowCoverTest, TheNearlyCoveredDelegateRunsOnceInTheFadeInsLastTenthOfASecond) {
    const std::vector<float> even(20, 0.08f);
    // 0.32, 0.24, 0.16, 0.08 s left after the advances of frames 1 to 4 (and a rounding's worth after
    // frame 5's).
    EXPECT_EQ(Run(even), (std::vector<std::string>{"nearly 5", "covered 8"}));
    EXPECT_EQ(Run(even, false), (std::vector<std::string>{"covered 8"}));
    // A long first frame (a stall after the click) leaves less than the lead at once.
    std::vector<float> stalled(20, 0.08f);
    stalled[0] = 0.35f;
    EXPECT_EQ(Run(stalled), (std::vector<std::string>{"nearly 2", "covered 4"}));
    // Still more than the lead left after 0.28 s; at most 0.1 s from 0.32 s on.
    EXPECT_EQ(Run({0.14f, 0.14f, 0.04f, 0.04f, 0.08f, 0.08f, 0.08f, 0.08f}),
              (std::vector<std::string>{"nearly 4", "covered 7"}));
}
