// Image: the renderer's in-memory picture: a width, a height, a depth of 8 (grey), 24 (red, green,
// blue) or 32 (red, green, blue, alpha) bits per pixel and the packed pixel bytes. Row 0 is the bottom
// row of the picture; every codec and the texture upload agree on that order. Pictures are decoded from
// streams by the codecs of ImageCodecRegistry.
#pragma once

#include "engine/core/maths/color.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class cStream;

// The most pixels a decoded picture may have: textures are uploaded at most at the device's largest
// texture size (2048 x 2048 on the devices the game is made for), so a larger picture cannot be shown; the
// codecs refuse it before its pixels are allocated.
constexpr uint64_t IMAGE_MAX_PIXELS = 2048 * 2048;

// Resampling modes of Image::Resample.
enum : uint32_t { IMAGE_RESAMPLE_BILINEAR = 1, IMAGE_RESAMPLE_HALVE = 3 };

class Image {
public:
    // An empty image.
    Image() = default;
    // Decoded by the first codec that reads the stream; empty when none does.
    explicit Image(cStream& stream);
    Image(const Image&) = default;
    Image& operator=(const Image&) = default;
    virtual ~Image() = default;

    // Sets the size and depth and zero-fills width x height x depth / 8 bytes; empty when any is 0.
    void Allocate(uint32_t width, uint32_t height, uint32_t depth);
    // Every pixel gets the colour (channels x 255, truncated); depth 8 gets its grey value.
    void Fill(const cColor& color);
    // Target := the source resampled to width x height (halving or bilinear), at the source's depth.
    // An empty source leaves the target alone; a source of that size is copied.
    static void Resample(Image& target, const Image& source, uint32_t width, uint32_t height, uint32_t mode);
    // Reverses the order of the rows.
    void FlipVertical();
    // A 32-bit copy into target, or in place when target is null: 24 bits get alpha 255, 8 bits become
    // grey in red, green and blue with alpha 255, 32 bits are copied.
    void ConvertTo32(Image* target = nullptr);
    // Replaces the image by its bilinear resample at that size.
    void Resize(uint32_t width, uint32_t height);
    // Makes the image 32-bit with its alpha taken from the opacity image (resized to this size first).
    void MergeOpacity(const Image& opacity);

    bool IsEmpty() const { return m_pixels.empty(); }
    uint32_t BytesPerPixel() const { return m_depth / 8; }
    uint8_t* Row(uint32_t y) { return m_pixels.data() + static_cast<size_t>(y) * m_width * BytesPerPixel(); }
    const uint8_t* Row(uint32_t y) const {
        return m_pixels.data() + static_cast<size_t>(y) * m_width * BytesPerPixel();
    }

    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint32_t m_depth = 0;
    std::vector<uint8_t> m_pixels;
};
