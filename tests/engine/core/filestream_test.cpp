/*
 * Exercises cFileStream on real files in a scratch directory: a failed open, writing with seeks
 * and resizing, reopening, a large copy and a handle shared by two streams. Results are checked
 * through the stream's return values and by reading the file back separately. Where a second
 * reader follows a writer, an inner scope usually closes the writer first.
 */
#include "engine/core/filestream.h"
#include "engine/core/memorystream.h"
#include "test_support.h"
#include "stream_bytes.h"

#include <gtest/gtest.h>

namespace {

size_t CountOccurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    // Moves on by one character after a hit, so overlapping matches count too: "aa" occurs twice
    // in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

} // namespace

TEST(FileStream, MissingFileLogsOnceAndTransfersNothing) {
    ScratchDir dir;
    const std::string path = dir.Program("missing.xml");
    // Captures just the constructor's output, since the message is expected from the failed open
    // and not from the calls further down.
    testing::internal::CaptureStderr();
    cFileStream stream(path, 3, 2, 2);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CountOccurrences(log, "Could not open file: " + path + " error: 2"), 1u) << log;
    EXPECT_NE(log.find("win32file.cpp(21): Error:"), std::string::npos) << log;

    // A stream without a file stays usable as an object: transfers, size and seek give 0, and
    // Flush gives false.
    EXPECT_FALSE(stream.IsOpen());
    char buffer[4];
    EXPECT_EQ(stream.Read(buffer, 4), 0u);
    EXPECT_EQ(stream.Write("abcd", 4), 0u);
    EXPECT_EQ(stream.GetSize(), 0u);
    EXPECT_EQ(stream.Seek(3, SEEK_ORIGIN_BEGIN), 0u);
    EXPECT_FALSE(stream.IsEnd());
    EXPECT_FALSE(stream.Flush());
    // The failed open must not have created the file as a side effect.
    EXPECT_FALSE(dir.Exists("missing.xml"));
}

TEST(FileStream, WriteSeekSetSizeAndReadBack) {
    ScratchDir dir;
    {
        cFileStream stream(dir.Program("out.bin"), 2, 6, 2);
        ASSERT_TRUE(stream.IsOpen());
        EXPECT_EQ(stream.Write("hello world", 11), 11u);
        EXPECT_EQ(stream.GetSize(), 11u);
        EXPECT_FALSE(stream.IsEnd()); // a file stream never reports its end
        // Cuts "hello world" to "hello" and pulls the position back from 11 to 5, so the next
        // write appends the "!" directly.
        stream.SetSize(5);
        EXPECT_EQ(stream.Tell(), 5u);
        EXPECT_EQ(stream.Write("!", 1), 1u);
        // The file now has six bytes: two before the end is 4, and one before the end is 5.
        EXPECT_EQ(stream.Seek(-2, SEEK_ORIGIN_END), 4u);
        EXPECT_EQ(stream.Seek(-1, 9), 5u); // any other origin counts from the end
        EXPECT_TRUE(stream.Flush());
    }
    EXPECT_EQ(dir.ReadFile("out.bin"), "hello!");
    cFileStream reader(dir.Program("out.bin"), 3, 2, 2);
    char buffer[16];
    EXPECT_EQ(reader.Read(buffer, sizeof buffer), 6u);
    // Takes the count first and the offset second: three bytes from offset 1 of "hello!" are
    // "ell". The position stays at 6, where the earlier read left it.
    EXPECT_EQ(reader.ReadAt(buffer, 3, 1), 3u);
    EXPECT_EQ(std::string(buffer, 3), "ell");
    EXPECT_EQ(reader.Tell(), 6u);
    EXPECT_EQ(reader.Write("x", 1), 0u); // opened read-only
}

TEST(FileStream, OpenAlwaysKeepsContentUntilTruncated) {
    ScratchDir dir;
    dir.WriteFile("keep.txt", "previous content");
    cFileStream stream(dir.Program("keep.txt"), 2, 6, 2);
    EXPECT_EQ(stream.GetSize(), 16u);
    // Without this cut the three new bytes would overwrite the front only and leave "newvious
    // content".
    stream.SetSize(0);
    stream.Write("new", 3);
    // The stream is still open here, so the written bytes must be visible to another reader before
    // it closes.
    EXPECT_EQ(dir.ReadFile("keep.txt"), "new");
}

TEST(FileStream, LargeCopyBetweenFilesKeepsEveryByte) {
    ScratchDir dir;
    // Larger than one 0x100000-byte copy round, so the copy needs several. The i >> 12 term
    // changes the pattern from one 4096-byte block to the next.
    std::string content(0x280000, '\0');
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 31 + (i >> 12));
    dir.WriteFile("big.bin", content);
    cFileStream source(dir.Program("big.bin"), 3, 2, 2);
    {
        cFileStream target(dir.Program("copy.bin"), 0, 6, 2);
        target.CopyFrom(source, STREAM_WHOLE);
        EXPECT_EQ(target.GetSize(), content.size());
    }
    EXPECT_EQ(dir.ReadFile("copy.bin"), content);
}

TEST(FileStream, SharedFileClosesWithItsLastHolder) {
    ScratchDir dir;
    cSharedPtr<cWin32File> file = OpenWin32File(dir.Program("shared.bin"), 0, 6, 2);
    ASSERT_TRUE(file);
    {
        cFileStream first(file);
        cFileStream second(file);
        // The local pointer and the two streams each hold a reference, which makes three. Leaving
        // the scope drops the streams' references and keeps the file open for the local one.
        EXPECT_EQ(file.GetCount(), 3);
        first.Write("ab", 2);
        EXPECT_EQ(second.Tell(), 2u); // one handle, one position
    }
    EXPECT_EQ(file.GetCount(), 1);
    // A failed open yields an empty pointer; here the directory in the path does not exist.
    EXPECT_TRUE(OpenWin32File(dir.Program("nothere\\x.bin"), 3, 2, 2).IsEmpty());
}
