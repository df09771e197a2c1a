// The manual-clock DirectSound backend for tests.
#include "platform/dsound_script.h"

#include "platform/dsound_mixer.h"

namespace {

// Provides a sound backend whose time moves only when a test advances it. The test selects mode
// and rate, the backend opened next registers itself in g_open, and the advance calls mix into
// m_output until the test takes the samples. g_open doesn't own the backend, so the functions that
// use it check it for null.
eDsManualMode g_mode = eDsManualMode::OFF;
uint32_t g_rate = 44100;

class cDsManualBackend;
cDsManualBackend* g_open = nullptr;

class cDsManualBackend final : public cDsBackend {
public:
    explicit cDsManualBackend(uint32_t rate) {
        m_mixer = std::make_shared<cDsMixer>(rate);
        g_open = this;
    }
    ~cDsManualBackend() override {
        // A newer backend may have registered itself already; only the current one clears the
        // pointer.
        if (g_open == this)
            g_open = nullptr;
    }
    void Start() override { m_started = true; }
    uint32_t GetChunkFrames() const override { return 0; }

    void Advance(uint32_t frames) {
        const size_t start = m_output.size();
        // Two samples per frame. The write address is taken after the resize, which may move the
        // storage.
        m_output.resize(start + size_t(frames) * 2);
        m_mixer->Mix(m_output.data() + start, frames);
    }

    bool m_started = false;
    uint64_t m_millis_remainder = 0;
    std::vector<int16_t> m_output;
};

} // namespace

eDsManualMode DsManualMode() {
    return g_mode;
}

std::unique_ptr<cDsBackend> DsOpenManualBackend() {
    return std::make_unique<cDsManualBackend>(g_rate);
}

void DirectSoundTestSelect(bool device_present, uint32_t rate) {
    g_mode = device_present ? eDsManualMode::ON : eDsManualMode::NO_DEVICE;
    // Read when a backend is opened; one already open keeps its rate.
    g_rate = rate;
}

void DirectSoundTestRelease() {
    g_mode = eDsManualMode::OFF;
}

bool DirectSoundTestIsOpen() {
    return g_open != nullptr;
}

bool DirectSoundTestIsStarted() {
    return g_open && g_open->m_started;
}

void DirectSoundTestAdvance(uint32_t milliseconds) {
    if (!g_open)
        return;
    // Whole frames per call; the remainder carries to the next call.
    const uint64_t scaled = uint64_t(milliseconds) * g_open->GetMixer()->GetRate() + g_open->m_millis_remainder;
    // At 44100 Hz, 1 ms gives 44 frames and leaves 100; ten such calls give exactly 441 frames.
    g_open->m_millis_remainder = scaled % 1000;
    g_open->Advance(static_cast<uint32_t>(scaled / 1000));
}

void DirectSoundTestAdvanceFrames(uint32_t frames) {
    if (g_open)
        g_open->Advance(frames);
}

std::vector<int16_t> DirectSoundTestTakeOutput() {
    if (!g_open)
        return {};
    std::vector<int16_t> output;
    // Empties the backend's store, so each sample is handed out once.
    output.swap(g_open->m_output);
    return output;
}

int DirectSoundTestBufferCount() {
    return g_open ? static_cast<int>(g_open->GetMixer()->GetBuffers().size()) : 0;
}

const std::vector<uint8_t>& DirectSoundTestBufferBytes(IDirectSoundBuffer* buffer) {
    // The buffer must be a cDsBuffer, as the cast is unchecked.
    return static_cast<cDsBuffer*>(buffer)->GetBytes();
}

LONG DirectSoundTestBufferVolume(IDirectSoundBuffer* buffer) {
    return static_cast<cDsBuffer*>(buffer)->GetVolume();
}
