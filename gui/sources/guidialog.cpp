#include "gui/include/guidialog.h"

#include "engine/core/timermanager.h"

#include <algorithm>
#include <vector>

namespace {

// The live dialogs (main thread only), so that a destroyed one can be taken out of the others' memory.
// Never destroyed: dialogs still in the window tree are deleted with the singletons at exit, after
// function-local statics are gone.
std::vector<GUIDialog*>& LiveDialogs() {
    static auto* dialogs = new std::vector<GUIDialog*>;
    return *dialogs;
}

// The value moved toward the goal by at most step.
float Approach(float value, float goal, float step) {
    return value < goal ? std::min(value + step, goal) : std::max(value - step, goal);
}

} // namespace

GUIDialog::GUIDialog(const std::string& name) : GUIFormWindow(name, nullptr), m_previous_capture(this) {
    LiveDialogs().push_back(this);
}

GUIDialog::~GUIDialog() {
    std::vector<GUIDialog*>& dialogs = LiveDialogs();
    std::erase(dialogs, this);
    // What this dialog would have given back is what the dialogs shown over it give back now.
    GUIWindow* replacement = m_previous_capture == this ? nullptr : m_previous_capture;
    for (GUIDialog* dialog : dialogs)
        if (dialog->m_previous_capture == this)
            dialog->m_previous_capture = replacement;
}

bool GUIDialog::Update() {
    const GUIWindow* capture = m_parent ? m_parent->m_capture : nullptr;
    const float goal = capture && capture != this ? GUI_DIALOG_DIMMED : 1.0f;
    const cTimerManager* timers = cTimerManager::Instance();
    const float step = GUI_DIALOG_DIM_RATE * (timers ? timers->m_frame_time : 0.0f);
    const float level = Approach(m_color.r, goal, step);
    if (level != m_color.r) {
        m_color = cColor(level, level, level, m_color.a);
        SetColor(level, level, level, m_visual.GetColor().a);
    }
    return GUIFormWindow::Update();
}

void GUIDialog::Show() {
    // Shown twice, the dialog would record itself as the capture to give back and lock the GUI.
    if (m_shown)
        return;
    m_shown = true;
    m_next_state = nullptr;
    SetState(FORM_STATE_APPEAR);
    m_previous_capture = m_parent ? m_parent->m_capture : nullptr;
    SetCapture(this, this);
    m_color = cColor(1.0f, 1.0f, 1.0f, 1.0f);
    SetColor(1.0f, 1.0f, 1.0f, 1.0f);
}

void GUIDialog::Hide() {
    m_shown = false;
    SetState(FORM_STATE_DISAPPEAR);
    if (m_previous_capture != this)
        SetCapture(m_parent, m_previous_capture);
}
