/*
 * Checks the image operations on tiny pictures whose result bytes can be worked out by hand:
 * allocation, filling, resampling, flipping, conversion to 32 bits and merging an opacity image.
 * Make builds a picture from literal bytes, an operation runs on it, and the pixel array is
 * compared as a whole, so rounding and channel order count exactly. Rows are stored from the
 * bottom up, which matters when reading the expected arrays.
 */
#include "engine/texture/image.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

Image Make(uint32_t width, uint32_t height, uint32_t depth, const std::vector<uint8_t>& pixels) {
    Image image;
    image.Allocate(width, height, depth);
    // Replaces the buffer from Allocate without a size check, so the caller must pass width x
    // height x depth / 8 bytes.
    image.m_pixels = pixels;
    return image;
}

TEST(ImageTest, AllocateZeroFillsAndAnyZeroGivesAnEmptyImage) {
    Image image;
    image.Allocate(3, 2, 24);
    EXPECT_EQ(image.m_pixels, std::vector<uint8_t>(18, 0));
    // The image still holds 18 bytes when the first zero size arrives, so Allocate must also drop
    // old contents.
    for (auto [w, h, d] : {std::tuple{0u, 2u, 24u}, {3u, 0u, 24u}, {3u, 2u, 0u}}) {
        image.Allocate(w, h, d);
        EXPECT_TRUE(image.IsEmpty());
    }
}

TEST(ImageTest, FillTruncatesEachChannel) {
    // Channels are cut, not rounded: 0.5 x 255 = 127.5 gives 127 and 0.25 x 255 = 63.75 gives 63.
    // At depth 8 the colour becomes one weighted grey, 56 for full red and 180 for full green, and
    // an alpha of 0 does not darken it.
    const struct {
        uint32_t depth;
        cColor color;
        std::vector<uint8_t> pixel;
    } cases[] = {
        {8, {1, 0, 0, 1}, {56}},
        {8, {0, 1, 0, 0}, {180}},
        {24, {0.5f, 0.5f, 0.5f, 1}, {127, 127, 127}},
        {32, {1, 0.5f, 0, 0.25f}, {255, 127, 0, 63}},
    };
    for (const auto& c : cases) {
        Image image;
        image.Allocate(2, 1, c.depth);
        image.Fill(c.color);
        // Two pixels are expected, so a fill that stopped after the first would fail.
        std::vector<uint8_t> twice = c.pixel;
        twice.insert(twice.end(), c.pixel.begin(), c.pixel.end());
        EXPECT_EQ(image.m_pixels, twice) << c.depth;
    }
}

TEST(ImageTest, HalvingAveragesBlocksWithRoundingAndRepeatsTheLastColumnAndRow) {
    Image target;
    Image::Resample(target, Make(1, 1, 8, {77}), 1, 1, IMAGE_RESAMPLE_HALVE);
    EXPECT_EQ(target.m_pixels, std::vector<uint8_t>{77});
    Image::Resample(target, Make(2, 1, 8, {10, 11}), 1, 1, IMAGE_RESAMPLE_HALVE);
    EXPECT_EQ(target.m_pixels, std::vector<uint8_t>{11}); // (10 + 11 + 10 + 11 + 2) / 4
    // 3 x 3 into 2 x 2: the right column and the top row pair with themselves.
    Image::Resample(target, Make(3, 3, 8, {0, 4, 8, 12, 16, 20, 24, 28, 32}), 2, 2, IMAGE_RESAMPLE_HALVE);
    // The first pixel is (0 + 4 + 12 + 16 + 2) / 4 = 8. The second uses the right column twice, (8
    // + 8 + 20 + 20 + 2) / 4 = 14, and the third the top row twice, (24 + 28 + 24 + 28 + 2) / 4 =
    // 26.
    EXPECT_EQ(target.m_pixels, (std::vector<uint8_t>{8, 14, 26, 32}));
    // Every channel alike.
    Image::Resample(target, Make(2, 1, 24, {0, 100, 255, 1, 200, 255}), 1, 1, IMAGE_RESAMPLE_HALVE);
    EXPECT_EQ(target.m_pixels, (std::vector<uint8_t>{1, 150, 255}));
}

TEST(ImageTest, BilinearResampleUsesEightBitFractions) {
    Image target;
    Image::Resample(target, Make(2, 1, 8, {0, 255}), 3, 1, IMAGE_RESAMPLE_BILINEAR);
    // The middle column lies halfway, fraction 128 of 256: 255 x 128 / 256 is cut to 127.
    EXPECT_EQ(target.m_pixels, (std::vector<uint8_t>{0, 127, 255}));
    // The last row samples one step before the source's last row.
    Image::Resample(target, Make(1, 2, 8, {0, 200}), 1, 3, IMAGE_RESAMPLE_BILINEAR);
    // One step is 1/256, so the last row gives 200 x 255 / 256, cut to 199.
    EXPECT_EQ(target.m_pixels, (std::vector<uint8_t>{0, 100, 199}));
    // A side of 1 samples the first column.
    Image::Resample(target, Make(2, 1, 8, {40, 255}), 1, 1, IMAGE_RESAMPLE_BILINEAR);
    EXPECT_EQ(target.m_pixels, std::vector<uint8_t>{40});
}

TEST(ImageTest, BilinearPositionsOfWideImagesDoNotOverflow) {
    // 8191 x 256 x 4095 passes 32 bits.
    const uint32_t width = 8192;
    Image source;
    source.Allocate(width, 1, 8);
    // A ramp from 0 to 255, so a target pixel's value shows which source column it read. With the
    // product cut to 32 bits, the last pixel would land near the middle of the ramp and read about
    // 127 instead of 255.
    for (uint32_t x = 0; x < width; ++x)
        source.m_pixels[x] = static_cast<uint8_t>(x * 255 / (width - 1));
    Image target;
    Image::Resample(target, source, 4096, 1, IMAGE_RESAMPLE_BILINEAR);
    EXPECT_EQ(target.m_pixels.front(), 0);
    EXPECT_EQ(target.m_pixels.back(), 255);
    EXPECT_NEAR(target.m_pixels[2048], 127, 1);
}

TEST(ImageTest, ResampleCopiesASameSizeSourceAndZeroesUnknownModes) {
    const Image source = Make(2, 1, 8, {5, 6});
    Image target;
    // Mode 7 is unknown, yet equal sizes still give a plain copy. With a different size the target
    // is allocated and stays zero.
    Image::Resample(target, source, 2, 1, 7);
    EXPECT_EQ(target.m_pixels, source.m_pixels);
    Image::Resample(target, source, 1, 1, 7);
    EXPECT_EQ(target.m_pixels, std::vector<uint8_t>{0});
    Image untouched = Make(1, 1, 8, {9});
    // An empty source leaves the target as it was, size included.
    Image::Resample(untouched, Image(), 4, 4, IMAGE_RESAMPLE_HALVE);
    EXPECT_EQ(untouched.m_pixels, std::vector<uint8_t>{9});
}

TEST(ImageTest, FlipAndConvertTo32) {
    Image image = Make(1, 3, 24, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    image.FlipVertical();
    EXPECT_EQ(image.m_pixels, (std::vector<uint8_t>{7, 8, 9, 4, 5, 6, 1, 2, 3}));
    Image copy;
    // With a target given, the result goes there and the source keeps its 24 bits; without one, as
    // for the grey image below, the image itself is converted.
    image.ConvertTo32(&copy);
    EXPECT_EQ(image.m_depth, 24u);
    EXPECT_EQ(copy.m_depth, 32u);
    EXPECT_EQ(copy.m_pixels, (std::vector<uint8_t>{7, 8, 9, 255, 4, 5, 6, 255, 1, 2, 3, 255}));
    Image grey = Make(1, 1, 8, {42});
    grey.ConvertTo32();
    EXPECT_EQ(grey.m_pixels, (std::vector<uint8_t>{42, 42, 42, 255}));
}

TEST(ImageTest, MergeOpacityTakesAlphaFromTheOpacityImage) {
    const struct {
        Image opacity;
        std::vector<uint8_t> alpha;
    } cases[] = {
        {Make(2, 1, 8, {10, 20}), {10, 20}},
        {Make(2, 1, 24, {0, 0, 30, 0, 0, 40}), {30, 40}},       // the third byte
        {Make(2, 1, 32, {0, 0, 0, 50, 0, 0, 0, 60}), {50, 60}}, // the fourth byte
        {Make(1, 1, 8, {90}), {90, 90}},                        // resized first
    };
    for (const auto& c : cases) {
        // Built anew for each case, because MergeOpacity turns the image itself into a 32-bit one.
        Image image = Make(2, 1, 24, {1, 2, 3, 4, 5, 6});
        image.MergeOpacity(c.opacity);
        ASSERT_EQ(image.m_depth, 32u);
        EXPECT_EQ(image.m_pixels, (std::vector<uint8_t>{1, 2, 3, c.alpha[0], 4, 5, 6, c.alpha[1]}));
    }
    // An empty image stays empty and does not take on the size of the opacity image.
    Image empty;
    empty.MergeOpacity(Make(1, 1, 8, {1}));
    EXPECT_TRUE(empty.IsEmpty());
}

} // namespace
