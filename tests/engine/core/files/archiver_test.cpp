/*
 * Round-trips byte buffers through the cArchiver singleton and checks which method name Pack
 * picks, how the packed block is laid out and how Unpack fails. Pack and Unpack wrap the stream
 * calls so that the tests handle plain byte vectors. The method name Pack reports has to go back
 * to Unpack with the block, since a raw block carries nothing that tells it apart from a Zlib one.
 */
#include "engine/core/files/archiver.h"
#include "engine/core/files/zlibarchiver.h"

#include "engine/core/files/stream_bytes.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// The fixed seed gives the same bytes on every run, so the comparison of raw and zlib sizes cannot
// change between runs.
Bytes Incompressible(size_t size) {
    std::mt19937 random(7);
    Bytes bytes(size);
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(random());
    return bytes;
}

struct Packed {
    Bytes bytes;
    std::string method;
};

Packed Pack(int mode, const Bytes& input) {
    cMemoryStream in, out;
    FillStream(in, input);
    Packed packed;
    EXPECT_TRUE(cArchiver::Instance()->Pack(mode, in, out, packed.method));
    packed.bytes = StreamBytes(out);
    return packed;
}

// The result is overwritten on failure too, so an empty result shows that the failed call left
// nothing in the output stream.
bool Unpack(const std::string& method, const Bytes& block, Bytes& result) {
    cMemoryStream in, out;
    FillStream(in, block);
    const bool ok = cArchiver::Instance()->Unpack(method, in, out);
    result = StreamBytes(out);
    return ok;
}

TEST(Archiver, MethodNamesStartWithTheRawMethod) {
    std::vector<std::string> names;
    cArchiver::Instance()->GetMethodNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"", "Zlib"}));
}

TEST(Archiver, PackModesChooseTheMethodAndUnpackRestoresTheBytes) {
    const Bytes text = {'s', 'o', 'm', 'e', ' ', 't', 'e', 'x', 't', '!'};
    const Bytes noise = Incompressible(4096);
    struct Case {
        const char* what;
        int mode;
        Bytes input;
        std::string method;
    } cases[] = {
        {"default compresses", PACK_DEFAULT, text, "Zlib"},
        {"default keeps zlib for empty data", PACK_DEFAULT, {}, "Zlib"},
        {"store is raw", PACK_STORE, text, ""},
        {"any other mode is raw", 7, text, ""},
        {"smallest keeps raw when zlib is larger", PACK_SMALLEST, noise, ""},
        {"smallest takes zlib when smaller", PACK_SMALLEST, Bytes(5000, 'a'), "Zlib"},
    };
    for (const Case& c : cases) {
        const Packed packed = Pack(c.mode, c.input);
        EXPECT_EQ(packed.method, c.method) << c.what;
        if (c.method.empty()) {
            EXPECT_EQ(packed.bytes, c.input) << c.what;
        } else {
            // Stops before the indexing below could run off a short block: four bytes of declared
            // size plus the two-byte zlib header.
            ASSERT_GE(packed.bytes.size(), 6u) << c.what;
            // The size is stored lowest byte first: 5000 is 0x1388, so the block starts 88 13 00
            // 00.
            const uint32_t declared =
                packed.bytes[0] | packed.bytes[1] << 8 | packed.bytes[2] << 16 | packed.bytes[3] << 24;
            EXPECT_EQ(declared, c.input.size()) << c.what;
        }
        Bytes back;
        EXPECT_TRUE(Unpack(packed.method, packed.bytes, back)) << c.what;
        EXPECT_EQ(back, c.input) << c.what;
    }
}

TEST(Archiver, LargeDataIsCompressedNotStoredRaw) {
    const Bytes big(3 * 1024 * 1024, 'q');
    const Packed packed = Pack(PACK_DEFAULT, big);
    EXPECT_EQ(packed.method, "Zlib");
    // For 3145728 input bytes the block must stay under 31457.
    EXPECT_LT(packed.bytes.size(), big.size() / 100);
}

TEST(Archiver, UnknownMethodFailsAndLeavesTheOutputUntouched) {
    CaptureStderr();
    Bytes back;
    EXPECT_FALSE(Unpack("Lzma", {1, 2, 3}, back));
    EXPECT_NE(GetCapturedStderr().find("archiver method not found "), std::string::npos);
    EXPECT_TRUE(back.empty());
}

// Blocks that do not unpack to exactly their declared size fail, whatever zlib itself reports.
TEST(Archiver, DamagedZlibBlocksFail) {
    const Bytes text(300, 'x');
    const Bytes good = Pack(PACK_DEFAULT, text).bytes;
    auto with_size = [&](uint32_t size) {
        Bytes block = good;
        block[0] = size & 0xFF, block[1] = (size >> 8) & 0xFF, block[2] = (size >> 16) & 0xFF, block[3] = size >> 24;
        return block;
    };
    Bytes truncated = good;
    // Cuts the four-byte checksum that ends a zlib stream and the last byte of compressed data
    // before it.
    truncated.resize(good.size() - 5);
    Bytes flipped = good;
    // Bytes 0 to 3 hold the size and 4 and 5 the zlib header, so 6 is the first byte of compressed
    // data.
    flipped[6] ^= 0x55;
    struct Case {
        const char* what;
        Bytes block;
    } cases[] = {
        {"three bytes", {1, 2, 3}},
        {"declared size larger than the stream gives", with_size(301)},
        {"declared size smaller than the stream gives", with_size(299)},
        {"declared size beyond any ratio", with_size(0xFFFFFFF0)},
        {"truncated stream", truncated},
        {"corrupted stream", flipped},
        {"declared size 0 with one byte in the stream",
         {0, 0, 0, 0, 0x78, 0x9C, 0x73, 0x04, 0x00, 0x00, 0x42, 0x00, 0x42}},
    };
    for (const Case& c : cases) {
        // Captured anew for each case, so a message from one block cannot satisfy the check for
        // the next.
        CaptureStderr();
        Bytes back;
        EXPECT_FALSE(Unpack("Zlib", c.block, back)) << c.what;
        EXPECT_NE(GetCapturedStderr().find("zlib uncompression failed"), std::string::npos) << c.what;
        EXPECT_TRUE(back.empty()) << c.what;
    }
}

} // namespace
