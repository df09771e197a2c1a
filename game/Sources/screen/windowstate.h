// cWindowState: a screen state that shows one form window. The window is hidden while the state is not
// current, shown when it enters and hidden (with its disappear animation) when it leaves; the window asks
// for the state that replaces this one through its m_next_state.
#pragma once

#include "game/Sources/screen/gamestate.h"

class cWindowState : public cGameState {
public:
    // Hides the window at once.
    cWindowState(GUIFormWindow* window, const cGameStateOwner& owner);

    bool IsValid() const override { return m_window != nullptr; }
    // The child, then the switch the window asks for through the owner.
    void Update(float dt) override;
    // The window's Show, which also clears its request.
    void OnEnter() override;
    // The window's Hide.
    void OnLeave() override;
    // Takes the window and hides it at once.
    void SetWindow(GUIFormWindow* window) override;

    GUIFormWindow* m_window = nullptr; // not owned

private:
    void HideAtOnce();
};
