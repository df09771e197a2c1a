// The player's saved profile as the program reads and writes it, for tests that look into a saved game or
// prepare one.
#pragma once

#include "engine/core/files/memorystream.h"
#include "game/Sources/profile/playerfile.h"
#include "game/Sources/profile/playerprofile.h"
#include "test_support.h"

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

} // namespace e2e
