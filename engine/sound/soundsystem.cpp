/*
 * Keeps music and effects as two lists of channels, which a streaming thread updates and the
 * per-frame Update polls, with the device's lock guarding both lists. CreateChannel offers a
 * stream to the decoder probes and puts the resulting channel in one list at that kind's volume.
 * Deleting a channel is what takes it off its list, so code that deletes must not be iterating the
 * same list. The thread has to stop before the channels go, and g_sound_system_alive then turns
 * late callers away.
 */
#include "engine/sound/soundsystem.h"

#include "engine/core/files/substream.h"
#include "engine/core/log/config.h"
#include "engine/sound/oggdecoder.h"
#include "engine/sound/soundchannel.h"
#include "engine/sound/soundresource.h"
#include "engine/sound/wavdecoder.h"
#include "platform/system/clock.h"

#include <algorithm>

bool g_sound_system_alive = false;

namespace {
cSoundSystem* g_sound_system = nullptr;
// Read once, in the constructor, so it must be set before the system is created.
bool g_manual_streaming = false;

// Volumes outside 0..1 (a percent above 100, a hand-edited configuration) are clamped.
float PercentToVolume(int percent) {
    // 28 gives 0.28, 150 gives 1 and -5 gives 0.
    return std::clamp(static_cast<float>(percent) / 100.0f, 0.0f, 1.0f);
}
} // namespace

cSoundSystem* cSoundSystem::Instance() {
    return GetSingleton(g_sound_system);
}
cSoundSystem* cSoundSystem::CreateInstance() {
    return CreateSingleton(g_sound_system);
}

void cSoundSystem::SetManualStreaming(bool manual) {
    g_manual_streaming = manual;
}

cSoundSystem::cSoundSystem() {
    // The first system made becomes the instance; the destructor clears the pointer only when it
    // is its own.
    if (!g_sound_system)
        g_sound_system = this;
    // Without a configuration these values stand and both kinds play at full volume.
    m_music_volume_setting = 1.0f;
    m_sound_volume_setting = 1.0f;
    if (cConfig* config = cConfig::Instance()) {
        config->BindFloatKey("music_volume", &m_music_volume_setting);
        config->BindFloatKey("sound_volume", &m_sound_volume_setting);
    }
    m_sound_volume = 1.0f;
    m_music_volume = 1.0f;
    g_sound_system_alive = true;
    // Probes are asked in the order they are added, so Ogg is tried before WAV.
    AddDecoderFactory(&cOggDecoder::TryCreate);
    AddDecoderFactory(&cWavDecoder::TryCreate);
    cSoundResource::RegisterType();
    // The thread's body must be set before Resume lets it run. From then on passes may already be
    // going, which is why the volume calls below take the lock.
    m_device.m_run_delegate = cDelegatePtr(MakeMemberDelegate(this, &cSoundSystem::StreamingLoop));
    if (!g_manual_streaming)
        m_device.Resume();
    // Whole percents, truncated from the exact value of the setting (0.29 becomes 28).
    SetSoundVolume(static_cast<int>(double(std::clamp(m_sound_volume_setting, 0.0f, 1.0f)) * 100.0));
    // The setting itself is rewritten too: a configured 0.29 is 0.28 after this call.
    SetMusicVolume(static_cast<int>(double(std::clamp(m_music_volume_setting, 0.0f, 1.0f)) * 100.0));
}

cSoundSystem::~cSoundSystem() {
    // The thread finishes its pass and ends; it never stops inside the sound lock.
    m_device.Stop();
    // The front is fetched anew each round, because the delete normally shortens the list through
    // RemoveChannel.
    while (!m_music_channels.empty()) {
        cSoundChannel* channel = m_music_channels.front();
        delete channel;
        // A channel that could not remove itself must not be deleted twice.
        if (!m_music_channels.empty() && m_music_channels.front() == channel)
            m_music_channels.pop_front();
    }
    while (!m_effect_channels.empty()) {
        cSoundChannel* channel = m_effect_channels.front();
        delete channel;
        if (!m_effect_channels.empty() && m_effect_channels.front() == channel)
            m_effect_channels.pop_front();
    }
    // Cleared after both loops, since RemoveChannel refuses once the flag is false.
    g_sound_system_alive = false;
    if (g_sound_system == this)
        g_sound_system = nullptr;
}

void cSoundSystem::AddDecoderFactory(cSoundDecoderProbe probe) {
    // A null or repeated probe is ignored, so no stream is offered twice to the same one.
    if (probe && std::find(m_decoder_probes.begin(), m_decoder_probes.end(), probe) == m_decoder_probes.end())
        m_decoder_probes.push_back(probe);
}

void cSoundSystem::StreamingLoop(uintptr_t) {
    uint32_t last = GetTickCount();
    while (!m_device.StopRequested()) {
        // Unsigned subtraction keeps the step right when the tick count wraps: from 0xFFFFFF9C to
        // 100 is 200 ms, passed on as 0.2 seconds.
        const uint32_t now = GetTickCount();
        // Measured before the lock is taken.
        StreamingPass(static_cast<float>(now - last) / 1000.0f);
        last = now;
        if (!m_device.WaitStreamPeriod(SOUND_STREAM_PERIOD))
            break;
    }
}

void cSoundSystem::StreamingPass(float seconds) {
    // Held for the whole pass, so Update and DestroyChannel cannot delete a channel while these
    // loops stand on it.
    cCriticalSectionLock lock(m_device.GetLock());
    for (cSoundChannel* channel : m_music_channels)
        channel->Update(seconds);
    for (cSoundChannel* channel : m_effect_channels)
        channel->Update(seconds);
}

void cSoundSystem::Update() {
    m_device.CommitListener();
    {
        cCriticalSectionLock lock(m_device.GetLock());
        for (cSoundChannel* channel : m_music_channels)
            channel->Poll();
        // Deleting a channel takes it out of the list.
        std::vector<cSoundChannel*> stopped;
        for (cSoundChannel* channel : m_music_channels)
            if (channel->IsStopped())
                stopped.push_back(channel);
        for (cSoundChannel* channel : stopped)
            delete channel;
    }
    cCriticalSectionLock lock(m_device.GetLock());
    // Effects are polled but not deleted here; DestroyChannel does that for them.
    for (cSoundChannel* channel : m_effect_channels)
        channel->Poll();
}

cSoundChannel* cSoundSystem::CreateChannel(cStream* stream, const void* source, bool music) {
    if (!stream)
        return nullptr;
    if (!m_device.m_direct_sound) {
        // The call owns the stream from the start, so it is freed even when no probe has run.
        delete stream;
        return nullptr;
    }
    cSoundChannel* channel = nullptr;
    {
        // Probing and decoding read the sound's stream; under the lock no other pass reads the same
        // source at the same time.
        cCriticalSectionLock lock(m_device.GetLock());
        cSoundDecoder* decoder = nullptr;
        for (cSoundDecoderProbe probe : m_decoder_probes) {
            // A probe may move the stream. The position is put back after a refusal so that the
            // next probe starts at the same byte.
            const uint32_t position = stream->Tell();
            decoder = probe(stream);
            if (decoder)
                break;
            stream->Seek(static_cast<int32_t>(position), SEEK_ORIGIN_BEGIN);
        }
        if (!decoder) {
            delete stream;
            return nullptr;
        }
        // The device is asked again under the lock, as the first test may have run without it.
        if (m_device.m_direct_sound)
            channel = cSoundChannel::Create(decoder, source);
        if (!channel) {
            // The decoder owns the stream by now, so deleting the stream as well would free it
            // twice.
            delete decoder;
            return nullptr;
        }
    }
    cCriticalSectionLock lock(m_device.GetLock());
    if (music) {
        // The new channel joins the list after this loop, otherwise it would fade itself out. The
        // old ones stay listed until Update finds them stopped.
        for (cSoundChannel* playing : m_music_channels) {
            playing->SetState(CHANNEL_FADE_OUT);
            playing->SetFadeTime(SOUND_FADE_TIME);
        }
        m_music_channels.push_back(channel);
        channel->SetLooping(true);
        channel->SetVolume(m_music_volume);
    } else {
        m_effect_channels.push_back(channel);
        channel->SetVolume(m_sound_volume);
    }
    return channel;
}

void cSoundSystem::DestroyChannel(cSoundChannel* channel) {
    if (!channel || !g_sound_system_alive)
        return;
    cCriticalSectionLock lock(m_device.GetLock());
    // The pointer is compared, not followed, until it is found, so a music channel or one already
    // off the list is left alone.
    if (std::find(m_effect_channels.begin(), m_effect_channels.end(), channel) != m_effect_channels.end())
        delete channel;
}

bool cSoundSystem::RemoveChannel(cSoundChannel* channel) {
    // Tested before the lock is taken, because the lock belongs to the device and goes away with
    // the system.
    if (!g_sound_system_alive)
        return false;
    cCriticalSectionLock lock(m_device.GetLock());
    auto it = std::find(m_music_channels.begin(), m_music_channels.end(), channel);
    if (it != m_music_channels.end()) {
        m_music_channels.erase(it);
        return true;
    }
    it = std::find(m_effect_channels.begin(), m_effect_channels.end(), channel);
    if (it != m_effect_channels.end()) {
        m_effect_channels.erase(it);
        return true;
    }
    return false;
}

void cSoundSystem::PlayMusic(cSoundResource* resource) {
    if (!resource)
        return;
    // Keeps the resource alive during this call and is given back at the end; a started channel
    // has its own hold by then.
    resource->AddRef();
    {
        // CreateChannel takes the lock again inside this block, so one thread must be able to hold
        // it twice.
        cCriticalSectionLock lock(m_device.GetLock());
        cStream* stream = resource->GetStream();
        bool already_playing = false;
        if (stream) {
            for (cSoundChannel* channel : m_music_channels) {
                // The stream pointer stands for the track. A channel of it that is playing on a
                // running buffer settles the request; any other one is resumed and the search goes
                // on, so a new channel may still start.
                if (channel->GetSource() != stream)
                    continue;
                if (channel->GetState() == CHANNEL_PLAYING && channel->IsBufferPlaying()) {
                    already_playing = true;
                    break;
                }
                channel->Resume();
            }
        }
        if (stream && !already_playing) {
            // CreateChannel deletes the stream it is given, so it gets a view over the whole of
            // the resource's stream. The original pointer goes along as the source, which the
            // search above compares.
            cSoundChannel* channel = CreateChannel(new cSubStream(*stream, 0, stream->GetSize()), stream, true);
            if (channel) {
                // The channel keeps the resource loaded for as long as it reads its stream.
                channel->HoldResource(resource);
                channel->SetLooping(true);
                channel->Start(true);
            }
        }
    }
    ReleaseResource(resource);
}

void cSoundSystem::ApplyVolume(std::list<cSoundChannel*>& channels, float volume) {
    for (cSoundChannel* channel : channels)
        channel->SetVolume(volume);
}

void cSoundSystem::SetMusicVolume(int percent) {
    cCriticalSectionLock lock(m_device.GetLock());
    const float volume = PercentToVolume(percent);
    // Channels created later start from the first value; the second is the one bound to the
    // configuration.
    m_music_volume = m_music_volume_setting = volume;
    ApplyVolume(m_music_channels, volume);
}

void cSoundSystem::SetSoundVolume(int percent) {
    cCriticalSectionLock lock(m_device.GetLock());
    const float volume = PercentToVolume(percent);
    m_sound_volume = m_sound_volume_setting = volume;
    ApplyVolume(m_effect_channels, volume);
}
