/*
 * Splits a backslash path in the constructor, cutting the directory off before it looks for a dot,
 * so "a.b\c" has no extension.
 */
#include "engine/core/files/pathinfo.h"

#include "engine/core/files/fileutil.h"

cPathInfo::cPathInfo(const std::string& path) : m_full(path) {
    std::string rest = path;
    const size_t slash = rest.rfind('\\');
    if (slash != std::string::npos) {
        m_directory = rest.substr(0, slash);
        rest = rest.substr(slash + 1);
    }
    // The last dot counts: "a.b.TXT" gives "a.b" and "txt".
    const size_t dot = rest.rfind('.');
    if (dot != std::string::npos) {
        m_extension = StringToLower(rest.substr(dot + 1));
        rest = rest.substr(0, dot);
    }
    m_base_name = rest;
    m_path_no_ext = m_directory.empty() ? m_base_name : m_directory + "\\" + m_base_name;
}
