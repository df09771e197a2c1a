// DirectSound object model over our own mixer: a device, a primary buffer with its 3D listener, and
// secondary buffers that are ring buffers with a play cursor, two-part Lock/Unlock, looping play and a
// volume in hundredths of a decibel. Only the subset the sound system calls is declared.
//
// The real backend mixes every playing secondary buffer into an SDL2 audio callback (format conversion,
// band-limited resampling to the device rate through SDL's audio streams, clamped 16-bit stereo output).
// A test backend (dsound_script.h) advances the play cursors on a manual clock instead.
#pragma once

#include "platform/window/win32.h"

#include <cstdint>

using LPVOID = void*;
using REFIID = const GUID&;

constexpr HRESULT DS_OK = 0;
constexpr HRESULT DSERR_INVALIDPARAM = static_cast<HRESULT>(0x88780002u);
constexpr HRESULT DSERR_OUTOFMEMORY = static_cast<HRESULT>(0x88780003u);
constexpr HRESULT DSERR_NODRIVER = static_cast<HRESULT>(0x88780004u);
constexpr HRESULT DSERR_BADFORMAT = static_cast<HRESULT>(0x88780005u);
constexpr HRESULT DSERR_NOINTERFACE = static_cast<HRESULT>(0x88780006u);

constexpr WORD WAVE_FORMAT_PCM = 1;

#pragma pack(push, 1)
// The PCM format block: 18 bytes, little-endian, cbSize extra bytes may follow it.
struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18);

// The format of integer PCM with the given channels, rate and sample size.
inline WAVEFORMATEX MakePcmFormat(WORD channels, DWORD rate, WORD bits) {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = channels;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = bits;
    format.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    format.nAvgBytesPerSec = format.nBlockAlign * rate;
    return format;
}

inline constexpr GUID GUID_NULL{};
extern const GUID IID_IDirectSound3DListener;

// Buffer capability flags.
constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x00000001;
constexpr DWORD DSBCAPS_CTRL3D = 0x00000010;
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x00000080;
constexpr DWORD DSBCAPS_GETCURRENTPOSITION2 = 0x00010000;

constexpr DWORD DSSCL_PRIORITY = 2;
constexpr DWORD DSBPLAY_LOOPING = 1;
constexpr DWORD DSBSTATUS_PLAYING = 1;
constexpr DWORD DSBSTATUS_LOOPING = 4;

constexpr LONG DSBVOLUME_MIN = -10000;
constexpr LONG DSBVOLUME_MAX = 0;

// Secondary buffers hold at least one block and at most this many bytes.
constexpr DWORD DSBSIZE_MIN = 4;
constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;

struct DSBUFFERDESC {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    WAVEFORMATEX* lpwfxFormat;
    GUID guid3DAlgorithm;
};

struct DSBCAPS {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwUnlockTransferRate;
    DWORD dwPlayCpuOverhead;
};

class IDirectSound3DListener {
public:
    virtual ULONG Release() = 0;
    virtual HRESULT CommitDeferredSettings() = 0;

protected:
    virtual ~IDirectSound3DListener() = default;
};

class IDirectSoundBuffer {
public:
    virtual ULONG Release() = 0;
    // The primary buffer gives its listener for IID_IDirectSound3DListener.
    virtual HRESULT QueryInterface(REFIID iid, LPVOID* object) = 0;
    virtual HRESULT GetCaps(DSBCAPS* caps) = 0;
    // The play cursor in bytes (block-aligned) and the write cursor (one mixer chunk ahead).
    virtual HRESULT GetCurrentPosition(DWORD* play, DWORD* write) = 0;
    virtual HRESULT GetStatus(DWORD* status) = 0;
    // Direct pointers into the ring: a second part when the region wraps past the end.
    virtual HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* part1, DWORD* bytes1, LPVOID* part2, DWORD* bytes2,
                         DWORD flags) = 0;
    virtual HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) = 0;
    virtual HRESULT SetCurrentPosition(DWORD position) = 0;
    // Attenuation in hundredths of a decibel, clamped to DSBVOLUME_MIN..DSBVOLUME_MAX.
    virtual HRESULT SetVolume(LONG volume) = 0;
    virtual HRESULT Stop() = 0;
    virtual HRESULT Unlock(LPVOID part1, DWORD bytes1, LPVOID part2, DWORD bytes2) = 0;

protected:
    virtual ~IDirectSoundBuffer() = default;
};

class IDirectSound {
public:
    // Releasing the device closes the output; its buffers must be released first.
    virtual ULONG Release() = 0;
    // Secondary buffers accept PCM with 8-bit unsigned or 16-bit signed samples, one or two channels.
    virtual HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer, void* outer) = 0;
    virtual HRESULT SetCooperativeLevel(void* window, DWORD level) = 0;

protected:
    virtual ~IDirectSound() = default;
};

// Opens the default output device; fails with DSERR_NODRIVER when there is none.
HRESULT DirectSoundCreate(const GUID* device, IDirectSound** direct_sound, void* outer);

// The attenuation of a volume in hundredths of a decibel as a linear gain (0 at DSBVOLUME_MIN).
float DirectSoundGain(LONG volume);
