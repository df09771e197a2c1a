#include "game/Sources/journal/comicswindow.h"

#include "gui/include/guistatic.h"
#include "gui/sources/gui_fixture.h"

#include <gtest/gtest.h>

// The forms are missing here, so no animation plays: the prompt comes with the first working frame.
class ComicsWindowTest : public GUITest {
protected:
    ComicsWindow* Shown(bool close_at_once, bool click_skips) {
        auto* comics = new ComicsWindow("gui\\comics\\none", close_at_once, nullptr, click_skips);
        comics->Show();
        return comics;
    }
    // One frame of the window alone: the input system's poll, its input with the button, its update.
    void Step(ComicsWindow* comics, bool button, bool update = true) {
        if (button)
            mouse.PressButton(MOUSE_LEFT);
        else
            mouse.ReleaseButton(MOUSE_LEFT);
        cInputSystem::Instance()->Update();
        comics->ProcessInput(cVector3(10, 10, 0), button);
        comics->m_press_key->m_text_dirty = false; // no fonts here
        if (update)
            comics->Update();
    }
    // A click that reaches the window before it has left its appear state.
    void ClickEarly(ComicsWindow* comics) {
        Step(comics, false, false);
        Step(comics, true, false);
    }
};

TEST_F(ComicsWindowTest, PromptThenPressCloses) {
    ComicsWindow* comics = Shown(true, true);
    EXPECT_EQ(user->m_capture, comics);
    for (int i = 0; i < 3; ++i)
        Step(comics, false);
    EXPECT_TRUE(comics->m_prompt_shown);
    EXPECT_EQ(comics->m_state, FORM_STATE_WORKING);
    Step(comics, true); // a held button counts as the press
    EXPECT_EQ(comics->m_state, FORM_STATE_DISAPPEAR);
}

TEST_F(ComicsWindowTest, WithoutCloseAtOnceTheWindowFadesOutOverOneSecond) {
    ComicsWindow* comics = Shown(false, true);
    for (int i = 0; i < 3; ++i)
        Step(comics, false);
    comics->m_pressed = true;
    EXPECT_FALSE(comics->IsWorkingDone(0.5f));
    EXPECT_FLOAT_EQ(comics->m_fade, 0.5f);
    EXPECT_TRUE(comics->IsWorkingDone(0.5f));
}

TEST_F(ComicsWindowTest, ClickBeforeThePromptSkipsOrCloses) {
    ComicsWindow* skipping = Shown(true, true);
    GUIWindow* panel = Quad("panel", skipping, 0, 0, 10, 10);
    const struct { float before, after; } times[] = {{20, 40}, {5, 20}, {0, 20}};
    for (const auto& t : times) {
        panel->m_visual.m_main->m_player.m_time = t.before;
        ClickEarly(skipping);
        EXPECT_FLOAT_EQ(panel->m_visual.m_main->m_player.m_time, t.after) << t.before;
    }
    EXPECT_EQ(skipping->m_state, FORM_STATE_APPEAR);

    // The credits close on the first click, before any prompt.
    ComicsWindow* credits = Shown(true, false);
    ClickEarly(credits);
    EXPECT_EQ(credits->m_state, FORM_STATE_DISAPPEAR);
}
