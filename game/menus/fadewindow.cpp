/*
 * Runs a cover over a screen change: the appear check calls the early delegate when little of the
 * fade is left, the working check calls the covered one, and the step from disappearing to hidden
 * ends in deletion. Both delegates are members moved into a local before they run. The covered one
 * receives the address of m_next_state, so the owner can write the following state during that
 * call.
 */
#include "game/menus/fadewindow.h"

#include "engine/core/resources/resourcemanager.h"
#include "engine/model/modelinstance.h"
#include "gui/include/guidrawgroup.h"
#include "gui/include/guiformresource.h"

#include <algorithm>
#include <cmath>

FadeWindow::FadeWindow(const cDelegatePtr& on_covered, const std::string& name, const std::string& form,
                       const cDelegatePtr& on_nearly_covered)
    : GUIDialog(name), m_on_covered(on_covered), m_on_nearly_covered(on_nearly_covered) {
    cGUIFormResource* resource = cResourceManager::Instance()->GetForm(form);
    AttachForm(resource);
    ReleaseResourceRef(resource);
}

FadeWindow::~FadeWindow() = default;

bool FadeWindow::UpdatePlacement() {
    // The draw order alone: the sibling list is being walked by this very placement pass.
    const GUIDrawGroup* parent = m_draw_group.m_parent;
    // When the cover is already the last child nothing is moved, so the sibling order changes only
    // in a frame that finds another window after it. Without a parent there is no order to change.
    if (m_state == FORM_STATE_DISAPPEAR && parent && !parent->m_children.empty() &&
        parent->m_children.back() != &m_draw_group)
        m_draw_group.MoveToBack();
    return GUIDialog::UpdatePlacement();
}

float FadeWindow::CoverTimeLeft() const {
    float left = 0.0f;
    if (!m_animation_started || !m_form)
        return left;
    for (const ModelInstance* model : m_form->m_instances) {
        const AnimationPlayer& player = model->m_player;
        if (player.m_playing && player.m_rate > 0.0f && std::isfinite(player.m_rate))
            left = std::max(left, player.m_length - player.m_time / player.m_rate);
    }
    return left;
}

bool FadeWindow::IsAppearDone(float dt) {
    if (m_on_nearly_covered && CoverTimeLeft() <= COVER_LEAD) {
        // Once only, like the covered delegate.
        const cDelegatePtr nearly = std::move(m_on_nearly_covered);
        InvokeDelegate(nearly, 0);
    }
    return GUIDialog::IsAppearDone(dt);
}

bool FadeWindow::IsWorkingDone(float) {
    // Once only: the delegate may take long, and the window must not call it again.
    const cDelegatePtr covered = std::move(m_on_covered);
    InvokeDelegate(covered, reinterpret_cast<uintptr_t>(&m_next_state));
    MoveToFront(false);
    return true;
}

void FadeWindow::SetState(int32_t state) {
    // Any other change of state goes on to the base class. Once the object is deleted no member
    // may be touched, hence the immediate return; a caller must not use the window after this call
    // either.
    if (state == FORM_STATE_HIDDEN && m_state == FORM_STATE_DISAPPEAR) {
        delete this;
        return;
    }
    GUIFormWindow::SetState(state);
}
