/*
 * Checks JpegCodec against libjpeg itself and ImageCodecRegistry against streams of more than one
 * format. The tests compress a computed picture, in some cases damage or lengthen its bytes, put
 * them into a cMemoryStream and let the codec decode them into an Image. A good file has to give
 * the library's own pixels with the rows turned over; a refused one has to leave the Image empty.
 * The registry is a singleton, so its test calls InitSingletonList before Instance and ends with
 * DestroyAllSingletons.
 */
#include "engine/core/files/memorystream.h"
#include "engine/core/singleton.h"
#include "engine/texture/image.h"
#include "engine/texture/imagecodecregistry.h"
#include "engine/texture/jpeg_fixture.h"
#include "engine/texture/jpegcodec.h"
#include "engine/texture/tgacodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using Bytes = std::vector<uint8_t>;

void Fill(cMemoryStream& stream, const Bytes& bytes) {
    // Emptying first lets a test reuse one stream for several files; without the final Seek the
    // codec would start reading behind the last byte.
    stream.SetSize(0);
    stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.Seek(0, SEEK_ORIGIN_BEGIN);
}

bool Read(const Bytes& bytes, Image& image) {
    cMemoryStream stream;
    Fill(stream, bytes);
    return JpegCodec().Read(image, stream);
}

// The library's rows, top first, in the image's bottom-first order.
Bytes BottomUp(const Bytes& top_down, uint32_t width, uint32_t height, int components) {
    const size_t stride = static_cast<size_t>(width) * components;
    Bytes out(top_down.size());
    // With height 72, output row 0 comes from library row 71 and output row 71 from library row 0.
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(&out[y * stride], &top_down[(height - 1 - y) * stride], stride);
    return out;
}

TEST(JpegCodecTest, DecodesLikeTheLibraryWithTheBottomRowFirst) {
    for (int components : {3, 1}) {
        // Wider than one 4096-byte input block.
        const Bytes jpeg = EncodeJpeg(GradientPixels(96, 72, components), 96, 72, components, 95);
        ASSERT_GT(jpeg.size(), 4096u);
        Image image;
        ASSERT_TRUE(Read(jpeg, image)) << components;
        EXPECT_EQ(image.m_width, 96u);
        EXPECT_EQ(image.m_height, 72u);
        EXPECT_EQ(image.m_depth, components == 3 ? 24u : 8u);
        EXPECT_EQ(image.m_pixels, BottomUp(DecodeJpegDirectly(jpeg), 96, 72, components));
    }
}

TEST(JpegCodecTest, AStreamCutInItsScanIsFinishedWithWhatItHas) {
    const Bytes jpeg = EncodeJpeg(GradientPixels(64, 64, 3), 64, 64, 3);
    Image image;
    // The first two thirds hold the headers and part of the scan, so the picture's size is known
    // and the decode has to succeed with a full-size pixel buffer although the end of the picture
    // has no data.
    ASSERT_TRUE(Read(Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() * 2 / 3), image));
    EXPECT_EQ(image.m_width, 64u);
    EXPECT_EQ(image.m_pixels.size(), 64u * 64u * 3u);
}

TEST(JpegCodecTest, DamagedOrForeignStreamsFailWithoutAHalfImage) {
    const Bytes jpeg = EncodeJpeg(GradientPixels(16, 16, 3), 16, 16, 3);
    Bytes exif = jpeg;
    // Bytes 2 and 3 are the first marker after FF D8; changing FF E0 into FF E1 turns the JFIF
    // segment into an Exif one.
    exif[3] = 0xE1;
    Bytes noise = {0xFF, 0xD8, 0xFF, 0xE0};
    uint32_t seed = 7;
    for (int i = 0; i < 600; ++i) {
        seed = seed * 1664525 + 1013904223;
        noise.push_back(static_cast<uint8_t>(seed >> 24));
    }
    Bytes bad_marker = jpeg;
    bad_marker[jpeg.size() / 2] = 0xFF;
    bad_marker[jpeg.size() / 2 + 1] = 0xC8; // a marker the decoder refuses inside the scan
    // The 30 bytes of the cut header are the start marker and JFIF segment, 20 bytes together, and
    // ten bytes of the segment after them.
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"Exif", exif},
        {"header cut", Bytes(jpeg.begin(), jpeg.begin() + 30)},
        {"noise after the JFIF marker", noise},
    };
    for (const auto& c : cases) {
        Image image;
        EXPECT_FALSE(Read(c.bytes, image)) << c.name;
        EXPECT_TRUE(image.IsEmpty()) << c.name;
    }
    // Whatever a damaged scan gives, the decoder comes back and can read the next file.
    Image image;
    Read(bad_marker, image);
    ASSERT_TRUE(Read(jpeg, image));
    EXPECT_EQ(image.m_width, 16u);
}

TEST(JpegCodecTest, AFewBytesCannotClaimAHugePicture) {
    const Bytes jpeg = EncodeJpeg(GradientPixels(16, 16, 3), 16, 16, 3);
    // The frame header (FF C0) gives height and width, big-endian, after its length and precision.
    size_t at = 2;
    // The bound at + 9 keeps the last byte patched below, at + 8, inside the file.
    while (at + 9 < jpeg.size() && !(jpeg[at] == 0xFF && jpeg[at + 1] == 0xC0))
        ++at;
    ASSERT_LT(at + 9, jpeg.size());
    // Comment segments behind the JFIF segment make the file larger without adding scan data.
    const auto padded = [&](size_t padding) {
        Bytes bytes(jpeg.begin(), jpeg.begin() + 20);
        for (; padding > 0;) {
            // A segment's length field has 16 bits and counts its own two bytes, so one segment
            // holds at most 65535 - 2 = 65533 bytes of text. A padding of 74752 becomes segments
            // of 65533 and 9219.
            const size_t length = std::min<size_t>(padding, 65533);
            bytes.insert(bytes.end(),
                         {0xFF, 0xFE, static_cast<uint8_t>((length + 2) >> 8), static_cast<uint8_t>(length + 2)});
            bytes.insert(bytes.end(), length, 'c');
            padding -= length;
        }
        bytes.insert(bytes.end(), jpeg.begin() + 20, jpeg.end());
        return bytes;
    };
    // 2048 x 2048 is 4194304 pixels, which at 1024 a byte needs 4096 bytes: the bare file is too
    // short, 8192 bytes of padding are enough. 2100 x 2100 would need only 4307, so that padded
    // file is refused for its dimensions, not for its length.
    const struct {
        uint32_t side;
        size_t padding;
        bool readable;
    } cases[] = {
        {64, 0, true},
        {16000, 0, false},
        {2048, 0, false},         // more pixels than 1024 a byte
        {2048, 8 << 10, true},    // the largest picture, with bytes enough to claim it
        {2100, 8 << 10, false},   // more pixels than a texture can hold
        {16384, 73 << 10, false}, // a real file's size does not make room for 16384 x 16384
    };
    for (const auto& c : cases) {
        Bytes claimed = padded(c.padding);
        // The padding lies before the frame header, so the header moves by exactly the bytes the
        // file grew.
        const size_t frame = at + (claimed.size() - jpeg.size());
        claimed[frame + 5] = claimed[frame + 7] = static_cast<uint8_t>(c.side >> 8);
        claimed[frame + 6] = claimed[frame + 8] = static_cast<uint8_t>(c.side);
        Image image;
        JpegCodec codec;
        cMemoryStream stream;
        Fill(stream, claimed);
        EXPECT_EQ(codec.Read(image, stream), c.readable) << c.side << " " << codec.GetError();
        EXPECT_EQ(image.m_width, c.readable ? c.side : 0u) << c.side;
        EXPECT_EQ(codec.GetError().empty(), c.readable) << c.side;
    }
}

// A progressive colour JFIF file: one DC scan, then AC scans of band coefficients per component.
Bytes ProgressiveJpeg(int band) {
    const uint32_t side = 32;
    const Bytes pixels = GradientPixels(side, side, 3);
    // The zeroed first entry has Ss = Se = 0, which makes it the DC scan. A progressive DC scan
    // may hold all three components, an AC scan only one.
    std::vector<jpeg_scan_info> scans(1);
    scans[0].comps_in_scan = 3;
    for (int c = 0; c < 3; ++c)
        scans[0].component_index[c] = c;
    for (int c = 0; c < 3; ++c)
        for (int first = 1; first <= 63; first += band) {
            jpeg_scan_info scan{};
            scan.comps_in_scan = 1;
            scan.component_index[0] = c;
            scan.Ss = first;
            // The last band is cut at coefficient 63. Band 63 gives one AC scan per component, 1 +
            // 3 x 1 = 4 scans; band 1 gives 1 + 3 x 63 = 190.
            scan.Se = std::min(63, first + band - 1);
            scans.push_back(scan);
        }
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = cinfo.image_height = side;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // jpeg_set_defaults clears the scan script, so it is set afterwards; the library keeps the
    // pointer, and scans has to live until jpeg_finish_compress.
    cinfo.scan_info = scans.data();
    cinfo.num_scans = static_cast<int>(scans.size());
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < side) {
        JSAMPROW row = const_cast<uint8_t*>(pixels.data()) + cinfo.next_scanline * side * 3;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes bytes(buffer, buffer + size);
    free(buffer);
    return bytes;
}

TEST(JpegCodecTest, ProgressiveFilesOfTooManyScansAreRefused) {
    Image image;
    ASSERT_TRUE(Read(ProgressiveJpeg(63), image)); // 4 scans
    EXPECT_EQ(image.m_width, 32u);
    JpegCodec codec;
    cMemoryStream stream;
    Fill(stream, ProgressiveJpeg(1)); // 190 scans
    // image still holds the picture of the first read, so the emptiness check below also shows
    // that a refusal clears an earlier picture.
    EXPECT_FALSE(codec.Read(image, stream));
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_NE(codec.GetError().find("scans"), std::string::npos) << codec.GetError();
}

TEST(JpegCodecTest, WritingIsRefused) {
    Image image;
    image.Allocate(1, 1, 24);
    cMemoryStream stream;
    EXPECT_FALSE(JpegCodec().Write(image, stream));
    EXPECT_EQ(stream.GetSize(), 0u);
}

TEST(ImageCodecRegistryTest, CodecsAreTriedLastFirstFromTheStreamPosition) {
    InitSingletonList();
    ImageCodecRegistry* registry = ImageCodecRegistry::Instance();
    ASSERT_NE(registry, nullptr);
    // Index 0 is TGA and index 1 is JPEG, so the last-first search begins with JPEG.
    ASSERT_EQ(registry->m_codecs.size(), 2u);
    EXPECT_EQ(registry->m_extensions.at("tga"), registry->m_codecs[0]);
    EXPECT_EQ(registry->m_extensions.at("jpg"), registry->m_codecs[1]);
    // A listed codec is not taken twice, nor mapped to a second extension.
    registry->Register("png", registry->m_codecs[0]);
    EXPECT_EQ(registry->m_codecs.size(), 2u);
    EXPECT_EQ(registry->m_extensions.count("png"), 0u);

    // A picture after three bytes of something else: JPEG first, then TGA, each from offset 3.
    Image tga_picture;
    tga_picture.Allocate(2, 2, 24);
    tga_picture.Fill(cColor(0, 1, 0, 1));
    cMemoryStream stream;
    stream.Write("abc", 3);
    TgaCodec().Write(tga_picture, stream);
    stream.Seek(3, SEEK_ORIGIN_BEGIN);
    Image from_tga(stream);
    EXPECT_EQ(from_tga.m_pixels, tga_picture.m_pixels);

    const Bytes jpeg = EncodeJpeg(GradientPixels(8, 8, 1), 8, 8, 1);
    Fill(stream, jpeg);
    Image from_jpeg(stream);
    EXPECT_EQ(from_jpeg.m_depth, 8u);

    // An Exif file is read by neither: an empty image.
    Bytes exif = jpeg;
    exif[3] = 0xE1;
    Fill(stream, exif);
    Image none(stream);
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(none.m_width, 0u);
    DestroyAllSingletons();
}

} // namespace
