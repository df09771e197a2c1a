/*
 * Drives the sound system by hand and checks which channels exist, their states, their volumes and
 * the references they hold on resources. Audio time moves in the streaming passes that Seconds
 * runs, and the frame update after them brings the channel lists up to date, so the music tests
 * alternate PlayMusic, Seconds and a look at MusicStates. Two derived fixtures change the
 * conditions before the system starts: one reports no device, the other stores volume settings in
 * the configuration.
 */
#include "engine/core/log/config.h"
#include "engine/sound/soundchannel.h"
#include "sound_system_fixture.h"

#include <gtest/gtest.h>

using namespace soundtest;

namespace {

class SoundSystem : public SoundSystemTest {
protected:
    // Passes of half a second until the time has gone by, then the frame update.
    void Seconds(float seconds) {
        // Rounds up to whole half seconds: 2.5 gives five passes, 3.0 gives six. Update runs once
        // after the last pass, so the lists are seen as they stand at the end of the whole span.
        for (float t = 0.0f; t < seconds; t += 0.5f)
            Pass(500);
        m_system->Update();
    }
    // States in list order, oldest channel first. The cross-fade tests rely on that order to tell
    // the outgoing music from the incoming one.
    std::vector<int32_t> MusicStates() const {
        std::vector<int32_t> states;
        for (cSoundChannel* channel : m_system->GetMusicChannels())
            states.push_back(channel->GetState());
        return states;
    }
    // Twenty seconds, longer than the 7 seconds that the longest music test runs, so no track
    // reaches its end and a channel goes away only because of a fade.
    cSoundResource* Music() { return Resource(Wav8(20000)); }
};

class SoundSystemWithoutDevice : public SoundSystem {
protected:
    bool DevicePresent() const override { return false; }
};

class SoundSystemWithSettings : public SoundSystem {
protected:
    void BeforeSystem() override {
        // The binary value nearest to 0.29 lies just below it, so a hundred times it, cut to a
        // whole percent, gives 28. The sound setting of 4.0 lies above the range and ends up as
        // 1.0.
        cConfig::Instance()->Set("music_volume", "0.29");
        cConfig::Instance()->Set("sound_volume", "4.0");
    }
};

} // namespace

TEST_F(SoundSystemWithoutDevice, PlaysNothingAndKeepsTheVolumes) {
    EXPECT_EQ(m_system->GetDevice().m_direct_sound, nullptr);
    EXPECT_EQ(m_system->CreateChannel(StreamOf(Wav8(100)), nullptr, false), nullptr);
    m_system->PlayMusic(Music());
    EXPECT_TRUE(m_system->GetMusicChannels().empty());
    // Volumes are still stored as fractions without a device, 40 percent as 0.4.
    m_system->SetMusicVolume(40);
    m_system->SetSoundVolume(70);
    EXPECT_FLOAT_EQ(m_system->m_music_volume, 0.4f);
    EXPECT_FLOAT_EQ(m_system->m_sound_volume_setting, 0.7f);
    m_system->Update();
}

TEST_F(SoundSystemWithSettings, StartUpRoundsTheSettingsDownToPercentsWithinRange) {
    EXPECT_FLOAT_EQ(m_system->m_music_volume_setting, 0.28f);
    EXPECT_FLOAT_EQ(m_system->m_music_volume, 0.28f);
    EXPECT_FLOAT_EQ(m_system->m_sound_volume, 1.0f);
}

TEST_F(SoundSystem, ProbesInOrderAndRefusesUnknownData) {
    ASSERT_EQ(m_system->m_decoder_probes.size(), 2u);
    // Adding a probe that is already listed must not list it twice.
    m_system->AddDecoderFactory(m_system->m_decoder_probes[1]);
    EXPECT_EQ(m_system->m_decoder_probes.size(), 2u);

    EXPECT_EQ(m_system->CreateChannel(StreamOf(Bytes(500, 'z')), nullptr, false), nullptr);
    EXPECT_TRUE(m_system->GetEffectChannels().empty());
    // A refused stream must not leave a DirectSound buffer behind either.
    EXPECT_EQ(DirectSoundScriptBufferCount(), 0);

    cSoundChannel* ogg = m_system->CreateChannel(StreamOf(Ogg(2, 22050, 0.2)), nullptr, false);
    cSoundChannel* wav = m_system->CreateChannel(StreamOf(Wav8(100)), nullptr, false);
    ASSERT_NE(ogg, nullptr);
    ASSERT_NE(wav, nullptr);
    EXPECT_EQ(ogg->GetState(), CHANNEL_NEW);
    EXPECT_EQ(m_system->GetEffectChannels().size(), 2u);
    m_system->DestroyChannel(ogg);
    m_system->DestroyChannel(wav);
    EXPECT_TRUE(m_system->GetEffectChannels().empty());
}

TEST_F(SoundSystem, VolumeSettersMapPercentsOntoEveryChannelOfTheirKind) {
    cSoundChannel* effect = m_system->CreateChannel(StreamOf(Wav8(100)), nullptr, false);
    ASSERT_NE(effect, nullptr);
    // The attenuation is 50 hundredths of a decibel for each percent below 100: 50 percent gives
    // -2500 and 3 percent -4850. At 2 percent the buffer drops to the silent minimum of -10000
    // instead of -4900, while the stored setting stays 0.02. Percents outside 0 to 100 are clamped
    // first, so 150 acts as 100 and -20 as 0.
    struct Case {
        int percent;
        LONG attenuation;
        float volume;
    } cases[] = {{50, -2500, 0.5f}, {3, -4850, 0.03f}, {2, -10000, 0.02f}, {150, 0, 1.0f}, {-20, -10000, 0.0f}};
    for (const Case& c : cases) {
        m_system->SetSoundVolume(c.percent);
        EXPECT_EQ(DirectSoundScriptBufferVolume(effect->GetBuffer()), c.attenuation) << c.percent;
        EXPECT_FLOAT_EQ(m_system->m_sound_volume_setting, c.volume);
    }
    // A new channel starts at the current volume of its kind.
    m_system->SetSoundVolume(50);
    cSoundChannel* second = m_system->CreateChannel(StreamOf(Wav8(100)), nullptr, false);
    EXPECT_EQ(DirectSoundScriptBufferVolume(second->GetBuffer()), -2500);
    // Music volume must leave effect channels alone, so the effect keeps its -2500.
    m_system->SetMusicVolume(10);
    EXPECT_EQ(DirectSoundScriptBufferVolume(effect->GetBuffer()), -2500);
    m_system->DestroyChannel(effect);
    m_system->DestroyChannel(second);
}

TEST_F(SoundSystem, SameMusicAfterItsFadeChangesNothing) {
    cSoundResource* a = Music();
    m_system->PlayMusic(a);
    EXPECT_EQ(MusicStates(), std::vector<int32_t>{CHANNEL_FADE_IN});
    Seconds(3.0f);
    EXPECT_EQ(MusicStates(), std::vector<int32_t>{CHANNEL_PLAYING});
    cSoundChannel* first = m_system->GetMusicChannels().front();
    m_system->PlayMusic(a);
    ASSERT_EQ(m_system->GetMusicChannels().size(), 1u);
    EXPECT_EQ(m_system->GetMusicChannels().front(), first);
    // A null resource is no request to stop: the current music plays on.
    m_system->PlayMusic(nullptr);
    EXPECT_EQ(MusicStates(), std::vector<int32_t>{CHANNEL_PLAYING});
}

TEST_F(SoundSystem, SameMusicWhileFadingCrossFadesToAFreshChannel) {
    cSoundResource* a = Music();
    m_system->PlayMusic(a);
    // One second is still inside the fade-in, and that is what makes the second PlayMusic start a
    // new channel instead of keeping the first.
    Seconds(1.0f);
    m_system->PlayMusic(a);
    EXPECT_EQ(MusicStates(), (std::vector<int32_t>{CHANNEL_FADE_OUT, CHANNEL_FADE_IN}));
    EXPECT_FLOAT_EQ(m_system->GetMusicChannels().front()->GetFadeTime(), SOUND_FADE_TIME);
    // The old channel fades over a full SOUND_FADE_TIME, not over the one second it had been
    // fading in: both channels are still there after 2.5 seconds, and the old one is gone after 3.
    Seconds(2.5f);
    EXPECT_EQ(MusicStates().size(), 2u);
    Seconds(0.5f);
    EXPECT_EQ(MusicStates(), std::vector<int32_t>{CHANNEL_PLAYING});
}

TEST_F(SoundSystem, MusicABAResumesAndFadesOutBothOthers) {
    cSoundResource* a = Music();
    cSoundResource* b = Music();
    m_system->PlayMusic(a);
    Seconds(3.0f);
    m_system->PlayMusic(b);
    Seconds(1.0f);
    m_system->PlayMusic(a);
    // Old A resumed and at once fading out again over a full fade, B fading out, a new A fading in.
    const auto& channels = m_system->GetMusicChannels();
    ASSERT_EQ(channels.size(), 3u);
    EXPECT_EQ(MusicStates(), (std::vector<int32_t>{CHANNEL_FADE_OUT, CHANNEL_FADE_OUT, CHANNEL_FADE_IN}));
    for (cSoundChannel* channel : channels)
        EXPECT_FLOAT_EQ(channel->GetFadeTime(), SOUND_FADE_TIME);
    // The newest channel reads A's stream, which tells it apart from the outgoing B.
    EXPECT_EQ(channels.back()->GetSource(), a->GetStream());
    Seconds(3.0f);
    EXPECT_EQ(MusicStates(), std::vector<int32_t>{CHANNEL_PLAYING});
}

TEST_F(SoundSystem, MusicKeepsItsResourceLoadedUntilTheChannelGoes) {
    cSoundResource* a = Music();
    cSoundResource* b = Music();
    m_system->PlayMusic(a);
    EXPECT_EQ(a->GetCount(), 1);
    m_system->PlayMusic(b);
    Seconds(1.0f);
    // A still fades out and still reads its stream.
    EXPECT_EQ(a->GetCount(), 1);
    EXPECT_NE(a->GetStream(), nullptr);
    // Now 3.5 seconds after B started, A's fade is over. Its channel is gone and has given back
    // the one reference it held, while B keeps its own.
    Seconds(2.5f);
    EXPECT_EQ(m_system->GetMusicChannels().size(), 1u);
    EXPECT_EQ(a->GetCount(), 0);
    EXPECT_EQ(b->GetCount(), 1);
}

TEST_F(SoundSystem, MusicWithoutAStreamOrDecoderChangesNothing) {
    cSoundResource* a = Music();
    m_system->PlayMusic(a);
    // No decoder takes these bytes, so no new channel can start. The current music must not begin
    // to fade out for a replacement that never comes.
    m_system->PlayMusic(Resource(Bytes(100, 'q')));
    EXPECT_EQ(MusicStates(), std::vector<int32_t>{CHANNEL_FADE_IN});
    cSoundResource missing("audio\\missing", cResourceSource());
    m_system->PlayMusic(&missing);
    EXPECT_EQ(MusicStates(), std::vector<int32_t>{CHANNEL_FADE_IN});
}
