// TgaCodec: reads TGA pictures (uncompressed and run-length encoded, 8, 16, 24 and 32 bits, bottom-up
// or top-down) and writes them uncompressed and top-down (8-bit images with a grey colour map).
#pragma once

#include "engine/texture/imagecodec.h"

#include <cstdint>

// The largest side the reader accepts.
constexpr uint32_t TGA_MAX_SIDE = 16384;

class TgaCodec : public ImageCodec {
public:
    bool Read(Image& image, cStream& stream) override;
    bool Write(const Image& image, cStream& stream) override;
};
