#include "game/Sources/profile/profilelist.h"

#include "engine/core/files/directorylisting.h"
#include "engine/core/files/fileutil.h"
#include "engine/core/files/memorystream.h"
#include "engine/core/files/serialize.h"
#include "engine/core/log/logger.h"
#include "game/Sources/profile/playerprofile.h"
#include "game/Sources/profile/profileformat.h"

#include <algorithm>
#include <bit>

namespace {

// The smallest name entry: an empty wide string.
constexpr uint32_t MIN_NAME_SIZE = 4;

// A hash of the name's profile file name (FNV-1a over the decimal digits of its units), made without
// building the file name.
uint64_t FileNameHash(const std::u16string& name) {
    uint64_t hash = 14695981039346656037ull;
    for (const char16_t unit : name) {
        char digits[5];
        int count = 0;
        for (unsigned value = unit; count == 0 || value != 0; value /= 10)
            digits[count++] = static_cast<char>('0' + value % 10);
        while (count > 0)
            hash = (hash ^ static_cast<uint8_t>(digits[--count])) * 1099511628211ull;
    }
    return hash;
}

// The names of a list by their profile file names, open addressing on FileNameHash; the names are not
// copied and must outlive it.
class FileNameTable {
public:
    enum class Added { NEW, LISTED, FILE_TAKEN };

    explicit FileNameTable(size_t count)
        : m_shift(64 - std::bit_width(2 * count + 1)), m_slots(size_t{1} << (64 - m_shift)) {}

    // Brings the slot of a hash into the cache ahead of its Add.
    void Prefetch(uint64_t hash) const { __builtin_prefetch(&m_slots[SlotOf(hash)]); }

    // NEW when neither the name nor its file name was there; LISTED for the same name again; FILE_TAKEN
    // when another name gives its file name. hash is the name's FileNameHash.
    Added Add(const std::u16string& name, uint64_t hash) {
        const size_t mask = m_slots.size() - 1;
        for (size_t i = SlotOf(hash);; i = (i + 1) & mask) {
            Slot& slot = m_slots[i];
            if (!slot.name) {
                slot = {hash, &name};
                return Added::NEW;
            }
            if (slot.hash != hash)
                continue;
            if (*slot.name == name)
                return Added::LISTED;
            if (Profile::FileNameOf(*slot.name) == Profile::FileNameOf(name))
                return Added::FILE_TAKEN;
        }
    }

private:
    struct Slot {
        uint64_t hash = 0;
        const std::u16string* name = nullptr;
    };
    size_t SlotOf(uint64_t hash) const { return static_cast<size_t>((hash * 0x9E3779B97F4A7C15ull) >> m_shift); }

    int m_shift;
    std::vector<Slot> m_slots;
};

} // namespace

ProfileList::ProfileList(ProfileFormat* format) : m_format(format) {
    const std::string folder = m_format->GetUsersDataFolder();
    CreateDirectories(folder);
    RemoveLeftoverPlayerFiles(folder);
    RemoveLeftoverPlayerFiles(folder + "\\profiles");
    std::u16string current;
    KeepOrWritePlayerFile(LoadFile(current), "the profile list cannot be read", m_damaged, [this] { return Save(); });
    FinishRename();
    NoteUnlistedFiles();
    SetCurrentProfile(current);
    m_as_on_disk = false;
}

ProfileList::~ProfileList() {
    if (m_current)
        m_current->Deactivate();
    if (const PlayerProfile* current = GetCurrentPlayerProfile())
        for (const auto& [name, profile] : m_profiles)
            if (profile.get() == current)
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

PlayerProfile* ProfileList::FindProfile(const std::u16string& name) {
    const auto found = m_profiles.find(name);
    return found != m_profiles.end() ? ProfileAt(found) : nullptr;
}

PlayerProfile* ProfileList::ProfileAt(Profiles::iterator at) {
    if (!at->second)
        at->second = NewProfile(at->first);
    return at->second.get();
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
    m_as_on_disk = false;
    return result;
}

PlayerFileLoad ProfileList::LoadFile(std::u16string& current) {
    m_as_on_disk = false;
    cMemoryStream bytes;
    const PlayerFileRead read = ReadPlayerFile(GetFileName(), bytes);
    if (read == PlayerFileRead::MISSING)
        return PlayerFileLoad::MISSING;
    // The whole list is read before any profile is made, so that a damaged one changes nothing.
    std::vector<std::u16string> names;
    if (read == PlayerFileRead::FAILED || !ReadNames(bytes, *m_format, names, current))
        return PlayerFileLoad::DAMAGED;
    // The file is as a save would write it when it ends with the current name and the list, empty before,
    // takes every name at its end.
    bool as_on_disk = m_profiles.empty() && bytes.Tell() == bytes.GetSize();
    FileNameTable files(m_profiles.size() + names.size());
    for (const auto& [listed, profile] : m_profiles)
        files.Add(listed, FileNameHash(listed));
    // The table's slots are scattered: each is fetched a few names ahead of its use.
    constexpr size_t AHEAD = 16;
    std::vector<uint64_t> hashes(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        hashes[i] = FileNameHash(names[i]);
    for (size_t i = 0; i < names.size(); ++i) {
        const std::u16string& name = names[i];
        if (i + AHEAD < names.size())
            files.Prefetch(hashes[i + AHEAD]);
        // A name that cannot be saved is a damaged entry: a game played under it would never be written.
        if (!Profile::IsValidName(name)) {
            QV_LOG_ERROR("%s: a listed profile name of %u units cannot be saved; it is left out", GetFileName().c_str(),
                         static_cast<unsigned>(name.size()));
            as_on_disk = false;
            continue;
        }
        // Two spellings of one file would share a saved game: the later one is not taken.
        const FileNameTable::Added added = files.Add(name, hashes[i]);
        as_on_disk = as_on_disk && added == FileNameTable::Added::NEW;
        if (added == FileNameTable::Added::FILE_TAKEN) {
            QV_LOG_ERROR("%s: a listed profile name gives the file %s of another; it is left out",
                         GetFileName().c_str(), Profile::FileNameOf(name).c_str());
            continue;
        }
        // A name that comes again, or that the list holds already, stays one entry with its profile: one
        // in use (the current one) is never replaced under its users.
        if (added == FileNameTable::Added::LISTED)
            continue;
        // A saved list is in order: each name then goes at the end, found without a search.
        const auto at =
            m_profiles.empty() || m_profiles.rbegin()->first < name ? m_profiles.end() : m_profiles.lower_bound(name);
        as_on_disk = as_on_disk && at == m_profiles.end();
        m_profiles.emplace_hint(at, name, nullptr);
    }
    m_as_on_disk = as_on_disk;
    m_current_on_disk = current;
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
    const std::u16string current = m_current ? m_current->m_name : std::u16string();
    // The list exactly as the file just read holds it is not written again.
    const bool on_disk = m_as_on_disk && !m_damaged && current == m_current_on_disk;
    m_as_on_disk = false;
    if (on_disk)
        return true;
    cMemoryStream bytes;
    WritePlayerFileHeader(m_format->m_magic, m_format->m_version, bytes);
    WriteU32(static_cast<uint32_t>(m_profiles.size()), bytes);
    for (const auto& [name, profile] : m_profiles)
        WriteWideString(name, bytes);
    WriteWideString(current, bytes);
    return WritePlayerFile(GetFileName(), bytes, m_damaged);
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

bool ProfileList::CanTakeName(const std::u16string& name, const std::u16string* except) const {
    if (!Profile::IsValidName(name)) {
        QV_LOG_ERROR("A profile name must have 1 to %u characters", static_cast<unsigned>(PROFILE_NAME_MAX));
        return false;
    }
    const std::string file_name = Profile::FileNameOf(name);
    for (const auto& [listed, profile] : m_profiles) {
        if ((!except || listed != *except) && Profile::FileNameOf(listed) == file_name) {
            QV_LOG_ERROR("A new profile name conflicts with a listed one: both give the file %s", file_name.c_str());
            return false;
        }
    }
    return true;
}

PlayerProfile* ProfileList::AddProfile(const std::u16string& name) {
    if (m_profiles.count(name) || !CanTakeName(name, nullptr))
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
    PlayerProfile* profile = ProfileAt(found);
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
        if (new_listed && !old_listed && PathExistsAt(profiles + new_file))
            Profile::DeleteFile(profiles + old_file);
        else if (old_listed && !new_listed)
            Profile::DeleteFile(profiles + new_file);
    }
    Profile::DeleteFile(note_path);
}

void ProfileList::NoteUnlistedFiles() const {
    const std::string profiles = m_format->GetUsersDataFolder() + "\\profiles";
    for (const cPathInfo& file : cDirectoryListing(profiles + "\\*.prf").m_files)
        if (IsProfileFileName(file.m_full) && !ListsFile(file.m_full))
            QV_LOG_WARNING("%s\\%s is a saved game that no listed player names (the list may be damaged); it is "
                           "kept, and a player given its name again continues it",
                           profiles.c_str(), file.m_full.c_str());
}

bool ProfileList::RenameProfile(const std::u16string& new_name, const std::u16string& old_name) {
    const auto found = m_profiles.find(old_name);
    if (found == m_profiles.end())
        return false;
    if (new_name == old_name)
        return true;
    if (m_profiles.count(new_name) || !CanTakeName(new_name, &old_name))
        return false;
    PlayerProfile* profile = ProfileAt(found);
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
