// JpegCodec: reads JFIF pictures through the JPEG library (6b interface). Colour pictures become
// 24-bit images, greyscale ones 8-bit images. The library reads the engine stream through our own
// source manager in 4096-byte blocks; its errors return to the reader, which then reports failure.
// Writing is not supported.
#pragma once

#include "engine/texture/imagecodec.h"

#include <cstdint>

// The largest side the reader accepts.
constexpr uint32_t JPEG_MAX_SIDE = 16384;
// The most pixels a stream byte may stand for: far above what real files compress to, low enough that a
// few damaged bytes cannot claim a picture of hundreds of megabytes.
constexpr uint32_t JPEG_MAX_PIXELS_PER_BYTE = 4096;

class JpegCodec : public ImageCodec {
public:
    // Only streams that start with FF D8 FF E0 (a JFIF file) are read; the position is kept for the check.
    bool Read(Image& image, cStream& stream) override;
    // Writes nothing and reports failure.
    bool Write(const Image& image, cStream& stream) override;
};
