#include "game/Sources/profile/profilelist.h"

#include "engine/core/fileutil.h"
#include "engine/core/logger.h"
#include "engine/core/memorystream.h"
#include "engine/core/serialize.h"
#include "game/Sources/profile/playerprofile.h"
#include "game/Sources/profile/profileformat.h"

namespace {

// The smallest name entry: an empty wide string.
constexpr uint32_t MIN_NAME_SIZE = 4;

} // namespace

ProfileList::ProfileList(ProfileFormat* format) : m_format(format) {
    CreateDirectories(m_format->GetUsersDataFolder());
    KeepOrWritePlayerFile(LoadFile(), GetFileName(), "the profile list cannot be read", [this] { return Save(); });
}

ProfileList::~ProfileList() {
    if (m_current)
        m_current->Deactivate();
    for (const auto& [name, profile] : m_profiles)
        if (GetCurrentPlayerProfile() == profile.get())
            SetCurrentPlayerProfile(nullptr);
    m_current = nullptr;
    m_profiles.clear();
}

std::string ProfileList::GetFileName() const {
    return m_format->GetUsersDataFolder() + "\\profiles.pmf";
}

PlayerProfile* ProfileList::FindProfile(const std::u16string& name) const {
    const auto found = m_profiles.find(name);
    return found != m_profiles.end() ? found->second.get() : nullptr;
}

PlayerProfile* ProfileList::MakeProfile(const std::u16string& name) {
    PlayerProfile* profile = m_format->CreateProfile();
    profile->m_root = m_format->m_root;
    profile->SetName(name);
    m_profiles[name].reset(profile);
    return profile;
}

PlayerFileLoad ProfileList::LoadFile() {
    cMemoryStream bytes;
    const PlayerFileRead read = ReadPlayerFile(GetFileName(), bytes);
    if (read == PlayerFileRead::MISSING)
        return PlayerFileLoad::MISSING;
    // The whole list is read before any profile is made, so that a damaged one changes nothing.
    std::vector<std::u16string> names;
    std::u16string current;
    if (read == PlayerFileRead::FAILED || !ReadNames(bytes, *m_format, names, current))
        return PlayerFileLoad::DAMAGED;
    for (const std::u16string& name : names)
        MakeProfile(name);
    SetCurrentProfile(current);
    return PlayerFileLoad::LOADED;
}

bool ProfileList::ReadNames(cStream& in, const ProfileFormat& format, std::vector<std::u16string>& names,
                            std::u16string& current) {
    uint32_t count = 0;
    if (!ReadPlayerFileHeader(in, format.m_magic, format.m_version) || !ReadCount(count, MIN_NAME_SIZE, in))
        return false;
    names.resize(count);
    for (std::u16string& name : names)
        if (!ReadWideString(name, in))
            return false;
    return ReadWideString(current, in);
}

bool ProfileList::Save() {
    cMemoryStream bytes;
    WritePlayerFileHeader(m_format->m_magic, m_format->m_version, bytes);
    WriteU32(static_cast<uint32_t>(m_profiles.size()), bytes);
    for (const auto& [name, profile] : m_profiles)
        WriteWideString(name, bytes);
    WriteWideString(m_current ? m_current->m_name : std::u16string(), bytes);
    return WritePlayerFile(GetFileName(), bytes);
}

bool ProfileList::SetCurrentProfile(const std::u16string& name) {
    PlayerProfile* profile = FindProfile(name);
    if (!profile)
        return false;
    if (m_current)
        m_current->Deactivate();
    m_current = profile;
    profile->Activate();
    Save();
    return true;
}

bool ProfileList::CanTakeName(const std::u16string& name, const PlayerProfile* except) const {
    if (!Profile::IsValidName(name)) {
        QV_LOG_ERROR("A profile name must have 1 to %u characters", static_cast<unsigned>(PROFILE_NAME_MAX));
        return false;
    }
    const std::string file_name = Profile::FileNameOf(name);
    for (const auto& [listed, profile] : m_profiles) {
        if (profile.get() != except && Profile::FileNameOf(listed) == file_name) {
            QV_LOG_ERROR("A new profile name conflicts with a listed one: both give the file %s", file_name.c_str());
            return false;
        }
    }
    return true;
}

PlayerProfile* ProfileList::AddProfile(const std::u16string& name) {
    if (FindProfile(name) || !CanTakeName(name, nullptr))
        return nullptr;
    PlayerProfile* profile = MakeProfile(name);
    Save();
    return profile;
}

bool ProfileList::DeleteProfile(const std::u16string& name) {
    const auto found = m_profiles.find(name);
    if (found == m_profiles.end())
        return false;
    PlayerProfile* profile = found->second.get();
    if (profile == m_current) {
        if (m_profiles.size() == 1) {
            m_current->Deactivate();
            m_current = nullptr;
            SetCurrentPlayerProfile(nullptr);
        } else {
            const auto next = std::next(found) != m_profiles.end() ? std::next(found) : std::prev(found);
            SetCurrentProfile(next->first);
        }
    }
    if (GetCurrentPlayerProfile() == profile)
        SetCurrentPlayerProfile(nullptr);
    profile->DeleteFile();
    m_profiles.erase(found);
    Save();
    return true;
}

bool ProfileList::RenameProfile(const std::u16string& new_name, const std::u16string& old_name) {
    const auto found = m_profiles.find(old_name);
    if (found == m_profiles.end())
        return false;
    if (new_name == old_name)
        return true;
    if (FindProfile(new_name) || !CanTakeName(new_name, found->second.get()))
        return false;
    if (!found->second->Rename(new_name))
        return false;
    std::unique_ptr<PlayerProfile> profile = std::move(found->second);
    m_profiles.erase(found);
    m_profiles[new_name] = std::move(profile);
    Save();
    return true;
}
