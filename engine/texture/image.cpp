/*
 * Stores an image as packed rows of bytes and fills, flips, resizes, converts and merges it.
 * Resample and ConvertTo32 build a changed image in a separate object and move it into place at
 * the end, so the source can also be the target. Resize goes through Resample's bilinear filter,
 * and MergeOpacity uses both Resize and ConvertTo32 to write another image's values into this
 * one's alpha. Empty images are turned away first, because the row arithmetic needs at least one
 * pixel.
 */
#include "engine/texture/image.h"

#include "engine/texture/imagecodecregistry.h"

#include <algorithm>
#include <cstring>

namespace {

uint8_t ChannelByte(float channel) {
    // The fraction is cut off, so 0.5 gives 127. The negated test also sends NaN to 0, which could
    // not be converted to a byte.
    const float scaled = channel * 255.0f;
    if (!(scaled > 0.0f))
        return 0;
    return scaled >= 255.0f ? 255 : static_cast<uint8_t>(scaled);
}

// Each target pixel is the rounded mean of a 2 x 2 block; columns and rows past the source's last
// repeat the last.
void Halve(Image& target, const Image& source) {
    const uint32_t bytes = source.BytesPerPixel();
    for (uint32_t y = 0; y < target.m_height; ++y) {
        const uint8_t* row0 = source.Row(std::min(2 * y, source.m_height - 1));
        const uint8_t* row1 = source.Row(std::min(2 * y + 1, source.m_height - 1));
        uint8_t* out = target.Row(y);
        for (uint32_t x = 0; x < target.m_width; ++x) {
            // Halving 5 columns to 3 reads column 4 twice for the last pixel. The bytes add up as
            // int and cannot overflow; 1, 2, 2 and 2 give (7 + 2) / 4 = 2, where the sum without
            // the 2 would give 1.
            const size_t x0 = static_cast<size_t>(std::min(2 * x, source.m_width - 1)) * bytes;
            const size_t x1 = static_cast<size_t>(std::min(2 * x + 1, source.m_width - 1)) * bytes;
            for (uint32_t c = 0; c < bytes; ++c)
                *out++ = static_cast<uint8_t>((row0[x0 + c] + row0[x1 + c] + row1[x0 + c] + row1[x1 + c] + 2) / 4);
        }
    }
}

// Fixed-point source coordinate of target step i out of count over a source side of size (8-bit fraction).
int64_t SamplePosition(uint32_t i, uint32_t count, uint32_t size) {
    // A single step has no span to divide by and samples the first pixel.
    if (count <= 1)
        return 0;
    // First maps to first and last to last. From 4 pixels to 7, step 1 gives 1 * 3 * 256 / 6 =
    // 128, halfway between pixels 0 and 1.
    return static_cast<int64_t>(i) * (static_cast<int64_t>(size) - 1) * 256 / (static_cast<int64_t>(count) - 1);
}

void Bilinear(Image& target, const Image& source) {
    const uint32_t bytes = source.BytesPerPixel();
    const int64_t last_column = static_cast<int64_t>(source.m_width) - 1;
    const int64_t last_row = static_cast<int64_t>(source.m_height) - 1;
    for (uint32_t y = 0; y < target.m_height; ++y) {
        int64_t fy = SamplePosition(y, target.m_height, source.m_height);
        // The last row steps back by one so that a following row always exists.
        if (target.m_height > 1 && y == target.m_height - 1)
            fy -= 1;
        // For a source of 4 rows the last target row has 767, so row 2 with a fraction of 255. For
        // a source of one row it is -1, and the clamps below bring both rows back to 0.
        const int64_t py = fy >> 8;
        const int64_t ty = fy & 0xFF;
        const uint8_t* row = source.Row(static_cast<uint32_t>(std::clamp<int64_t>(py, 0, last_row)));
        const uint8_t* below = source.Row(static_cast<uint32_t>(std::clamp<int64_t>(py + 1, 0, last_row)));
        uint8_t* out = target.Row(y);
        for (uint32_t x = 0; x < target.m_width; ++x) {
            // Columns need no step back: the last one has the fraction 0, so its clamped right
            // neighbour gets no weight.
            const int64_t fx = SamplePosition(x, target.m_width, source.m_width);
            const int64_t px = fx >> 8;
            const int64_t tx = fx & 0xFF;
            const size_t x0 = static_cast<size_t>(std::clamp<int64_t>(px, 0, last_column)) * bytes;
            const size_t x1 = static_cast<size_t>(std::clamp<int64_t>(px + 1, 0, last_column)) * bytes;
            for (uint32_t c = 0; c < bytes; ++c) {
                const int64_t p = row[x0 + c];
                const int64_t right = row[x1 + c];
                const int64_t down = below[x0 + c];
                const int64_t down_right = below[x1 + c];
                // Each pair of weights adds up to 256, so the shift by 16 brings the sum back to a
                // byte. Values 0 on the left and 255 on the right with tx 128 give 127.
                const int64_t value =
                    ((right * (256 - ty) + down_right * ty) * tx + (down * ty + p * (256 - ty)) * (256 - tx)) >> 16;
                *out++ = static_cast<uint8_t>(value);
            }
        }
    }
}

} // namespace

Image::Image(cStream& stream) {
    ImageCodecRegistry* registry = ImageCodecRegistry::Instance();
    // Without a registry, or after a failed load, the image is reset to empty, whatever the load
    // had put in it.
    if (!registry || !registry->Load(stream, *this))
        *this = Image();
}

void Image::Allocate(uint32_t width, uint32_t height, uint32_t depth) {
    m_width = width;
    m_height = height;
    m_depth = depth;
    // Old pixels go first, so a zero side or depth leaves the sizes as given with no pixels.
    m_pixels.clear();
    if (width == 0 || height == 0 || depth == 0)
        return;
    // The cast makes the whole product a size_t. 640 x 480 at 24 bits gives 921600 zero bytes.
    m_pixels.assign(static_cast<size_t>(width) * height * (depth / 8), 0);
}

void Image::Fill(const cColor& color) {
    if (IsEmpty())
        return;
    uint8_t value[4] = {ChannelByte(color.r), ChannelByte(color.g), ChannelByte(color.b), ChannelByte(color.a)};
    // Grey is a weighted sum whose weights add up to 1, with alpha counting nothing; pure green
    // becomes 180.
    if (m_depth == 8)
        value[0] = ChannelByte(0.222f * color.r + 0.707f * color.g + 0.071f * color.b + 0.0f * color.a);
    const uint32_t bytes = BytesPerPixel();
    // Copies only as many bytes as a pixel has, so a 24-bit image drops the alpha.
    for (size_t i = 0; i + bytes <= m_pixels.size(); i += bytes)
        std::memcpy(&m_pixels[i], value, bytes);
}

void Image::Resample(Image& target, const Image& source, uint32_t width, uint32_t height, uint32_t mode) {
    if (source.IsEmpty())
        return;
    if (source.m_width == width && source.m_height == height) {
        target = source;
        return;
    }
    // A zero width or height leaves this empty and so empties the target. A mode that is neither
    // of the two leaves the pixels zero.
    Image result;
    result.Allocate(width, height, source.m_depth);
    if (!result.IsEmpty()) {
        if (mode == IMAGE_RESAMPLE_HALVE)
            Halve(result, source);
        else if (mode == IMAGE_RESAMPLE_BILINEAR)
            Bilinear(result, source);
    }
    target = std::move(result);
}

void Image::FlipVertical() {
    if (IsEmpty())
        return;
    const size_t stride = static_cast<size_t>(m_width) * BytesPerPixel();
    std::vector<uint8_t> spare(stride);
    // Swaps rows from the outside in through one spare row. The middle row of an odd height stays,
    // and the empty test above keeps m_height - 1 from wrapping.
    for (uint32_t top = 0, bottom = m_height - 1; top < bottom; ++top, --bottom) {
        std::memcpy(spare.data(), Row(top), stride);
        std::memcpy(Row(top), Row(bottom), stride);
        std::memcpy(Row(bottom), spare.data(), stride);
    }
}

void Image::ConvertTo32(Image* target) {
    if (m_depth == 32 || IsEmpty()) {
        if (target)
            *target = *this;
        return;
    }
    Image result;
    result.Allocate(m_width, m_height, 32);
    const uint32_t bytes = BytesPerPixel();
    const size_t count = static_cast<size_t>(m_width) * m_height;
    const uint8_t* in = m_pixels.data();
    uint8_t* out = result.m_pixels.data();
    for (size_t i = 0; i < count; ++i, in += bytes, out += 4) {
        if (bytes >= 3) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        } else {
            out[0] = out[1] = out[2] = in[0];
        }
        // 32-bit images have already returned above, so there is no alpha to lose and the pixel
        // becomes opaque.
        out[3] = 255;
    }
    // With no target the image converts itself, which has to wait until here because the loop
    // reads from m_pixels.
    if (target)
        *target = std::move(result);
    else
        *this = std::move(result);
}

void Image::Resize(uint32_t width, uint32_t height) {
    if (IsEmpty())
        return;
    Image resized;
    Resample(resized, *this, width, height, IMAGE_RESAMPLE_BILINEAR);
    *this = std::move(resized);
}

void Image::MergeOpacity(const Image& opacity) {
    // An empty opacity image has no alpha to give.
    if (IsEmpty() || opacity.IsEmpty())
        return;
    // The caller's image is used directly when the sizes match; otherwise a copy is resized and
    // the caller's stays as it was.
    const Image* alpha = &opacity;
    Image resized;
    if (opacity.m_width != m_width || opacity.m_height != m_height) {
        resized = opacity;
        resized.Resize(m_width, m_height);
        alpha = &resized;
    }
    // The loop below writes each fourth byte, so this image needs four bytes a pixel first. The
    // opacity's pixel size is read after this call, so it also holds when an image is merged with
    // itself.
    ConvertTo32();
    // Grey byte, the third byte (blue) or the fourth (alpha).
    const uint32_t bytes = alpha->BytesPerPixel();
    const uint32_t channel = bytes == 1 ? 0 : (bytes == 3 ? 2 : 3);
    const size_t count = static_cast<size_t>(m_width) * m_height;
    for (size_t i = 0; i < count; ++i)
        m_pixels[i * 4 + 3] = alpha->m_pixels[i * bytes + channel];
}
