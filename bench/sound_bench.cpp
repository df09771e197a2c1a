// The sound mixer's cost per output chunk (what the audio callback spends) and one streaming pass; opening
// an Ogg sound through the decoder's probe against ov_open of the same file.
#include "bench_files.h"
#include "engine/core/files/filestream.h"
#include "engine/sound/oggdecoder.h"
#include "engine/sound/sound_fixtures.h"
#include "platform/audio/dsound.h"
#include "platform/audio/dsound_script.h"

#include "bench_pair.h"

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

// Opening an Ogg sound through the decoder's probe against ov_open of the same file, in turns.
void BM_OggOpen(benchmark::State& state) {
    const std::string name = "tone" + std::to_string(state.range(0)) + ".ogg";
    const std::string program_path = OggFiles().Program(name);
    const std::string path = OggFiles().System(name).string();
    RunPaired(
        state,
        [&] {
            std::unique_ptr<cSoundDecoder> decoder(cOggDecoder::TryCreate(new cFileStream(program_path, 3, 2, 2)));
            benchmark::DoNotOptimize(decoder->GetFormat());
        },
        [&] {
            std::FILE* file = std::fopen(path.c_str(), "rb");
            OggVorbis_File vorbis;
            ov_open(file, &vorbis, nullptr, 0);
            benchmark::DoNotOptimize(ov_info(&vorbis, -1));
            ov_clear(&vorbis); // closes the file
        });
}
BENCHMARK(BM_OggOpen)->Arg(1)->Arg(30)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
