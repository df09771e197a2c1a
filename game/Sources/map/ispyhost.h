// ISpyHost: what the map and the i-spy search windows ask of the panel that runs an i-spy search: its
// clock and counters, the search windows it makes and shows, the misclick effect and the tutorial pointer.
// The game panel implements it; until one is installed the map and the search windows see no search.
#pragma once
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

    // Objects still to find in the whole search.
    int m_items_left = 0;
    float m_ispy_time_left = 0.0f;
    float m_penalty_timer = 0.0f;
    float m_reminder_timer = 0.0f;
    bool m_ispy_won = false;
    // A won search pays two hints.
    bool m_two_hints_open = false;
};

// The installed host, or an empty one; never null.
ISpyHost* GetISpyHost();
// Installs a host (null restores the empty one); the caller keeps it alive while it is installed.
void SetISpyHost(ISpyHost* host);
