// MiniGameCircles ("circles"): four rings of a picture, each turned away from home by a random amount. The
// player turns a ring by dragging it around its centre while a stone sound plays. When all four stand at
// home at once they snap exactly into place, every sound stops, and two seconds later the game is won. A
// ring's turn is the time of its model's animation "main", home at 0 and at its end (100 frames per turn).
// The skip stays offered.
#pragma once

#include "game/minigames/minigame.h"

#include <vector>

class cSoundResource;

constexpr int CIRCLE_COUNT = 4;
// Seconds from the snap to the win.
constexpr float CIRCLES_WIN_DELAY = 2.0f;

class MiniGameCircles : public MiniGame {
public:
    explicit MiniGameCircles(GUIWindow* parent);
    ~MiniGameCircles() override;

    // Every ring starts 20 % to 80 % of a turn away from home.
    void Show() override;
    // Until solved: a press takes the ring under the cursor, a release lets it go, a held ring turns.
    bool ProcessInput(const cVector3& point, bool button) override;
    // Snaps the rings when all are home, then wins after the delay.
    bool IsWorkingDone(float dt) override;
    // Every sound stops with the game.
    void Finish(const std::string& result) override;

    // One drag step of the held ring to point.
    void DragCircle(const cVector3& point);
    // A ring's time turned by a drag step: clockwise lowers it; kept within 0 to 100.
    static float TurnValue(float value, float turn);
    // A time within the home ranges of an animation whose end is end.
    static bool IsHome(float time, float end);

    std::vector<GUIWindow*> m_circles;
    GUIWindow* m_dragged = nullptr;
    cVector3 m_last_point;
    bool m_solved = false;
    float m_win_timer = 0.0f;
    cSoundResource* m_stone_sound = nullptr;
};
