/*
 * Takes form windows through hidden, appear, working, disappear and back to hidden, with frames
 * played by hand. SetUp writes two forms, one with an animated model and one with a still model;
 * Attached builds a window on either, and Step updates the window before it advances the visible
 * models. Because of that order, a window notices the end of an animation one frame after the
 * advance that finished it. The last tests cover destruction, where child windows, the form
 * reference and the models on screen have to go.
 */
#include "gui/include/guiformwindow.h"

#include "engine/model/modelmanager.h"
#include "engine/render/graphicssystem.h"
#include "gui/include/guiformresource.h"
#include "gui/sources/resources/scene_fixture.h"

#include <gtest/gtest.h>

namespace {

// A form whose one model has the three animations (0.1 s each), one without animations, and one
// window below each.
const char* const FORMS = R"(<list>
  <resource name="gui\anim" type="form">
    <models>
      <model name="panel" speed="0.1">
        <state name="appear" frames="5 6"/>
        <state name="working" frames="5 6"/>
        <state name="disappear" frames="5 6"/>
      </model>
    </models>
    <form><window name="inside"/></form>
  </resource>
  <resource name="gui\still" type="form">
    <models><model name="panel"/></models>
    <form><window name="inside"/></form>
  </resource>
</list>)";

} // namespace

class GUIFormWindowTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        WriteFile("data/gui/forms.resource", FORMS);
        // The folder has to exist before the model file is written into it. Its path repeats the
        // form's name, gui\anim, and the file name is that of the model in the form.
        std::filesystem::create_directories(m_scratch.System("data/gui/anim"));
        ASSERT_TRUE(WriteModelListFile(MorphTriangle(), m_scratch.System("data/gui/anim/panel.mlf")));
        WriteSquare("data/gui/still/panel.mlf");
        m_manager->AddGroup("data");
    }
    GUIFormWindow* Attached(const char* form_name) {
        // The null parent puts the window under user, as the first test checks.
        auto* window = new GUIFormWindow(form_name, nullptr);
        cGUIFormResource* form = m_manager->GetForm(form_name);
        window->AttachForm(form);
        ReleaseResource(form); // the window holds its own reference
        return window;
    }
    // One frame: the GUI update of the window, then the render queue's advance of the visible models.
    static void Step(GUIFormWindow* window, float dt = 0.06f) {
        // The form is read without a null check below, so Step is only for windows that have one.
        // Hidden models are not advanced, as in the render queue.
        window->Update();
        for (ModelInstance* model : window->m_form->m_instances)
            if (model->IsVisible())
                model->m_player.Advance(dt);
    }
};

TEST_F(GUIFormWindowTest, WindowWithoutFormTakesInputUntilAFormIsAttached) {
    auto* window = new GUIFormWindow("bare", nullptr);
    EXPECT_EQ(window->m_parent, user);
    EXPECT_EQ(window->m_state, FORM_STATE_NONE);
    EXPECT_TRUE(window->ProcessInput(cVector3(1, 1, 0), false));
    // Even a null form moves the state from none to hidden, and a hidden window lets input
    // through.
    window->AttachForm(nullptr);
    EXPECT_EQ(window->m_state, FORM_STATE_HIDDEN);
    EXPECT_FALSE(window->ProcessInput(cVector3(1, 1, 0), false));
    EXPECT_FALSE(window->IsModal());
}

TEST_F(GUIFormWindowTest, AnimationsCarryTheFormThroughItsLifeCycle) {
    GUIFormWindow* window = Attached("gui\\anim");
    ASSERT_NE(window->FindChild("inside"), nullptr);
    // Part of the name, here the start of "panel", is enough to find the model.
    ModelInstance* panel = window->FindModel("pan");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(window->m_state, FORM_STATE_HIDDEN);
    EXPECT_FALSE(panel->IsVisible());

    window->Show();
    EXPECT_EQ(window->m_state, FORM_STATE_APPEAR);
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_EQ(panel->m_player.m_name, "appear");
    EXPECT_TRUE(window->ProcessInput(cVector3(1, 1, 0), false)); // swallowed while appearing

    // Each animation ends at its second advance of 0.06 s; the update after it moves the state on.
    std::vector<int32_t> states;
    for (int frame = 0; frame < 12; ++frame) {
        Step(window);
        states.push_back(window->m_state);
    }
    // 2 is appear, 3 working, 4 disappear and 1 hidden. Frames 1 and 2 advance the first animation
    // to 0.12 s, past its 0.1 s; the update in frame 3 sees that and starts working, frame 5
    // disappear, and frame 7 hides the form for good.
    const std::vector<int32_t> expected = {2, 2, 3, 3, 4, 4, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(states, expected);
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_FALSE(window->m_effective_visible);
}

TEST_F(GUIFormWindowTest, LoopedWorkingAnimationKeepsTheFormWorking) {
    GUIFormWindow* window = Attached("gui\\anim");
    window->Show();
    for (int frame = 0; frame < 3; ++frame)
        Step(window);
    ASSERT_EQ(window->m_state, FORM_STATE_WORKING);
    // The loop is set once working has begun. The 20 frames that follow last 1.2 s, twelve times
    // the animation, which would otherwise have led to disappear.
    window->LoopAnimation("working");
    for (int frame = 0; frame < 20; ++frame)
        Step(window);
    EXPECT_EQ(window->m_state, FORM_STATE_WORKING);
    window->Hide();
    EXPECT_EQ(window->m_state, FORM_STATE_DISAPPEAR);
}

TEST_F(GUIFormWindowTest, FormWithoutAnimationsLeavesAppearAtTheSecondUpdateAndStaysWorking) {
    GUIFormWindow* window = Attached("gui\\still");
    // The pointer only has to differ from null and must not be followed, as it does not point to a
    // cGameState. Show is expected to clear it.
    window->m_next_state = reinterpret_cast<cGameState*>(window); // any request
    window->Show();
    EXPECT_EQ(window->m_next_state, nullptr);
    // With no animation to wait for, appear still lasts through one update. Working, in contrast,
    // does not end by itself here, so the form stays until Hide is called.
    Step(window);
    EXPECT_EQ(window->m_state, FORM_STATE_APPEAR);
    Step(window);
    EXPECT_EQ(window->m_state, FORM_STATE_WORKING);
    for (int frame = 0; frame < 5; ++frame)
        Step(window);
    EXPECT_EQ(window->m_state, FORM_STATE_WORKING);
    window->Hide();
    Step(window);
    Step(window);
    EXPECT_EQ(window->m_state, FORM_STATE_HIDDEN);
}

// A hidden window is not updated: hiding it again stays in disappear until it is shown.
TEST_F(GUIFormWindowTest, HideOfAHiddenFormWaitsInDisappear) {
    GUIFormWindow* window = Attached("gui\\still");
    window->Hide();
    EXPECT_EQ(window->m_state, FORM_STATE_DISAPPEAR);
    for (int frame = 0; frame < 3; ++frame)
        Step(window);
    EXPECT_EQ(window->m_state, FORM_STATE_DISAPPEAR);
    window->Show();
    EXPECT_EQ(window->m_state, FORM_STATE_APPEAR);
}

// The form's windows show its models; they go before the form releases its instances.
TEST_F(GUIFormWindowTest, DestroyingTheWindowRemovesItsWindowsBeforeTheForm) {
    GUIFormWindow* window = Attached("gui\\anim");
    // The form is read after its window is gone, so the pointer is taken now. Its count is 1
    // because Attached gave back the lookup's reference.
    cGUIFormResource* form = window->m_form;
    form->AddToWindow(window->FindChild("inside"));
    window->Show();
    EXPECT_EQ(form->GetCount(), 1);
    delete window;
    EXPECT_EQ(form->GetCount(), 0);
    EXPECT_TRUE(form->m_instances.empty());
}

TEST_F(GUIFormWindowTest, AShownWindowTakesItsFormsModelsOffTheScreenWhenDestroyed) {
    // While this window holds the form, deleting the other one cannot unload it. The model can
    // then leave the screen only through the destroyed window's own cleanup, and its pointer stays
    // valid for the comparison.
    GUIFormWindow* other = Attached("gui\\still"); // keeps the form loaded, hidden
    other->SetVisible(false);
    GUIFormWindow* shown = Attached("gui\\still");
    shown->SetVisible(true);
    shown->Show();
    ModelInstance* model = shown->m_form->m_instances.front();
    ASSERT_TRUE(graphics->m_model_manager->m_instances.Contains(model));
    delete shown;
    EXPECT_FALSE(graphics->m_model_manager->m_instances.Contains(model));
    delete other;
}
