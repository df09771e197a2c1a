/*
 * Moves the player's files between disk and memory and turns low-level file results into the
 * outcomes that loaders act on. A load reads the whole file and then checks its header, leaving
 * the stream at the body. A save passes finished bytes to WritePlayerFile, which first gets a
 * damaged file out of the way if the loader marked one. Failures to move, write or copy a file are
 * logged here, so callers need only pass on the result.
 */
#include "game/Sources/profile/playerfile.h"

#include "engine/core/files/directorylisting.h"
#include "engine/core/files/fileutil.h"
#include "engine/core/log/logger.h"

PlayerFileRead ReadPlayerFile(const std::string& path, cMemoryStream& bytes) {
    switch (ReadWholeFile(path, PLAYER_FILE_MAX_SIZE, bytes)) {
    case FileReadResult::READ:
        return PlayerFileRead::READ;
    case FileReadResult::MISSING:
        return PlayerFileRead::MISSING;
    case FileReadResult::EMPTY:
        return PlayerFileRead::EMPTY;
    case FileReadResult::TOO_LARGE:
        QV_LOG_ERROR("%s is larger than any saved file (%u bytes at most): it is not read", path.c_str(),
                     static_cast<unsigned>(PLAYER_FILE_MAX_SIZE));
        return PlayerFileRead::FAILED;
    // Not logged here, unlike the size refusal; CopyPlayerFile adds its own entry for both.
    case FileReadResult::FAILED:
        break;
    }
    return PlayerFileRead::FAILED;
}

bool ReadPlayerFileHeader(cStream& in, const std::string& magic, uint32_t version) {
    // Sized beforehand because ReadBytes fills the string's own buffer, with exactly as many bytes
    // as the expected magic has.
    std::string stored(magic.size(), '\0');
    uint32_t stored_version = 0;
    // The version must be equal, so an older file is refused just like a newer one.
    return ReadBytes(stored.data(), static_cast<uint32_t>(stored.size()), in) && stored == magic &&
           ReadU32(stored_version, in) && stored_version == version;
}

void WritePlayerFileHeader(const std::string& magic, uint32_t version, cStream& out) {
    WriteBytes(magic.data(), static_cast<uint32_t>(magic.size()), out);
    WriteU32(version, out);
}

bool MovePlayerFileAside(const std::string& path, const char* reason) {
    const std::string aside = AsideName(path);
    if (!RenameFileAt(path, aside)) {
        QV_LOG_ERROR("%s: %s, and it could not be moved aside; it is not replaced", path.c_str(), reason);
        return false;
    }
    QV_LOG_ERROR("%s: %s; moved aside to %s", path.c_str(), reason, aside.c_str());
    return true;
}

bool WritePlayerFile(const std::string& path, cMemoryStream& bytes, const char*& damaged) {
    if (damaged) {
        // On failure damaged stays set, so the next save tries the move again instead of
        // overwriting the file.
        if (!MovePlayerFileAside(path, damaged))
            return false;
        damaged = nullptr;
    }
    return WritePlayerFile(path, bytes);
}

bool WritePlayerFile(const std::string& path, cMemoryStream& bytes) {
    if (ReplaceFile(path, bytes))
        return true;
    QV_LOG_ERROR("Could not write %s error: %x", path.c_str(), static_cast<unsigned>(LastFileErrorCode()));
    return false;
}

bool CopyPlayerFile(const std::string& from, const std::string& to) {
    cMemoryStream bytes;
    const PlayerFileRead read = ReadPlayerFile(from, bytes);
    // True here does not promise that a file exists at the target.
    if (read == PlayerFileRead::MISSING || read == PlayerFileRead::EMPTY)
        return true;
    if (read == PlayerFileRead::FAILED) {
        QV_LOG_ERROR("Could not read %s error: %x", from.c_str(), static_cast<unsigned>(LastFileErrorCode()));
        return false;
    }
    return WritePlayerFile(to, bytes);
}

void RemoveLeftoverPlayerFiles(const std::string& folder) {
    for (const cPathInfo& file : cDirectoryListing(folder + "\\*.tmp").m_files) {
        const std::string& name = file.m_full;
        for (const char* kind : {".pmf.tmp", ".hsf.tmp", ".prf.tmp"}) {
            const std::string suffix = kind;
            // The length test keeps the subtraction from wrapping below zero. For "12.prf.tmp", 10
            // characters less 8 gives position 2, where the suffix is compared. Other .tmp files
            // stay.
            if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                DeleteFileAt(folder + "\\" + name);
        }
    }
}
