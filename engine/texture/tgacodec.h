// TgaCodec: reads TGA pictures (uncompressed and run-length encoded, 8, 16, 24 and 32 bits, bottom-up
// or top-down; colour-mapped pictures through their colour map) and writes them uncompressed and top-down
// (8-bit images with a grey colour map).
#pragma once

#include "engine/texture/imagecodec.h"

#include <cstdint>

// The largest side the reader accepts.
constexpr uint32_t TGA_MAX_SIDE = 16384;

class TgaCodec : public ImageCodec {
public:
    // 16-bit pixels are opaque unless the descriptor counts alpha bits; then bit 15 is the alpha. A
    // colour-mapped picture becomes 8-bit when its map is grey, else takes the map's depth (15- and 16-bit
    // entries give 32 bits). Pictures of more than IMAGE_MAX_PIXELS are refused.
    bool Read(Image& image, cStream& stream) override;
    bool Write(const Image& image, cStream& stream) override;

private:
    bool Fail(const char* reason);
};
