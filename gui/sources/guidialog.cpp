#include "gui/include/guidialog.h"

GUIDialog::GUIDialog(const std::string& name) : GUIFormWindow(name, nullptr), m_previous_capture(this) {}

void GUIDialog::Show() {
    // Shown twice, the dialog would record itself as the capture to give back and lock the GUI.
    if (m_shown)
        return;
    m_shown = true;
    m_next_state = nullptr;
    SetState(FORM_STATE_APPEAR);
    m_previous_capture = m_parent ? m_parent->m_capture : nullptr;
    SetCapture(this, this);
    SetColor(1.0f, 1.0f, 1.0f, 1.0f);
}

void GUIDialog::Hide() {
    m_shown = false;
    SetState(FORM_STATE_DISAPPEAR);
    if (m_previous_capture != this)
        SetCapture(m_parent, m_previous_capture);
}
