// ComicsWindow: one comics sequence over the game. Its form plays the "working" animation (the panels),
// then the prompt "HIT_MOUSE_BUTTON_TO_CONTINUE" fades in and the window waits for a button or a key
// before it closes. The owner deletes it once it is hidden again.
#pragma once

#include "gui/include/guiformwindow.h"

#include <string>

class GUIStatic;

class ComicsWindow : public GUIFormWindow {
public:
    // Named "comics", under parent ("user" when null), with the named form attached. Close at once: the
    // press closes without fading out. Click skips: a click before the prompt moves the panels on
    // instead of closing the window.
    ComicsWindow(const std::string& form, bool close_at_once, GUIWindow* parent, bool click_skips);

    // Takes the parent's input; remembers who held it.
    void Show() override;
    // Gives the input back to the window that held it.
    void Hide() override;
    bool ProcessInput(const cVector3& point, bool button) override;
    // The prompt fades in once the panels have played; true when the press has closed the window.
    bool IsWorkingDone(float dt) override;

    bool m_pressed = false;
    bool m_prompt_shown = false;
    bool m_close_at_once = false;
    bool m_click_skips = false;
    float m_fade = 1.0f;
    GUIStatic* m_press_key = nullptr; // a child
    GUIWindow* m_previous_capture = nullptr;

private:
    // The panels have played: the working state started an animation that has ended, or started none.
    bool PanelsPlayed() const;
};
