/*
 * Plays a comics form, then shows a prompt and closes after the player presses something. Show
 * resets the flags and takes the input capture, and Hide gives it back. IsWorkingDone raises
 * m_prompt_shown once the panels have played, and ProcessInput sets m_pressed only after that.
 * With both set, the window is done at once or after a fade, depending on m_close_at_once.
 */
#include "game/Sources/journal/comicswindow.h"

#include "engine/core/inputsystem.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/model/modelinstance.h"
#include "gui/include/guiformresource.h"
#include "gui/include/guimodelutil.h"
#include "gui/include/guistatic.h"

#include <algorithm>
#include <cmath>

ComicsWindow::ComicsWindow(const std::string& form, bool close_at_once, GUIWindow* parent, bool click_skips)
    : GUIFormWindow("comics", parent), m_close_at_once(close_at_once), m_click_skips(click_skips) {
    cGUIFormResource* resource = cResourceManager::Instance()->GetForm(form);
    AttachForm(resource);
    ReleaseResourceRef(resource);
    m_press_key = new GUIStatic("press key", this);
    m_press_key->m_local = cMatrix4::Translation(cVector3(0, 10, 0));
    m_press_key->SetAlignment("cb");
    m_press_key->SetProperty("font_id", "13");
    m_press_key->SetProperty("text_id", "HIT_MOUSE_BUTTON_TO_CONTINUE");
    m_press_key->SetVisible(false);
}

void ComicsWindow::Show() {
    m_press_key->SetColor(1, 1, 1, 0);
    m_pressed = false;
    m_prompt_shown = false;
    m_fade = 1.0f;
    m_shown = true;
    SetState(FORM_STATE_APPEAR);
    // Read before SetCapture, so that Hide can put back the holder from before this window.
    m_previous_capture = m_parent ? m_parent->m_capture : nullptr;
    SetCapture(this, this);
}

void ComicsWindow::Hide() {
    m_shown = false;
    SetState(FORM_STATE_DISAPPEAR);
    // If another window has taken the parent's capture meanwhile, it keeps it.
    if (m_parent && m_parent->m_capture == this)
        SetCapture(m_parent, m_previous_capture);
}

// A form without a working animation shows its prompt at once, so the player can always close it.
bool ComicsWindow::PanelsPlayed() const {
    return !m_animation_started || !IsAnimating();
}

bool ComicsWindow::IsWorkingDone(float dt) {
    if (PanelsPlayed()) {
        m_press_key->SetVisible(true);
        const cColor colour = m_press_key->m_visual.GetColor();
        // The prompt fades in by dt: from alpha 0 with steps of 0.25 it is opaque after four
        // calls. A press is accepted from the first of them.
        m_press_key->SetColor(colour.r, colour.g, colour.b, std::clamp(colour.a + dt, 0.0f, 1.0f));
        m_prompt_shown = true;
    }
    if (!m_prompt_shown || !m_pressed)
        return false;
    if (m_close_at_once)
        return true;
    m_fade = std::clamp(m_fade - dt, 0.0f, 1.0f);
    SetColor(1, 1, 1, m_fade);
    return m_fade <= 0.0f;
}

bool ComicsWindow::ProcessInput(const cVector3& point, bool button) {
    const cInputSystem* input = cInputSystem::Instance();
    const bool went_down = LeftButtonWentDown();
    if (m_prompt_shown && !m_pressed) {
        // A button still held from before the prompt counts too, as does its release.
        if (input && (went_down || input->WentUp(INPUT_MOUSE, MOUSE_LEFT) || input->IsDown(INPUT_MOUSE, MOUSE_LEFT) ||
                      input->WentDown(INPUT_MODIFIERS, MODIFIER_ANY_KEY)))
            m_pressed = true;
    } else if (!m_prompt_shown && went_down) {
        if (m_click_skips) {
            // Moves each child's animation to the next multiple of 20: a time of 47 becomes 60,
            // and exactly 40 also becomes 60, so a click always moves forward.
            for (GUIWindow* child : m_children)
                if (ModelInstance* model = child->m_visual.m_main)
                    model->m_player.m_time = (std::floor(model->m_player.m_time / 20.0f) + 1.0f) * 20.0f;
        } else {
            Hide();
        }
    }
    if (!m_effective_visible || m_state == FORM_STATE_HIDDEN)
        return false;
    // Only the working state uses the base handling; while the form appears or disappears the call
    // returns true without it.
    if (m_state == FORM_STATE_WORKING)
        return GUIWindow::ProcessInput(point, button);
    return true;
}
