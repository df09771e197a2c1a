/*
 * Ties a profile's name to its file and handles loading, saving, renaming and deleting that file.
 * The header is handled here and the body is left to the virtual Write and Read, which are empty
 * in this class. LoadOrCreate joins the two directions: a missing or damaged file leads straight
 * to Save, with m_damaged carrying the reason to the write. Rename writes the new file before it
 * deletes the old one, so a failure on the way leaves the old file in place.
 */
#include "game/Sources/profile/profile.h"

#include "engine/core/files/fileutil.h"
#include "engine/core/files/memorystream.h"
#include "engine/core/log/logger.h"
#include "game/Sources/profile/playerfile.h"

// Changing it would make existing profile files count as damaged.
const char* const PROFILE_MAGIC = "ZKPRF";

Profile::Profile() : m_magic(PROFILE_MAGIC) {}

bool Profile::Activate() {
    return LoadOrCreate();
}

void Profile::Write(cStream&) {}

// There is no body to read, so a valid header is enough for a load.
bool Profile::Read(cStream&) {
    return true;
}

// Each UTF-16 unit becomes its decimal number, so "AB" gives "6566.prf" and no character of the
// name can upset the path.
std::string Profile::FileNameOf(const std::u16string& name) {
    std::string file;
    for (const char16_t unit : name)
        file += std::to_string(static_cast<unsigned>(unit));
    return file + ".prf";
}

bool Profile::IsValidName(const std::u16string& name) {
    return !name.empty() && name.size() <= PROFILE_NAME_MAX;
}

std::string Profile::GetFileName() const {
    return GetFileNameOf(m_name);
}

std::string Profile::GetFileNameOf(const std::u16string& name) const {
    return m_root + "\\usersdata\\profiles\\" + FileNameOf(name);
}

bool Profile::Load() {
    return LoadFile() == PlayerFileLoad::LOADED;
}

PlayerFileLoad Profile::LoadFile() {
    cMemoryStream bytes;
    const PlayerFileRead read = ReadPlayerFile(GetFileName(), bytes);
    if (read == PlayerFileRead::MISSING)
        return PlayerFileLoad::MISSING;
    // An empty file has no case of its own, as the header check turns it down. The order counts
    // too: Read expects the stream just behind the header.
    if (read == PlayerFileRead::FAILED || !ReadPlayerFileHeader(bytes, m_magic, m_version) || !Read(bytes))
        return PlayerFileLoad::DAMAGED;
    return PlayerFileLoad::LOADED;
}

bool Profile::LoadOrCreate() {
    return KeepOrWritePlayerFile(LoadFile(), "the profile cannot be read", m_damaged, [this] { return Save(); });
}

bool Profile::Save() {
    if (!IsValidName(m_name)) {
        QV_LOG_ERROR("A profile named with %u units cannot be saved", static_cast<unsigned>(m_name.size()));
        return false;
    }
    CreateDirectories(m_root + "\\usersdata\\profiles");
    // The file is built whole in memory before the one on disk is touched.
    cMemoryStream bytes;
    WritePlayerFileHeader(m_magic, m_version, bytes);
    Write(bytes);
    return WritePlayerFile(GetFileName(), bytes, m_damaged);
}

void Profile::DeleteFile() {
    DeleteFile(GetFileName());
}

bool Profile::WriteUnder(const std::u16string& new_name) {
    const std::string new_path = GetFileNameOf(new_name);
    if (PathExistsAt(new_path)) {
        QV_LOG_ERROR("Could not rename the profile: %s exists", new_path.c_str());
        return false;
    }
    // A profile that is not current may not have its game in memory, so its file is copied as it
    // stands. The current one may be ahead of its file and is saved from memory.
    if (!IsCurrent())
        return CopyPlayerFile(GetFileName(), new_path);
    const std::u16string old_name = m_name;
    // Save takes its path from m_name, so the new name is lent to it and taken back whatever the
    // result; Rename still needs the old one.
    m_name = new_name;
    const bool saved = Save();
    m_name = old_name;
    return saved;
}

bool Profile::Rename(const std::u16string& new_name) {
    // Compares files, not names: if both names lead to one file, WriteUnder would refuse because
    // its target exists.
    if (GetFileNameOf(new_name) == GetFileName()) {
        m_name = new_name;
        return !IsCurrent() || Save();
    }
    if (!WriteUnder(new_name))
        return false;
    // Taken before m_name changes, or the delete below would hit the new file.
    const std::string old_path = GetFileName();
    m_name = new_name;
    // A failed delete is only logged, and the rename still counts as done.
    DeleteFile(old_path);
    return true;
}

void Profile::DeleteFile(const std::string& path) {
    if (PathExistsAt(path) && !DeleteFileAt(path))
        QV_LOG_ERROR("Could not delete %s error: %x", path.c_str(), static_cast<unsigned>(LastFileErrorCode()));
}
