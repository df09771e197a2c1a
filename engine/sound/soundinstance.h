// cSoundInstance: one effect started by the sound player: a reference on its sound resource and the
// channel that plays it.
#pragma once

class cSoundChannel;
class cSoundResource;

class cSoundInstance {
public:
    // Takes one reference on the resource.
    explicit cSoundInstance(cSoundResource* resource);
    // Destroys the channel, then drops the reference.
    ~cSoundInstance();
    cSoundInstance(const cSoundInstance&) = delete;
    cSoundInstance& operator=(const cSoundInstance&) = delete;

    void SetLoop(bool loop);
    // Plays the sound from its start on a new channel at the sound volume.
    void Start();
    // The channel exists and its buffer plays.
    bool IsPlaying() const;
    void ReleaseChannel();

    cSoundResource* GetResource() const { return m_resource; }
    cSoundChannel* GetChannel() const { return m_channel; }

private:
    cSoundResource* m_resource;
    cSoundChannel* m_channel = nullptr;
    bool m_loop = false;
};
