/*
 * Adds a checked flag to the button, flipped by a completed click.
 */
#include "gui/include/guicheckbox.h"

#include "engine/core/property.h"

GUICheckBox::GUICheckBox(const std::string& name, GUIWindow* parent) : GUIButton(name, parent) {
    BindBoolProperty(m_properties, "checked", &m_checked);
}

bool GUICheckBox::ProcessInput(const cVector3& point, bool button) {
    // Inverted first, so that the GUI_EVENT_CLICK handler reads the new value.
    const GUIWindowGuard self(this);
    m_checked = !m_checked;
    const bool result = GUIButton::ProcessInput(point, button);
    if (!self.Alive())
        return true;
    // Only the click path sets m_input_taken; after hovering, pressing or disabled input the flip
    // is undone.
    if (!m_input_taken)
        m_checked = !m_checked;
    return result;
}
