// cSoundDecoder: turns the bytes of a sound into PCM for a channel. A decoder owns the stream it reads and
// deletes it with itself. A looping decoder rewinds at the end of its data and goes on, so Read fills the
// whole request, unless the data yields nothing at all after a rewind.
#pragma once

#include "platform/audio/dsound.h"

#include <cstdint>

class cStream;

class cSoundDecoder {
public:
    // Length of the sound in seconds.
    virtual float GetDuration() = 0;
    // Decoding position in seconds.
    virtual float GetPosition() = 0;
    // Length of the PCM data in bytes.
    virtual uint32_t GetLength() = 0;
    // The end of the data was reached and the decoder does not loop.
    virtual bool IsFinished() = 0;
    // The PCM format the decoder produces.
    virtual const WAVEFORMATEX* GetFormat() = 0;
    virtual ~cSoundDecoder() = default;
    // Back to the first sample.
    virtual void Rewind() = 0;
    virtual void SetLooping(bool looping) { m_looping = looping; }
    virtual void Reserved(uint32_t) {}
    // Writes up to bytes bytes of PCM into buffer; returns how many.
    virtual uint32_t Read(void* buffer, uint32_t bytes) = 0;

    bool IsLooping() const { return m_looping; }

protected:
    bool m_looping = false;
};

// A probe reads the start of a stream and returns a decoder that owns it, or null (the stream stays with
// the caller).
using cSoundDecoderProbe = cSoundDecoder* (*)(cStream* stream);
