/*
 * Stores the score table as a header, an entry count and the entries in the order held, with no
 * sorting. Loading and saving both pass the whole file through a memory stream.
 */
#include "game/Sources/profile/topscores.h"

#include "engine/core/files/fileutil.h"
#include "engine/core/files/memorystream.h"
#include "engine/core/files/serialize.h"
#include "game/Sources/profile/playerfile.h"
#include "game/Sources/profile/profileformat.h"

void ScoreEntry::Write(cStream& out) const {
    WriteBytes(m_reserved.data(), static_cast<uint32_t>(m_reserved.size()), out);
    WriteWideString(m_name, out);
    WriteF32(m_score, out);
}

bool ScoreEntry::Read(cStream& in) {
    // The fields are read in the order Write puts them out, and the chain stops at the first short
    // read.
    return ReadBytes(m_reserved.data(), static_cast<uint32_t>(m_reserved.size()), in) && ReadWideString(m_name, in) &&
           ReadF32(m_score, in);
}

TopScores::TopScores(ProfileFormat* format) : m_format(format) {
    CreateDirectories(m_format->GetUsersDataFolder());
    KeepOrWritePlayerFile(LoadFile(), "the top-score table cannot be read", m_damaged, [this] { return Save(); });
    // Save adds an entry to an empty table, but a load that succeeds with a count of 0 would leave
    // none.
    if (m_entries.empty())
        m_entries.emplace_back(m_format->CreateScoreEntry());
}

std::string TopScores::GetFileName() const {
    return m_format->GetUsersDataFolder() + "\\topscores.hsf";
}

PlayerFileLoad TopScores::LoadFile() {
    cMemoryStream bytes;
    const PlayerFileRead read = ReadPlayerFile(GetFileName(), bytes);
    if (read == PlayerFileRead::MISSING)
        return PlayerFileLoad::MISSING;
    // Filled apart from m_entries, so a file that breaks off at entry 5 of 10 does not replace the
    // table held.
    std::vector<std::unique_ptr<ScoreEntry>> entries;
    const bool ok = read == PlayerFileRead::READ && ReadEntries(bytes, *m_format, entries);
    if (!ok)
        return PlayerFileLoad::DAMAGED;
    m_entries = std::move(entries);
    return PlayerFileLoad::LOADED;
}

bool TopScores::ReadEntries(cStream& in, ProfileFormat& format, std::vector<std::unique_ptr<ScoreEntry>>& entries) {
    uint32_t count = 0;
    // The minimum size is 8 reserved bytes, 4 for an empty name and 4 for the score, so it must
    // follow the layout in ScoreEntry::Write.
    if (!ReadPlayerFileHeader(in, format.m_magic, format.m_version) || !ReadCount(count, SCORE_ENTRY_MIN_SIZE, in))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        entries.emplace_back(format.CreateScoreEntry());
        // On failure the vector still holds the earlier entries and the half-read one, so the
        // caller must discard it.
        if (!entries.back()->Read(in))
            return false;
    }
    return true;
}

bool TopScores::Save() {
    if (m_entries.empty())
        m_entries.emplace_back(m_format->CreateScoreEntry());
    cMemoryStream bytes;
    WritePlayerFileHeader(m_format->m_magic, m_format->m_version, bytes);
    WriteU32(static_cast<uint32_t>(m_entries.size()), bytes);
    for (const auto& entry : m_entries)
        entry->Write(bytes);
    return WritePlayerFile(GetFileName(), bytes, m_damaged);
}
