// What the player's files (profiles, the profile list, the top scores) share: the header of a 5-byte
// magic and a u32 version, reading a whole file into memory with the outcome a loader needs, moving a
// damaged file aside, and the atomic replace.
#pragma once

#include "engine/core/files/memorystream.h"
#include "engine/core/files/serialize.h"

#include <cstdint>
#include <string>
#include <vector>

class cStream;

// The largest player file read, far above any real save: a larger one is damaged and not read.
constexpr uint64_t PLAYER_FILE_MAX_SIZE = 16 * 1024 * 1024;

enum class PlayerFileRead {
    READ,    // the bytes are in memory
    MISSING, // no file: a new file may simply be written
    EMPTY,   // a file of no bytes, which no save leaves: damaged
    FAILED,  // the file exists but cannot be read, or is larger than PLAYER_FILE_MAX_SIZE
};

// The outcome of loading a player file.
enum class PlayerFileLoad {
    LOADED,
    MISSING, // no file: a new file may simply be written
    DAMAGED, // a file that is empty or cannot be read, of another magic or version, or with a damaged body
};

// Reads the whole file at path into bytes, positioned at 0; one larger than PLAYER_FILE_MAX_SIZE is refused
// before it is read, with an error entry.
PlayerFileRead ReadPlayerFile(const std::string& path, cMemoryStream& bytes);
// Reads the magic and the version and compares them with the expected ones.
bool ReadPlayerFileHeader(cStream& in, const std::string& magic, uint32_t version);
void WritePlayerFileHeader(const std::string& magic, uint32_t version, cStream& out);
// Renames a file that could not be read to path + ".bad-" + the date and time, with an error entry, so that
// the new file written next does not replace it. False (with an error entry) when it cannot be moved.
bool MovePlayerFileAside(const std::string& path, const char* reason);
// What follows a load: nothing when it loaded; a missing file is written with save(); a damaged one is
// marked in damaged (the reason it cannot be read) so that the write moves it aside first. True when a
// file was loaded or written.
template <class Save>
bool KeepOrWritePlayerFile(PlayerFileLoad result, const char* reason, const char*& damaged, Save save) {
    if (result == PlayerFileLoad::LOADED)
        return true;
    if (result == PlayerFileLoad::DAMAGED)
        damaged = reason;
    return save();
}
// Replaces the file at path with the bytes as ReplaceFile does (fileutil.h); false with an error entry when
// the file cannot be written. A damaged file (damaged not null) is moved aside first and is never replaced
// while it cannot be; damaged is cleared once it has been.
bool WritePlayerFile(const std::string& path, cMemoryStream& bytes, const char*& damaged);
bool WritePlayerFile(const std::string& path, cMemoryStream& bytes);
// Copies a player file's bytes to another path through a temporary file; a missing or empty file copies
// nothing (an empty one holds nothing to keep). False with an error entry when the file cannot be read or the copy
// cannot be written.
bool CopyPlayerFile(const std::string& from, const std::string& to);
// Removes the temporary files of interrupted writes (".pmf.tmp", ".hsf.tmp", ".prf.tmp") in a folder.
void RemoveLeftoverPlayerFiles(const std::string& folder);
