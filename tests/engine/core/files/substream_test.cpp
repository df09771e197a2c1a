/*
 * Covers cSubStream, a read-only window on part of another stream with a position of its own. The
 * tests compare window reads with the matching slice of a known text, first over memory streams
 * and then over files, where two threads share one file and where reads of mixed sizes pass
 * through the window's buffer.
 */
#include "engine/core/files/filestream.h"
#include "engine/core/files/memorystream.h"
#include "engine/core/files/stream_bytes.h"
#include "engine/core/files/substream.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// The letters repeat every 26 bytes, so a read from a wrong offset shows unless it is off by a
// multiple of 26. Offset 100 falls on 'w', as 100 % 26 is 22.
std::string Pattern(size_t size) {
    std::string text(size, '\0');
    for (size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>('a' + i % 26);
    return text;
}

} // namespace

TEST(SubStream, ReadsOnlyItsWindowWhateverTheSourcePosition) {
    cMemoryStream source;
    const std::string text = Pattern(200);
    FillStream(source, text);
    cSubStream window(source, 100, 16);
    char buffer[32];
    // The source is moved before the first read and again before the second; the window must
    // continue from its own position both times.
    source.Seek(3, SEEK_ORIGIN_BEGIN);
    EXPECT_EQ(window.Read(buffer, 10), 10u);
    EXPECT_EQ(std::string(buffer, 10), text.substr(100, 10));
    source.Seek(0, SEEK_ORIGIN_END);
    // Ten of the 16 bytes are used up, so the request for 32 yields six, although the source has
    // more behind the window.
    EXPECT_EQ(window.Read(buffer, 32), 6u);
    EXPECT_EQ(std::string(buffer, 6), text.substr(110, 6));
    EXPECT_EQ(window.Read(buffer, 32), 0u);
    EXPECT_TRUE(window.IsEnd());
}

TEST(SubStream, SeekIsClampedAndWritesAreRefused) {
    cMemoryStream source;
    FillStream(source, Pattern(64));
    cSubStream window(source, 8, 16);
    // Positions count from the window's start: 16 - 4 is 12, then 12 + 40 is cut to 16, and a
    // target below zero becomes 0.
    EXPECT_EQ(window.Seek(-4, SEEK_ORIGIN_END), 12u);
    EXPECT_EQ(window.Seek(40, SEEK_ORIGIN_CURRENT), 16u);
    EXPECT_EQ(window.Seek(-1, SEEK_ORIGIN_BEGIN), 0u);
    EXPECT_EQ(window.Write("xy", 2), 0u);
    window.SetSize(2);
    EXPECT_EQ(window.GetSize(), 16u);
    EXPECT_EQ(source.GetSize(), 64u);
}

TEST(SubStream, WindowPastTheSourceEndReadsWhatThereIs) {
    cMemoryStream source;
    FillStream(source, Pattern(20));
    // The window claims bytes 15 to 24 of a source that ends at 20. The position advances by the
    // five bytes received, not by the number requested.
    cSubStream window(source, 15, 10);
    char buffer[16];
    EXPECT_EQ(window.Read(buffer, 16), 5u);
    EXPECT_EQ(window.Tell(), 5u);
}

TEST(SubStream, FileWindowsOnTwoThreadsNeverShareAPosition) {
    ScratchDir dir;
    const std::string text = Pattern(1 << 16);
    dir.WriteFile("pack.bin", text);
    cFileStream pack(dir.Program("pack.bin"), 3, 2, 2);
    ASSERT_TRUE(pack.IsOpen());
    // Parks the file's position at a known place, so the last check can tell whether a window read
    // moved it.
    pack.Seek(5, SEEK_ORIGIN_BEGIN);

    std::atomic<int> mismatches{0};
    auto reader = [&](uint32_t offset, uint32_t size) {
        // A new window per round over the same open file makes the threads overlap many times. The
        // differing ranges mean that a position shared between them would deliver wrong letters.
        for (int round = 0; round < 200; ++round) {
            cSubStream entry(pack, offset, size);
            std::string bytes(size, '\0');
            uint32_t total = 0;
            // Reads of 97 bytes do not divide the sizes evenly: 5000 bytes take 51 full reads and
            // one of 53, and a further read returning 0 ends the loop.
            while (uint32_t n = entry.Read(bytes.data() + total, 97))
                total += n;
            if (total != size || bytes != text.substr(offset, size))
                ++mismatches;
        }
    };
    std::thread first(reader, 1000, 5000);
    std::thread second(reader, 30001, 7000);
    first.join();
    second.join();
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_EQ(pack.Tell(), 5u); // the pack's own position is untouched
}

// Small reads and seeks over a file window go through the window's buffer and never leave the window.
TEST(SubStream, BufferedFileWindowReadsItsBytes) {
    ScratchDir dir;
    const std::string text = Pattern(3 * SUB_STREAM_BUFFER_SIZE);
    dir.WriteFile("pack.bin", text);
    cFileStream pack(dir.Program("pack.bin"), 3, 2, 2);
    const uint32_t offset = 77, size = 2 * SUB_STREAM_BUFFER_SIZE + 5;
    cSubStream window(pack, offset, size);
    // Nine bytes larger than the window's buffer, so some reads ask for more than the buffer can
    // hold at once.
    std::string bytes(SUB_STREAM_BUFFER_SIZE + 9, '\0');
    // The fixed seed repeats the same steps in each run, and position is the test's own model of
    // where the window should stand.
    uint32_t seed = 5, position = 0;
    for (int step = 0; step < 3000; ++step) {
        seed = seed * 1664525u + 1013904223u;
        if (seed % 6 == 0) {
            position = (seed >> 8) % size;
            window.Seek(static_cast<int32_t>(position), SEEK_ORIGIN_BEGIN);
            continue;
        }
        // Most reads ask for 0 to 39 bytes and now and then one may ask for up to
        // SUB_STREAM_BUFFER_SIZE + 8, which mixes reads served from the buffer with ones that
        // exceed it.
        const uint32_t count = seed % 9 == 0 ? (seed >> 10) % bytes.size() : (seed >> 10) % 40;
        // position never exceeds size, so the subtraction cannot wrap. At the window's end the
        // result is 0 until a seek moves back.
        const uint32_t expected = std::min(count, size - position);
        ASSERT_EQ(window.Read(bytes.data(), count), expected) << step;
        ASSERT_EQ(bytes.compare(0, expected, text, offset + position, expected), 0) << step;
        position += expected;
    }
}
