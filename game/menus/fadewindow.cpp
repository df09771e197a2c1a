#include "game/menus/fadewindow.h"

#include "engine/core/resources/resourcemanager.h"
#include "gui/include/guidrawgroup.h"
#include "gui/include/guiformresource.h"

FadeWindow::FadeWindow(const cDelegatePtr& on_covered, const std::string& name, const std::string& form)
    : GUIDialog(name), m_on_covered(on_covered) {
    cGUIFormResource* resource = cResourceManager::Instance()->GetForm(form);
    AttachForm(resource);
    ReleaseResourceRef(resource);
}

FadeWindow::~FadeWindow() = default;

bool FadeWindow::UpdatePlacement() {
    // The draw order alone: the sibling list is being walked by this very placement pass.
    const GUIDrawGroup* parent = m_draw_group.m_parent;
    if (m_state == FORM_STATE_DISAPPEAR && parent && !parent->m_children.empty() &&
        parent->m_children.back() != &m_draw_group)
        m_draw_group.MoveToBack();
    return GUIDialog::UpdatePlacement();
}

bool FadeWindow::IsWorkingDone(float) {
    // Once only: the delegate may take long, and the window must not call it again.
    const cDelegatePtr covered = std::move(m_on_covered);
    InvokeDelegate(covered, reinterpret_cast<uintptr_t>(&m_next_state));
    MoveToFront(false);
    return true;
}

void FadeWindow::SetState(int32_t state) {
    if (state == FORM_STATE_HIDDEN && m_state == FORM_STATE_DISAPPEAR) {
        delete this;
        return;
    }
    GUIFormWindow::SetState(state);
}
