// cResourceGroup: one root of content, either a folder tree or a pack file holding the same tree. Opening
// a group creates and registers a resource for every file or pack entry without loading any of them.
//
// A file at folder path F (folder names as on disk) with base name B and extension E becomes the resource
// F\b (b = B in lower case; b alone at the root) of the type that E maps to. Folders named ".svn" are
// skipped, and so are names holding a backslash (the program's separator) and folders reached again
// through a link (each folder is scanned once, known by its device and inode). Every entry of a pack reads through the
// group's one pack stream with positioned reads, so the sound thread may stream one entry while the main thread loads
// another.
#pragma once

#include "engine/core/files/filestream.h"
#include "engine/core/files/pathinfo.h"
#include "engine/core/resources/resource.h"
#include "engine/core/sharedptr.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The name of the resource made of the file at path (folders separated by "\", below a group's root): the
// folders as they are, then the base name in lower case.
std::string ResourceNameOfFile(const std::string& path);

class cResourceGroup {
public:
    // Opens path (relative to the current directory): a pack file or a folder; nothing gives an empty group.
    explicit cResourceGroup(const std::string& path);
    // Unregisters every resource (the objects stay) and lets go of the pack stream.
    virtual ~cResourceGroup();
    cResourceGroup(const cResourceGroup&) = delete;
    cResourceGroup& operator=(const cResourceGroup&) = delete;

    void Open(const std::string& path);
    // Scans a sub-folder of the current directory (the current directory itself for an empty name).
    void ScanDirectory(const std::string& name);
    // Creates the resource of a file of the current directory, or the resources of a resource list.
    void AddFile(const cPathInfo& file);
    // Adds the resource once and registers it.
    void AddResource(cResource* resource);
    // Writes the group as a pack file; false when the output did not take every byte.
    bool WritePack(cStream& out);
    void UnregisterResource(cResource* resource);

    const std::vector<cResource*>& GetResources() const { return m_resources; }
    bool IsPack() const { return !m_pack_stream.IsEmpty(); }

    std::vector<cResource*> m_resources;
    std::string m_prefix;
    cSharedPtr<cFileStream> m_pack_stream;

private:
    void ReadPack(const std::string& path);
    int m_depth = 0;
    std::set<std::pair<uint64_t, uint64_t>> m_scanned_folders; // device and inode of each folder scanned
};
