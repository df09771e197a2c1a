/*
 * Builds a set of registered resources from one path and can write that set out as a pack. Open
 * lists the path: files send it to ReadPack, folders to the recursive ScanDirectory, which calls
 * AddFile. Both routes end in AddResource, which records and registers. The scan moves the current
 * directory and m_prefix in step, so files are opened by short names while resource names stay
 * relative to the root. WritePack works from m_resources, whichever route filled it.
 */
#include "engine/core/resources/resourcegroup.h"

#include "engine/core/files/archiver.h"
#include "engine/core/files/directorylisting.h"
#include "engine/core/files/fileutil.h"
#include "engine/core/files/memorystream.h"
#include "engine/core/files/packfile.h"
#include "engine/core/files/substream.h"
#include "engine/core/files/zlibarchiver.h"
#include "engine/core/log/logger.h"
#include "engine/core/resources/resourcemanager.h"
#include "platform/system/directory.h"
#include "platform/system/file.h"

#include <unordered_map>

namespace {

// Deeper folder trees are not scanned (a folder link that loops back would never end).
constexpr int MAX_SCAN_DEPTH = 48;

// True, with a warning entry, for a name that holds a backslash.
bool SkipBackslashName(const std::string& folder, const std::string& name) {
    if (name.find('\\') == std::string::npos)
        return false;
    QV_LOG_WARNING("Name holding a backslash skipped: %s in %s", name.c_str(), folder.empty() ? "." : folder.c_str());
    return true;
}

// Position of text in the vector, appending it the first time it is seen.
uint32_t IndexOf(const std::string& text, std::vector<std::string>& values,
                 std::unordered_map<std::string, uint32_t>& positions) {
    // The size is taken before the vector grows, so it is the position of the text about to be
    // appended. With values {"a"}, "b" is stored as 1; another "a" changes nothing and returns 0.
    const auto [found, added] = positions.emplace(text, static_cast<uint32_t>(values.size()));
    if (added)
        values.push_back(text);
    return found->second;
}

// Copies the whole of source to out; false when out did not take every byte or would pass 4 GiB.
bool CopyAll(cMemoryStream& source, cStream& out) {
    const uint32_t before = out.Tell();
    // Summed in 64 bits because stream positions have 32: 0xFFFFFFF0 + 0x20 gives 0x100000010 and
    // is refused, where 32 bits would wrap to 0x10.
    if (uint64_t(before) + source.GetSize() > 0xFFFFFFFFu)
        return false;
    out.CopyFrom(source, STREAM_WHOLE);
    return out.Tell() - before == source.GetSize();
}

} // namespace

// Art\Wall.tga becomes Art\wall. Files in one folder that differ just in extension or in the case
// of the base name therefore share a resource name.
std::string ResourceNameOfFile(const std::string& path) {
    const cPathInfo info(path);
    const std::string base = StringToLower(info.m_base_name);
    return info.m_directory.empty() ? base : info.m_directory + "\\" + base;
}

cResourceGroup::cResourceGroup(const std::string& path) {
    Open(path);
}

cResourceGroup::~cResourceGroup() {
    // The resources outlive the group, so a pack's resources must give up their entry streams here
    // or keep the file open. IsPack() reads m_pack_stream, hence that pointer is reset after the
    // loop.
    for (cResource* resource : m_resources) {
        UnregisterResource(resource);
        // Entry streams let go of the pack file with the group.
        if (IsPack())
            resource->m_source.m_stream.Reset();
    }
    m_resources.clear();
    m_pack_stream.Reset();
}

void cResourceGroup::Open(const std::string& path) {
    m_prefix.clear();
    m_scanned_folders.clear();
    const cDirectoryListing listing(path);
    if (!listing.m_files.empty()) {
        ReadPack(path);
    } else if (!listing.m_directories.empty()) {
        // The pop runs even when the push failed, which keeps the two calls paired.
        if (PushCurrentDir(path))
            ScanDirectory("");
        PopCurrentDir();
    }
}

void cResourceGroup::ReadPack(const std::string& path) {
    m_pack_stream.Reset(
        new cFileStream(path, platform::FILE_OPEN_EXISTING, platform::FILE_ACCESS_READ, platform::FILE_SHARE_WRITE));
    if (!m_pack_stream->IsOpen())
        return;
    cPackIndex index;
    if (!ReadPackIndex(*m_pack_stream, path, index))
        return;
    cResourceManager* manager = cResourceManager::Instance();
    // An entry holds indices into the pack's lists of names, types and methods. Its stream is
    // limited to its own position and size within the shared pack stream.
    for (const cPackEntry& entry : index.m_entries) {
        const cSharedPtr<cStream> stream(new cPackEntryStream(m_pack_stream, entry.m_position, entry.m_size));
        const cResourceSource source(stream, index.m_methods[entry.m_method]);
        AddResource(manager->CreateResource(index.m_names[entry.m_name], source, index.m_types[entry.m_type]));
    }
}

void cResourceGroup::ScanDirectory(const std::string& name) {
    if (name == ".svn")
        return;
    // Tested before the push, so this return has no directory or prefix to restore. The root scans
    // at depth 0, so 47 levels below it are reached and the 48th is refused.
    if (m_depth >= MAX_SCAN_DEPTH) {
        QV_LOG_ERROR("Folder tree too deep, not scanned: %s\\%s", m_prefix.c_str(), name.c_str());
        return;
    }
    const std::string saved_prefix = m_prefix;
    if (!name.empty()) {
        if (!PushCurrentDir(name)) {
            PopCurrentDir();
            return;
        }
        m_prefix = saved_prefix.empty() ? name : saved_prefix + "\\" + name;
    }
    uint64_t device = 0, inode = 0;
    // Asked of "." after entering, so a link is known by the folder it leads to. If no identity
    // can be had, the folder is scanned anyway and the depth limit alone ends a loop.
    if (platform::GetFileIdentity(".", device, inode) && !m_scanned_folders.emplace(device, inode).second) {
        QV_LOG_WARNING("Folder scanned before, not scanned again: %s", m_prefix.c_str());
    } else {
        ++m_depth;
        const cDirectoryListing listing("*.*");
        // A backslash in a name would be taken for a separator: such names are not content.
        for (const std::string& directory : listing.m_directories)
            if (!SkipBackslashName(m_prefix, directory))
                ScanDirectory(directory);
        for (const cPathInfo& file : listing.m_files)
            if (!SkipBackslashName(m_prefix, file.m_full))
                AddFile(file);
        --m_depth;
    }
    if (!name.empty())
        PopCurrentDir();
    m_prefix = saved_prefix;
}

void cResourceGroup::AddFile(const cPathInfo& file) {
    cResourceManager* manager = cResourceManager::Instance();
    const std::string name = ResourceNameOfFile(m_prefix.empty() ? file.m_full : m_prefix + "\\" + file.m_full);
    // The full path is stored because the scan moves on to other current directories before the
    // resource is loaded.
    const cResourceSource source(GetCurrentDir() + "\\" + file.m_full);
    std::vector<cResource*> made;
    if (file.m_extension == "resource") {
        manager->LoadResourceList(file.m_full, made);
        // A list that yields no resources, for instance one that fails to parse, still gets a data
        // resource under its file name.
        if (made.empty())
            made.push_back(manager->CreateResource(name, source, ""));
    } else {
        made.push_back(manager->CreateResourceByExtension(source, file.m_extension, name));
    }
    for (cResource* resource : made)
        AddResource(resource);
}

void cResourceGroup::AddResource(cResource* resource) {
    if (!resource)
        return;
    // Compared by pointer, not by name: two different objects with the same name are both kept.
    for (const cResource* held : m_resources)
        if (held == resource)
            return;
    m_resources.push_back(resource);
    resource->Register();
}

void cResourceGroup::UnregisterResource(cResource* resource) {
    resource->Unregister();
}

bool cResourceGroup::WritePack(cStream& out) {
    cArchiver* archiver = cArchiver::Instance();
    if (!archiver)
        return false;
    out.SetSize(0);
    out.Seek(0, SEEK_ORIGIN_BEGIN);

    std::vector<std::string> methods, types, names;
    archiver->GetMethodNames(methods);
    std::unordered_map<std::string, uint32_t> method_index, type_index, name_index;
    for (const std::string& method : methods)
        method_index.emplace(method, static_cast<uint32_t>(&method - methods.data()));
    // Names and types are gathered in a pass of their own because the header listing them is
    // written ahead of the data.
    for (cResource* resource : m_resources) {
        IndexOf(resource->m_name, names, name_index);
        IndexOf(resource->GetTypeName(), types, type_index);
    }

    bool ok = WriteU32(PACK_MAGIC, out);
    cMemoryStream header, packed;
    WriteStringVector(methods, header);
    WriteStringVector(types, header);
    WriteStringVector(names, header);
    std::string method;
    archiver->Pack(PACK_DEFAULT, header, packed, method);
    ok = ok && WriteString(method, out) && WriteU32(packed.GetSize(), out) && CopyAll(packed, out);

    const uint32_t table = out.Tell();
    std::vector<cPackEntry> entries(m_resources.size());
    // Blank entries reserve the table's place, as positions and sizes are not known yet. The final
    // step seeks back and overwrites them, so the table's length must depend on the entry count
    // alone.
    ok = ok && WritePackEntries(entries, out);

    cMemoryStream data;
    for (size_t i = 0; ok && i < m_resources.size(); ++i) {
        cResource* resource = m_resources[i];
        data.SetSize(0);
        packed.SetSize(0);
        resource->WriteData(data);
        // Data larger than a packed block may declare is stored raw.
        const bool compress = resource->IsCompressible() && data.GetSize() <= ZLIB_MAX_UNPACKED_SIZE;
        archiver->Pack(compress ? PACK_DEFAULT : PACK_STORE, data, packed, method);
        cPackEntry& entry = entries[i];
        // Read before CopyAll moves the stream on. The size is the packed one, the space the entry
        // takes in the file.
        entry.m_position = out.Tell();
        entry.m_size = packed.GetSize();
        entry.m_type = type_index[resource->GetTypeName()];
        entry.m_name = name_index[resource->m_name];
        entry.m_method = method_index.count(method) ? method_index[method] : 0;
        ok = CopyAll(packed, out);
    }

    ok = ok && out.Seek(static_cast<int32_t>(table), SEEK_ORIGIN_BEGIN) == table && WritePackEntries(entries, out);
    return ok;
}
