/*
 * Two plain dialogs, each made by attaching a form and binding its one button to a handler that
 * sets m_next_state to the owner state; neither handler hides its window itself.
 */
#include "game/menus/gamerecords.h"

#include "engine/core/resources/resourcemanager.h"
#include "game/menus/dialogtexts.h"
#include "gui/include/guievents.h"
#include "gui/include/guiformresource.h"

namespace {

void AttachNamedForm(GUIFormWindow* window, const char* name) {
    // GetForm's reference is released here once the window has been given the form.
    cGUIFormResource* form = cResourceManager::Instance()->GetForm(name);
    window->AttachForm(form);
    ReleaseResourceRef(form);
}

} // namespace

GameRecords::GameRecords(cGameState* owner) : GUIDialog("GameRecords"), m_owner(owner) {
    AttachNamedForm(this, "gui\\windows\\records");
    BindChildEvent(this, "ok_btn", GUI_EVENT_CLICK, this, &GameRecords::OnOk);
}

void GameRecords::OnOk(uintptr_t) {
    m_next_state = m_owner;
}

GameHelp::GameHelp(cGameState* owner) : GUIDialog("GameHelp"), m_owner(owner) {
    AttachNamedForm(this, "gui\\windows\\help");
    BindChildEvent(this, "return_btn", GUI_EVENT_CLICK, this, &GameHelp::OnReturn);
}

void GameHelp::OnReturn(uintptr_t) {
    m_next_state = m_owner;
}
