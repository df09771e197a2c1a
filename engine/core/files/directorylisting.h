// cDirectoryListing: the sub-directories and files matching a pattern ("data\*.*"), sorted by name.
#pragma once

#include "engine/core/files/pathinfo.h"

#include <string>
#include <vector>

class cDirectoryListing {
public:
    cDirectoryListing() = default;
    // Lists at once.
    explicit cDirectoryListing(const std::string& pattern);

    // Lists the pattern again; both lists are empty when nothing matches.
    void Refresh();

    std::string m_pattern;
    std::vector<std::string> m_directories;
    std::vector<cPathInfo> m_files;
};
