/*
 * Drives single channels over scripted decoders on a device whose clock moves only by hand, and
 * checks buffer bytes, volume and state after each step. A test creates a channel, starts it, then
 * alternately advances the output and updates that channel, which makes cursor positions exact. In
 * 8-bit mono at 1000 Hz one byte plays per millisecond and the channel's ring buffer holds three
 * seconds, or 3000 bytes.
 */
#include "engine/sound/soundchannel.h"
#include "sound_system_fixture.h"

#include <gtest/gtest.h>

using namespace soundtest;

namespace {

class SoundChannel : public SoundSystemTest {
protected:
    void TearDown() override {
        // The channels hold buffers of the device, so they are deleted before the base class
        // destroys the sound system and releases the device.
        for (cSoundChannel* channel : m_channels)
            delete channel;
        m_channels.clear();
        SoundSystemTest::TearDown();
    }

    // A channel on a scripted decoder: bytes of a byte ramp, reporting reported bytes of length.
    cSoundChannel* Channel(uint32_t bytes, uint32_t reported, bool looping = false, uint16_t bits = 8) {
        auto* decoder = new ScriptedDecoder(Pcm(1, TEST_RATE, bits), bytes, reported);
        decoder->SetLooping(looping);
        cSoundChannel* channel = cSoundChannel::Create(decoder, nullptr);
        EXPECT_NE(channel, nullptr);
        m_channels.push_back(channel);
        return channel;
    }

    // The bytes in buffer order, not in play order; a reader has to add the play cursor and wrap.
    static const std::vector<uint8_t>& Ring(cSoundChannel* channel) {
        return DirectSoundScriptBufferBytes(channel->GetBuffer());
    }
    static LONG Volume(cSoundChannel* channel) { return DirectSoundScriptBufferVolume(channel->GetBuffer()); }
    // Moves the output and runs one pass of this channel alone.
    static void Step(cSoundChannel* channel, uint32_t ms, float seconds) {
        // The output moves first, so that the update sees the new cursor. Its distance and the
        // time given to fades are separate, and a test may pass 2000 ms with 0.2 seconds.
        DirectSoundScriptAdvance(ms);
        channel->Update(seconds);
    }

    std::vector<cSoundChannel*> m_channels;
};

} // namespace

// Attenuation is in hundredths of a decibel and falls in a line, 5000 * (volume - 1): 0.75 gives
// -1250 and 0.03 gives -4850. At 0.02 the line would give -4900, but the result is already full
// silence. Volumes outside 0 to 1 are clamped.
TEST(SoundVolume, AttenuationFollowsTheVolume) {
    struct Case {
        float volume;
        LONG attenuation;
    } cases[] = {{1.0f, 0},      {0.5f, -2500},  {0.03f, -4850}, {0.02f, -10000},
                 {0.0f, -10000}, {0.75f, -1250}, {1.5f, 0},      {-1.0f, -10000}};
    for (const Case& c : cases)
        EXPECT_EQ(VolumeToAttenuation(c.volume), c.attenuation) << c.volume;
}

// A one-second sound fills one second and two seconds of silence, and stops in the first pass after the
// cursor has passed its end; also when the decoder delivers less than the length it reports.
TEST_F(SoundChannel, NonLoopingSoundStopsAfterItsLastByte) {
    // With 200 ms a pass the cursor stands at 800 after the fourth and at 1000 after the fifth,
    // the first to reach the end of 900 or 1000 bytes. A stop_pass of 0 leaves the number of
    // passes unchecked.
    struct Case {
        uint16_t bits;
        uint32_t bytes, reported;
        uint8_t silence;
        int stop_pass;
    } cases[] = {{8, 1000, 1000, 0x80, 5},       {16, 2000, 2000, 0x00, 5}, {8, 1000, 5000, 0x80, 5},
                 {8, 1000, 0xFFFFFFFF, 0x80, 5}, {8, 900, 900, 0x80, 5},    {8, 0, 1000, 0x80, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, " << c.bytes << " of " << c.reported);
        cSoundChannel* channel = Channel(c.bytes, c.reported, false, c.bits);
        // Three seconds of sound: 3000 bytes at 8 bits and 6000 at 16. Silence is 0x80 in unsigned
        // 8-bit samples and zero in signed 16-bit ones.
        const uint32_t size = c.bits / 8 * TEST_RATE * 3;
        ASSERT_EQ(channel->GetBufferBytes(), size);
        channel->Start(false);
        const auto& ring = Ring(channel);
        for (uint32_t i = 0; i < c.bytes; ++i)
            ASSERT_EQ(ring[i], ScriptedDecoder::ByteAt(i)) << i;
        for (uint32_t i = c.bytes; i < size; ++i)
            ASSERT_EQ(ring[i], c.silence) << i;
        int pass = 0;
        // The limit of 40 passes ends the test if the channel does not stop.
        while (channel->GetState() != CHANNEL_STOPPED && pass < 40) {
            Step(channel, 200, 0.2f);
            ++pass;
        }
        if (c.stop_pass > 0) {
            EXPECT_EQ(pass, c.stop_pass);
        }
        EXPECT_FALSE(channel->IsBufferPlaying());
    }
}

TEST_F(SoundChannel, LoopingShortSoundFillsBackToBackCopies) {
    // The 3000 bytes take four whole copies of 700 and the first 200 of a fifth.
    cSoundChannel* channel = Channel(700, 700, true);
    channel->Start(false);
    const auto& ring = Ring(channel);
    for (uint32_t i = 0; i < ring.size(); ++i)
        ASSERT_EQ(ring[i], ScriptedDecoder::ByteAt(i % 700)) << i;
}

// After every pass the ring, read from the play cursor on, is the continuation of the decoded stream.
TEST_F(SoundChannel, RefillFollowsTheCursorAcrossTheWrap) {
    // The last byte compared is number 9348 of the stream, so only the ring wraps in this test and
    // not the sound.
    const uint32_t length = 10000;
    cSoundChannel* channel = Channel(length, length, true);
    channel->Start(false);
    uint64_t played = 0;
    // Zero is a pass with nothing to refill, 1100 takes the cursor over the end from 2800 to 900,
    // and 1999 from 1150 to 149. Each step stays below 3000, because a full turn of the cursor
    // would look like no movement.
    for (uint32_t ms : {700u, 700u, 0u, 700u, 700u, 1100u, 250u, 1999u, 200u}) {
        Step(channel, ms, float(ms) / 1000.0f);
        played += ms;
        DWORD cursor = 0;
        channel->GetBuffer()->GetCurrentPosition(&cursor, nullptr);
        ASSERT_EQ(cursor, played % 3000);
        const auto& ring = Ring(channel);
        for (uint32_t k = 0; k < 3000; ++k)
            ASSERT_EQ(ring[(cursor + k) % 3000], ScriptedDecoder::ByteAt(uint32_t((played + k) % length)))
                << "after " << played << " ms at " << k;
        EXPECT_EQ(channel->GetQueuedBytes(), 3000u);
    }
}

TEST_F(SoundChannel, SilenceAfterTheEndWrapsWithTheRegion) {
    // 3000 bytes for the first fill, 2000 for the first refill and 800 for the second, whose
    // region wraps around the end of the ring.
    cSoundChannel* channel = Channel(5800, 5800);
    channel->Start(false);
    Step(channel, 2000, 0.2f); // region [0, 2000) gets bytes 3000..4999
    Step(channel, 2000, 0.2f); // region [2000, 3000) + [0, 1000): 800 bytes, then silence from 2800
    const auto& ring = Ring(channel);
    for (uint32_t i = 0; i < 800; ++i)
        ASSERT_EQ(ring[2000 + i], ScriptedDecoder::ByteAt(5000 + i)) << i;
    for (uint32_t i = 2800; i < 3000; ++i)
        ASSERT_EQ(ring[i], 0x80) << i;
    for (uint32_t i = 0; i < 1000; ++i)
        ASSERT_EQ(ring[i], 0x80) << i;
    for (uint32_t i = 1000; i < 2000; ++i)
        ASSERT_EQ(ring[i], ScriptedDecoder::ByteAt(3000 + i)) << i; // not yet played, untouched
    // Only 4000 of the 5800 bytes have been played, although the decoder has run out.
    EXPECT_EQ(channel->GetState(), CHANNEL_PLAYING);
}

TEST_F(SoundChannel, FadesFollowTheTimeLeft) {
    cSoundChannel* channel = Channel(100000, 100000, true);
    channel->SetVolume(0.5f);
    channel->Start(true);
    EXPECT_EQ(channel->GetState(), CHANNEL_FADE_IN);
    EXPECT_EQ(Volume(channel), DSBVOLUME_MIN);
    // Fade-in: (3 - t) / 3 of the volume; out: t / 3 of it.
    const LONG fade_in[] = {VolumeToAttenuation(0.5f / 6),     VolumeToAttenuation(0.5f / 3),
                            VolumeToAttenuation(0.25f),        VolumeToAttenuation(0.5f * 4 / 6),
                            VolumeToAttenuation(0.5f * 5 / 6), VolumeToAttenuation(0.5f)};
    for (LONG expected : fade_in) {
        // Each step is a sixth of the three-second fade. The first leaves t at 2.5, so the volume
        // is 0.5 / 6.
        Step(channel, 500, 0.5f);
        EXPECT_EQ(Volume(channel), expected);
    }
    EXPECT_EQ(channel->GetState(), CHANNEL_PLAYING);

    channel->FadeOut();
    // Two of the three seconds pass, which leaves a third of the volume and one second of fade
    // time.
    for (int i = 0; i < 4; ++i)
        Step(channel, 500, 0.5f);
    EXPECT_EQ(Volume(channel), VolumeToAttenuation(0.5f / 3));
    EXPECT_FLOAT_EQ(channel->GetFadeTime(), 1.0f);

    // Resumed with one second left: two thirds at once, the full volume a second later.
    channel->Resume();
    EXPECT_EQ(channel->GetState(), CHANNEL_FADE_IN);
    // A pass of no length applies the new volume without moving the sound or the fade.
    Step(channel, 0, 0.0f);
    EXPECT_EQ(Volume(channel), VolumeToAttenuation(0.5f * 2 / 3));
    Step(channel, 500, 0.5f);
    Step(channel, 500, 0.5f);
    EXPECT_EQ(channel->GetState(), CHANNEL_PLAYING);
    EXPECT_EQ(Volume(channel), VolumeToAttenuation(0.5f));

    channel->FadeOut();
    // Six half seconds use up the whole fade, and only then does the channel stop its buffer.
    for (int i = 0; i < 6; ++i)
        Step(channel, 500, 0.5f);
    EXPECT_EQ(channel->GetState(), CHANNEL_STOPPED);
    EXPECT_FALSE(channel->IsBufferPlaying());
}

TEST_F(SoundChannel, NonLoopingSoundNeverFadesIn) {
    cSoundChannel* channel = Channel(1000, 1000);
    // Asks for a fade-in, which a non-looping sound ignores: it starts at full volume, an
    // attenuation of 0.
    channel->Start(true);
    EXPECT_EQ(channel->GetState(), CHANNEL_PLAYING);
    EXPECT_EQ(Volume(channel), 0);
}

TEST_F(SoundChannel, RestartAfterStopPlaysFromAFreshFill) {
    cSoundChannel* channel = Channel(1000, 1000);
    channel->Start(false);
    for (int i = 0; i < 5; ++i)
        Step(channel, 200, 0.2f);
    ASSERT_EQ(channel->GetState(), CHANNEL_STOPPED);
    // By now the played bytes were overwritten with silence.
    ASSERT_EQ(Ring(channel)[0], 0x80);
    // Resuming a stopped channel has to rewind the decoder and refill the ring, since continuing
    // would play the silence now in it.
    channel->Resume();
    EXPECT_EQ(channel->GetState(), CHANNEL_PLAYING);
    EXPECT_TRUE(channel->IsBufferPlaying());
    // Starts at 1 so that a call which writes nothing cannot pass for a cursor at zero.
    DWORD cursor = 1;
    channel->GetBuffer()->GetCurrentPosition(&cursor, nullptr);
    EXPECT_EQ(cursor, 0u);
    for (uint32_t i = 0; i < 1000; ++i)
        ASSERT_EQ(Ring(channel)[i], ScriptedDecoder::ByteAt(i)) << i;
}

TEST_F(SoundChannel, PollStopsOnlyAPlayingChannelWhoseBufferStopped) {
    cSoundChannel* playing = Channel(100000, 100000, true);
    cSoundChannel* fading = Channel(100000, 100000, true);
    playing->Start(false);
    fading->Start(true);
    // Stops the device buffers directly, so the channels still hold their old states until they
    // are polled.
    playing->GetBuffer()->Stop();
    fading->GetBuffer()->Stop();
    // Poll acts on a stopped buffer only in the playing state; a channel that is fading in keeps
    // its state.
    playing->Poll();
    fading->Poll();
    EXPECT_EQ(playing->GetState(), CHANNEL_STOPPED);
    EXPECT_EQ(fading->GetState(), CHANNEL_FADE_IN);
}
