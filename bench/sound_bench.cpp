// The sound mixer's cost per output chunk (what the audio callback spends) and one streaming pass.
#include "platform/dsound.h"
#include "platform/dsound_script.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

WAVEFORMATEX Pcm(uint16_t channels, uint32_t rate, uint16_t bits) {
    return MakePcmFormat(channels, rate, bits);
}

// Mixing 1024 output frames from n three-second buffers at rates other than the output's.
void MixChunk(benchmark::State& state) {
    DirectSoundTestSelect(true, 44100);
    IDirectSound* ds = nullptr;
    DirectSoundCreate(nullptr, &ds, nullptr);
    std::vector<IDirectSoundBuffer*> buffers;
    const WAVEFORMATEX formats[] = {Pcm(2, 44100, 16), Pcm(1, 22050, 16), Pcm(2, 48000, 16), Pcm(1, 11025, 8)};
    for (int i = 0; i < state.range(0); ++i) {
        WAVEFORMATEX format = formats[i % 4];
        DSBUFFERDESC desc{};
        desc.dwSize = sizeof(desc);
        desc.dwBufferBytes = format.nBlockAlign * format.nSamplesPerSec * 3;
        desc.lpwfxFormat = &format;
        IDirectSoundBuffer* buffer = nullptr;
        ds->CreateSoundBuffer(&desc, &buffer, nullptr);
        buffer->Play(0, 0, DSBPLAY_LOOPING);
        buffers.push_back(buffer);
    }
    for (auto _ : state) {
        DirectSoundTestAdvanceFrames(1024);
        benchmark::DoNotOptimize(DirectSoundTestTakeOutput());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
    for (IDirectSoundBuffer* buffer : buffers)
        buffer->Release();
    ds->Release();
    DirectSoundTestRelease();
}
BENCHMARK(MixChunk)->Arg(1)->Arg(4)->Arg(16);

} // namespace
