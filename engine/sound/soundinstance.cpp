/*
 * Ties one playing effect to the sound resource it came from. Start replaces any earlier channel
 * with a new one over the whole stream of the resource, and the loop flag is kept here so that it
 * outlives a channel.
 */
#include "engine/sound/soundinstance.h"

#include "engine/core/files/substream.h"
#include "engine/sound/soundchannel.h"
#include "engine/sound/soundresource.h"
#include "engine/sound/soundsystem.h"

cSoundInstance::cSoundInstance(cSoundResource* resource) : m_resource(resource) {
    if (m_resource)
        m_resource->AddRef();
}

cSoundInstance::~cSoundInstance() {
    // The channel goes first, because it reads the stream of the resource released below.
    ReleaseChannel();
    if (m_resource)
        ReleaseResource(m_resource);
}

void cSoundInstance::SetLoop(bool loop) {
    if (m_channel)
        m_channel->SetLooping(loop);
    m_loop = loop;
}

void cSoundInstance::Start() {
    if (!m_resource || !g_sound_system_alive)
        return;
    cSoundSystem* system = cSoundSystem::Instance();
    system->DestroyChannel(m_channel);
    m_channel = nullptr;
    cStream* stream = m_resource->GetStream();
    if (!stream)
        return;
    m_channel = system->CreateChannel(new cSubStream(*stream, 0, stream->GetSize()), nullptr, false);
    if (!m_channel)
        return;
    // The streaming thread already sees the channel.
    cCriticalSectionLock lock(system->GetDevice().GetLock());
    // Looping must be set before Start, whose first fill already reads a full buffer: a one-second
    // loop has to repeat within those three seconds.
    m_channel->SetLooping(m_loop);
    m_channel->Start(false);
}

bool cSoundInstance::IsPlaying() const {
    // The buffer is asked directly, so the channel's own state, such as a fade, does not matter.
    return m_channel && m_channel->IsBufferPlaying();
}

void cSoundInstance::ReleaseChannel() {
    // Without a live sound system nothing is destroyed here and the pointer is only forgotten.
    if (m_channel && g_sound_system_alive)
        cSoundSystem::Instance()->DestroyChannel(m_channel);
    m_channel = nullptr;
}
