// ProfileFormat: the factory of the player's files. It knows the user data folder, the magic and version
// of the profile list and the top-score table, and makes the profiles and score entries they hold.
// GameProfileFormat is the game's: player profiles and zeroed score entries under "ZKPMF".
#pragma once

#include <cstdint>
#include <string>

class PlayerProfile;
class ScoreEntry;

constexpr const char* PROFILE_LIST_MAGIC = "ZKPMF";
constexpr uint32_t PROFILE_LIST_VERSION = 112;

class ProfileFormat {
public:
    ProfileFormat(const std::string& root, const std::string& magic);
    virtual ~ProfileFormat() = default;

    virtual PlayerProfile* CreateProfile() = 0;
    virtual ScoreEntry* CreateScoreEntry() = 0;

    // The folder of the list files, "<root>\usersdata".
    std::string GetUsersDataFolder() const { return m_root + "\\usersdata"; }

    std::string m_root;
    std::string m_magic;
    uint32_t m_version = PROFILE_LIST_VERSION;
};

class GameProfileFormat : public ProfileFormat {
public:
    explicit GameProfileFormat(const std::string& root);

    PlayerProfile* CreateProfile() override;
    ScoreEntry* CreateScoreEntry() override;
};
