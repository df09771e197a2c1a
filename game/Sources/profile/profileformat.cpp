/*
 * Makes bare profiles and score entries as raw pointers that the caller must own; ProfileList then
 * fills in a new profile's root and name.
 */
#include "game/Sources/profile/profileformat.h"

#include "game/Sources/profile/playerprofile.h"
#include "game/Sources/profile/topscores.h"

ProfileFormat::ProfileFormat(const std::string& root, const std::string& magic) : m_root(root), m_magic(magic) {}

GameProfileFormat::GameProfileFormat(const std::string& root) : ProfileFormat(root, PROFILE_LIST_MAGIC) {}

PlayerProfile* GameProfileFormat::CreateProfile() {
    return new PlayerProfile();
}

ScoreEntry* GameProfileFormat::CreateScoreEntry() {
    return new ScoreEntry();
}
