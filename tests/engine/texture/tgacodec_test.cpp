/*
 * Checks the TGA codec against files put together byte by byte in memory, both those it must
 * decode and those it must refuse. Header builds the 18 fixed bytes, Join appends the ID field,
 * colour map and pixels in file order, and Read runs the result through a new codec, so the tests
 * share no state. Expected pixels are in the image's layout, red first and bottom row first, while
 * the file stores blue first.
 */
#include "engine/core/files/memorystream.h"
#include "engine/texture/image.h"
#include "engine/texture/tgacodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The two-byte fields are little-endian: a width of 2049 (0x0801) gives 0x01, 0x08. Bytes left at
// zero declare no colour map. The defaults describe an uncompressed picture stored bottom row
// first.
Bytes Header(uint16_t width, uint16_t height, uint8_t depth, uint8_t type = 2, uint8_t descriptor = 0,
             uint8_t id_length = 0) {
    Bytes h(18, 0);
    h[0] = id_length;
    h[2] = type;
    h[12] = static_cast<uint8_t>(width);
    h[13] = static_cast<uint8_t>(width >> 8);
    h[14] = static_cast<uint8_t>(height);
    h[15] = static_cast<uint8_t>(height >> 8);
    h[16] = depth;
    h[17] = descriptor;
    return h;
}

// The first part is taken by value, so a header can be joined to several bodies and stays
// unchanged.
Bytes Join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

bool Read(const Bytes& bytes, Image& image) {
    cMemoryStream stream;
    stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // Reading starts at the stream's position, which the write has moved on, so it has to go back
    // to the header.
    stream.Seek(0, SEEK_ORIGIN_BEGIN);
    return TgaCodec().Read(image, stream);
}

Image Pattern(uint32_t width, uint32_t height, uint32_t depth) {
    Image image;
    image.Allocate(width, height, depth);
    // 37 is odd, so the values repeat only after 256 bytes; the 60 bytes of a 5 x 3 picture at 32
    // bits all differ, and a swapped channel, pixel or row shows.
    for (size_t i = 0; i < image.m_pixels.size(); ++i)
        image.m_pixels[i] = static_cast<uint8_t>(i * 37 + 11);
    return image;
}

TEST(TgaCodecTest, WrittenImagesReadBackForEveryDepth) {
    for (uint32_t depth : {8u, 24u, 32u}) {
        // Unequal sides reveal a width and height mixed up, and an odd width reveals padding added
        // to the rows.
        const Image original = Pattern(5, 3, depth);
        cMemoryStream stream;
        ASSERT_TRUE(TgaCodec().Write(original, stream));
        stream.Seek(0, SEEK_ORIGIN_BEGIN);
        Image read;
        ASSERT_TRUE(TgaCodec().Read(read, stream)) << depth;
        EXPECT_EQ(read.m_width, 5u);
        EXPECT_EQ(read.m_height, 3u);
        EXPECT_EQ(read.m_depth, depth);
        EXPECT_EQ(read.m_pixels, original.m_pixels) << depth;
    }
    // An image without pixels cannot be written.
    cMemoryStream stream;
    EXPECT_FALSE(TgaCodec().Write(Image(), stream));
}

TEST(TgaCodecTest, BottomUpAndTopDownFilesGiveTheSameImage) {
    // Two rows, blue-green-red order in the file; the image keeps the picture's bottom row first.
    const Bytes bottom_row = {1, 2, 3}, top_row = {4, 5, 6};
    Image bottom_up, top_down;
    ASSERT_TRUE(Read(Join(Join(Header(1, 2, 24), bottom_row), top_row), bottom_up));
    // Descriptor bit 0x20 says that the top row comes first, so the reader has to turn the rows
    // round.
    ASSERT_TRUE(Read(Join(Join(Header(1, 2, 24, 2, 0x20), top_row), bottom_row), top_down));
    EXPECT_EQ(bottom_up.m_pixels, (Bytes{3, 2, 1, 6, 5, 4}));
    EXPECT_EQ(top_down.m_pixels, bottom_up.m_pixels);
}

TEST(TgaCodecTest, SixteenBitPixelsSpreadTheirFiveBitChannels) {
    // Bit 15 is the alpha only when the descriptor counts an alpha bit; otherwise every pixel is opaque.
    const struct {
        uint8_t descriptor;
        Bytes pixels;
    } cases[] = {
        {0x00, {248, 248, 248, 255, 0, 0, 0, 255}},
        {0x01, {248, 248, 248, 0, 0, 0, 0, 255}},
    };
    for (const auto& c : cases) {
        Image image;
        // The pixels are the little-endian words 0x7FFF and 0x8000. The first has all three
        // channels at 31, giving 31 * 8 = 248, with bit 15 clear; the second is black with bit 15
        // set.
        ASSERT_TRUE(Read(Join(Header(2, 1, 16, 2, c.descriptor), {0xFF, 0x7F, 0x00, 0x80}), image));
        EXPECT_EQ(image.m_depth, 32u);
        EXPECT_EQ(image.m_pixels, c.pixels) << int(c.descriptor);
    }
}

TEST(TgaCodecTest, IdFieldAndUnusedColourMapAreSkipped) {
    Bytes header = Header(1, 1, 32, 2, 0, 10);
    Image image;
    // The 0xEE filler would turn up in the pixel if the ten ID bytes were not skipped.
    ASSERT_TRUE(Read(Join(Join(header, Bytes(10, 0xEE)), {1, 2, 3, 4}), image));
    EXPECT_EQ(image.m_pixels, (Bytes{3, 2, 1, 4}));
    // A true-colour picture with a colour map of two 24-bit entries before its pixels.
    header = Header(1, 1, 24, 2);
    // Byte 1 announces the map, and two entries of three bytes make the six filler bytes below.
    header[1] = 1;
    header[5] = 2;
    header[7] = 24;
    ASSERT_TRUE(Read(Join(Join(header, Bytes(6, 0xEE)), {1, 2, 3}), image));
    EXPECT_EQ(image.m_pixels, (Bytes{3, 2, 1}));
}

// A colour-mapped header: map_length entries of entry_bits from index first.
Bytes MappedHeader(uint16_t width, uint8_t type, uint16_t first, uint16_t map_length, uint8_t entry_bits,
                   uint8_t descriptor = 0) {
    Bytes header = Header(width, 1, 8, type, descriptor);
    header[1] = 1;
    header[3] = static_cast<uint8_t>(first);
    header[4] = static_cast<uint8_t>(first >> 8);
    header[5] = static_cast<uint8_t>(map_length);
    header[6] = static_cast<uint8_t>(map_length >> 8);
    header[7] = entry_bits;
    return header;
}

TEST(TgaCodecTest, ColourMappedPixelsGoThroughTheirMap) {
    const struct {
        const char* name;
        // The map's entries follow the header, then one index byte a pixel. In the first case
        // indexes 1, 0, 1 pick {4, 5, 6}, {1, 2, 3}, {4, 5, 6}, each turned to red first. The
        // image takes its depth from the entries, not from the 8-bit indexes.
        Bytes file;
        uint32_t depth;
        Bytes pixels;
    } cases[] = {
        {"24-bit entries",
         Join(MappedHeader(3, 1, 0, 2, 24), {1, 2, 3, 4, 5, 6, 1, 0, 1}),
         24,
         {6, 5, 4, 3, 2, 1, 6, 5, 4}},
        {"32-bit entries", Join(MappedHeader(2, 1, 0, 1, 32), {1, 2, 3, 4, 0, 0}), 32, {3, 2, 1, 4, 3, 2, 1, 4}},
        // Two bytes an entry; no alpha bits counted: opaque.
        {"16-bit entries",
         Join(MappedHeader(2, 1, 0, 2, 16), {0x00, 0x7C, 0xFF, 0x7F, 0, 1}),
         32,
         {248, 0, 0, 255, 248, 248, 248, 255}},
        {"16-bit entries with an alpha bit",
         Join(MappedHeader(2, 1, 0, 2, 16, 1), {0x00, 0x7C, 0xFF, 0xFF, 0, 1}),
         32,
         {248, 0, 0, 0, 248, 248, 248, 255}},
        {"15-bit entries", Join(MappedHeader(1, 1, 0, 1, 15), {0x1F, 0x00, 0}), 32, {0, 0, 248, 255}},
        {"run-length packets",
         Join(MappedHeader(3, 9, 0, 2, 24), {1, 2, 3, 4, 5, 6, 0x82, 1}),
         24,
         {6, 5, 4, 6, 5, 4, 6, 5, 4}},
        // Index 5 is the map's first entry; 4 and 7 lie outside the map.
        {"first index and indexes outside",
         Join(MappedHeader(3, 1, 5, 2, 24), {1, 2, 3, 4, 5, 6, 4, 6, 7}),
         24,
         {0, 0, 0, 6, 5, 4, 0, 0, 0}},
        {"grey entries give grey", Join(MappedHeader(2, 1, 0, 2, 24), {9, 9, 9, 7, 7, 7, 1, 0}), 8, {7, 9}},
    };
    for (const auto& c : cases) {
        Image image;
        ASSERT_TRUE(Read(c.file, image)) << c.name;
        EXPECT_EQ(image.m_depth, c.depth) << c.name;
        EXPECT_EQ(image.m_pixels, c.pixels) << c.name;
    }
}

// The top bit of a packet's first byte marks a run, and the low seven bits hold the count less
// one: 0x82 repeats one pixel three times, 0x02 precedes three raw pixels. 0x85 asks for six
// pixels where the picture has room for two.
TEST(TgaCodecTest, RunLengthPackets) {
    const struct {
        const char* name;
        uint16_t width, height;
        Bytes packets;
        Bytes pixels;
    } cases[] = {
        {"a run of three", 3, 1, {0x82, 7}, {7, 7, 7}},
        {"three raw pixels", 3, 1, {0x02, 1, 2, 3}, {1, 2, 3}},
        {"a run across a row", 2, 2, {0x00, 9, 0x82, 4}, {9, 4, 4, 4}},
        {"a run past the end is cut", 2, 1, {0x85, 5}, {5, 5}},
        {"raw pixels past the end are cut", 2, 1, {0x03, 1, 2, 3, 4}, {1, 2}},
    };
    for (const auto& c : cases) {
        Image image;
        // Type 9 comes without a map here, so the 8-bit values reach the image as they are.
        ASSERT_TRUE(Read(Join(Header(c.width, c.height, 8, 9), c.packets), image)) << c.name;
        EXPECT_EQ(image.m_pixels, c.pixels) << c.name;
    }
}

TEST(TgaCodecTest, DamagedFilesAreRefused) {
    Bytes id_too_long = Header(1, 1, 8, 2, 0, 200);
    Bytes huge_map = Header(1, 1, 8, 1);
    // 65535 entries of four bytes claim 262140 bytes, where a single one follows.
    huge_map[5] = 0xFF;
    huge_map[6] = 0xFF;
    huge_map[7] = 32;
    const struct {
        const char* name;
        // The cases above a size limit carry all their pixels, so only the size can be the reason
        // for refusal. "Pixels missing" is one byte short of 4 * 4 * 3 = 48. The largest sides
        // need over 2^32 bytes, which a 32-bit size would wrap.
        Bytes bytes;
    } cases[] = {
        {"short header", Bytes(17, 0)},
        {"depth 15", Join(Header(1, 1, 15), {0, 0})},
        {"side above the limit", Join(Header(16385, 1, 8), Bytes(16385, 0))},
        {"pixels missing", Join(Header(4, 4, 24), Bytes(47, 0))},
        {"largest sides, no pixels", Header(0xFFFF, 0xFFFF, 32)},
        {"ID field past the end", Join(id_too_long, {1})},
        {"colour map past the end", Join(huge_map, {1})},
        {"packets end early", Join(Header(4, 1, 8, 9), {0x81, 1})},
        {"run without its pixel", Join(Header(1, 1, 32, 10), {0x80, 1, 2})},
        {"huge packed picture, few bytes", Join(Header(16384, 16384, 32, 10), {0xFF, 1, 2, 3, 4})},
        {"more pixels than a texture can hold", Join(Header(2049, 2048, 8), Bytes(2049 * 2048, 0))},
        {"colour map of 8-bit entries", Join(MappedHeader(1, 1, 0, 1, 8), {0, 0})},
    };
    for (const auto& c : cases) {
        Image image;
        // The codec is kept in a variable, unlike in Read, because its error text is checked after
        // the failure.
        TgaCodec codec;
        cMemoryStream stream;
        stream.Write(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
        stream.Seek(0, SEEK_ORIGIN_BEGIN);
        EXPECT_FALSE(codec.Read(image, stream)) << c.name;
        EXPECT_TRUE(image.IsEmpty()) << c.name;
        EXPECT_FALSE(codec.GetError().empty()) << c.name;
    }
}

TEST(TgaCodecTest, NoiseNeverCrashes) {
    // A fixed seed repeats the same files on each run, so a crash can be reproduced.
    uint32_t seed = 12345;
    for (int round = 0; round < 2000; ++round) {
        // Sizes run from 18 to 81 bytes, so the header is always complete and byte 16 exists.
        Bytes bytes(18 + round % 64);
        for (uint8_t& b : bytes) {
            seed = seed * 1664525 + 1013904223;
            // The top byte is taken because the low bits of such a generator repeat after short
            // periods.
            b = static_cast<uint8_t>(seed >> 24);
        }
        // Depths of 8, 16 and 32 in turn keep the noise from being refused for its depth alone.
        bytes[16] = static_cast<uint8_t>(8 << (round % 3));
        Image image;
        // The result is ignored, as noise may happen to form a readable picture.
        Read(bytes, image);
    }
}

} // namespace
