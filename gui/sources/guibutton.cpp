/*
 * Turns the mouse into a button state, a click event and sounds. ProcessInput derives m_state from
 * the cursor position and the left button, and raises the click when a press that began on the
 * button is released over it. UpdatePlacement then shows that state as the widget's frame.
 * m_pressed and m_previous_hover carry the press and the hover from one ProcessInput call to the
 * next.
 */
#include "gui/include/guibutton.h"

#include "engine/core/inputsystem.h"
#include "engine/core/propertyaccessor.h"
#include "engine/model/modelinstance.h"
#include "gui/include/guievents.h"
#include "gui/include/guimodelutil.h"
#include "gui/include/guisystem.h"
#include "gui/sources/guiwidgetutil.h"

// The state picks the row and checked the column: state 2 gives frame 2 unchecked and 9 checked. A
// state outside 0 to 3 is drawn as state 0.
int CheckedButtonFrame(int state, bool checked) {
    static const int frames[4][2] = {{0, 3}, {1, 8}, {2, 9}, {6, 8}};
    const int row = state >= 0 && state <= 3 ? state : 0;
    return frames[row][checked ? 1 : 0];
}

GUIButton::GUIButton(const std::string& name, GUIWindow* parent) : GUIWindow(name, parent) {
    m_on_click = &AddEvent(GUI_EVENT_CLICK);
    RegisterStringProperty({}, WidgetMethod(this, &GUIButton::SetSelectSoundProperty), m_properties, "select_sound");
    RegisterStringProperty({}, WidgetMethod(this, &GUIButton::SetClickSoundProperty), m_properties, "click_sound");
    SetClickSound(GUI_DEFAULT_CLICK_SOUND);
}

GUIButton::~GUIButton() {
    ReleaseSound(m_click_sound);
    ReleaseSound(m_select_sound);
}

void GUIButton::SetSelectSound(const std::string& name) {
    AssignSound(m_select_sound, name);
}

void GUIButton::SetClickSound(const std::string& name) {
    AssignSound(m_click_sound, name);
}

int GUIButton::GetFrame() const {
    return m_state >= GUI_BUTTON_HOVER && m_state <= GUI_BUTTON_DISABLED ? m_state : GUI_BUTTON_NORMAL;
}

void GUIButton::SetEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    GUIWindow::SetEnabled(enabled);
    if (enabled)
        m_state = m_state == GUI_BUTTON_HOVER ? GUI_BUTTON_HOVER : GUI_BUTTON_NORMAL;
    else
        m_state = GUI_BUTTON_DISABLED;
}

void GUIButton::ApplyVisibility(bool flag) {
    GUIWindow::ApplyVisibility(flag);
    m_state = m_enabled ? GUI_BUTTON_NORMAL : GUI_BUTTON_DISABLED;
}

bool GUIButton::UpdatePlacement() {
    if (!GUIWindow::UpdatePlacement())
        return false;
    SetWidgetFrame(m_visual.m_main, GetFrame());
    return true;
}

bool GUIButton::IsUnderCursor() const {
    if (!m_hover || !m_visual.m_main)
        return false;
    return IsModelUnderCursor(m_visual.m_main);
}

bool GUIButton::ProcessInput(const cVector3& point, bool button) {
    // Cleared before the base class runs, so that a check box reading it after an early return
    // does not see the last click.
    m_input_taken = false;
    if (GUIWindow::ProcessInput(point, button))
        return true;
    if (m_state == GUI_BUTTON_DISABLED)
        return false;
    m_clicked = false;
    bool result = false;
    const cInputSystem* input = cInputSystem::Instance();
    const bool held = input->IsDown(INPUT_MOUSE, MOUSE_LEFT);
    if (IsUnderCursor()) {
        if (LeftButtonWentDown()) {
            m_state = GUI_BUTTON_PRESSED;
            PlaySound(m_click_sound);
            m_pressed = true;
            result = true;
        } else if (!m_pressed || held) {
            // A button held down elsewhere and dragged here looks pressed, but m_pressed stays
            // false, so its release raises no click.
            m_state = held ? GUI_BUTTON_PRESSED : GUI_BUTTON_HOVER;
        } else {
            // The fields are set before the handler runs: it may destroy the button's form.
            m_state = GUI_BUTTON_HOVER;
            m_clicked = true;
            m_input_taken = true;
            m_pressed = false;
            m_previous_hover = m_hover;
            // The handler may delete this button, so only the guard is asked afterwards; true
            // tells the caller that the button is gone.
            const GUIWindowGuard self(this);
            RaiseEvent(*m_on_click);
            return !self.Alive();
        }
    } else {
        m_state = GUI_BUTTON_NORMAL;
        // Leaving the button cancels the press: press, drag off, release, and no click follows.
        m_pressed = false;
    }
    if (m_hover && !m_previous_hover)
        PlaySound(m_select_sound);
    m_previous_hover = m_hover;
    return result;
}

void GUIButton::SetSelectSoundProperty(uintptr_t value) {
    SetSelectSound(WidgetValue<std::string>(value));
}

void GUIButton::SetClickSoundProperty(uintptr_t value) {
    SetClickSound(WidgetValue<std::string>(value));
}
