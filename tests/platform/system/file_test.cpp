/*
 * Exercises the file and directory layer on real files, with a fresh scratch folder for each test
 * that touches the disk. Paths are passed in the program's backslash form and the outcome is
 * checked through system paths, so conversion is tested along with the operation. The program also
 * defines its own fsync, which records the path behind the descriptor and then calls the real one;
 * the rename test reads that record to see what was flushed.
 */
#include "platform/system/directory.h"
#include "platform/system/file.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cerrno>
#include <climits>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Every fsync of this test program passes through here, so a test can see what was flushed.
static std::vector<std::string> g_synced_paths;

// C linkage gives this the same symbol name as the library function, so calls to fsync bind to it.
extern "C" int fsync(int fd) {
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    // readlink writes no terminator and returns the length, or -1 on failure. A failed lookup is
    // recorded as an empty path, so the flush still counts.
    const ssize_t length = readlink(link.c_str(), path, sizeof path - 1);
    g_synced_paths.emplace_back(path, length > 0 ? static_cast<size_t>(length) : 0);
    // RTLD_NEXT looks for the next definition after this one, which is the C library's; calling
    // fsync by name would recurse forever. The static keeps the result of the first lookup.
    static auto* const real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    return real(fd);
}

using namespace platform;

TEST(PathConversion, BackslashesBecomeSlashesAndBack) {
    EXPECT_EQ(ToSystemPath("\\home\\u\\x"), "/home/u/x");
    EXPECT_EQ(ToSystemPath("data\\gui\\fade.xml"), "data/gui/fade.xml");
    EXPECT_EQ(FromSystemPath("/home/u/x"), "\\home\\u\\x");
    // The two conversions must undo each other, as paths cross the boundary in both directions.
    EXPECT_EQ(FromSystemPath(ToSystemPath("a\\b")), "a\\b");
}

struct OpenCase {
    const char* name;
    // 0 creates or truncates, 1 creates but refuses an existing file, 2 opens or creates, and 3
    // opens an existing file. The last case shows another value, 7, acting like 3.
    uint32_t disposition;
    // 2 opens for reading only; 6 also allows writing.
    uint32_t access;
    bool exists;         // the file exists before the open
    bool opens;          // the open succeeds
    const char* content; // the file's content afterwards; null: the file does not exist
};

void PrintTo(const OpenCase& c, std::ostream* out) {
    *out << c.name;
}

class OpenModeTest : public testing::TestWithParam<OpenCase> {};

TEST_P(OpenModeTest, DispositionDecidesCreationAndTruncation) {
    const OpenCase& c = GetParam();
    ScratchDir dir;
    // The text "old" is a marker: it survives an open that keeps the content and is gone after one
    // that truncates.
    if (c.exists)
        dir.WriteFile("f.bin", "old");
    File file;
    EXPECT_EQ(file.Open(dir.Program("f.bin"), c.disposition, c.access, 2), c.opens);
    file.Close();
    if (c.content)
        EXPECT_EQ(dir.ReadFile("f.bin"), c.content);
    else
        EXPECT_FALSE(dir.Exists("f.bin"));
}

// In CreateNewRefusesExisting, disposition 1 meets an existing file, so the open fails and "old"
// must still be there. The names become part of the test names, so they must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Modes, OpenModeTest,
                         testing::Values(OpenCase{"CreateAlwaysTruncates", 0, 6, true, true, ""},
                                         OpenCase{"CreateAlwaysCreates", 0, 6, false, true, ""},
                                         OpenCase{"CreateNewRefusesExisting", 1, 6, true, false, "old"},
                                         OpenCase{"CreateNewCreates", 1, 6, false, true, ""},
                                         OpenCase{"OpenAlwaysKeepsContent", 2, 6, true, true, "old"},
                                         OpenCase{"OpenAlwaysCreates", 2, 6, false, true, ""},
                                         OpenCase{"OpenExistingOpens", 3, 2, true, true, "old"},
                                         OpenCase{"OpenExistingNeverCreates", 3, 6, false, false, nullptr},
                                         OpenCase{"OtherValueIsOpenExisting", 7, 2, false, false, nullptr}),
                         [](const testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

TEST(File, ReadOnlyOpenWorksOnReadOnlyFileAndRefusesWrites) {
    ScratchDir dir;
    dir.WriteFile("ro.txt", "content");
    // With this mode an ordinary user cannot open the file for writing, so the open below succeeds
    // only if it asks for no more than reading.
    chmod(dir.System("ro.txt").c_str(), 0444);
    File file;
    ASSERT_TRUE(file.Open(dir.Program("ro.txt"), 3, 2, 2));
    char buffer[16] = {};
    uint32_t done = 0;
    // Asking for 16 bytes of a 7-byte file is a success with a short count, not an error.
    EXPECT_TRUE(file.Read(buffer, sizeof buffer, &done));
    EXPECT_EQ(std::string(buffer, done), "content");
    EXPECT_FALSE(file.Write("x", 1, &done));
    // The count still held 7 from the read, so zero shows that a failed write resets it.
    EXPECT_EQ(done, 0u);
}

TEST(File, DirectoryIsRefused) {
    ScratchDir dir;
    File file;
    // Without a name, Program gives the folder itself. The system lets a directory be opened for
    // reading, so the refusal needs a check of its own.
    EXPECT_FALSE(file.Open(dir.Program(), 3, 2, 2));
    EXPECT_EQ(LastFileError(), EISDIR);
}

// A named pipe, a device and a socket are refused at once under every disposition, read or write: none
// waits for a writer or a reader, and a link to a file opens only without NO_LINK.
TEST(File, OnlyRegularFilesOpenAndNoneBlocks) {
    ScratchDir dir;
    ASSERT_EQ(mkfifo(dir.System("pipe").c_str(), 0644), 0);
    // This makes only the socket's entry in the folder, with nothing listening behind it.
    ASSERT_EQ(mknod(dir.System("socket").c_str(), S_IFSOCK | 0644, 0), 0);
    const struct {
        std::string path;
        uint32_t disposition, access;
        int error;
    } cases[] = {
        {dir.Program("pipe"), FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_ERROR_NOT_REGULAR},
        {dir.Program("pipe"), FILE_OPEN_ALWAYS, FILE_ACCESS_READ | FILE_ACCESS_WRITE, FILE_ERROR_NOT_REGULAR},
        {dir.Program("pipe"), FILE_CREATE_ALWAYS, FILE_ACCESS_WRITE, ENXIO}, // no reader: the open itself fails
        {dir.Program("socket"), FILE_OPEN_EXISTING, FILE_ACCESS_READ, ENXIO},
        {"\\dev\\null", FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_ERROR_NOT_REGULAR},
        {"\\dev\\zero", FILE_OPEN_ALWAYS, FILE_ACCESS_READ | FILE_ACCESS_WRITE, FILE_ERROR_NOT_REGULAR},
        {dir.Program(), FILE_OPEN_ALWAYS, FILE_ACCESS_READ, EISDIR},
    };
    for (const auto& c : cases) {
        // The open runs on its own thread, so that one that blocks shows up as a timeout and not
        // as a hung test. The error is read on that same thread right after the open, so it
        // belongs to this open even if errors are kept per thread.
        auto opened = std::async(std::launch::async, [&] {
            File file;
            const bool open = file.Open(c.path, c.disposition, c.access, FILE_SHARE_READ);
            return std::pair(open, LastFileError());
        });
        if (opened.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            // Opening the pipe for both reading and writing supplies the partner that a blocked
            // open waits for. Without it, the wait below and the future's destructor would never
            // finish.
            const int release = open(dir.System("pipe").c_str(), O_RDWR | O_NONBLOCK); // lets the open return
            opened.wait();
            close(release);
            ADD_FAILURE() << c.path << " " << c.disposition << ": the open waits";
            continue;
        }
        const auto [open, error] = opened.get();
        EXPECT_FALSE(open) << c.path << " " << c.disposition;
        EXPECT_EQ(error, c.error) << c.path << " " << c.disposition;
    }

    dir.WriteFile("file", "x");
    std::filesystem::create_symlink(dir.System("file"), dir.System("link"));
    File file;
    EXPECT_TRUE(file.Open(dir.Program("link"), FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_SHARE_READ));
    EXPECT_TRUE(IsSymbolicLink(dir.Program("link")));
    EXPECT_FALSE(IsSymbolicLink(dir.Program("file")));
    EXPECT_FALSE(
        file.Open(dir.Program("link"), FILE_OPEN_ALWAYS, FILE_ACCESS_WRITE | FILE_ACCESS_NO_LINK, FILE_SHARE_READ));
    // ELOOP is the system's answer when a path ends in a link and following it is not allowed.
    EXPECT_EQ(LastFileError(), ELOOP);
    // The refused open asked for write access, so this checks that the link's target was left
    // untouched.
    EXPECT_EQ(dir.ReadFile("file"), "x");
}

TEST(File, PositionedReadLeavesThePositionAlone) {
    ScratchDir dir;
    dir.WriteFile("d.bin", "0123456789");
    File file;
    ASSERT_TRUE(file.Open(dir.Program("d.bin"), 3, 2, 2));
    EXPECT_EQ(file.Seek(2, FILE_SEEK_BEGIN), 2);
    char buffer[4];
    uint32_t done = 0;
    // The arguments are count, then offset. Offset 6 gives "6789", and offset 8 has only two bytes
    // left. The position set to 2 above must still be 2 after both reads.
    EXPECT_TRUE(file.ReadAt(buffer, 4, 6, &done));
    EXPECT_EQ(std::string(buffer, done), "6789");
    EXPECT_TRUE(file.ReadAt(buffer, 4, 8, &done)); // short at the end
    EXPECT_EQ(std::string(buffer, done), "89");
    EXPECT_EQ(file.Seek(0, FILE_SEEK_CURRENT), 2);
}

TEST(File, SeekSizeSetEndAndFlush) {
    ScratchDir dir;
    File file;
    ASSERT_TRUE(file.Open(dir.Program("s.bin"), 0, 6, 2));
    uint32_t done = 0;
    ASSERT_TRUE(file.Write("abcdefgh", 8, &done));
    EXPECT_EQ(file.GetSize(), 8);
    // 8 - 3 = 5. Going back 10 from there would end at -5, before the start of the file, so the
    // next seek fails with -1.
    EXPECT_EQ(file.Seek(-3, FILE_SEEK_END), 5);
    EXPECT_EQ(file.Seek(-10, FILE_SEEK_CURRENT), -1);
    EXPECT_TRUE(file.SetEnd(3));
    EXPECT_EQ(file.GetSize(), 3);
    // SetEnd also moves the position to the new end. Cutting alone would leave it at 5, beyond the
    // three bytes that remain.
    EXPECT_EQ(file.Seek(0, FILE_SEEK_CURRENT), 3);
    EXPECT_TRUE(file.Flush());
    file.Close();
    EXPECT_EQ(dir.ReadFile("s.bin"), "abc");
    // A closed file has nothing to flush, and this is reported as a failure.
    EXPECT_FALSE(file.Flush());
}

TEST(File, RenameReplacesTheTarget) {
    ScratchDir dir;
    dir.WriteFile("config.xml", "old");
    dir.WriteFile("config.xml.tmp", "new");
    // The target already exists, as when a save is written to a temporary file and then moved over
    // the old one. It must be replaced, not refused.
    EXPECT_TRUE(RenameFile(dir.Program("config.xml.tmp"), dir.Program("config.xml")));
    EXPECT_EQ(dir.ReadFile("config.xml"), "new");
    EXPECT_FALSE(dir.Exists("config.xml.tmp"));
    EXPECT_FALSE(RenameFile(dir.Program("missing"), dir.Program("config.xml")));
}

TEST(File, RenameFlushesTheTargetFolder) {
    ScratchDir dir;
    dir.WriteFile("saves/p.tmp", "new");
    // Drops what earlier tests recorded, so the comparison below sees only the flushes of this
    // rename.
    g_synced_paths.clear();
    EXPECT_TRUE(RenameFile(dir.Program("saves\\p.tmp"), dir.Program("saves\\p.xml")));
    // The recorded path comes from /proc, which shows it with links resolved, so the expected path
    // is resolved too. Exactly one flush is expected, that of the folder: a rename changes the
    // folder's entries, and these are sure to be on disk only once the folder itself is synced.
    const std::string folder = std::filesystem::canonical(dir.System("saves")).string();
    EXPECT_EQ(g_synced_paths, std::vector<std::string>{folder});
}

TEST(File, DeleteCreateDirectoryAndExists) {
    ScratchDir dir;
    dir.WriteFile("f", "x");
    EXPECT_TRUE(PathExists(dir.Program("f")));
    EXPECT_TRUE(IsRegularFile(dir.Program("f")));
    EXPECT_TRUE(DeleteFile(dir.Program("f")));
    EXPECT_FALSE(PathExists(dir.Program("f")));
    // Deleting a name that is already gone is a failure, not a silent success.
    EXPECT_FALSE(DeleteFile(dir.Program("f")));
    EXPECT_TRUE(CreateDirectory(dir.Program("sub")));
    EXPECT_TRUE(IsDirectory(dir.Program("sub")));
    EXPECT_FALSE(CreateDirectory(dir.Program("a\\b"))); // the parent is missing
}

TEST(CaseInsensitiveLookup, MissingNamesAreMatchedComponentByComponent) {
    ScratchDir dir;
    dir.WriteFile("data/Gui/Windows/fade.xml", "form");
    // Several components differ in case from the disk, and the result must carry the spelling
    // found on disk in each of them.
    EXPECT_EQ(ResolvePath(dir.Program("DATA\\gui\\windows\\FADE.XML")), dir.System("data/Gui/Windows/fade.xml"));
    File file;
    // Open goes through the same lookup, so callers need not resolve the path first.
    ASSERT_TRUE(file.Open(dir.Program("Data\\GUI\\windows\\Fade.Xml"), 3, 2, 2));
    char buffer[8];
    uint32_t done = 0;
    file.Read(buffer, sizeof buffer, &done);
    EXPECT_EQ(std::string(buffer, done), "form");
    // A new file keeps its own name but lands in the existing folder.
    EXPECT_EQ(ResolvePath(dir.Program("DATA\\GUI\\New.txt")), dir.System("data/Gui/New.txt"));
    // When a folder has no match in any case, the rest of the path is kept as given.
    EXPECT_EQ(ResolvePath(dir.Program("nothere\\x")), dir.System("nothere/x"));
}

TEST(CaseInsensitiveLookup, ExactNameWinsOverOtherCases) {
    ScratchDir dir;
    dir.WriteFile("a.txt", "lower");
    dir.WriteFile("A.txt", "upper");
    EXPECT_EQ(ResolvePath(dir.Program("A.txt")), dir.System("A.txt"));
    // Neither name matches exactly here. Upper-case letters sort before lower-case ones, so
    // "A.txt" is the smaller and wins, whatever order the folder lists them in.
    EXPECT_EQ(ResolvePath(dir.Program("a.TXT")), dir.System("A.txt")); // the smallest name of the matches
}

TEST(ListDirectory, SortedWithDirectoriesAndFilesApart) {
    ScratchDir dir;
    for (const char* name : {"b.xml", "a.jpg", "C.ogg", "readme"})
        dir.WriteFile(name, "x");
    std::filesystem::create_directories(dir.System("zeta"));
    std::filesystem::create_directories(dir.System("alpha"));
    DirectoryEntries entries;
    ASSERT_TRUE(ListDirectory(dir.Program("*.*"), entries));
    EXPECT_EQ(entries.directories, (std::vector<std::string>{"alpha", "zeta"}));
    // Names are sorted by byte value, which puts "C.ogg" before "a.jpg". The mask *.* also takes
    // "readme", which has no dot, as on Windows.
    EXPECT_EQ(entries.files, (std::vector<std::string>{"C.ogg", "a.jpg", "b.xml", "readme"}));

    // The mask ignores case. The same entries object is passed again, so these checks also show
    // that a listing replaces the old content instead of adding to it.
    ASSERT_TRUE(ListDirectory(dir.Program("*.XML"), entries));
    EXPECT_EQ(entries.files, (std::vector<std::string>{"b.xml"}));
    EXPECT_TRUE(entries.directories.empty());

    ASSERT_TRUE(ListDirectory(dir.Program("ALPHA"), entries)); // one named entry
    EXPECT_EQ(entries.directories, (std::vector<std::string>{"alpha"}));
    EXPECT_FALSE(ListDirectory(dir.Program("missing\\*.*"), entries));
    // The object still held "alpha" from the listing before, so a failed listing must clear it
    // too.
    EXPECT_TRUE(entries.files.empty() && entries.directories.empty());
}

TEST(CurrentDirectory, IsInBackslashFormAndCanBeChanged) {
    ScratchDir dir;
    // The current directory belongs to the whole process, so it is saved here and put back at the
    // end, before the scratch folder is removed.
    const std::string saved = GetCurrentDirectory();
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved.find('/'), std::string::npos);
    std::filesystem::create_directories(dir.System("Work"));
    // The folder is asked for as "work" but exists as "Work"; the next line expects the spelling
    // on disk.
    EXPECT_TRUE(SetCurrentDirectory(dir.Program("work")));
    EXPECT_EQ(GetCurrentDirectory(), dir.Program("Work"));
    EXPECT_FALSE(SetCurrentDirectory(dir.Program("missing")));
    EXPECT_TRUE(SetCurrentDirectory(saved));
    EXPECT_EQ(GetCurrentDirectory(), saved);
}
