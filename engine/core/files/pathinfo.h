// cPathInfo: a backslash path split into its parts.
#pragma once

#include <string>

class cPathInfo {
public:
    cPathInfo() = default;
    explicit cPathInfo(const std::string& path);

    std::string m_full;        // the path as given
    std::string m_extension;   // lower case, without the dot
    std::string m_directory;   // everything before the last backslash
    std::string m_base_name;   // without directory and extension
    std::string m_path_no_ext; // directory + "\" + base name, or the base name alone
};
