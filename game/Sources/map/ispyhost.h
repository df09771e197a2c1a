// ISpyHost: what the map and the i-spy search windows ask of the panel that runs an i-spy search: its
// clock and counters, the search windows it makes and shows, the misclick effect and the tutorial pointer.
// The game panel implements it; until one is installed the map and the search windows see no search.
#pragma once
#include <algorithm>
#include <string>

class GetHintGame;

class ISpyHost {
public:
    virtual ~ISpyHost() = default;

    // A search window for the form name, hidden; null when it cannot be made.
    virtual GetHintGame* CreateGetHintGame(const std::string& name) {
        (void)name;
        return nullptr;
    }
    // Shows the chosen search window; null: the hint map has closed.
    virtual void EndGetHintGame(GetHintGame* game) { (void)game; }
    // Ends the search; null when it ends by itself (won or time up).
    virtual void ExitGetHintGame(GetHintGame* game) { (void)game; }
    virtual void ShowMisclickEffect(float x, float y) {
        (void)x;
        (void)y;
    }
    virtual void ShowTutorialPointer(const std::string& text) { (void)text; }
    // Starts a hint dialog of the current location.
    virtual void ShowLocationHint(const std::string& name) { (void)name; }
    virtual bool IsHintMapShown() const { return false; }
    virtual bool IsHelpShown() const { return false; }

    // The search's clock and counters.
    int GetItemsLeft() const { return m_items_left; }
    float GetTimeLeft() const { return m_time_left; }
    bool IsTimeUp() const { return m_time_left <= 0.0f; }
    // Above zero while a run of misclicks costs time; clicks in the search windows count for nothing then.
    float GetPenaltyTime() const { return m_penalty_time; }
    bool IsPenaltyRunning() const { return m_penalty_time > 0.0f; }
    // Below zero when the hero owes the reminder pointer.
    float GetReminderTime() const { return m_reminder_time; }
    bool IsSearchWon() const { return m_won; }
    // A won search pays two hints while this holds.
    bool AreTwoHintsOpen() const { return m_two_hints_open; }

    // The hint map opens from the lens button: nothing won yet, no penalty, the reminder from the start.
    void BeginHintMap(float reminder) {
        m_won = false;
        m_penalty_time = 0.0f;
        m_reminder_time = reminder;
    }
    // The search starts with the time of both hints and its objects to find.
    void StartClock(float time, int items) {
        m_two_hints_open = true;
        m_time_left = time;
        m_items_left = items;
    }
    // The objects to find counted anew: those the offered searches hide.
    void SetItemsLeft(int items) { m_items_left = items; }
    // One object found; the count stays at zero.
    void CountFind() { m_items_left = std::max(m_items_left - 1, 0); }
    void RestartReminder(float seconds) { m_reminder_time = seconds; }
    void MarkSearchWon() { m_won = true; }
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

// The installed host, or an empty one; never null.
ISpyHost* GetISpyHost();
// Installs a host (null restores the empty one); the caller keeps it alive while it is installed.
void SetISpyHost(ISpyHost* host);
