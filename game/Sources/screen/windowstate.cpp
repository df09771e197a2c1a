/*
 * Ties a form window's visibility to its state's entering and leaving, and turns the window's
 * request for another state into a switch made by the owner.
 */
#include "game/Sources/screen/windowstate.h"

#include "gui/include/guiformwindow.h"

cWindowState::cWindowState(GUIFormWindow* window, const cGameStateOwner& owner) : cGameState(owner) {
    m_window = window;
    HideAtOnce();
}

void cWindowState::HideAtOnce() {
    if (!m_window)
        return;
    if (m_window->m_visible)
        m_window->m_visible = false;
    m_window->ApplyVisibility(false);
}

void cWindowState::Update(float dt) {
    cGameState::Update(dt);
    // Kept as the last step, because the switch can run OnLeave on this same state.
    if (m_window && m_window->m_next_state)
        m_owner.SwitchTo(m_window->m_next_state);
}

void cWindowState::OnEnter() {
    if (m_window)
        m_window->Show();
}

void cWindowState::OnLeave() {
    if (m_window)
        m_window->Hide();
}

void cWindowState::SetWindow(GUIFormWindow* window) {
    m_window = window;
    HideAtOnce();
}
