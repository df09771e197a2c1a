/*
 * Routes state switches to the game object or a parent state, and passes updates down a chain of
 * child states.
 */
#include "game/Sources/screen/gamestate.h"

#include "game/Sources/screen/gamebase.h"

void cGameStateOwner::SwitchTo(cGameState* next) const {
    if (m_game)
        m_game->SetState(next);
    else if (m_state)
        m_state->SetChild(next);
}

cGameState::cGameState(const cGameStateOwner& owner) : m_owner(owner) {}

void cGameState::Update(float dt) {
    if (m_child)
        m_child->Update(dt);
}

void cGameState::SetWindow(GUIFormWindow*) {}

void cGameState::SetChild(cGameState* next) {
    if (next == m_child)
        return;
    if (m_child)
        m_child->OnLeave();
    // The old child has already left here. Storing this as its own child would make Update call
    // itself without end.
    if (next == this) {
        m_child = nullptr;
        return;
    }
    m_child = next;
    if (m_child)
        m_child->OnEnter();
}
