// MiniGameClock ("clock"): a dial with a minute hand and an hour hand that the player drags around while a
// spring sound plays. A hand's value (0 to 100 per turn, 0 at twelve) is the time of its model's animation
// "move". The game is won when the minute hand stands at twelve and the hour hand at seven. No skip.
#pragma once

#include "game/minigames/minigame.h"

class cSoundResource;

class MiniGameClock : public MiniGame {
public:
    explicit MiniGameClock(GUIWindow* parent);
    ~MiniGameClock() override;

    // No hand held; the hands keep their values. No skip.
    void Show() override;
    // A press takes the hand under the cursor (see HandAt), a release lets it go, a held hand follows the
    // cursor.
    bool ProcessInput(const cVector3& point, bool button) override;
    // Every sound stops with the game.
    void Finish(const std::string& result) override;

    // One drag step of the held hand to point: its value turns by one and a half times the cursor's angle
    // around the hand, both values are tested for the win, and the hand shows its value.
    void DragHand(const cVector3& point, float& value);
    // A value turned by a drag step: clockwise raises it; kept within 0 to 100.
    static float TurnValue(float value, float turn);
    // The minute hand at twelve and the hour hand at seven.
    static bool IsSolved(float minute, float hour);
    // The hand a press at point takes: the one under it; where both are, the one nearest the pointer's
    // angle, and the hour hand where they lie together unless the pointer is beyond the hour hand's tip.
    GUIWindow* HandAt(const cVector3& point) const;
    // Of two hands under the pointer, the hour hand is taken: the pointer at turn (0 to 1 clockwise from
    // twelve) and distance from the centre, the hour hand reaching hour_reach, the hands at their values.
    static bool TakesHourHand(float turn, float distance, float hour_reach, float minute, float hour);

    GUIWindow* m_minute_hand = nullptr;
    GUIWindow* m_hour_hand = nullptr;
    GUIWindow* m_dragged = nullptr;
    cVector3 m_last_point;
    cSoundResource* m_spring = nullptr;
    float m_minute = 0.0f;
    float m_hour = 0.0f;
};
