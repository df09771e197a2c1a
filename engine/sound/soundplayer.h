// cSoundPlayer: plays sound effects for the GUI, the game and the mini-games. Every Play starts an
// instance; finished instances are dropped once per frame. Music goes through cSoundSystem::PlayMusic.
#pragma once

#include "engine/core/singleton.h"

#include <map>
#include <vector>

class cSoundInstance;
class cSoundResource;
class cStream;

class cSoundPlayer : public cSingletonBase {
public:
    static cSoundPlayer* Instance();
    static cSoundPlayer* CreateInstance();

    cSoundPlayer();
    // Deletes every instance.
    ~cSoundPlayer() override;

    // Plays the sound once more; null does nothing.
    void Play(cSoundResource* resource, bool loop);
    // Some instance was started from the sound and has not been dropped yet.
    bool IsPlaying(cSoundResource* resource) const;
    // Every instance of the sound loses its channel; the instances go at the next Update.
    void Stop(cSoundResource* resource);
    void StopAll();
    // The per-frame step: drops the instances whose buffer no longer plays.
    void Update();

    std::vector<cSoundInstance*> m_instances;
    std::map<cSoundInstance*, cStream*> m_instance_sources;
};
