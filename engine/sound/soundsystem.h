// cSoundSystem: the sound service. Owns the device and the streaming thread, the decoder probes, the
// music and effect channels and the two volumes bound to "music_volume" and "sound_volume". Music goes
// through PlayMusic, which cross-fades; effects go through cSoundPlayer. The sound system logs nothing: a
// missing device or an undecodable sound gives no sound and callers carry on (the sound resource tells
// of a sound no decoder plays when it is loaded).
#pragma once

#include "engine/core/singleton.h"
#include "engine/sound/sounddecoder.h"
#include "engine/sound/sounddevice.h"

#include <cstdint>
#include <list>
#include <vector>

class cSoundChannel;
class cSoundResource;
class cStream;

constexpr uint32_t SOUND_STREAM_PERIOD = 200; // ms between passes of the streaming thread
constexpr float SOUND_FADE_TIME = 3.0f;       // seconds of every fade

// Set at the end of the constructor, cleared once the last channel is gone and before the device goes.
extern bool g_sound_system_alive;

class cSoundSystem : public cSingletonBase {
public:
    static cSoundSystem* Instance();
    static cSoundSystem* CreateInstance();

    cSoundSystem();
    ~cSoundSystem() override;

    // Starts the sound as the only music, cross-fading from whatever plays; null does nothing.
    void PlayMusic(cSoundResource* resource);
    // percent / 100 becomes the volume of the kind, stored in its setting and applied to its channels.
    void SetMusicVolume(int percent);
    void SetSoundVolume(int percent);
    // A channel for the stream with the first decoder that accepts it, not started; null otherwise. The
    // call owns the stream in every case.
    cSoundChannel* CreateChannel(cStream* stream, const void* source, bool music);
    // Deletes an effect channel of the effect list.
    void DestroyChannel(cSoundChannel* channel);
    // Takes the channel out of the music or the effect list; true when it was in one.
    bool RemoveChannel(cSoundChannel* channel);
    void AddDecoderFactory(cSoundDecoderProbe probe);
    // The per-frame step: listener commit, polls, deletion of stopped music.
    void Update();
    // The body of the streaming thread.
    void StreamingLoop(uintptr_t = 0);
    // One pass of the streaming thread over every channel, under the sound lock.
    void StreamingPass(float seconds);

    cSoundDevice& GetDevice() { return m_device; }
    const std::list<cSoundChannel*>& GetMusicChannels() const { return m_music_channels; }
    const std::list<cSoundChannel*>& GetEffectChannels() const { return m_effect_channels; }

    // Tests drive the passes themselves (StreamingPass): the thread of a system made while this is set
    // is never resumed.
    static void SetManualStreaming(bool manual);

    std::vector<cSoundDecoderProbe> m_decoder_probes;
    std::list<cSoundChannel*> m_effect_channels;
    std::list<cSoundChannel*> m_music_channels;
    cSoundDevice m_device;
    float m_sound_volume = 1.0f;
    float m_music_volume = 1.0f;
    float m_music_volume_setting = 1.0f;
    float m_sound_volume_setting = 1.0f;

private:
    void ApplyVolume(std::list<cSoundChannel*>& channels, float volume);
};
