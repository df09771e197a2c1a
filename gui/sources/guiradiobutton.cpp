/*
 * A button that stays checked until a sibling is chosen: taking input checks it and sets "radio"
 * to false on its siblings.
 */
#include "gui/include/guiradiobutton.h"

#include "engine/core/propertyaccessor.h"
#include "gui/sources/guiwidgetutil.h"

GUIRadioButton::GUIRadioButton(const std::string& name, GUIWindow* parent) : GUIButton(name, parent) {
    RegisterBoolProperty({}, WidgetMethod(this, &GUIRadioButton::SetRadioProperty), m_properties, "radio");
}

bool GUIRadioButton::ProcessInput(const cVector3& point, bool button) {
    const GUIWindowGuard self(this);
    const bool result = GUIButton::ProcessInput(point, button);
    // The click handler may have deleted the button; the input then counts as taken.
    if (!self.Alive())
        return true;
    if (m_input_taken && !m_checked && m_parent)
        SetRadio(true);
    return result;
}

void GUIRadioButton::SetRadio(bool flag) {
    // Only checking reaches the siblings. They receive false, so the calls end there.
    if (flag)
        SetSiblingsProperty(this, "radio", "false");
    m_checked = flag;
}

void GUIRadioButton::SetRadioProperty(uintptr_t value) {
    SetRadio(WidgetValue<bool>(value));
}
