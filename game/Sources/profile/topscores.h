// TopScores: the table of top scores in "<root>\usersdata\topscores.hsf", with its row ScoreEntry. The
// table is read once at start-up (or written when it cannot be read) and always holds at least one entry.
#pragma once

#include "game/Sources/profile/playerfile.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cStream;
class ProfileFormat;

class ScoreEntry {
public:
    virtual ~ScoreEntry() = default;
    // 8 reserved bytes, the name as a wide string, the score as a float.
    virtual void Write(cStream& out) const;
    // False on a short read.
    virtual bool Read(cStream& in);
    // True when the other entry's score is greater.
    virtual bool IsGreater(const ScoreEntry& other) const { return other.m_score > m_score; }

    std::array<uint8_t, 8> m_reserved{};
    std::u16string m_name;
    float m_score = 0.0f;
};

// The smallest entry: the reserved bytes, an empty name and the score.
constexpr uint32_t SCORE_ENTRY_MIN_SIZE = 16;

class TopScores {
public:
    // Reads the table; writes it when it cannot be read; ensures one entry.
    explicit TopScores(ProfileFormat* format);

    // Reads the file; false when it is missing, empty or cannot be read (the table is then unchanged).
    bool Load() { return LoadFile() == PlayerFileLoad::LOADED; }
    PlayerFileLoad LoadFile();
    // Writes the file through a temporary file; false when it could not be written.
    bool Save();
    std::string GetFileName() const;
    // Reads a whole table file's content into entries made by the format.
    static bool ReadEntries(cStream& in, ProfileFormat& format, std::vector<std::unique_ptr<ScoreEntry>>& entries);

    ProfileFormat* m_format;
    std::vector<std::unique_ptr<ScoreEntry>> m_entries;
    // Why the file on disk cannot be read while it still waits to be moved aside; null otherwise.
    const char* m_damaged = nullptr;
};
