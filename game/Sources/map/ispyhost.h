// ISpyHost: what the map and the i-spy search windows ask of the side that runs an i-spy search: the
// search's clock and counters to read, the search windows it makes and shows, the misclick effect and the
// tutorial pointers; they report to it each object found and the reward paid, and it changes the search.
// The panel's i-spy control implements it; until one is installed the map and the search windows see no
// search.
#pragma once
#include "game/Sources/map/ispysearch.h"

#include <string>

class GetHintGame;

class ISpyHost {
public:
    virtual ~ISpyHost() = default;

    // The search under way; without a host one with no time and nothing to find.
    virtual const ISpySearch& GetSearch() const;
    // A search window found one of its objects.
    virtual void OnItemFound() {}
    // The hint map paid the search's reward.
    virtual void OnSearchWon() {}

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
    // The pointer that reminds of the other offers; the reminder's time starts again.
    virtual void ShowReminderPointer() {}
    // Starts a hint dialog of the current location.
    virtual void ShowLocationHint(const std::string& name) { (void)name; }
    virtual bool IsHintMapShown() const { return false; }
    virtual bool IsHelpShown() const { return false; }
};

// The installed host, or an empty one; never null.
ISpyHost* GetISpyHost();
// Installs a host (null restores the empty one); the caller keeps it alive while it is installed.
void SetISpyHost(ISpyHost* host);
