// ISpySearch: the clock and the counters of one i-spy search: the time left with its two-hint phase, the
// penalty of a run of misclicks, the time until the reminder pointer, the objects still to find and
// whether the reward was paid. One value with one writer, the panel's i-spy control; the map and the search
// windows read it through their host (ISpyHost) and report to the host what changes it.
#pragma once
#include <algorithm>

class ISpySearch {
public:
    // Seconds of search time between two reminder pointers.
    static constexpr float REMINDER_TIME = 60.0f;

    int GetItemsLeft() const { return m_items_left; }
    float GetTimeLeft() const { return m_time_left; }
    bool IsTimeUp() const { return m_time_left <= 0.0f; }
    // Above zero while a run of misclicks costs time; clicks in the search windows count for nothing then.
    float GetPenaltyTime() const { return m_penalty_time; }
    bool IsPenaltyRunning() const { return m_penalty_time > 0.0f; }
    // Below zero when the hero owes the reminder pointer.
    float GetReminderTime() const { return m_reminder_time; }
    bool IsWon() const { return m_won; }
    // A won search pays two hints while this holds.
    bool AreTwoHintsOpen() const { return m_two_hints_open; }

    // The hint map opens from the lens button: nothing won yet, no penalty, the reminder from the start.
    void Begin() {
        m_won = false;
        m_penalty_time = 0.0f;
        m_reminder_time = REMINDER_TIME;
    }
    // The search starts with the time of both hints and its objects to find.
    void StartClock(float time, int items) {
        m_two_hints_open = true;
        m_time_left = time;
        m_items_left = items;
    }
    void SetItemsLeft(int items) { m_items_left = items; }
    // One object found: the count stays at zero, and the reminder waits its whole time again.
    void CountFind() {
        m_items_left = std::max(m_items_left - 1, 0);
        RestartReminder();
    }
    void RestartReminder() { m_reminder_time = REMINDER_TIME; }
    void MarkWon() { m_won = true; }
    // A penalty adds its seconds to what is left of the running one.
    void AddPenalty(float seconds) { m_penalty_time = std::max(m_penalty_time, 0.0f) + seconds; }
    void ClearPenalty() { m_penalty_time = 0.0f; }
    void CloseSecondHint() { m_two_hints_open = false; }
    // The clock runs by dt, eleven times as fast under a penalty; true when the penalty ran out in this step.
    bool RunClock(float dt) {
        m_reminder_time -= dt;
        m_time_left -= dt;
        const float penalty_before = m_penalty_time;
        m_penalty_time -= dt;
        if (m_penalty_time > 0.0f) {
            m_time_left -= 10.0f * dt;
            return false;
        }
        return penalty_before > 0.0f;
    }

private:
    int m_items_left = 0; // in the whole search
    float m_time_left = 0.0f;
    float m_penalty_time = 0.0f;
    float m_reminder_time = 0.0f;
    bool m_won = false;
    bool m_two_hints_open = false;
};
