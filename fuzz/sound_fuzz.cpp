// Runs the sound decoders over arbitrary bytes as the sound system does: the probes in their order over a
// sub-stream that starts inside the input, each refusal putting the stream back; then an accepted
// decoder is read through to its end, rewound and read again, and read looping. Leading 0xFF bytes (up to
// 15) stand before the sub-stream, so the probes meet a window that does not start at offset 0. A decoder
// that breaks its own rules aborts, and so does a reason for a refusal (as the sound resource logs it)
// that disagrees with the probes.
#include "engine/core/files/memorystream.h"
#include "engine/core/files/substream.h"
#include "engine/sound/oggdecoder.h"
#include "engine/sound/wavdecoder.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Reads are bounded, so a small input that decodes to a long sound stays fast.
constexpr uint32_t MAX_DECODED = 4u << 20;
// Reads come in whole sample frames, as the channels ask for them.
constexpr uint32_t READ_FRAMES = 1021;

void Fail(const char* what) {
    std::fprintf(stderr, "sound decoder: %s\n", what);
    std::abort();
}

// The probes of the sound system, in its order; the stream goes back to where it was after a refusal.
std::unique_ptr<cSoundDecoder> Probe(cStream* stream) {
    const cSoundDecoderProbe probes[] = {&cOggDecoder::TryCreate, &cWavDecoder::TryCreate};
    for (cSoundDecoderProbe probe : probes) {
        const uint32_t position = stream->Seek(0, SEEK_ORIGIN_CURRENT);
        if (cSoundDecoder* decoder = probe(stream))
            return std::unique_ptr<cSoundDecoder>(decoder);
        stream->Seek(static_cast<int32_t>(position), SEEK_ORIGIN_BEGIN);
    }
    return nullptr;
}

uint32_t FrameBytes(cSoundDecoder& decoder) {
    return decoder.GetFormat()->nBlockAlign;
}

// Everything up to the end or the bound.
std::vector<uint8_t> ReadThrough(cSoundDecoder& decoder) {
    const uint32_t size = READ_FRAMES * FrameBytes(decoder);
    std::vector<uint8_t> out;
    std::vector<uint8_t> buffer(size);
    while (out.size() < MAX_DECODED && !decoder.IsFinished()) {
        const uint32_t got = decoder.Read(buffer.data(), size);
        if (got > size)
            Fail("read more than asked");
        out.insert(out.end(), buffer.begin(), buffer.begin() + got);
        if (got < size && !decoder.IsFinished())
            Fail("short read without the end");
    }
    return out;
}

void CheckFormat(cSoundDecoder& decoder) {
    const WAVEFORMATEX* format = decoder.GetFormat();
    if (!format || format->wFormatTag != WAVE_FORMAT_PCM || format->nChannels < 1 || format->nChannels > 2 ||
        (format->wBitsPerSample != 8 && format->wBitsPerSample != 16) ||
        format->nBlockAlign != format->nChannels * format->wBitsPerSample / 8 || format->nSamplesPerSec == 0)
        Fail("format the output cannot play");
    if (!std::isfinite(decoder.GetDuration()) || !std::isfinite(decoder.GetPosition()))
        Fail("duration or position not finite");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 0xFFFFFFFFu)
        return 0;
    cMemoryStream file;
    file.Write(data, static_cast<uint32_t>(size));
    uint32_t offset = 0;
    while (offset < 15 && offset < size && data[offset] == 0xFF)
        ++offset;
    auto* window = new cSubStream(file, offset, static_cast<uint32_t>(size) - offset);
    // The reasons the sound resource tells agree with the probes and leave the stream where it was.
    const std::string ogg_refusal = cOggDecoder::Refusal(*window);
    const std::string wav_refusal = cWavDecoder::Refusal(*window);
    if (window->Tell() != 0)
        Fail("a refusal moved the stream");
    std::unique_ptr<cSoundDecoder> decoder = Probe(window);
    if (!decoder) {
        if (ogg_refusal.empty() || wav_refusal.empty())
            Fail("a refused sound has no reason");
        delete window;
        return 0;
    }
    if (ogg_refusal.empty() != (dynamic_cast<cOggDecoder*>(decoder.get()) != nullptr))
        Fail("the Ogg reason disagrees with its probe");
    CheckFormat(*decoder);
    decoder->GetLength();

    const std::vector<uint8_t> first = ReadThrough(*decoder);
    decoder->Rewind();
    if (decoder->IsFinished() && !first.empty())
        Fail("finished right after a rewind");
    const std::vector<uint8_t> second = ReadThrough(*decoder);
    if (first.size() < MAX_DECODED && first != second)
        Fail("a rewind does not play the same sound again");

    // Looping fills every request, unless the sound has no samples at all.
    decoder->Rewind();
    decoder->SetLooping(true);
    const uint32_t frame = FrameBytes(*decoder);
    const uint32_t request =
        static_cast<uint32_t>(std::min<size_t>(first.size() * 2 + READ_FRAMES * frame, MAX_DECODED) / frame * frame);
    std::vector<uint8_t> looped(request);
    const uint32_t got = decoder->Read(looped.data(), request);
    if (got > request || (!first.empty() && got != request))
        Fail("a looping read did not fill the request");
    // A looping decoder ends only when its sound has no samples at all.
    if (!first.empty() && decoder->IsFinished())
        Fail("a looping decoder reports finished");
    CheckFormat(*decoder);
    return 0;
}
