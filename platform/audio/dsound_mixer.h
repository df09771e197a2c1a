// Internal to the DirectSound layer: the mixer that every backend drives, and the backend hooks.
// The mixer owns the list of secondary buffers; Mix sums every playing buffer into 16-bit stereo at the
// device rate and advances each buffer's play cursor by what it consumed. A buffer at the device rate
// is mixed sample for sample; any other rate goes through SDL's band-limited audio stream conversion. Mix runs on the
// backend's thread (the SDL audio callback, or the test's manual clock) and takes only the mixer's own mutex.
#pragma once

#include "platform/audio/dsound.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class cDsMixer;
struct cDsResampler;

class cDsBuffer final : public IDirectSoundBuffer {
public:
    // A buffer that outlives its device keeps the mixer alive but is no longer heard.
    cDsBuffer(std::shared_ptr<cDsMixer> mixer, uint32_t chunk_frames, const WAVEFORMATEX& format, DWORD bytes);

    ULONG Release() override;
    HRESULT QueryInterface(REFIID iid, LPVOID* object) override;
    HRESULT GetCaps(DSBCAPS* caps) override;
    HRESULT GetCurrentPosition(DWORD* play, DWORD* write) override;
    HRESULT GetStatus(DWORD* status) override;
    HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* part1, DWORD* bytes1, LPVOID* part2, DWORD* bytes2,
                 DWORD flags) override;
    HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override;
    HRESULT SetCurrentPosition(DWORD position) override;
    HRESULT SetVolume(LONG volume) override;
    HRESULT Stop() override;
    HRESULT Unlock(LPVOID part1, DWORD bytes1, LPVOID part2, DWORD bytes2) override;

    // False when the buffer needs a rate conversion that could not be set up.
    bool CanPlay() const;
    LONG GetVolume() const { return m_volume.load(); }
    const WAVEFORMATEX& GetFormat() const { return m_format; }
    const std::vector<uint8_t>& GetBytes() const { return m_ring; }
    // Mixes frames output frames into the accumulator at the device rate and advances the cursor; mixer
    // mutex held.
    void MixInto(int32_t* accumulator, uint32_t frames);

private:
    ~cDsBuffer() override;
    float SampleAt(uint32_t frame, uint32_t channel) const;
    void MixDirect(int32_t* accumulator, uint32_t frames, float gain);
    void MixResampled(int32_t* accumulator, uint32_t frames, float gain);
    // Moves the ring position to frame and forgets what the resampler held; mixer mutex held.
    void Restart(uint32_t frame);

    std::shared_ptr<cDsMixer> m_mixer;
    uint32_t m_chunk_frames;
    WAVEFORMATEX m_format;
    std::vector<uint8_t> m_ring;
    // What Lock hands out: the writer fills a copy, and Unlock moves it into the ring under the mixer
    // mutex, so the mixer never reads bytes while they are written.
    std::vector<uint8_t> m_staging;
    uint32_t m_frames;
    uint32_t m_position = 0;                   // the ring frame played next; written under the mixer mutex
    std::unique_ptr<cDsResampler> m_resampler; // null at the device rate
    std::atomic<DWORD> m_play_cursor{0};
    // Bytes past the play cursor that the resampler has already read from the ring.
    std::atomic<DWORD> m_read_ahead{0};
    std::atomic<bool> m_playing{false};
    std::atomic<LONG> m_volume{0};
    std::atomic<float> m_gain{1.0f};
};

class cDsMixer {
public:
    explicit cDsMixer(uint32_t rate) : m_rate(rate) {}

    uint32_t GetRate() const { return m_rate; }
    void Add(cDsBuffer* buffer);
    void Remove(cDsBuffer* buffer);
    // Sums every playing buffer into interleaved stereo; frames output frames.
    void Mix(int16_t* output, uint32_t frames);
    std::vector<cDsBuffer*> GetBuffers();
    // Held while mixing and while a cursor is set; Unlock takes it to publish written bytes.
    std::mutex& GetMutex() { return m_mutex; }

private:
    uint32_t m_rate;
    std::mutex m_mutex;
    std::vector<cDsBuffer*> m_buffers;
    std::vector<int32_t> m_accumulator;
};

// One open output device with its mixer. The destructor stops the output before the mixer goes.
class cDsBackend {
public:
    virtual ~cDsBackend() = default;
    // Starts the output (the primary buffer's Play).
    virtual void Start() = 0;
    // Output frames per mixing step; the write cursor runs this far ahead of the play cursor.
    virtual uint32_t GetChunkFrames() const = 0;
    const std::shared_ptr<cDsMixer>& GetMixer() const { return m_mixer; }

protected:
    std::shared_ptr<cDsMixer> m_mixer;
};

// The SDL backend: the default output near 44100 Hz, 16-bit stereo; null when it cannot be opened.
std::unique_ptr<cDsBackend> DsOpenSdlBackend();

// Opens the backend a test selected in place of the SDL output (dsound_script.h); null: no device.
using DsBackendOpener = std::unique_ptr<cDsBackend> (*)();
// Installs the test's opener, or none (the SDL output); the program never installs one.
void DsSetBackendOpener(DsBackendOpener opener);
