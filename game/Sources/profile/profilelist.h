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
    // Creates the folder, removes the temporary files of interrupted writes, reads the list (writing it
    // when it cannot be read), finishes a rename that was cut short and activates its current profile.
    explicit ProfileList(ProfileFormat* format);
    // Deactivates the current profile and destroys every profile; writes nothing.
    ~ProfileList();
    ProfileList(const ProfileList&) = delete;
    ProfileList& operator=(const ProfileList&) = delete;

    // A new profile under the name, not yet current and without a file; null when the name is listed,
    // empty, longer than PROFILE_NAME_MAX or gives the file name of a listed profile, or when the list
    // could not be written (nothing is added then).
    PlayerProfile* AddProfile(const std::u16string& name);
    // Makes the listed profile current (loading or writing its file); false when it is not listed (nothing
    // changes) or when its file or the list could not be read or written (it is current in memory).
    bool SetCurrentProfile(const std::u16string& name);
    // Removes the profile and its file; the next profile in order (or the one before) becomes current when
    // it was current. False when it is not listed.
    bool DeleteProfile(const std::u16string& name);
    // Moves a profile to a new name and its file to the new file name. True for equal names; false when
    // the old name is not listed, the new one is listed, invalid or in conflict, or a file cannot be
    // written (nothing changes then). At every step each listed name has its own saved game on the disk:
    // the game is written under the new file name, the list is saved, then the old file is deleted, and a
    // note of the rename beside the list lets the next start finish or undo a rename cut short.
    bool RenameProfile(const std::u16string& new_name, const std::u16string& old_name);
    // The listed profile of that name (made on this first look-up when the start only listed it), or null.
    PlayerProfile* FindProfile(const std::u16string& name);

    // Writes the list through a temporary file; false when it could not be written.
    bool Save();
    // Reads the list; false when it is missing or cannot be read.
    bool Load() { return LoadFile() == PlayerFileLoad::LOADED; }
    PlayerFileLoad LoadFile();
    std::string GetFileName() const;
    // The note of a rename in progress: the old and the new profile file name, one a line.
    std::string GetRenameNoteName() const;
    // Reads a whole list file's content: the header, the names in file order and the current name.
    static bool ReadNames(cStream& in, const ProfileFormat& format, std::vector<std::u16string>& names,
                          std::u16string& current);

    ProfileFormat* m_format;
    // The listed names with their profiles; a name read from the file has none until it is looked up.
    std::map<std::u16string, std::unique_ptr<PlayerProfile>> m_profiles;
    PlayerProfile* m_current = nullptr;

private:
    using Profiles = std::map<std::u16string, std::unique_ptr<PlayerProfile>>;

    // Reads the list without choosing the current profile, whose name goes to current; the list is
    // then as on the disk (m_as_on_disk) until its caller's first save.
    PlayerFileLoad LoadFile(std::u16string& current);
    // A name the list can take: valid and without the file name of a listed name other than except.
    bool CanTakeName(const std::u16string& name, const std::u16string* except) const;
    // A profile of the format under the name, not listed.
    std::unique_ptr<PlayerProfile> NewProfile(const std::u16string& name) const;
    PlayerProfile* MakeProfile(const std::u16string& name);
    // The profile of a listed entry, made when the entry has none yet.
    PlayerProfile* ProfileAt(Profiles::iterator at);
    // True when a listed name gives the profile file name.
    bool ListsFile(const std::string& file_name) const;
    // Completes or undoes the rename a note records, by what the list holds, and removes the note.
    void FinishRename();
    // Names, with a warning entry each, the profile files that no listed name gives: a damaged name in
    // the list leaves its player's game there, never touched.
    void NoteUnlistedFiles() const;
    // Why the list file on disk cannot be read while it still waits to be moved aside; null otherwise.
    const char* m_damaged = nullptr;
    // Set by a load that found the file exactly as a save of the list it made would write it, with
    // m_current_on_disk as the current name; a save of the same current name then writes nothing. It
    // lasts only to the first save after the load.
    bool m_as_on_disk = false;
    std::u16string m_current_on_disk;
};
