// MiniGameGridlock ("gridlock"): a sliding-block puzzle. Each board slides along its track, horizontally
// or vertically, and boards block one another. A released board settles on a whole step of its track; the
// game is won two seconds after board 0 reaches the far end of its track.
#pragma once

#include "game/minigames/minigame.h"

#include <vector>

constexpr float GRIDLOCK_WIN_DELAY = 2.0f;

class MiniGameGridlock : public MiniGame {
public:
    explicit MiniGameGridlock(GUIWindow* parent);

    bool ProcessInput(const cVector3& point, bool button) override;
    bool IsWorkingDone(float dt) override;
    void Show() override;
    void Finish(const std::string& result) override;

    // Settles the held board on release: rounded half up, or off the board it then overlaps.
    void SnapBoard();
    // t rounded half up.
    static float RoundHalfUp(float t);

    std::vector<GUIWindow*> m_boards;
    GUIWindow* m_held = nullptr;
    bool m_backward = false;
    bool m_moved = false;
    cVector3 m_last_cursor;
    bool m_solved = false;
    float m_win_delay = GRIDLOCK_WIN_DELAY;

private:
    void DragStep(const cVector3& point);
    // Sets the board's time, within its track, and updates its model so that its box follows.
    void PlaceBoard(GUIWindow* board, float time);
    // The first other board the held one overlaps.
    bool HeldCollides() const;
};
