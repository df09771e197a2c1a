/*
 * Splits paths with cPathInfo and compares each part with a table row, where the last column is
 * the path without its extension.
 */
#include "engine/core/files/pathinfo.h"

#include <gtest/gtest.h>

#include <ostream>

struct PathCase {
    const char* path;
    const char* extension;
    const char* directory;
    const char* base_name;
    const char* joined;
};

void PrintTo(const PathCase& c, std::ostream* out) {
    *out << '"' << c.path << '"';
}

class PathInfoTest : public testing::TestWithParam<PathCase> {};

TEST_P(PathInfoTest, SplitsAtTheLastBackslashAndDot) {
    const PathCase& c = GetParam();
    const cPathInfo info(c.path);
    EXPECT_EQ(info.m_full, c.path);
    EXPECT_EQ(info.m_extension, c.extension);
    EXPECT_EQ(info.m_directory, c.directory);
    EXPECT_EQ(info.m_base_name, c.base_name);
    EXPECT_EQ(info.m_path_no_ext, c.joined);
}

// The extension is lowered, the base name keeps its case. In a.b\c the last dot lies before the
// last backslash, so it starts no extension. An empty base name leaves the backslash at the end,
// as in dir\.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathInfoTest,
    testing::Values(PathCase{"gui\\windows\\Fade.XML", "xml", "gui\\windows", "Fade", "gui\\windows\\Fade"},
                    PathCase{"readme", "", "", "readme", "readme"}, PathCase{"a.b\\c", "", "a.b", "c", "a.b\\c"},
                    PathCase{"archive.tar.GZ", "gz", "", "archive.tar", "archive.tar"},
                    PathCase{"\\home\\u\\.hidden", "hidden", "\\home\\u", "", "\\home\\u\\"},
                    PathCase{"dir\\", "", "dir", "", "dir\\"}));
