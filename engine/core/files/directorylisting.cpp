/*
 * Asks the platform layer for the entries matching a pattern and turns the file names into path
 * records, clearing the old lists first so a failed listing leaves none behind.
 */
#include "engine/core/files/directorylisting.h"

#include "platform/system/directory.h"

cDirectoryListing::cDirectoryListing(const std::string& pattern) : m_pattern(pattern) {
    Refresh();
}

void cDirectoryListing::Refresh() {
    m_directories.clear();
    m_files.clear();
    platform::DirectoryEntries entries;
    if (!platform::ListDirectory(m_pattern, entries))
        return;
    m_directories = std::move(entries.directories);
    m_files.reserve(entries.files.size());
    for (const std::string& name : entries.files)
        m_files.emplace_back(name);
}
