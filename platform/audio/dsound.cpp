// The DirectSound objects over the mixer: device, primary buffer, listener and secondary ring buffers.
#include "platform/audio/dsound.h"

#include "platform/audio/dsound_mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numeric>

const GUID IID_IDirectSound3DListener{0x5d50a3d0, 0x0d01, 0x4c71, {0x9a, 0x11, 0x00, 0x00, 0x00, 0x00, 0x3d, 0x01}};

float DirectSoundGain(LONG volume) {
    if (volume <= DSBVOLUME_MIN)
        return 0.0f;
    if (volume >= DSBVOLUME_MAX)
        return 1.0f;
    return std::pow(10.0f, static_cast<float>(volume) / 2000.0f);
}

namespace {

bool IsPlayableFormat(const WAVEFORMATEX& format) {
    if (format.wFormatTag != WAVE_FORMAT_PCM)
        return false;
    if (format.nChannels < 1 || format.nChannels > 2)
        return false;
    if (format.wBitsPerSample != 8 && format.wBitsPerSample != 16)
        return false;
    if (format.nSamplesPerSec < 1000 || format.nSamplesPerSec > 192000)
        return false;
    return format.nBlockAlign == format.nChannels * format.wBitsPerSample / 8;
}

// Source frames handed to a resampler at a time (at most), and a bound on the calls in one mixing step.
constexpr uint32_t RESAMPLE_FEED_FRAMES = 4096;
constexpr uint32_t MAX_FEEDS_PER_MIX = 1 << 16;

// SDL's resampler starts every call on a whole output frame, so each call is given a whole number of
// source frames that makes a whole number of output frames: a multiple of source / gcd(source, device).
// Rates without a small such unit take the largest step and an error below a frame per call.
uint32_t ResampleStep(uint32_t source_rate, uint32_t device_rate) {
    const uint32_t unit = source_rate / std::gcd(source_rate, device_rate);
    return unit > RESAMPLE_FEED_FRAMES ? RESAMPLE_FEED_FRAMES : RESAMPLE_FEED_FRAMES / unit * unit;
}

// The source frames SDL 2's stream keeps back for its filter before its first output (512 filter taps on
// the slower side). The first call after a restart is longer by this, so that it too makes a whole
// number of output frames; the cursor measures the real figure.
uint32_t ResamplerHeldBack(uint32_t source_rate, uint32_t device_rate) {
    constexpr uint64_t TAPS = 512;
    if (source_rate <= device_rate)
        return TAPS;
    return static_cast<uint32_t>((TAPS * source_rate + device_rate - 1) / device_rate);
}

// SDL's float samples are in -1..1; the mixer sums at 16-bit scale (8-bit samples count 256 steps each).
constexpr float FLOAT_TO_MIX = 32768.0f;

} // namespace

// A buffer at another rate than the device's: SDL's audio stream turns the ring's samples into float at
// the device rate with its band-limited filter. The play cursor is the ring frame of the output taken so
// far, in whole frames; the stream reads ahead of it by its filter length and one feeding step.
struct cDsResampler {
    ~cDsResampler() {
        if (stream)
            SDL_FreeAudioStream(stream);
    }

    SDL_AudioStream* stream = nullptr;
    uint32_t source_rate = 0;
    uint32_t device_rate = 0;
    uint32_t start = 0;      // ring frame of the last restart
    uint32_t feed = 0;       // ring frame read next
    uint64_t fed = 0;        // source frames read since the restart
    double held_back = -1.0; // source frames the filter keeps before its first output; measured
    uint32_t step = 0;       // source frames per call of the stream
    uint32_t first_step = 0; // source frames of the first call after a restart
    std::vector<uint8_t> chunk;
    std::vector<float> samples;

    // Device frames per source frame.
    double Ratio() const { return static_cast<double>(device_rate) / source_rate; }
};

// ---- secondary buffers ----

cDsBuffer::cDsBuffer(std::shared_ptr<cDsMixer> mixer, uint32_t chunk_frames, const WAVEFORMATEX& format, DWORD bytes)
    : m_mixer(std::move(mixer)), m_chunk_frames(chunk_frames), m_format(format), m_ring(bytes), m_staging(bytes),
      m_frames(bytes / format.nBlockAlign) {
    // Silence for the sample type.
    std::fill(m_ring.begin(), m_ring.end(), format.wBitsPerSample == 8 ? uint8_t{0x80} : uint8_t{0});
    const uint32_t device_rate = m_mixer->GetRate();
    if (format.nSamplesPerSec != device_rate) {
        m_resampler = std::make_unique<cDsResampler>();
        m_resampler->source_rate = format.nSamplesPerSec;
        m_resampler->device_rate = device_rate;
        m_resampler->step = ResampleStep(format.nSamplesPerSec, device_rate);
        m_resampler->first_step = m_resampler->step + ResamplerHeldBack(format.nSamplesPerSec, device_rate);
        m_resampler->stream =
            SDL_NewAudioStream(format.wBitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB,
                               static_cast<Uint8>(format.nChannels), static_cast<int>(format.nSamplesPerSec),
                               AUDIO_F32SYS, static_cast<Uint8>(format.nChannels), static_cast<int>(device_rate));
    }
}

cDsBuffer::~cDsBuffer() = default;

bool cDsBuffer::CanPlay() const {
    return !m_resampler || m_resampler->stream;
}

ULONG cDsBuffer::Release() {
    m_mixer->Remove(this);
    delete this;
    return 0;
}

HRESULT cDsBuffer::QueryInterface(REFIID, LPVOID* object) {
    if (object)
        *object = nullptr;
    return DSERR_NOINTERFACE;
}

HRESULT cDsBuffer::GetCaps(DSBCAPS* caps) {
    if (!caps || caps->dwSize < sizeof(DSBCAPS))
        return DSERR_INVALIDPARAM;
    caps->dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_CTRLVOLUME;
    caps->dwBufferBytes = static_cast<DWORD>(m_ring.size());
    caps->dwUnlockTransferRate = 0;
    caps->dwPlayCpuOverhead = 0;
    return DS_OK;
}

HRESULT cDsBuffer::GetCurrentPosition(DWORD* play, DWORD* write) {
    const DWORD cursor = m_play_cursor.load();
    if (play)
        *play = cursor;
    if (write) {
        DWORD ahead = 0;
        if (m_playing.load()) {
            const uint64_t frames =
                (uint64_t(m_chunk_frames) * m_format.nSamplesPerSec + m_mixer->GetRate() - 1) / m_mixer->GetRate();
            ahead = static_cast<DWORD>(std::min<uint64_t>(frames, m_frames) * m_format.nBlockAlign);
            // What the resampler has read is committed too.
            ahead = std::max(ahead, m_read_ahead.load());
        }
        *write = static_cast<DWORD>((uint64_t(cursor) + ahead) % m_ring.size());
    }
    return DS_OK;
}

HRESULT cDsBuffer::GetStatus(DWORD* status) {
    if (!status)
        return DSERR_INVALIDPARAM;
    *status = m_playing.load() ? (DSBSTATUS_PLAYING | DSBSTATUS_LOOPING) : 0;
    return DS_OK;
}

HRESULT cDsBuffer::Lock(DWORD offset, DWORD bytes, LPVOID* part1, DWORD* bytes1, LPVOID* part2, DWORD* bytes2, DWORD) {
    const DWORD size = static_cast<DWORD>(m_ring.size());
    if (!part1 || !bytes1 || offset >= size || bytes == 0 || bytes > size)
        return DSERR_INVALIDPARAM;
    const DWORD first = std::min(bytes, size - offset);
    const DWORD rest = bytes - first;
    if (rest && (!part2 || !bytes2))
        return DSERR_INVALIDPARAM;
    {
        // The locked region starts out holding what the ring holds.
        std::lock_guard<std::mutex> lock(m_mixer->GetMutex());
        std::copy_n(m_ring.begin() + offset, first, m_staging.begin() + offset);
        std::copy_n(m_ring.begin(), rest, m_staging.begin());
    }
    *part1 = m_staging.data() + offset;
    *bytes1 = first;
    if (part2)
        *part2 = rest ? m_staging.data() : nullptr;
    if (bytes2)
        *bytes2 = rest;
    return DS_OK;
}

HRESULT cDsBuffer::Play(DWORD, DWORD, DWORD) {
    m_playing.store(true);
    return DS_OK;
}

HRESULT cDsBuffer::SetCurrentPosition(DWORD position) {
    if (position >= m_ring.size())
        return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(m_mixer->GetMutex());
    Restart(position / m_format.nBlockAlign);
    return DS_OK;
}

void cDsBuffer::Restart(uint32_t frame) {
    m_position = frame;
    m_play_cursor.store(frame * m_format.nBlockAlign);
    m_read_ahead.store(0);
    if (!m_resampler)
        return;
    cDsResampler& r = *m_resampler;
    if (r.stream)
        SDL_AudioStreamClear(r.stream);
    r.start = r.feed = frame;
    r.fed = 0;
    r.held_back = -1.0;
}

HRESULT cDsBuffer::SetVolume(LONG volume) {
    volume = std::clamp(volume, DSBVOLUME_MIN, DSBVOLUME_MAX);
    m_volume.store(volume);
    m_gain.store(DirectSoundGain(volume));
    return DS_OK;
}

HRESULT cDsBuffer::Stop() {
    m_playing.store(false);
    // A stopped buffer has no write cursor ahead of its play cursor: the resampler gives up what it
    // read ahead, and reads it again from the ring at the next Play.
    std::lock_guard<std::mutex> lock(m_mixer->GetMutex());
    Restart(m_position);
    return DS_OK;
}

HRESULT cDsBuffer::Unlock(LPVOID part1, DWORD bytes1, LPVOID part2, DWORD bytes2) {
    const uint8_t* begin = m_staging.data();
    const uint8_t* end = begin + m_staging.size();
    const auto inside = [&](LPVOID part, DWORD bytes) {
        const auto* p = static_cast<const uint8_t*>(part);
        return !part || (p >= begin && p + bytes <= end);
    };
    if (!inside(part1, bytes1) || !inside(part2, bytes2))
        return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(m_mixer->GetMutex());
    for (const auto& [part, count] : {std::pair{part1, bytes1}, std::pair{part2, bytes2}}) {
        if (!part || count == 0)
            continue;
        const size_t at = static_cast<size_t>(static_cast<const uint8_t*>(part) - begin);
        std::copy_n(m_staging.begin() + at, count, m_ring.begin() + at);
    }
    return DS_OK;
}

float cDsBuffer::SampleAt(uint32_t frame, uint32_t channel) const {
    const uint8_t* p = m_ring.data() + size_t(frame) * m_format.nBlockAlign;
    if (m_format.wBitsPerSample == 8)
        return (static_cast<float>(p[channel]) - 128.0f) * 256.0f;
    const auto value = static_cast<int16_t>(uint16_t(p[channel * 2]) | uint16_t(p[channel * 2 + 1]) << 8);
    return static_cast<float>(value);
}

void cDsBuffer::MixInto(int32_t* accumulator, uint32_t frames) {
    if (!m_playing.load() || m_frames == 0)
        return;
    const float gain = m_gain.load();
    if (m_resampler)
        MixResampled(accumulator, frames, gain);
    else
        MixDirect(accumulator, frames, gain);
}

void cDsBuffer::MixDirect(int32_t* accumulator, uint32_t frames, float gain) {
    const bool stereo = m_format.nChannels == 2;
    uint32_t frame = m_position;
    for (uint32_t i = 0; i < frames; ++i) {
        const float left = SampleAt(frame, 0);
        const float right = stereo ? SampleAt(frame, 1) : left;
        accumulator[2 * i] += static_cast<int32_t>(std::lrint(left * gain));
        accumulator[2 * i + 1] += static_cast<int32_t>(std::lrint(right * gain));
        if (++frame == m_frames)
            frame = 0;
    }
    m_position = frame;
    m_play_cursor.store(frame * m_format.nBlockAlign);
}

void cDsBuffer::MixResampled(int32_t* accumulator, uint32_t frames, float gain) {
    cDsResampler& r = *m_resampler;
    if (!r.stream)
        return;
    const uint32_t channels = m_format.nChannels;
    const uint32_t align = m_format.nBlockAlign;
    const int frame_bytes = static_cast<int>(channels * sizeof(float));
    const int wanted = static_cast<int>(frames) * frame_bytes;

    // The stream holds back the end of its input for its filter; feed it whole steps (read across the
    // ring's end) until this mixing step's output is there.
    for (uint32_t guard = 0; SDL_AudioStreamAvailable(r.stream) < wanted && guard < MAX_FEEDS_PER_MIX; ++guard) {
        const uint32_t count = r.fed == 0 ? r.first_step : r.step;
        const size_t first = std::min<size_t>(count, m_frames - r.feed) * align;
        r.chunk.resize(size_t(count) * align);
        std::copy_n(m_ring.begin() + size_t(r.feed) * align, first, r.chunk.begin());
        for (size_t at = first; at < r.chunk.size(); at += std::min<size_t>(m_ring.size(), r.chunk.size() - at))
            std::copy_n(m_ring.begin(), std::min<size_t>(m_ring.size(), r.chunk.size() - at), r.chunk.begin() + at);
        if (SDL_AudioStreamPut(r.stream, r.chunk.data(), static_cast<int>(r.chunk.size())) != 0)
            break;
        r.feed = static_cast<uint32_t>((uint64_t(r.feed) + count) % m_frames);
        r.fed += count;
        const int available = SDL_AudioStreamAvailable(r.stream) / frame_bytes;
        if (r.held_back < 0 && available > 0)
            r.held_back = static_cast<double>(r.fed) - available / r.Ratio();
    }

    if (r.samples.size() < size_t(frames) * channels)
        r.samples.resize(size_t(frames) * channels);
    const int got = SDL_AudioStreamGet(r.stream, r.samples.data(), wanted);
    const uint32_t mixed = got > 0 ? static_cast<uint32_t>(got / frame_bytes) : 0;
    const bool stereo = channels == 2;
    for (uint32_t i = 0; i < mixed; ++i) {
        const float left = r.samples[size_t(i) * channels] * FLOAT_TO_MIX;
        const float right = stereo ? r.samples[size_t(i) * channels + 1] * FLOAT_TO_MIX : left;
        accumulator[2 * i] += static_cast<int32_t>(std::lrint(left * gain));
        accumulator[2 * i + 1] += static_cast<int32_t>(std::lrint(right * gain));
    }

    // The frame played next: what was fed, less what the filter holds back and what waits as output.
    // Counted from the input each time, so the cursor never drifts from the samples heard.
    const int waiting = SDL_AudioStreamAvailable(r.stream) / frame_bytes;
    const double played = static_cast<double>(r.fed) - std::max(r.held_back, 0.0) - waiting / r.Ratio();
    const auto whole = static_cast<uint64_t>(std::clamp(std::floor(played), 0.0, static_cast<double>(r.fed)));
    m_position = static_cast<uint32_t>((r.start + whole) % m_frames);
    m_play_cursor.store(m_position * align);
    m_read_ahead.store(static_cast<DWORD>(std::min<uint64_t>(r.fed - whole, m_frames - 1) * align));
}

// ---- mixer ----

void cDsMixer::Add(cDsBuffer* buffer) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_buffers.push_back(buffer);
}

void cDsMixer::Remove(cDsBuffer* buffer) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::erase(m_buffers, buffer);
}

std::vector<cDsBuffer*> cDsMixer::GetBuffers() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_buffers;
}

void cDsMixer::Mix(int16_t* output, uint32_t frames) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_accumulator.size() < size_t(frames) * 2)
        m_accumulator.resize(size_t(frames) * 2);
    std::fill_n(m_accumulator.begin(), size_t(frames) * 2, 0);
    for (cDsBuffer* buffer : m_buffers)
        buffer->MixInto(m_accumulator.data(), frames);
    for (size_t i = 0; i < size_t(frames) * 2; ++i)
        output[i] = static_cast<int16_t>(std::clamp(m_accumulator[i], -32768, 32767));
}

// ---- device, primary buffer and listener ----

namespace {

class cDsListener final : public IDirectSound3DListener {
public:
    ULONG Release() override {
        delete this;
        return 0;
    }
    // No 3D parameter is ever set, so there is nothing deferred to apply.
    HRESULT CommitDeferredSettings() override { return DS_OK; }
};

class cDsPrimary final : public IDirectSoundBuffer {
public:
    explicit cDsPrimary(cDsBackend* backend) : m_backend(backend) {}

    ULONG Release() override {
        delete this;
        return 0;
    }
    HRESULT QueryInterface(REFIID iid, LPVOID* object) override {
        if (!object)
            return DSERR_INVALIDPARAM;
        *object = nullptr;
        if (!(iid == IID_IDirectSound3DListener))
            return DSERR_NOINTERFACE;
        *object = static_cast<IDirectSound3DListener*>(new cDsListener());
        return DS_OK;
    }
    HRESULT GetCaps(DSBCAPS* caps) override {
        if (!caps)
            return DSERR_INVALIDPARAM;
        caps->dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME;
        caps->dwBufferBytes = 0;
        return DS_OK;
    }
    HRESULT GetCurrentPosition(DWORD* play, DWORD* write) override {
        if (play)
            *play = 0;
        if (write)
            *write = 0;
        return DS_OK;
    }
    HRESULT GetStatus(DWORD* status) override {
        if (!status)
            return DSERR_INVALIDPARAM;
        *status = m_playing ? (DSBSTATUS_PLAYING | DSBSTATUS_LOOPING) : 0;
        return DS_OK;
    }
    HRESULT Lock(DWORD, DWORD, LPVOID*, DWORD*, LPVOID*, DWORD*, DWORD) override { return DSERR_INVALIDPARAM; }
    HRESULT Play(DWORD, DWORD, DWORD) override {
        if (m_backend)
            m_backend->Start();
        m_playing = true;
        return DS_OK;
    }
    HRESULT SetCurrentPosition(DWORD) override { return DSERR_INVALIDPARAM; }
    HRESULT SetVolume(LONG) override { return DS_OK; }
    HRESULT Stop() override { return DS_OK; }
    HRESULT Unlock(LPVOID, DWORD, LPVOID, DWORD) override { return DSERR_INVALIDPARAM; }

private:
    cDsBackend* m_backend;
    bool m_playing = false;
};

class cDsDevice final : public IDirectSound {
public:
    explicit cDsDevice(std::unique_ptr<cDsBackend> backend) : m_backend(std::move(backend)) {}

    ULONG Release() override {
        delete this;
        return 0;
    }

    HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer, void*) override {
        if (!buffer)
            return DSERR_INVALIDPARAM;
        *buffer = nullptr;
        if (!desc || desc->dwSize < sizeof(DWORD) * 4)
            return DSERR_INVALIDPARAM;
        if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
            *buffer = new cDsPrimary(m_backend.get());
            return DS_OK;
        }
        if (!desc->lpwfxFormat || !IsPlayableFormat(*desc->lpwfxFormat))
            return DSERR_BADFORMAT;
        const WAVEFORMATEX& format = *desc->lpwfxFormat;
        if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX ||
            desc->dwBufferBytes % format.nBlockAlign != 0)
            return DSERR_INVALIDPARAM;
        auto* created = new (std::nothrow)
            cDsBuffer(m_backend->GetMixer(), m_backend->GetChunkFrames(), format, desc->dwBufferBytes);
        if (!created)
            return DSERR_OUTOFMEMORY;
        if (!created->CanPlay()) {
            created->Release();
            return DSERR_OUTOFMEMORY;
        }
        m_backend->GetMixer()->Add(created);
        *buffer = created;
        return DS_OK;
    }

    // There is no other program to share the output with: every level is granted.
    HRESULT SetCooperativeLevel(void*, DWORD) override { return DS_OK; }

private:
    ~cDsDevice() override = default;

    std::unique_ptr<cDsBackend> m_backend;
};

DsBackendOpener g_backend_opener = nullptr;

} // namespace

void DsSetBackendOpener(DsBackendOpener opener) {
    g_backend_opener = opener;
}

HRESULT DirectSoundCreate(const GUID*, IDirectSound** direct_sound, void*) {
    if (!direct_sound)
        return DSERR_INVALIDPARAM;
    *direct_sound = nullptr;
    std::unique_ptr<cDsBackend> backend = g_backend_opener ? g_backend_opener() : DsOpenSdlBackend();
    if (!backend)
        return DSERR_NODRIVER;
    *direct_sound = new cDsDevice(std::move(backend));
    return DS_OK;
}
