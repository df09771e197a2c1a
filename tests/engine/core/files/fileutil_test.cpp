/*
 * Exercises the current directory stack, directory creation and listing, whole-file reads and the
 * replacement of a file by way of a temporary one. Expected states are set up and inspected
 * through the scratch folder, whose Program paths go to the functions under test and whose System
 * paths go to std::filesystem. Tests that change the current directory use the CurrentDirTest
 * fixture, because that directory belongs to the whole process.
 */
#include "engine/core/files/directorylisting.h"
#include "engine/core/files/fileutil.h"
#include "engine/core/files/memorystream.h"
#include "engine/support/failing_folder_flush.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

cMemoryStream Bytes(const std::string& text) {
    cMemoryStream bytes;
    bytes.Write(text.data(), static_cast<uint32_t>(text.size()));
    return bytes;
}

// Restores the current directory at the end of a test.
class CurrentDirTest : public testing::Test {
protected:
    void SetUp() override { m_saved = GetCurrentDir(); }
    // Runs before the fixture's members are destroyed, so the process has left the scratch folder
    // by the time m_dir goes away.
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
    // The entry pushed by the relative "two" comes back as the full path, so a pop does not depend
    // on where the process stands.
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
    // The relative path below resolves against this directory; without the change it would be
    // created wherever the tests were started.
    ASSERT_TRUE(SetCurrentDir(m_dir.Program()));
    CreateDirectories("x\\y"); // relative, down to a path without a backslash
    EXPECT_TRUE(std::filesystem::is_directory(m_dir.System("x/y")));
}

TEST_F(CurrentDirTest, ListingIsSortedAndSplitsFilesIntoPathInfo) {
    m_dir.WriteFile("Zed.XML", "");
    m_dir.WriteFile("alpha.jpg", "");
    std::filesystem::create_directories(m_dir.System("sub2"));
    std::filesystem::create_directories(m_dir.System("sub1"));
    // The pattern also matches names without a dot, such as sub1.
    cDirectoryListing listing(m_dir.Program("*.*"));
    EXPECT_EQ(listing.m_directories, (std::vector<std::string>{"sub1", "sub2"}));
    ASSERT_EQ(listing.m_files.size(), 2u);
    // Capitals sort before small letters: Z is 0x5A and a is 0x61, so Zed comes first. An order
    // that ignored case would put alpha there.
    EXPECT_EQ(listing.m_files[0].m_base_name, "Zed");
    EXPECT_EQ(listing.m_files[0].m_extension, "xml");
    EXPECT_EQ(listing.m_files[1].m_full, "alpha.jpg");
    std::filesystem::remove(m_dir.System("alpha.jpg"));
    // The listing is a snapshot, and the removed file leaves it with this call.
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
    // Letters from A to Z are lowered, while the two bytes above 0x7F come back as they were.
    EXPECT_EQ(StringToLower("GUI\\Windows\\Fade.XML \xC3\x96"), "gui\\windows\\fade.xml \xC3\x96");
}

TEST(FileUtil, ReadWholeFileTellsMissingEmptyAndTooLargeApart) {
    ScratchDir dir;
    dir.WriteFile("small", "abc");
    dir.WriteFile("empty", "");
    std::filesystem::create_directory(dir.System("folder"));
    // Sparse files: one just over the bound, and one whose size in 32 bits would be 29 bytes.
    for (const auto& [name, size] : {std::pair<const char*, uintmax_t>{"over", 1025}, {"wraps", (1ull << 32) + 29}}) {
        dir.WriteFile(name, "");
        std::filesystem::resize_file(dir.System(name), size);
    }
    const struct {
        const char* name;
        FileReadResult result;
        uint32_t size;
    } cases[] = {
        {"small", FileReadResult::READ, 3},      {"missing", FileReadResult::MISSING, 0},
        {"empty", FileReadResult::EMPTY, 0},     {"over", FileReadResult::TOO_LARGE, 0},
        {"wraps", FileReadResult::TOO_LARGE, 0}, {"folder", FileReadResult::FAILED, 0},
    };
    testing::internal::CaptureStderr();
    for (const auto& c : cases) {
        // Starts with 9 bytes in the stream, so a result other than READ has to empty it, and a
        // successful read has to replace the old bytes instead of adding to them.
        cMemoryStream bytes = Bytes("left over");
        // With a bound of 1024, "over" misses by one byte. A size cut to 32 bits would make
        // "wraps" look like 29 bytes and pass, so the check has to use the full size.
        EXPECT_EQ(ReadWholeFile(dir.Program(c.name), 1024, bytes), c.result) << c.name;
        EXPECT_EQ(bytes.GetSize(), c.size) << c.name;
    }
    testing::internal::GetCapturedStderr();
}

// Whatever an earlier run left at the temporary name, the replace goes through and keeps what was not its own.
TEST(FileUtil, ReplaceFileClearsTheWayAtTheTemporaryName) {
    const struct {
        const char* name;
        void (*leave)(const ScratchDir&);
    } cases[] = {
        {"a cut temporary", [](const ScratchDir& dir) { dir.WriteFile("save.tmp", "cut"); }},
        {"a folder", [](const ScratchDir& dir) { dir.WriteFile("save.tmp/mine", "kept"); }},
        {"a link",
         [](const ScratchDir& dir) {
             dir.WriteFile("elsewhere", "kept");
             std::filesystem::create_symlink(dir.System("elsewhere"), dir.System("save.tmp"));
         }},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        dir.WriteFile("save", "old");
        // Each case gets a fresh folder holding "old", then puts its own obstacle at save.tmp.
        c.leave(dir);
        cMemoryStream bytes = Bytes("new");
        testing::internal::CaptureStderr();
        EXPECT_TRUE(ReplaceFile(dir.Program("save"), bytes)) << c.name;
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(dir.ReadFile("save"), "new") << c.name;
        // symlink_status looks at the link itself; a check that followed it would miss a link
        // whose target is gone.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir.System("save.tmp")))) << c.name;
        if (dir.Exists("elsewhere")) {
            // Writing through the link instead of removing it would have put "new" here.
            EXPECT_EQ(dir.ReadFile("elsewhere"), "kept") << c.name;
        }
        bool folder_kept = false;
        for (const auto& entry : std::filesystem::directory_iterator(dir.System()))
            folder_kept |= entry.path().filename().string().rfind("save.tmp.bad-", 0) == 0 &&
                           ReadWholeFile(entry.path() / "mine") == "kept";
        EXPECT_EQ(folder_kept, std::string(c.name) == "a folder") << c.name;
    }
}

// Once the rename has taken place the new file is the file: a folder that cannot be flushed after it is a
// warning, never a failure that would have the caller think the old file still stands.
TEST(FileUtil, ReplaceFileWhoseFolderCannotBeFlushedHasReplacedTheFile) {
    ScratchDir dir;
    dir.WriteFile("settings.xml", "old");
    cMemoryStream bytes = Bytes("new");
    FailFolderFlush() = true;
    testing::internal::CaptureStderr();
    const bool replaced = ReplaceFile(dir.Program("settings.xml"), bytes);
    // The switch outlives this test, so it goes back right after the one call it is meant for,
    // before any check.
    FailFolderFlush() = false;
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(replaced);
    EXPECT_EQ(dir.ReadFile("settings.xml"), "new");
    // No temporary left shows that the rename did take place, although the folder flush after it
    // failed.
    EXPECT_FALSE(dir.Exists("settings.xml.tmp"));
    EXPECT_NE(log.find(" is written, but its folder could not be flushed error: 5"), std::string::npos) << log;
}

// A write that fails leaves the old file and no temporary, and says why.
TEST(FileUtil, ReplaceFileThatCannotWriteKeepsTheOldFile) {
    ScratchDir dir;
    dir.WriteFile("save", "old");
    // The callback stands in for the writing step; its false must stop the replacement before the
    // rename and have the temporary removed.
    EXPECT_FALSE(ReplaceFile(dir.Program("save"), [](cStream&) { return false; }));
    EXPECT_EQ(dir.ReadFile("save"), "old");
    EXPECT_FALSE(dir.Exists("save.tmp"));
    cMemoryStream bytes = Bytes("new");
    EXPECT_FALSE(ReplaceFile(dir.Program("no folder/save"), bytes));
    // The folder in the path does not exist, so the temporary cannot be created, and that cause
    // must still be readable after the call.
    EXPECT_EQ(LastFileErrorCode(), ENOENT);
}
