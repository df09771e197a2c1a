// JpegCodec: reads JFIF pictures through the JPEG library (6b interface). Colour pictures become
// 24-bit images, greyscale ones 8-bit images. The library reads the engine stream through our own
// source manager in 4096-byte blocks; its errors return to the reader, which then reports failure.
// Writing is not supported.
#pragma once

#include "engine/texture/imagecodec.h"

#include <cstdint>

// The largest side the reader accepts.
constexpr uint32_t JPEG_MAX_SIDE = 16384;
// The most pixels a stream byte may stand for: above what real files compress to (a flat picture with
// optimised tables takes about two bits a block of 64 pixels), so that a small damaged file cannot claim a
// large picture. IMAGE_MAX_PIXELS bounds every picture besides.
constexpr uint32_t JPEG_MAX_PIXELS_PER_BYTE = 1024;

// The most scans a progressive file may have (encoders write about ten).
constexpr int JPEG_MAX_SCANS = 100;

class JpegCodec : public ImageCodec {
public:
    // Only streams that start with FF D8 FF E0 (a JFIF file) are read; the position is kept for the check.
    // Another JPEG (FF D8 FF) is refused with a reason, a stream that is no JPEG at all without one.
    bool Read(Image& image, cStream& stream) override;
    // Writes nothing and reports failure.
    bool Write(const Image& image, cStream& stream) override;
};
