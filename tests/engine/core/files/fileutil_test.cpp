#include "engine/core/files/directorylisting.h"
#include "engine/core/files/fileutil.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

// Restores the current directory at the end of a test.
class CurrentDirTest : public testing::Test {
protected:
    void SetUp() override { m_saved = GetCurrentDir(); }
    void TearDown() override { SetCurrentDir(m_saved); }

    std::string m_saved;
    ScratchDir m_dir;
};

} // namespace

TEST_F(CurrentDirTest, PushAndPopRestoreDirectoriesInReverseOrder) {
    std::filesystem::create_directories(m_dir.System("one/two"));
    EXPECT_TRUE(PushCurrentDir(m_dir.Program("one")));
    EXPECT_EQ(GetCurrentDir(), m_dir.Program("one"));
    EXPECT_TRUE(PushCurrentDir("two")); // relative to the current directory
    EXPECT_EQ(GetCurrentDir(), m_dir.Program("one\\two"));
    PopCurrentDir();
    EXPECT_EQ(GetCurrentDir(), m_dir.Program("one"));
    PopCurrentDir();
    EXPECT_EQ(GetCurrentDir(), m_saved);
    PopCurrentDir(); // an empty stack does nothing
    EXPECT_EQ(GetCurrentDir(), m_saved);
}

TEST_F(CurrentDirTest, CreateDirectoriesMakesTheMissingLevels) {
    std::filesystem::create_directories(m_dir.System("a/b"));
    CreateDirectories(m_dir.Program("a\\b\\c\\d\\e"));
    EXPECT_TRUE(std::filesystem::is_directory(m_dir.System("a/b/c/d/e")));
    CreateDirectories(m_dir.Program("a\\b\\c")); // existing: nothing happens
    ASSERT_TRUE(SetCurrentDir(m_dir.Program()));
    CreateDirectories("x\\y"); // relative, down to a path without a backslash
    EXPECT_TRUE(std::filesystem::is_directory(m_dir.System("x/y")));
}

TEST_F(CurrentDirTest, ListingIsSortedAndSplitsFilesIntoPathInfo) {
    m_dir.WriteFile("Zed.XML", "");
    m_dir.WriteFile("alpha.jpg", "");
    std::filesystem::create_directories(m_dir.System("sub2"));
    std::filesystem::create_directories(m_dir.System("sub1"));
    cDirectoryListing listing(m_dir.Program("*.*"));
    EXPECT_EQ(listing.m_directories, (std::vector<std::string>{"sub1", "sub2"}));
    ASSERT_EQ(listing.m_files.size(), 2u);
    EXPECT_EQ(listing.m_files[0].m_base_name, "Zed");
    EXPECT_EQ(listing.m_files[0].m_extension, "xml");
    EXPECT_EQ(listing.m_files[1].m_full, "alpha.jpg");
    std::filesystem::remove(m_dir.System("alpha.jpg"));
    listing.Refresh();
    EXPECT_EQ(listing.m_files.size(), 1u);
    EXPECT_TRUE(cDirectoryListing(m_dir.Program("nothing\\*.*")).m_files.empty());
}

TEST(FileUtil, DeleteFileAtAndStringToLower) {
    ScratchDir dir;
    dir.WriteFile("gone.txt", "x");
    EXPECT_TRUE(DeleteFileAt(dir.Program("gone.txt")));
    EXPECT_FALSE(dir.Exists("gone.txt"));
    EXPECT_FALSE(DeleteFileAt(dir.Program("gone.txt")));
    EXPECT_EQ(StringToLower("GUI\\Windows\\Fade.XML \xC3\x96"), "gui\\windows\\fade.xml \xC3\x96");
}
