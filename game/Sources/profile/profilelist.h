// ProfileList: the players' profiles by name, with the current one, kept in "<root>\usersdata\profiles.pmf".
// The menus add, rename, delete and choose profiles through it; every change writes the list at once.
// Names are ordered by UTF-16 unit (so "Zoe" comes before "adam"), and no two listed names may give one
// profile file name.
#pragma once

#include "game/Sources/profile/playerfile.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class PlayerProfile;
class cStream;
class ProfileFormat;

class ProfileList {
public:
    // Creates the folder, reads the list (writing it when it cannot be read) and activates its current
    // profile.
    explicit ProfileList(ProfileFormat* format);
    // Deactivates the current profile and destroys every profile; writes nothing.
    ~ProfileList();
    ProfileList(const ProfileList&) = delete;
    ProfileList& operator=(const ProfileList&) = delete;

    // A new profile under the name, not yet current and without a file; null when the name is listed,
    // empty, longer than PROFILE_NAME_MAX or gives the file name of a listed profile.
    PlayerProfile* AddProfile(const std::u16string& name);
    // Makes the listed profile current (loading or writing its file); false when it is not listed.
    bool SetCurrentProfile(const std::u16string& name);
    // Removes the profile and its file; the next profile in order (or the one before) becomes current when
    // it was current. False when it is not listed.
    bool DeleteProfile(const std::u16string& name);
    // Moves a profile to a new name and its file to the new file name. True for equal names; false when
    // the old name is not listed, the new one is listed, invalid or in conflict, or the file cannot move.
    bool RenameProfile(const std::u16string& new_name, const std::u16string& old_name);
    // The listed profile of that name, or null.
    PlayerProfile* FindProfile(const std::u16string& name) const;

    // Writes the list through a temporary file; false when it could not be written.
    bool Save();
    // Reads the list; false when it is missing or cannot be read.
    bool Load() { return LoadFile() == PlayerFileLoad::LOADED; }
    PlayerFileLoad LoadFile();
    std::string GetFileName() const;
    // Reads a whole list file's content: the header, the names in file order and the current name.
    static bool ReadNames(cStream& in, const ProfileFormat& format, std::vector<std::u16string>& names,
                          std::u16string& current);

    ProfileFormat* m_format;
    std::map<std::u16string, std::unique_ptr<PlayerProfile>> m_profiles;
    PlayerProfile* m_current = nullptr;

private:
    // A name the list can take: valid and without the file name of a listed profile other than except.
    bool CanTakeName(const std::u16string& name, const PlayerProfile* except) const;
    PlayerProfile* MakeProfile(const std::u16string& name);
};
