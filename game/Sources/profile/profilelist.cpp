#include "game/Sources/profile/profilelist.h"

#include "engine/core/files/fileutil.h"
#include "engine/core/files/memorystream.h"
#include "engine/core/files/serialize.h"
#include "engine/core/log/logger.h"
#include "game/Sources/profile/playerprofile.h"
#include "game/Sources/profile/profileformat.h"
#include "platform/system/file.h"

#include <algorithm>
#include <unordered_set>

namespace {

// The smallest name entry: an empty wide string.
constexpr uint32_t MIN_NAME_SIZE = 4;

} // namespace

ProfileList::ProfileList(ProfileFormat* format) : m_format(format) {
    const std::string folder = m_format->GetUsersDataFolder();
    CreateDirectories(folder);
    RemoveLeftoverPlayerFiles(folder);
    RemoveLeftoverPlayerFiles(folder + "\\profiles");
    std::u16string current;
    KeepOrWritePlayerFile(LoadFile(current), "the profile list cannot be read", m_damaged, [this] { return Save(); });
    FinishRename();
    SetCurrentProfile(current);
    m_on_disk.SetSize(0);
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

std::string ProfileList::GetRenameNoteName() const {
    return m_format->GetUsersDataFolder() + "\\profiles.rename";
}

PlayerProfile* ProfileList::FindProfile(const std::u16string& name) const {
    const auto found = m_profiles.find(name);
    return found != m_profiles.end() ? found->second.get() : nullptr;
}

std::unique_ptr<PlayerProfile> ProfileList::NewProfile(const std::u16string& name) const {
    std::unique_ptr<PlayerProfile> profile(m_format->CreateProfile());
    profile->m_root = m_format->m_root;
    profile->SetName(name);
    return profile;
}

PlayerProfile* ProfileList::MakeProfile(const std::u16string& name) {
    std::unique_ptr<PlayerProfile>& profile = m_profiles[name];
    profile = NewProfile(name);
    return profile.get();
}

PlayerFileLoad ProfileList::LoadFile() {
    std::u16string current;
    const PlayerFileLoad result = LoadFile(current);
    if (result == PlayerFileLoad::LOADED)
        SetCurrentProfile(current);
    return result;
}

PlayerFileLoad ProfileList::LoadFile(std::u16string& current) {
    cMemoryStream& bytes = m_on_disk;
    const PlayerFileRead read = ReadPlayerFile(GetFileName(), bytes);
    if (read == PlayerFileRead::MISSING)
        return PlayerFileLoad::MISSING;
    // The whole list is read before any profile is made, so that a damaged one changes nothing.
    std::vector<std::u16string> names;
    if (read == PlayerFileRead::FAILED || !ReadNames(bytes, *m_format, names, current)) {
        bytes.SetSize(0);
        return PlayerFileLoad::DAMAGED;
    }
    std::unordered_set<std::string> files;
    files.reserve(m_profiles.size() + names.size());
    for (const auto& [listed, profile] : m_profiles)
        files.insert(Profile::FileNameOf(listed));
    for (const std::u16string& name : names) {
        // A name that cannot be saved is a damaged entry: a game played under it would never be written.
        if (!Profile::IsValidName(name)) {
            QV_LOG_ERROR("%s: a listed profile name of %u units cannot be saved; it is left out", GetFileName().c_str(),
                         static_cast<unsigned>(name.size()));
            continue;
        }
        // A saved list is in order: each name then goes at the end, found without a search.
        const auto at =
            m_profiles.empty() || m_profiles.rbegin()->first < name ? m_profiles.end() : m_profiles.lower_bound(name);
        const bool listed = at != m_profiles.end() && at->first == name;
        // Two spellings of one file would share a saved game: the later one is not taken.
        std::string file = Profile::FileNameOf(name);
        if (!listed && !files.insert(std::move(file)).second) {
            QV_LOG_ERROR("%s: a listed profile name gives the file %s of another; it is left out",
                         GetFileName().c_str(), Profile::FileNameOf(name).c_str());
            continue;
        }
        if (listed)
            at->second = NewProfile(name);
        else
            m_profiles.emplace_hint(at, name, NewProfile(name));
    }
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
    // The list exactly as the file just read holds it is not written again.
    const bool on_disk = !m_damaged && m_on_disk.GetSize() == bytes.GetSize() &&
                         std::equal(bytes.GetData(), bytes.GetData() + bytes.GetSize(), m_on_disk.GetData());
    m_on_disk.SetSize(0);
    return on_disk || WritePlayerFile(GetFileName(), bytes, m_damaged);
}

bool ProfileList::SetCurrentProfile(const std::u16string& name) {
    PlayerProfile* profile = FindProfile(name);
    if (!profile)
        return false;
    if (m_current)
        m_current->Deactivate();
    m_current = profile;
    const bool activated = profile->Activate();
    return Save() && activated;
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
    if (!Save()) {
        m_profiles.erase(name);
        return nullptr;
    }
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

bool ProfileList::ListsFile(const std::string& file_name) const {
    for (const auto& [name, profile] : m_profiles)
        if (Profile::FileNameOf(name) == file_name)
            return true;
    return false;
}

namespace {

// A profile file name as FileNameOf makes it: digits, then ".prf".
bool IsProfileFileName(const std::string& name) {
    const size_t digits = name.size() - std::min(name.size(), size_t{4});
    return digits > 0 && name.compare(digits, 4, ".prf") == 0 &&
           std::all_of(name.begin(), name.begin() + digits, [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

void ProfileList::FinishRename() {
    const std::string note_path = GetRenameNoteName();
    cMemoryStream bytes;
    if (ReadPlayerFile(note_path, bytes) == PlayerFileRead::MISSING)
        return;
    const std::string note(bytes.GetData(), bytes.GetData() + bytes.GetSize());
    const size_t first_end = note.find('\n');
    const std::string old_file = note.substr(0, first_end);
    const std::string new_file = first_end == std::string::npos ? std::string() : note.substr(first_end + 1);
    if (IsProfileFileName(old_file) && IsProfileFileName(new_file)) {
        const std::string profiles = m_format->m_root + "\\usersdata\\profiles\\";
        const bool old_listed = ListsFile(old_file);
        const bool new_listed = ListsFile(new_file);
        // The list tells how far the rename came; with neither name listed both files stay.
        if (new_listed && !old_listed && platform::PathExists(profiles + new_file))
            Profile::DeleteFile(profiles + old_file);
        else if (old_listed && !new_listed)
            Profile::DeleteFile(profiles + new_file);
    }
    Profile::DeleteFile(note_path);
}

bool ProfileList::RenameProfile(const std::u16string& new_name, const std::u16string& old_name) {
    const auto found = m_profiles.find(old_name);
    if (found == m_profiles.end())
        return false;
    if (new_name == old_name)
        return true;
    if (FindProfile(new_name) || !CanTakeName(new_name, found->second.get()))
        return false;
    PlayerProfile* profile = found->second.get();
    const std::string old_path = profile->GetFileName();
    const std::string new_path = profile->GetFileNameOf(new_name);
    const bool moves = old_path != new_path;
    if (moves) {
        FinishRename();
        cMemoryStream note;
        const std::string text = Profile::FileNameOf(old_name) + "\n" + Profile::FileNameOf(new_name);
        note.Write(text.data(), static_cast<uint32_t>(text.size()));
        if (!WritePlayerFile(GetRenameNoteName(), note))
            return false;
        if (!profile->WriteUnder(new_name)) {
            Profile::DeleteFile(GetRenameNoteName());
            return false;
        }
    }
    std::unique_ptr<PlayerProfile> owned = std::move(found->second);
    m_profiles.erase(found);
    owned->SetName(new_name);
    m_profiles[new_name] = std::move(owned);
    if (!Save()) {
        // The list on the disk still names the old file: the profile goes back to it.
        owned = std::move(m_profiles[new_name]);
        m_profiles.erase(new_name);
        owned->SetName(old_name);
        m_profiles[old_name] = std::move(owned);
        if (moves) {
            Profile::DeleteFile(new_path);
            Profile::DeleteFile(GetRenameNoteName());
        }
        return false;
    }
    if (moves) {
        Profile::DeleteFile(old_path);
        Profile::DeleteFile(GetRenameNoteName());
    } else if (profile == m_current) {
        profile->Save();
    }
    return true;
}
