/*
 * Keeps the list of running effects and a map from each instance to the stream it was started
 * from. Play adds to both, Update removes finished instances from both, and queries by resource
 * compare streams. The player owns its instances, so the list and the map have to change together.
 */
#include "engine/sound/soundplayer.h"

#include "engine/sound/soundinstance.h"
#include "engine/sound/soundresource.h"

namespace {
cSoundPlayer* g_sound_player = nullptr;
} // namespace

cSoundPlayer* cSoundPlayer::Instance() {
    return GetSingleton(g_sound_player);
}
cSoundPlayer* cSoundPlayer::CreateInstance() {
    return CreateSingleton(g_sound_player);
}

cSoundPlayer::cSoundPlayer() {
    // The first player built becomes the global one; a later one does not displace it, and its
    // destructor leaves the pointer alone.
    if (!g_sound_player)
        g_sound_player = this;
}

cSoundPlayer::~cSoundPlayer() {
    StopAll();
    if (g_sound_player == this)
        g_sound_player = nullptr;
}

void cSoundPlayer::Play(cSoundResource* resource, bool loop) {
    if (!resource)
        return;
    auto* instance = new cSoundInstance(resource);
    // The instance is listed even if Start then gets no channel; IsPlaying is false for it and the
    // next Update deletes it.
    m_instances.push_back(instance);
    instance->SetLoop(loop);
    instance->Start();
    m_instance_sources[instance] = resource->GetStream();
}

bool cSoundPlayer::IsPlaying(cSoundResource* resource) const {
    if (!resource)
        return false;
    cStream* stream = resource->GetStream();
    for (const auto& [instance, source] : m_instance_sources)
        if (source == stream)
            return true;
    return false;
}

void cSoundPlayer::Stop(cSoundResource* resource) {
    if (!resource)
        return;
    cStream* stream = resource->GetStream();
    for (const auto& [instance, source] : m_instance_sources)
        if (source == stream)
            instance->ReleaseChannel();
}

void cSoundPlayer::StopAll() {
    for (cSoundInstance* instance : m_instances)
        delete instance;
    m_instances.clear();
    m_instance_sources.clear();
}

void cSoundPlayer::Update() {
    std::vector<cSoundInstance*> kept;
    kept.reserve(m_instances.size());
    for (cSoundInstance* instance : m_instances) {
        if (instance->IsPlaying()) {
            kept.push_back(instance);
            continue;
        }
        // The map entry goes before the instance, so no key is left pointing at a deleted object.
        m_instance_sources.erase(instance);
        delete instance;
    }
    m_instances.swap(kept);
}
