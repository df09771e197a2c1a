/*
 * Shows a form as a dialog, switches the pointer between "empty" and "cursor", and hides itself
 * from IsWorkingDone when the animation has run. The constructor records the window in g_logo,
 * which IsShowing reads together with m_shown.
 */
#include "game/menus/logowindow.h"

#include "engine/core/resources/resourcemanager.h"
#include "engine/model/modelinstance.h"
#include "game/menus/messagebox.h"
#include "gui/include/guicursor.h"
#include "gui/include/guiformresource.h"
#include "gui/include/guisystem.h"

namespace {

void SetCursor(const char* name) {
    if (GUISystem* gui = GUISystem::Existing(); gui && gui->m_cursor)
        gui->m_cursor->SetCursor(name);
}

// The logo made last; there is one per process.
LogoWindow* g_logo = nullptr;

} // namespace

LogoWindow::LogoWindow(const std::string& name, const std::string& form) : GUIDialog(name) {
    g_logo = this;
    cGUIFormResource* resource = cResourceManager::Instance()->GetForm(form);
    AttachForm(resource);
    ReleaseResourceRef(resource);
    m_white_background = FindChild("white_background");
    SetCursor("empty");
}

LogoWindow::~LogoWindow() {
    // A later logo may have replaced this one in g_logo, and its entry must stay.
    if (g_logo == this)
        g_logo = nullptr;
}

bool LogoWindow::IsShowing() {
    return g_logo && g_logo->m_shown;
}

bool LogoWindow::IsWorkingDone(float) {
    if (!m_white_background) {
        SetCursor("cursor");
        Hide();
        return true;
    }
    const ModelInstance* model = m_white_background->m_visual.m_main;
    if (!model)
        model = FindModel("white_background");
    // With 100 frames the pointer is still hidden at time 90, since 100 < 100 fails, and returns
    // just after it: at 91 the test is 100 < 101.
    if (model && float(model->m_player.m_frame_count) < model->m_player.m_time + 10.0f)
        SetCursor("cursor");
    if (!m_animation_started || !IsAnimating())
        Hide();
    return false;
}

void LogoWindow::Hide() {
    CloseMessageBoxes();
    GUIDialog::Hide();
    SetCursor("cursor");
}
