// The manual-clock DirectSound backend for tests.
#include "platform/audio/dsound_script.h"

#include "platform/audio/dsound_mixer.h"

namespace {

// Provides an audio device whose time stands still until a test moves it. Selecting installs an
// opener, the device it builds registers itself in g_script, and the advance calls mix on the
// caller's thread into a capture that grows until the test takes it. With no device open,
// advancing does nothing and the queries report false, zero or an empty result.
class cDsManualBackend;

enum class eDsManualMode { OFF, ON, NO_DEVICE };

// What the test selected, and the device open on the manual backend.
struct ScriptState {
    eDsManualMode mode = eDsManualMode::OFF;
    uint32_t rate = 44100;
    cDsManualBackend* open = nullptr;
};

ScriptState g_script;

class cDsManualBackend final : public cDsBackend {
public:
    explicit cDsManualBackend(uint32_t rate) {
        m_mixer = std::make_shared<cDsMixer>(rate);
        g_script.open = this;
    }
    ~cDsManualBackend() override {
        // A later device may have taken over the registration, so only the registered one clears
        // it.
        if (g_script.open == this)
            g_script.open = nullptr;
    }
    void Start() override { m_started = true; }
    uint32_t GetChunkFrames() const override { return 0; }

    void Advance(uint32_t frames) {
        const size_t start = m_output.size();
        // Two samples per frame; mixing into the new tail keeps earlier output that was not taken
        // yet.
        m_output.resize(start + size_t(frames) * 2);
        m_mixer->Mix(m_output.data() + start, frames);
    }

    bool m_started = false;
    uint64_t m_millis_remainder = 0;
    std::vector<int16_t> m_output;
};

std::unique_ptr<cDsBackend> OpenManualBackend() {
    if (g_script.mode != eDsManualMode::ON)
        return nullptr;
    return std::make_unique<cDsManualBackend>(g_script.rate);
}

} // namespace

void DirectSoundScriptSelect(bool device_present, uint32_t rate) {
    g_script.mode = device_present ? eDsManualMode::ON : eDsManualMode::NO_DEVICE;
    g_script.rate = rate;
    DsSetBackendOpener(&OpenManualBackend);
}

void DirectSoundScriptRelease() {
    // A device that is already open stays registered and can still be advanced.
    g_script.mode = eDsManualMode::OFF;
    DsSetBackendOpener(nullptr);
}

bool DirectSoundScriptIsOpen() {
    return g_script.open != nullptr;
}

bool DirectSoundScriptIsStarted() {
    return g_script.open && g_script.open->m_started;
}

void DirectSoundScriptAdvance(uint32_t milliseconds) {
    if (!g_script.open)
        return;
    // Whole frames per call; the remainder carries to the next call.
    const uint64_t scaled =
        uint64_t(milliseconds) * g_script.open->GetMixer()->GetRate() + g_script.open->m_millis_remainder;
    // At 44100 Hz, 1 ms mixes 44 frames and carries 100; ten such calls give exactly 441 frames.
    g_script.open->m_millis_remainder = scaled % 1000;
    g_script.open->Advance(static_cast<uint32_t>(scaled / 1000));
}

void DirectSoundScriptAdvanceFrames(uint32_t frames) {
    if (g_script.open)
        g_script.open->Advance(frames);
}

std::vector<int16_t> DirectSoundScriptTakeOutput() {
    if (!g_script.open)
        return {};
    std::vector<int16_t> output;
    output.swap(g_script.open->m_output);
    return output;
}

int DirectSoundScriptBufferCount() {
    return g_script.open ? static_cast<int>(g_script.open->GetMixer()->GetBuffers().size()) : 0;
}

const std::vector<uint8_t>& DirectSoundScriptBufferBytes(IDirectSoundBuffer* buffer) {
    // The cast is unchecked, so the buffer must be a secondary one, and the reference lasts only
    // as long as it does.
    return static_cast<cDsBuffer*>(buffer)->GetBytes();
}

LONG DirectSoundScriptBufferVolume(IDirectSoundBuffer* buffer) {
    return static_cast<cDsBuffer*>(buffer)->GetVolume();
}
