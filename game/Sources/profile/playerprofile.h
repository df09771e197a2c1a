// PlayerProfile: a player's profile with the saved game: the progress record, a copy of it taken at the
// last new game, the saved state of every location, and the location where the game stands. At most one
// profile is current; the game, the mini-games and the menus read and change the current one in memory,
// and the game writes it to its file at its save points.
#pragma once

#include "game/Sources/profile/gameprogress.h"
#include "game/Sources/profile/locationstate.h"
#include "game/Sources/profile/profile.h"

#include <string>
#include <vector>

// The configuration key of the profile name that turns cheat mode on, and its default.
constexpr const char* CHEAT_PROFILE_KEY = "cheat_profile_name";
constexpr const char* CHEAT_PROFILE_DEFAULT = "90571946";
// The window title in cheat mode.
constexpr const char* CHEAT_MODE_TITLE = "Cheat mode enabled";

class PlayerProfile : public Profile {
public:
    // Loads the file or writes a new one, sets cheat mode from the name, sets the window title and becomes
    // the current profile. False when no file could be read or written.
    bool Activate() override;
    void Deactivate() override {}
    void Write(cStream& out) override;
    // False on a damaged body, with the profile unchanged.
    bool Read(cStream& in) override;

    // Clears the progress for a new game and keeps a copy of the cleared record.
    void ResetForNewGame();
    // The first saved state named like the current location (the folder is not compared), or null.
    LocationState* FindLocationState();
    // A named value of the current location's saved state, or the default.
    std::string GetLocationValue(const std::string& key, const std::string& fallback);
    // Stores a named value in the current location's saved state; nothing without such a state.
    void SetLocationValue(const std::string& key, const std::string& value);
    // Adds count to the item's entry, or appends a new entry.
    void AddItem(const std::string& name, int32_t count);
    // Subtracts count; an entry that reaches exactly 0 is removed. An item not held changes nothing.
    void RemoveItem(const std::string& name, int32_t count);

    GameProgress m_progress;
    GameProgress m_new_game_progress;
    bool m_cheat_mode = false;
    std::vector<LocationState> m_locations;
    std::string m_current_location;

protected:
    bool IsCurrent() const override;
};

// The program's current profile; null until the first profile is activated.
PlayerProfile* GetCurrentPlayerProfile();
void SetCurrentPlayerProfile(PlayerProfile* profile);
