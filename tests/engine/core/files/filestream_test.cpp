/*
 * Drives cFileStream and the cWin32File under it against real files in a scratch folder. Content
 * is written through one side, the stream or the folder helper, and checked through the other.
 * Streams built on one shared cWin32File use the same position and the same gathered writes, and
 * the file closes when the last holder lets go. Several tests therefore end a stream's scope
 * before they read the file back.
 */
#include "engine/core/files/filestream.h"
#include "engine/core/files/memorystream.h"
#include "engine/core/files/stream_bytes.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

// Moves on by one character after a match, so overlapping matches count: "aa" occurs twice in
// "aaa".
size_t CountOccurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

} // namespace

TEST(FileStream, MissingFileLogsOnceAndTransfersNothing) {
    ScratchDir dir;
    const std::string path = dir.Program("missing.xml");
    testing::internal::CaptureStderr();
    cFileStream stream(path, 3, 2, 2);
    const std::string log = testing::internal::GetCapturedStderr();
    // The exact count catches a failure logged by more than one layer, which a plain search would
    // let through.
    EXPECT_EQ(CountOccurrences(log, "Could not open file: " + path + " error: 2"), 1u) << log;
    EXPECT_NE(log.find("win32file.cpp(21): Error:"), std::string::npos) << log;

    EXPECT_FALSE(stream.IsOpen());
    char buffer[4];
    EXPECT_EQ(stream.Read(buffer, 4), 0u);
    EXPECT_EQ(stream.Write("abcd", 4), 0u);
    EXPECT_EQ(stream.GetSize(), 0u);
    EXPECT_EQ(stream.Seek(3, SEEK_ORIGIN_BEGIN), 0u);
    EXPECT_FALSE(stream.IsEnd());
    EXPECT_FALSE(stream.Flush());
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
        // Cutting 11 bytes to 5 pulls the position back from 11 to 5, so the "!" lands right after
        // "hello" and the size becomes 6. The seeks below count from that 6: 6 - 2 = 4 and 6 - 1 =
        // 5.
        stream.SetSize(5);
        EXPECT_EQ(stream.Tell(), 5u);
        EXPECT_EQ(stream.Write("!", 1), 1u);
        EXPECT_EQ(stream.Seek(-2, SEEK_ORIGIN_END), 4u);
        EXPECT_EQ(stream.Seek(-1, 9), 5u); // any other origin counts from the end
        EXPECT_TRUE(stream.Flush());
    }
    EXPECT_EQ(dir.ReadFile("out.bin"), "hello!");
    cFileStream reader(dir.Program("out.bin"), 3, 2, 2);
    char buffer[16];
    EXPECT_EQ(reader.Read(buffer, sizeof buffer), 6u);
    // Takes 3 bytes from offset 1 and leaves the position at 6, where the plain read ended.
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
    stream.SetSize(0);
    stream.Write("new", 3);
    // The stream is still open and was not flushed, so the write must already have reached the
    // file here.
    EXPECT_EQ(dir.ReadFile("keep.txt"), "new");
}

TEST(FileStream, LargeCopyBetweenFilesKeepsEveryByte) {
    ScratchDir dir;
    // 0x280000 is 2621440 bytes. The i * 31 part repeats every 256 bytes, and i >> 12 adds one
    // more for each 4096, so neighbouring blocks differ: byte 0 is 0 and byte 4096 is 1. A block
    // copied twice or skipped next to its neighbour shows up.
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
        // The local pointer and the two streams hold one reference each.
        EXPECT_EQ(file.GetCount(), 3);
        first.Write("ab", 2);
        EXPECT_EQ(second.Tell(), 2u); // one handle, one position
    }
    EXPECT_EQ(file.GetCount(), 1);
    // A failed open gives an empty pointer, so callers have to test it before use.
    EXPECT_TRUE(OpenWin32File(dir.Program("nothere\\x.bin"), 3, 2, 2).IsEmpty());
}

namespace {

// Steps a linear congruential generator whose unsigned arithmetic wraps at 32 bits, and takes the
// top byte of each state. Equal seeds give equal bytes.
std::string Noise(size_t size, uint32_t seed) {
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>((seed = seed * 1664525u + 1013904223u) >> 24);
    return bytes;
}

} // namespace

// Reads of every size, crossing the buffer's edges, mixed with seeks inside and outside the buffer.
TEST(FileStream, BufferedReadsAndSeeksGiveTheFileBytes) {
    ScratchDir dir;
    const std::string content = Noise(3 * FILE_BUFFER_SIZE + 123, 7);
    dir.WriteFile("data.bin", content);
    cFileStream stream(dir.Program("data.bin"), 3, 2, 2);
    ASSERT_EQ(stream.GetSize(), content.size());
    uint32_t seed = 99, position = 0;
    std::string buffer(2 * FILE_BUFFER_SIZE, '\0');
    for (int step = 0; step < 2000; ++step) {
        seed = seed * 1664525u + 1013904223u;
        if (seed % 5 == 0) {
            // Reaches up to 9 bytes past the end. A file stream keeps such a position as asked
            // instead of clamping it as cMemoryStream does, and a read from there gives 0 bytes.
            position = (seed >> 8) % (content.size() + 10);
            ASSERT_EQ(stream.Seek(static_cast<int32_t>(position), SEEK_ORIGIN_BEGIN), position);
            continue;
        }
        // About one read in seven may be as long as two buffers less one byte; the others stay
        // below 70 bytes, so many of them fall inside one buffer.
        const uint32_t count = seed % 7 == 0 ? (seed >> 12) % buffer.size() : (seed >> 12) % 70;
        // The test of position comes first because the unsigned subtraction would wrap for a
        // position past the end.
        const uint32_t expected = position < content.size() ? std::min<uint32_t>(count, content.size() - position) : 0;
        ASSERT_EQ(stream.Read(buffer.data(), count), expected) << step;
        // std::string::compare throws when its start lies beyond the string, hence the clamp, even
        // where nothing is compared.
        ASSERT_EQ(buffer.compare(0, expected, content, std::min<size_t>(position, content.size()), expected), 0)
            << step;
        position += expected;
        ASSERT_EQ(stream.Tell(), position);
    }
}

// Small writes to a created file are gathered; every other access sees them, and so does the file after
// the close.
TEST(FileStream, GatheredWritesAreSeenByEveryAccess) {
    ScratchDir dir;
    cSharedPtr<cWin32File> file = OpenWin32File(dir.Program("out.bin"), 0, 6, 2);
    ASSERT_TRUE(file);
    cFileStream writer(file), other(file);
    std::string expected;
    for (int i = 0; i < 5000; ++i) {
        const std::string piece = std::to_string(i) + ",";
        ASSERT_EQ(writer.Write(piece.data(), static_cast<uint32_t>(piece.size())), piece.size());
        expected += piece;
    }
    char four[4];
    // The 5000 pieces come to 23890 bytes, so this reads "999," from offset 23886. It goes through
    // the other stream while the last pieces may still be waiting in memory.
    EXPECT_EQ(other.ReadAt(four, 4, static_cast<uint32_t>(expected.size() - 4)), 4u); // a positioned read
    EXPECT_EQ(std::string(four, 4), expected.substr(expected.size() - 4));
    writer.Write("tail", 4);
    EXPECT_EQ(other.GetSize(), expected.size() + 4); // a size query
    expected += "tail";
    // A write somewhere else, then one that follows it.
    writer.Seek(2, SEEK_ORIGIN_BEGIN);
    writer.Write("AB", 2);
    writer.Write("C", 1);
    // "AB" and "C" land on offsets 2 to 4, which turns the leading "0,1,2,3," into "0,ABC,3,".
    expected.replace(2, 3, "ABC");
    other.Seek(0, SEEK_ORIGIN_BEGIN);
    std::string read(expected.size(), '\0');
    EXPECT_EQ(other.Read(read.data(), static_cast<uint32_t>(read.size())), expected.size());
    EXPECT_EQ(read, expected);
    // The seek and read through the other stream moved the shared position, so the writer sets its
    // own place before it appends.
    writer.Seek(0, SEEK_ORIGIN_END);
    writer.Write("!", 1);
    expected += "!";
    // All three holders have to let go before the file closes; while one remains, the last "!" may
    // still be only in memory.
    file.Reset();
    writer = cFileStream(cSharedPtr<cWin32File>());
    other = cFileStream(cSharedPtr<cWin32File>());
    EXPECT_EQ(dir.ReadFile("out.bin"), expected); // written at the close
}

// A file that may not grow (the process's file size limit at 0, as on a full disk; the file layer opens no
// device such as /dev/full).
TEST(FileStream, FailedGatheredWriteFailsTheFlush) {
    ScratchDir dir;
    cFileStream full(dir.Program("full.bin"), 0, 4, 0);
    ASSERT_TRUE(full.IsOpen());
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // A write over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error instead.
    void (*const saved_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = saved;
    // Lowers the soft limit alone: a process without privileges can raise that again, but not a
    // lowered hard limit.
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
    const uint32_t gathered = full.Write("abc", 3); // gathered: the failure shows later
    const bool flushed = full.Flush();
    // After the failed flush a write is refused at once instead of being gathered again.
    const uint32_t after = full.Write("abc", 3);
    // Limit and handler go back before the first check, so that a report of a failed check is not
    // itself written under the limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, saved_handler);
    EXPECT_EQ(gathered, 3u);
    EXPECT_FALSE(flushed);
    EXPECT_EQ(after, 0u);
}
