// Decoding a 1024 x 1024 JPEG and TGA through the image codecs against the bare library loop (and a
// plain byte swap) on the same bytes, and uploading a 1024 x 1024 texture with its mip chain against a
// plain conversion and halving loop.
#include "engine/core/files/memorystream.h"
#include "engine/core/singleton.h"
#include "engine/render/rendersystem_d3d7.h"
#include "engine/render/videosettings.h"
#include "engine/texture/image.h"
#include "engine/texture/imagecodecregistry.h"
#include "engine/texture/texture2d_d3d7.h"
#include "engine/texture/tgacodec.h"
#include "platform/video/d3d7_control.h"
#include "platform/video/d3d7_recording.h"
#include "tests/engine/texture/jpeg_fixture.h"

#include "bench_pair.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <jpeglib.h>

namespace {

constexpr uint32_t SIDE = 1024;

// Makes a repeatable pattern: slow ramps along x and y, 50 more for each channel, and a grain of 0
// to 23, cut to a byte. At x = 8, y = 3, c = 1 it gives 2 + 1 + 50 + 4 = 57.
std::vector<uint8_t> Picture(int components) {
    std::vector<uint8_t> pixels(static_cast<size_t>(SIDE) * SIDE * components);
    for (uint32_t y = 0; y < SIDE; ++y)
        for (uint32_t x = 0; x < SIDE; ++x)
            for (int c = 0; c < components; ++c)
                pixels[(static_cast<size_t>(y) * SIDE + x) * components + c] =
                    static_cast<uint8_t>((x / 4 + y / 3 + c * 50 + ((x * 7919 + y * 104729) >> 4) % 24) & 0xFF);
    return pixels;
}

// Encoded on the first call and then kept. BM_Decode fetches the bytes before its turns begin,
// which keeps the encoding out of the measured work.
const std::vector<uint8_t>& JpegBytes() {
    static const std::vector<uint8_t> bytes = EncodeJpeg(Picture(3), SIDE, SIDE, 3, 90);
    return bytes;
}

// The codec itself writes the 32-bit picture, once. The stream lives only inside the initialiser,
// so its bytes are copied out before it goes.
const std::vector<uint8_t>& TgaBytes() {
    static const std::vector<uint8_t> bytes = [] {
        Image image;
        image.Allocate(SIDE, SIDE, 32);
        image.m_pixels = Picture(4);
        cMemoryStream stream;
        TgaCodec().Write(image, stream);
        return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetSize());
    }();
    return bytes;
}

// The static initialiser runs the set-up once, however many benchmarks call this, and initialises
// the singleton list before asking for the registry.
void Registry() {
    static bool ready = [] {
        InitSingletonList();
        return ImageCodecRegistry::Instance() != nullptr;
    }();
    (void)ready;
}

void Fill(cMemoryStream& stream, const std::vector<uint8_t>& bytes) {
    stream.SetSize(0);
    stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // Writing leaves the position at the end, so a reader would find nothing without this step
    // back.
    stream.Seek(0, SEEK_ORIGIN_BEGIN);
}

// The baseline: the library's decode loop alone, from memory.
void JpegLibraryAlone(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& pixels) {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    // libjpeg needs its error manager in place before the decompressor is created. The standard
    // one ends the process on a fatal error, so the loop below has no failure path.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    // The library reads from this memory without copying it, so the bytes must outlive the
    // decoding.
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
        // jpeg_read_scanlines advances output_scanline, so the target row is worked out afresh
        // each time. The stride assumes three bytes a pixel and a width of SIDE: row 1 starts at
        // byte 3072.
        JSAMPROW row = pixels.data() + static_cast<size_t>(cinfo.output_scanline) * SIDE * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    benchmark::DoNotOptimize(pixels.data());
}

// The baseline: the pixel bytes copied out with blue and red swapped and the rows reversed.
void TgaPlainSwap(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& pixels) {
    // Skips the fixed 18-byte TGA header. This holds only for uncompressed 32-bit pixels that
    // follow it directly, with no identification field or colour map.
    const uint8_t* in = bytes.data() + 18;
    for (uint32_t y = 0; y < SIDE; ++y) {
        // The first row in the file goes to the last row of the output, at byte 1023 * 4096 =
        // 4190208.
        uint8_t* out = pixels.data() + static_cast<size_t>(SIDE - 1 - y) * SIDE * 4;
        for (uint32_t x = 0; x < SIDE; ++x, in += 4, out += 4) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = in[3];
        }
    }
    benchmark::DoNotOptimize(pixels.data());
}

// Decoding through the codecs against the bare loop, in turns: argument 0 the JPEG, 1 the TGA.
void BM_Decode(benchmark::State& state) {
    Registry();
    const bool tga = state.range(0) != 0;
    const std::vector<uint8_t>& bytes = tga ? TgaBytes() : JpegBytes();
    cMemoryStream stream;
    Fill(stream, bytes);
    // Only the baselines write here, and the buffer is reused from turn to turn, while the codec
    // side creates and frees an Image in each turn. It is sized for the format chosen by the
    // argument.
    std::vector<uint8_t> pixels(static_cast<size_t>(SIDE) * SIDE * (tga ? 4 : 3));
    RunPaired(
        state,
        [&] {
            // The previous turn's decode moved the position, so each turn starts by going back.
            stream.Seek(0, SEEK_ORIGIN_BEGIN);
            Image image(stream);
            benchmark::DoNotOptimize(image.m_pixels.data());
        },
        [&] { tga ? TgaPlainSwap(bytes, pixels) : JpegLibraryAlone(bytes, pixels); });
    state.SetLabel(tga ? "TGA against a plain swap" : "JPEG against the library alone");
}
// With manual time the library reports the seconds given to it for each iteration instead of its
// own measurement, so RunPaired has to supply them.
BENCHMARK(BM_Decode)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Sets up the global video state and then owns the render system made from it. The order matters:
// the control is reset before the backend is chosen, and Create comes last so that it meets the
// recording backend and windowed mode.
struct RecordingDevice {
    RecordingDevice() {
        D3D7ResetControl();
        D3D7RegisterRecordingBackend();
        D3D7GetControl().backend = D3D7Backend::Recording;
        g_video_settings.fullscreen = false;
        system.reset(RenderSystem_D3D7::Create());
    }
    std::unique_ptr<RenderSystem_D3D7> system;
};

// The baseline: the same texels made by a plain loop: RGBA to BGRA for each level of a halving chain.
void PlainConvertAndHalve(const std::vector<uint8_t>& picture) {
    // Works on a copy, because the levels are swapped below and the caller's picture must serve
    // the next turn.
    std::vector<uint8_t> level = picture;
    uint32_t side = SIDE;
    while (true) {
        std::vector<uint8_t> texels(level.size());
        for (size_t i = 0; i < level.size(); i += 4) {
            texels[i] = level[i + 2];
            texels[i + 1] = level[i + 1];
            texels[i + 2] = level[i];
            texels[i + 3] = level[i + 3];
        }
        benchmark::DoNotOptimize(texels.data());
        // Tested after the conversion, so the 1 x 1 level is converted too: 11 levels from 1024
        // down to 1, with 10 halvings between them.
        if (side == 1)
            break;
        const uint32_t half = side / 2;
        std::vector<uint8_t> next(static_cast<size_t>(half) * half * 4);
        for (uint32_t y = 0; y < half; ++y)
            for (uint32_t x = 0; x < half; ++x)
                for (int c = 0; c < 4; ++c) {
                    // Byte offset of the top left texel of a 2 x 2 block; b is the one below it.
                    // With side 1024 and x = y = 1, c = 0, a is 8200 and b is 12296.
                    const size_t a = (static_cast<size_t>(2 * y) * side + 2 * x) * 4 + c;
                    const size_t b = a + static_cast<size_t>(side) * 4;
                    // The mean of four texels, rounded to nearest by the added 2: 1, 2, 2, 2 give
                    // 9 / 4 = 2, where plain truncation would give 1. The sum is an int, so it
                    // cannot overflow a byte.
                    next[(static_cast<size_t>(y) * half + x) * 4 + c] =
                        static_cast<uint8_t>((level[a] + level[a + 4] + level[b] + level[b + 4] + 2) / 4);
                }
        level.swap(next);
        side = half;
    }
}

// Uploading a texture with its mip chain against the plain loop, in turns.
void BM_TextureUploadWithMipChain(benchmark::State& state) {
    Registry();
    // Static, so the device is made once even when the library calls this function repeatedly to
    // settle the iteration count, and it exists before the first texture.
    static RecordingDevice device;
    Image image;
    image.Allocate(SIDE, SIDE, 32);
    image.m_pixels = Picture(4);
    const std::vector<uint8_t> picture = Picture(4);
    RunPaired(
        state,
        [&] {
            // Made and destroyed within the turn, so no surface is carried over from one turn to
            // the next.
            Texture2D_D3D7 texture("bench", true);
            texture.CreateSurface(&image);
            benchmark::DoNotOptimize(texture.m_pSurface);
        },
        [&] { PlainConvertAndHalve(picture); });
}
BENCHMARK(BM_TextureUploadWithMipChain)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
