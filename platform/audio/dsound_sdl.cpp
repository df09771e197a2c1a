// The real DirectSound backend: the mixer runs in the SDL2 audio callback.
#include "platform/audio/dsound_mixer.h"

#include <SDL.h>

namespace {

// Opens the default output and lets SDL's audio thread pull mixed stereo through a callback. SDL
// opens the device paused, so no mixing happens before Start, and the destructor undoes whatever
// Open managed to acquire.
constexpr int SDL_OUTPUT_RATE = 44100;
constexpr Uint16 SDL_OUTPUT_FRAMES = 1024;

class cDsSdlBackend final : public cDsBackend {
public:
    bool Open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        m_subsystem = true;
        SDL_AudioSpec want{};
        want.freq = SDL_OUTPUT_RATE;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = SDL_OUTPUT_FRAMES;
        want.callback = &cDsSdlBackend::Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // Only the rate may differ from the request; SDL converts anything else, so the callback
        // can count on 16-bit stereo while the mixer takes its rate from have.
        m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (m_device == 0)
            return false;
        m_chunk_frames = have.samples;
        m_mixer = std::make_shared<cDsMixer>(static_cast<uint32_t>(have.freq));
        // Set last, once the mixer exists; until then the callback writes silence.
        m_ready = true;
        return true;
    }

    ~cDsSdlBackend() override {
        // Closing waits for a running callback, so the mixer is idle afterwards.
        if (m_device != 0)
            SDL_CloseAudioDevice(m_device);
        if (m_subsystem)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void Start() override {
        if (m_device != 0)
            SDL_PauseAudioDevice(m_device, 0);
    }
    uint32_t GetChunkFrames() const override { return m_chunk_frames; }

private:
    static void Callback(void* userdata, Uint8* stream, int length) {
        auto* self = static_cast<cDsSdlBackend*>(userdata);
        if (!self->m_ready) {
            SDL_memset(stream, 0, static_cast<size_t>(length));
            return;
        }
        // A stereo frame of 16-bit samples takes 4 bytes, so 4096 bytes are 1024 frames.
        self->m_mixer->Mix(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(length) / 4);
    }

    SDL_AudioDeviceID m_device = 0;
    bool m_subsystem = false;
    bool m_ready = false;
    uint32_t m_chunk_frames = SDL_OUTPUT_FRAMES;
};

} // namespace

std::unique_ptr<cDsBackend> DsOpenSdlBackend() {
    auto backend = std::make_unique<cDsSdlBackend>();
    if (!backend->Open())
        return nullptr;
    return backend;
}
