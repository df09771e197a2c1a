#include "game/Sources/profile/profile.h"

#include "engine/core/fileutil.h"
#include "engine/core/logger.h"
#include "engine/core/memorystream.h"
#include "game/Sources/profile/playerfile.h"
#include "platform/system/file.h"

const char* const PROFILE_MAGIC = "ZKPRF";

Profile::Profile() : m_magic(PROFILE_MAGIC) {}

void Profile::Activate() {
    LoadOrCreate();
}

void Profile::Write(cStream&) {}

bool Profile::Read(cStream&) {
    return true;
}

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
    return m_root + "\\usersdata\\profiles\\" + FileNameOf(m_name);
}

bool Profile::Load() {
    return LoadFile() == PlayerFileLoad::LOADED;
}

PlayerFileLoad Profile::LoadFile() {
    cMemoryStream bytes;
    const PlayerFileRead read = ReadPlayerFile(GetFileName(), bytes);
    if (read == PlayerFileRead::MISSING)
        return PlayerFileLoad::MISSING;
    if (read == PlayerFileRead::FAILED || !ReadPlayerFileHeader(bytes, m_magic, m_version) || !Read(bytes))
        return PlayerFileLoad::DAMAGED;
    return PlayerFileLoad::LOADED;
}

bool Profile::LoadOrCreate() {
    return KeepOrWritePlayerFile(LoadFile(), GetFileName(), "the profile cannot be read", [this] { return Save(); });
}

bool Profile::Save() {
    if (!IsValidName(m_name)) {
        QV_LOG_ERROR("A profile named with %u units cannot be saved", static_cast<unsigned>(m_name.size()));
        return false;
    }
    CreateDirectories(m_root + "\\usersdata\\profiles");
    cMemoryStream bytes;
    WritePlayerFileHeader(m_magic, m_version, bytes);
    Write(bytes);
    return WritePlayerFile(GetFileName(), bytes);
}

void Profile::DeleteFile() {
    const std::string path = GetFileName();
    if (platform::PathExists(path))
        platform::DeleteFile(path);
}

bool Profile::Rename(const std::u16string& new_name) {
    const std::string old_path = GetFileName();
    const std::string new_path = m_root + "\\usersdata\\profiles\\" + FileNameOf(new_name);
    if (new_path != old_path) {
        if (platform::PathExists(new_path)) {
            QV_LOG_ERROR("Could not rename the profile: %s exists", new_path.c_str());
            return false;
        }
        if (platform::PathExists(old_path) && !platform::RenameFile(old_path, new_path)) {
            QV_LOG_ERROR("Could not move %s to %s error: %x", old_path.c_str(), new_path.c_str(),
                         static_cast<unsigned>(platform::LastFileError()));
            return false;
        }
    }
    m_name = new_name;
    return !IsCurrent() || Save();
}
