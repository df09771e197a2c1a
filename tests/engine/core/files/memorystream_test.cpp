/*
 * Pins down position and size in cMemoryStream: how seeks clamp, how writes and SetSize move the
 * end, and what each way of copying does to both streams. TenBytes supplies "0123456789", so an
 * expected position can be read off as the digit at that offset. Tests whose outcome depends on
 * the position seek first instead of relying on where filling left it.
 */
#include "engine/core/files/memorystream.h"
#include "engine/core/files/stream_bytes.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

cMemoryStream TenBytes() {
    cMemoryStream stream;
    FillStream(stream, "0123456789");
    return stream;
}

} // namespace

struct SeekCase {
    uint32_t start;
    int32_t offset;
    int32_t origin;
    uint32_t expected;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of SeekCase.
void PrintTo(const SeekCase& c, std::ostream* out) {
    *out << "from " << c.start << " by " << c.offset << " origin " << c.origin;
}

class MemorySeekTest : public testing::TestWithParam<SeekCase> {};

TEST_P(MemorySeekTest, PositionIsClampedToTheStream) {
    cMemoryStream stream = TenBytes();
    stream.Seek(static_cast<int32_t>(GetParam().start), SEEK_ORIGIN_BEGIN);
    EXPECT_EQ(stream.Seek(GetParam().offset, GetParam().origin), GetParam().expected);
    EXPECT_EQ(stream.Tell(), GetParam().expected);
}

// Results stay within 0 to 10: 4 - 20 becomes 0 and 99 becomes 10. The last case has an unknown
// origin, 7, which leaves the position at 4, whereas a file stream counts such an origin from its
// end.
INSTANTIATE_TEST_SUITE_P(Seeks, MemorySeekTest,
                         testing::Values(SeekCase{0, 0, SEEK_ORIGIN_END, 10}, SeekCase{0, -3, SEEK_ORIGIN_END, 7},
                                         SeekCase{0, 5, SEEK_ORIGIN_END, 10}, SeekCase{4, -20, SEEK_ORIGIN_CURRENT, 0},
                                         SeekCase{4, 3, SEEK_ORIGIN_CURRENT, 7}, SeekCase{4, -1, SEEK_ORIGIN_BEGIN, 0},
                                         SeekCase{4, 99, SEEK_ORIGIN_BEGIN, 10}, SeekCase{4, 1, 7, 4}));

TEST(MemoryStream, WritePastTheEndGrowsTheStream) {
    cMemoryStream stream = TenBytes();
    stream.Seek(8, SEEK_ORIGIN_BEGIN);
    // Two of the four bytes overwrite "89" and two extend the stream, from 10 to 12.
    EXPECT_EQ(stream.Write("abcd", 4), 4u);
    EXPECT_EQ(stream.GetSize(), 12u);
    EXPECT_EQ(StreamText(stream), "01234567abcd");
    EXPECT_TRUE(stream.IsEnd());
}

TEST(MemoryStream, SetSizeMovesAPositionBeyondTheNewEnd) {
    cMemoryStream stream = TenBytes();
    stream.Seek(8, SEEK_ORIGIN_BEGIN);
    stream.SetSize(3);
    EXPECT_EQ(stream.Tell(), 3u);
    EXPECT_EQ(StreamText(stream), "012");
    stream.SetSize(0);
    // An emptied stream has no buffer, so callers must not expect a valid pointer at size 0.
    EXPECT_EQ(stream.GetData(), nullptr);
    EXPECT_EQ(stream.Tell(), 0u);
}

TEST(MemoryStream, ReadStopsAtTheEnd) {
    cMemoryStream stream = TenBytes();
    stream.Seek(7, SEEK_ORIGIN_BEGIN);
    char buffer[8] = {};
    EXPECT_EQ(stream.Read(buffer, 8), 3u);
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_EQ(stream.Read(buffer, 8), 0u);
    EXPECT_TRUE(stream.IsEnd());
}

TEST(MemoryStream, CopyFromWholeSourceIgnoresItsPosition) {
    cMemoryStream source = TenBytes();
    source.Seek(0, SEEK_ORIGIN_END);
    cMemoryStream target;
    // STREAM_WHOLE takes the source from its start; a plain count copies from the current
    // position, which here would give nothing.
    target.CopyFrom(source, STREAM_WHOLE);
    EXPECT_EQ(StreamText(target), "0123456789");
    EXPECT_EQ(target.Tell(), 10u);
}

TEST(MemoryStream, CopyFromIsLimitedByWhatIsLeft) {
    cMemoryStream source;
    FillStream(source, std::string(40, 'x'));
    source.Seek(10, SEEK_ORIGIN_BEGIN);
    cMemoryStream target;
    FillStream(target, "ab");
    target.Seek(1, SEEK_ORIGIN_BEGIN);
    target.CopyFrom(source, 100);
    // The source has 40 - 10 = 30 bytes left, and they start at offset 1 of the target, over the
    // "b": 1 + 30 = 31.
    EXPECT_EQ(target.GetSize(), 31u);
    EXPECT_EQ(target.Tell(), 31u);
    // A count of 0 copies nothing. Taken as the whole source it would grow the target to 71.
    target.CopyFrom(source, 0);
    EXPECT_EQ(target.GetSize(), 31u);
}

TEST(MemoryStream, CopiesReadTheWholeSourceFromItsStart) {
    cMemoryStream source = TenBytes();
    source.Seek(6, SEEK_ORIGIN_BEGIN);
    cMemoryStream copy(source);
    EXPECT_EQ(StreamText(copy), "0123456789");
    EXPECT_EQ(copy.Tell(), 0u);
    cMemoryStream other;
    FillStream(other, "zz");
    other.Seek(2, SEEK_ORIGIN_BEGIN);
    // Replaces the old "zz" and rewinds, though both streams stood elsewhere before.
    other.ReadAllFrom(source);
    EXPECT_EQ(StreamText(other), "0123456789");
    EXPECT_EQ(other.Tell(), 0u);
}
