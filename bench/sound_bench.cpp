// The sound mixer's cost per output chunk (what the audio callback spends) and one streaming pass; opening
// an Ogg sound through the decoder's probe against ov_open of the same file.
#include "bench_files.h"
#include "engine/core/filestream.h"
#include "engine/sound/oggdecoder.h"
#include "engine/sound/sound_fixtures.h"
#include "platform/audio/dsound.h"
#include "platform/audio/dsound_script.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

WAVEFORMATEX Pcm(uint16_t channels, uint32_t rate, uint16_t bits) {
    return MakePcmFormat(channels, rate, bits);
}

// Mixing 1024 output frames from n three-second buffers at rates other than the output's.
void MixChunk(benchmark::State& state) {
    DirectSoundScriptSelect(true, 44100);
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
        DirectSoundScriptAdvanceFrames(1024);
        benchmark::DoNotOptimize(DirectSoundScriptTakeOutput());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
    for (IDirectSoundBuffer* buffer : buffers)
        buffer->Release();
    ds->Release();
    DirectSoundScriptRelease();
}
BENCHMARK(MixChunk)->Arg(1)->Arg(4)->Arg(16);

// Ogg files of one second and of thirty seconds.
const cBenchFolder& OggFiles() {
    static const cBenchFolder folder("qv_sound_bench");
    static const bool written = [] {
        for (int seconds : {1, 30}) {
            const soundtest::Bytes bytes = soundtest::Ogg(2, 44100, seconds);
            folder.Write("tone" + std::to_string(seconds) + ".ogg", std::string(bytes.begin(), bytes.end()));
        }
        return true;
    }();
    (void)written;
    return folder;
}

void BM_OggDecoderOpen(benchmark::State& state) {
    const std::string path = OggFiles().Program("tone" + std::to_string(state.range(0)) + ".ogg");
    for (auto _ : state) {
        std::unique_ptr<cSoundDecoder> decoder(cOggDecoder::TryCreate(new cFileStream(path, 3, 2, 2)));
        benchmark::DoNotOptimize(decoder->GetFormat());
    }
}

void BM_OvOpen(benchmark::State& state) {
    const std::string path = OggFiles().System("tone" + std::to_string(state.range(0)) + ".ogg").string();
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        OggVorbis_File vorbis;
        ov_open(file, &vorbis, nullptr, 0);
        benchmark::DoNotOptimize(ov_info(&vorbis, -1));
        ov_clear(&vorbis); // closes the file
    }
}

BENCHMARK(BM_OggDecoderOpen)->Arg(1)->Arg(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OvOpen)->Arg(1)->Arg(30)->Unit(benchmark::kMicrosecond);

} // namespace
