// Profile: the file of one player. It knows the player's name, the user data folder, the file's header
// and name, and the load, save, rename and delete steps; PlayerProfile adds the saved game that is the
// file's body. The file is "<root>\usersdata\profiles\" + the decimal value of every UTF-16 unit of the
// name + ".prf", so the name's characters never reach the path.
#pragma once

#include "game/Sources/profile/playerfile.h"

#include <cstdint>
#include <string>

class cStream;

// The magic every profile file starts with.
extern const char* const PROFILE_MAGIC;
constexpr uint32_t PROFILE_VERSION = 102;
// The longest name a profile file can be saved under (its file name stays well inside the system's limit).
constexpr size_t PROFILE_NAME_MAX = 40;

class Profile {
public:
    Profile();
    virtual ~Profile() = default;

    // LoadOrCreate; false when no file could be read or written.
    virtual bool Activate();
    virtual void Deactivate() {}
    // The body of the file after the header.
    virtual void Write(cStream& out);
    virtual bool Read(cStream& in);

    // The full path of the file.
    std::string GetFileName() const;
    // The file name alone, for comparing two names: "65110110.prf" for Ann.
    static std::string FileNameOf(const std::u16string& name);
    // True for a name of 1 to PROFILE_NAME_MAX units.
    static bool IsValidName(const std::u16string& name);

    // Reads the file into the profile; false when it is missing or could not be read.
    bool Load();
    // Reads the file, reporting why a load failed. A damaged body leaves the profile as it was.
    PlayerFileLoad LoadFile();
    // Loads the file; when there is none, saves the profile held in memory as a new file. A file that
    // cannot be read is moved aside before the new one is written, and no save replaces it while it
    // cannot be moved. False when no file could be read or written.
    bool LoadOrCreate();
    // Writes the profile to its file through a temporary file; false (with an error entry) when it
    // could not be written or the name is too long for a file.
    bool Save();
    // The full path of the file of another name.
    std::string GetFileNameOf(const std::u16string& name) const;
    // Writes the profile's saved game to the file of another name, keeping the old file and the name: the
    // profile in memory when it is the current one, else a copy of its file (none when it has no file).
    // False (nothing written) when another file has that name or the write fails.
    bool WriteUnder(const std::u16string& new_name);
    // Deletes the file; a missing file is no error.
    void DeleteFile();
    // Deletes a file of the profiles folder; a missing file is no error.
    static void DeleteFile(const std::string& path);
    // Writes the saved game under the new name's file name (WriteUnder), takes the name and deletes the old
    // file. False, with nothing changed, when another file has the new name or the write fails.
    bool Rename(const std::u16string& new_name);
    void SetName(const std::u16string& name) { m_name = name; }

    std::u16string m_name;
    std::string m_root;
    std::string m_magic;
    uint32_t m_version = PROFILE_VERSION;
    // Why the file on disk cannot be read while it still waits to be moved aside; null otherwise.
    const char* m_damaged = nullptr;

protected:
    // True when this profile is the program's current one (only a player profile can be).
    virtual bool IsCurrent() const { return false; }
};
