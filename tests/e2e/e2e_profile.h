// The player's saved profile as the program reads and writes it, for tests that look into a saved game or
// prepare one.
#pragma once

#include "e2e_support.h"
#include "engine/core/files/memorystream.h"
#include "game/Sources/profile/playerfile.h"
#include "game/Sources/profile/playerprofile.h"
#include "game/Sources/profile/profilesystem.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace e2e {

inline bool ReadSavedProfile(const std::filesystem::path& file, PlayerProfile& profile) {
    const std::string bytes = ReadWholeFile(file);
    cMemoryStream stream;
    stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.Seek(0, SEEK_ORIGIN_BEGIN);
    return ReadPlayerFileHeader(stream, "ZKPRF", PROFILE_VERSION) && profile.Read(stream);
}

inline void WriteSavedProfile(const std::filesystem::path& file, PlayerProfile& profile) {
    cMemoryStream stream;
    WritePlayerFileHeader("ZKPRF", PROFILE_VERSION, stream);
    profile.Write(stream);
    WriteWholeFile(file, std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize()));
}

// Saves the player "Player", current, whose game stands at the start of the level, as the program's
// profile system writes it into the test's user folder; adjust changes the new game before the save.
template <typename Adjust> void SeedPlayerAtTheStartOf(const std::string& level, Adjust adjust) {
    ProfileSystem* system = ProfileSystem::Instance() ? ProfileSystem::Instance() : ProfileSystem::CreateInstance();
    system->Init(new GameProfileFormat(ProgramPath(UserFolder())));
    ProfileList* list = system->GetProfileList();
    PlayerProfile* profile = list->AddProfile(u"Player");
    ASSERT_NE(profile, nullptr);
    ASSERT_TRUE(list->SetCurrentProfile(u"Player"));
    profile->ResetForNewGame();
    profile->m_current_location = level;
    adjust(*profile);
    ASSERT_TRUE(profile->Save());
}

} // namespace e2e
