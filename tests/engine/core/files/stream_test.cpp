/*
 * Checks the generic stream copy: how it splits large transfers, how it limits the count and where
 * it starts. A memory stream that logs its transfer sizes serves as source and target, so the
 * tests can compare the sequence of rounds as well as the copied bytes.
 */
#include "engine/core/files/memorystream.h"
#include "engine/core/files/stream_bytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A memory stream that records the size of every read and write and copies through the generic copy.
class CountingStream : public cMemoryStream {
public:
    uint32_t Read(void* buffer, uint32_t count) override {
        // Logs what was really delivered, so a short read at the source's end shows its true size;
        // Write logs the size requested.
        const uint32_t n = cMemoryStream::Read(buffer, count);
        m_reads.push_back(n);
        return n;
    }
    uint32_t Write(const void* buffer, uint32_t count) override {
        m_writes.push_back(count);
        return cMemoryStream::Write(buffer, count);
    }
    // Names the base version explicitly, so that the copy runs through the virtual Read and Write
    // above and gets counted.
    void CopyFrom(cStream& source, uint32_t count) override { cStream::CopyFrom(source, count); }

    std::vector<uint32_t> m_reads;
    std::vector<uint32_t> m_writes;
};

} // namespace

TEST(StreamCopy, MovesAtMostOneMebibytePerRound) {
    CountingStream source;
    // Two and a half mebibytes, which makes two full rounds of 0x100000 bytes and a last one of
    // 0x80000.
    Bytes bytes(0x280000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7);
    FillStream(source, bytes);
    CountingStream target;
    target.CopyFrom(source, STREAM_WHOLE);
    EXPECT_EQ(source.m_reads, (std::vector<uint32_t>{0x100000, 0x100000, 0x80000}));
    EXPECT_EQ(target.m_writes, source.m_reads);
    EXPECT_EQ(StreamBytes(target), bytes);
}

TEST(StreamCopy, CountIsLimitedByTheSourceAndZeroCopiesNothing) {
    CountingStream source;
    FillStream(source, std::string(50, 'y'));
    source.Seek(20, SEEK_ORIGIN_BEGIN);
    CountingStream target;
    // With the position at 20 of 50, the request for 100 is cut to the 30 bytes left.
    target.CopyFrom(source, 100);
    EXPECT_EQ(target.GetSize(), 30u);
    // Forgets the reads of the first copy, so the check after the zero-length copy sees only its
    // own.
    source.m_reads.clear();
    target.CopyFrom(source, 0);
    EXPECT_TRUE(source.m_reads.empty());
    // The whole source from its start, even with its position at the end.
    target.SetSize(0);
    target.CopyFrom(source, STREAM_WHOLE);
    EXPECT_EQ(target.GetSize(), 50u);
}
