// GUIRadioButton ("radiobutton"): a button that checks itself on a click and unchecks its siblings; the
// radio buttons of one parent form a group.
#pragma once

#include "gui/include/guibutton.h"

class GUIRadioButton : public GUIButton {
public:
    GUIRadioButton(const std::string& name, GUIWindow* parent);

    std::string GetTypeName() const override { return "radiobutton"; }
    // The handler runs before the button is checked.
    bool ProcessInput(const cVector3& point, bool button) override;
    int GetFrame() const override { return CheckedButtonFrame(m_state, m_checked); }

    // True sets every sibling's "radio" to "false" first.
    void SetRadio(bool flag);

    bool m_checked = false;

private:
    void SetRadioProperty(uintptr_t value);
};
