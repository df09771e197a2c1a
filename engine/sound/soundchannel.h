// cSoundChannel: one sound that plays or is about to play. A three-second secondary buffer that always
// plays looping; the streaming thread refills the part the play cursor has left behind and writes silence
// after the end of a sound that does not loop. The channel also carries the fades and the volume.
#pragma once

#include "platform/audio/dsound.h"

#include <cstdint>

class cSoundDecoder;
class cSoundResource;

enum : int32_t {
    CHANNEL_NEW = 0,
    CHANNEL_FADE_IN = 1,
    CHANNEL_PLAYING = 2,
    CHANNEL_FADE_OUT = 3,
    CHANNEL_STOPPED = 4,
};

// A sound that does not loop ends when the output has not moved for longer than the sound lasts plus
// this, so that a stalled output does not pile up channels.
constexpr float SOUND_STALL_MARGIN = 1.0f;

// The buffer attenuation of a volume 0..1 (clamped), in hundredths of a decibel.
LONG VolumeToAttenuation(float volume);

class cSoundChannel {
public:
    // A channel on the decoder, or null when no buffer can be made (the decoder stays with the caller).
    static cSoundChannel* Create(cSoundDecoder* decoder, const void* source);
    // Leaves its list, releases the buffer, deletes the decoder, then drops the resource it holds.
    ~cSoundChannel();

    // Rewinds, fills the whole buffer and plays; fading in only when asked and the decoder loops.
    void Start(bool fade);
    // One pass of the streaming thread: the fades, then the refill.
    void Update(float seconds);
    void FillBuffer();
    // Per frame: a playing channel whose buffer has stopped becomes stopped.
    void Poll();
    void Resume();
    void Rewind();
    void FadeOut();
    void Stop();
    void SetLooping(bool looping);
    bool IsLooping() const;
    // Stores and applies the volume when it changes.
    void SetVolume(float volume);
    // Applies a volume to the buffer without storing it.
    void ApplyVolume(float volume);
    bool IsStopped() const { return m_state == CHANNEL_STOPPED; }
    bool IsBufferPlaying() const;
    bool IsPlaying() const { return m_state == CHANNEL_PLAYING && IsBufferPlaying(); }

    // The channel holds one reference on the resource its stream belongs to, dropped with the channel.
    void HoldResource(cSoundResource* resource);

    int32_t GetState() const { return m_state; }
    void SetState(int32_t state) { m_state = state; }
    float GetVolume() const { return m_volume; }
    float GetFadeTime() const { return m_fade_time; }
    void SetFadeTime(float seconds) { m_fade_time = seconds; }
    const void* GetSource() const { return m_source; }
    cSoundDecoder* GetDecoder() const { return m_decoder; }
    IDirectSoundBuffer* GetBuffer() const { return m_buffer; }
    uint32_t GetBufferBytes() const { return m_buffer_bytes; }
    uint32_t GetQueuedBytes() const { return m_queued_bytes; }
    uint32_t GetPlayedBytes() const { return m_played_bytes; }

private:
    cSoundChannel(cSoundDecoder* decoder, const void* source, IDirectSoundBuffer* buffer);
    void Silence(uint32_t offset, uint32_t bytes);

    cSoundDecoder* m_decoder;
    int32_t m_state = CHANNEL_NEW;
    IDirectSoundBuffer* m_buffer;
    const void* m_source;
    float m_volume = 1.0f;
    float m_fade_time = 0.0f;
    uint32_t m_buffer_bytes = 0;
    uint32_t m_queued_bytes = 0;
    uint32_t m_last_play_cursor = 0;
    uint32_t m_played_bytes = 0;
    cSoundResource* m_resource = nullptr;
    float m_pass_seconds = 0.0f;  // length of the current streaming pass
    float m_still_seconds = 0.0f; // time the play cursor has not moved
};
