#include "engine/sound/sounddevice.h"

#include <algorithm>

cSoundDevice::cSoundDevice() {
    if (FAILED(DirectSoundCreate(nullptr, &m_direct_sound, nullptr))) {
        m_direct_sound = nullptr;
        return;
    }
    // The output is not tied to a window here; the level is granted as it is.
    if (FAILED(m_direct_sound->SetCooperativeLevel(nullptr, DSSCL_PRIORITY)))
        return;
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(DSBUFFERDESC);
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME;
    // Without a primary buffer the device keeps working without a listener.
    if (FAILED(m_direct_sound->CreateSoundBuffer(&desc, &m_primary_buffer, nullptr))) {
        m_primary_buffer = nullptr;
        return;
    }
    LPVOID listener = nullptr;
    if (SUCCEEDED(m_primary_buffer->QueryInterface(IID_IDirectSound3DListener, &listener)))
        m_listener = static_cast<IDirectSound3DListener*>(listener);
    m_primary_buffer->Play(0, 0, DSBPLAY_LOOPING);
}

cSoundDevice::~cSoundDevice() {
    // The body must be gone before the device it uses.
    Stop();
    if (m_listener)
        m_listener->Release();
    if (m_primary_buffer)
        m_primary_buffer->Release();
    if (m_direct_sound)
        m_direct_sound->Release();
    m_listener = nullptr;
    m_primary_buffer = nullptr;
    m_direct_sound = nullptr;
    m_run_delegate.Reset();
}

void cSoundDevice::Run() {
    InvokeDelegate(m_run_delegate, 1);
}

IDirectSoundBuffer* cSoundDevice::CreateBuffer(const WAVEFORMATEX& format) {
    if (!m_direct_sound)
        return nullptr;
    // Three seconds; a size of zero or past the largest buffer is refused.
    const uint64_t bytes = uint64_t(format.nBlockAlign) * format.nSamplesPerSec * 3;
    if (bytes == 0 || bytes > DSBSIZE_MAX)
        return nullptr;
    WAVEFORMATEX copy = format;
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(DSBUFFERDESC);
    desc.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_CTRLVOLUME;
    desc.dwBufferBytes = static_cast<DWORD>(bytes);
    desc.lpwfxFormat = &copy;
    desc.guid3DAlgorithm = GUID_NULL;
    IDirectSoundBuffer* buffer = nullptr;
    if (FAILED(m_direct_sound->CreateSoundBuffer(&desc, &buffer, nullptr)))
        return nullptr;
    return buffer;
}

void cSoundDevice::CommitListener() {
    if (m_listener)
        m_listener->CommitDeferredSettings();
}
