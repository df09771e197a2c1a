// GUICheckBox ("checkbox"): a button that toggles "checked" on each click; the handler sees the new value.
#pragma once

#include "gui/include/guibutton.h"

class GUICheckBox : public GUIButton {
public:
    GUICheckBox(const std::string& name, GUIWindow* parent);

    std::string GetTypeName() const override { return "checkbox"; }
    bool ProcessInput(const cVector3& point, bool button) override;
    int GetFrame() const override { return CheckedButtonFrame(m_state, m_checked); }

    bool m_checked = false;
};
