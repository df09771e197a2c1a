// The picture converter: PNG pictures become TGA and JPEG files that the program's own codecs read, with
// the rows in the program's order (row 0 at the bottom) and the alpha channel as its own opacity image.
#include "engine/core/files/memorystream.h"
#include "engine/texture/image.h"
#include "engine/texture/jpegcodec.h"
#include "engine/texture/tgacodec.h"
#include "test_support.h"
#include "tools/picture/picture.h"

#include <gtest/gtest.h>

#include <png.h>

namespace {

// Four bytes in the order of PNG_FORMAT_RGBA, so a vector of these can be handed to libpng as it
// is.
struct Rgba {
    uint8_t r, g, b, a;
};

// A PNG of width x height pixels, given top row first, written by libpng.
void WritePng(const std::string& path, uint32_t width, uint32_t height, const std::vector<Rgba>& top_first) {
    // Zeroed first because libpng wants the structure's opaque pointer null and its version set
    // before use.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = width;
    png.height = height;
    png.format = PNG_FORMAT_RGBA;
    // The second 0 is the row stride, which libpng takes as tightly packed rows. A failed ASSERT
    // leaves only this helper; the calling test goes on.
    ASSERT_TRUE(png_image_write_to_file(&png, path.c_str(), 0, top_first.data(), 0, nullptr)) << png.message;
}

// The top half red and see-through by half, the bottom half blue and opaque.
std::vector<Rgba> HalfAndHalf(uint32_t side) {
    // Rows are made top first, as WritePng expects: for a side of 4, y = 0 and 1 are red with
    // alpha 128, y = 2 and 3 blue with alpha 255.
    std::vector<Rgba> pixels;
    for (uint32_t y = 0; y < side; ++y)
        for (uint32_t x = 0; x < side; ++x)
            pixels.push_back(y < side / 2 ? Rgba{255, 0, 0, 128} : Rgba{0, 0, 255, 255});
    return pixels;
}

// Puts the bytes in a stream, rewinds it and runs the codec. A failed read is recorded but the
// image is still returned, so callers assert its size or depth before they touch its rows.
Image Decode(ImageCodec& codec, const std::string& bytes) {
    cMemoryStream stream;
    stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.Seek(0, SEEK_ORIGIN_BEGIN);
    Image image;
    EXPECT_TRUE(codec.Read(image, stream));
    return image;
}

// Returns the exit code, or -1 if the program could not be started. It waits for up to 30 seconds,
// and what the program prints as errors goes to error_file.
int RunPicture(const std::vector<std::string>& arguments, const std::string& error_file) {
    ProgramLaunch launch;
    launch.program = QV_BIN_DIR "/picture";
    launch.arguments = arguments;
    launch.error_file = error_file;
    const pid_t pid = StartProgram(launch);
    return pid < 0 ? -1 : WaitForExit(pid, std::chrono::seconds(30));
}

TEST(Picture, PngBecomesColourAndOpacityTgaBottomRowFirst) {
    ScratchDir dir;
    WritePng(dir.System("in.png"), 4, 4, HalfAndHalf(4));
    Image image;
    std::string error;
    ASSERT_TRUE(picture::ReadPng(dir.System("in.png"), image, error)) << error;
    EXPECT_EQ(image.m_depth, 32u);

    TgaCodec tga;
    const Image colour = Decode(tga, picture::TgaBytes(picture::ColourOf(image)));
    ASSERT_EQ(colour.m_width, 4u);
    ASSERT_EQ(colour.m_depth, 24u);
    // Row 0 is the bottom of the picture, so it must be blue, in the order red, green, blue. Had
    // the rows kept the PNG's order, red would be here.
    EXPECT_EQ(std::vector<uint8_t>(colour.Row(0), colour.Row(0) + 3), (std::vector<uint8_t>{0, 0, 255}));
    EXPECT_EQ(std::vector<uint8_t>(colour.Row(3), colour.Row(3) + 3), (std::vector<uint8_t>{255, 0, 0}));

    const Image opacity = Decode(tga, picture::TgaBytes(picture::OpacityOf(image)));
    ASSERT_EQ(opacity.m_depth, 8u);
    EXPECT_EQ(opacity.Row(0)[0], 255);
    // Opacity has one byte a pixel, so [3] is the last pixel of the top row, with the alpha of the
    // red half.
    EXPECT_EQ(opacity.Row(3)[3], 128);
}

TEST(Picture, JpegIsJfifThatTheReaderTakes) {
    ScratchDir dir;
    WritePng(dir.System("in.png"), 16, 16, HalfAndHalf(16));
    Image image;
    std::string error;
    ASSERT_TRUE(picture::ReadPng(dir.System("in.png"), image, error)) << error;
    std::string bytes;
    ASSERT_TRUE(picture::JpegBytes(picture::ColourOf(image), 95, bytes));
    JpegCodec jpeg;
    const Image decoded = Decode(jpeg, bytes);
    ASSERT_EQ(decoded.m_width, 16u);
    ASSERT_EQ(decoded.m_depth, 24u);
    // The second pixel, three bytes in, of the second row from the bottom. Rows 1 and 14 lie well
    // away from the colour border between rows 7 and 8, and since JPEG is lossy the channels are
    // held to bounds, not exact values.
    const uint8_t* bottom = decoded.Row(1) + 3;
    const uint8_t* top = decoded.Row(14) + 3;
    EXPECT_LT(bottom[0], 40);
    EXPECT_GT(bottom[2], 215);
    EXPECT_GT(top[0], 215);
    EXPECT_LT(top[2], 40);
}

TEST(Picture, ProgramWritesBothFilesOrNothing) {
    ScratchDir dir;
    WritePng(dir.System("in.png"), 8, 8, HalfAndHalf(8));
    ASSERT_EQ(RunPicture({dir.System("in.png"), dir.System("out.tga"), "--opacity", dir.System("out_opacity.tga")},
                         dir.System("err.txt")),
              0)
        << dir.ReadFile("err.txt");
    TgaCodec tga;
    EXPECT_EQ(Decode(tga, dir.ReadFile("out.tga")).m_depth, 24u);
    EXPECT_EQ(Decode(tga, dir.ReadFile("out_opacity.tga")).m_depth, 8u);
    // The same input with a .jpg output must give a file the JPEG codec reads.
    ASSERT_EQ(RunPicture({dir.System("in.png"), dir.System("out.jpg")}, dir.System("err.txt")), 0);
    JpegCodec jpeg;
    EXPECT_EQ(Decode(jpeg, dir.ReadFile("out.jpg")).m_width, 8u);

    dir.WriteFile("broken.png", "not a picture");
    // An input that can't be read gives exit code 1 and no output file.
    EXPECT_EQ(RunPicture({dir.System("broken.png"), dir.System("broken.tga")}, dir.System("err.txt")), 1);
    EXPECT_FALSE(dir.Exists("broken.tga"));
    // A bad option value gives exit code 2, which sets it apart from a bad input, even though the
    // picture itself is good.
    EXPECT_EQ(RunPicture({dir.System("in.png"), dir.System("x.tga"), "--quality", "0"}, dir.System("err.txt")), 2);
}

} // namespace
