/*
 * Checks a scripted DirectSound device whose mixer moves only when a test advances it. Sound data
 * enters through Lock and Unlock, Play makes it audible, an advance mixes it into 16-bit stereo,
 * and the test takes that output or reads the cursors. The fixture selects the device at 44100 Hz
 * before creating it and later releases buffers, device and script state in that order. Tests that
 * look at samples first take the pending output, so index 0 is the first newly mixed frame.
 */
#include "platform/dsound_script.h"
#include "platform/dsound.h"
#include "engine/sound/sound_fixtures.h"

#include <gtest/gtest.h>

#include <cstring>

using soundtest::Pcm;

namespace {

class DirectSoundLayer : public testing::Test {
protected:
    void SetUp() override {
        DirectSoundTestSelect(true, 44100);
        ASSERT_EQ(DirectSoundCreate(nullptr, &m_ds, nullptr), DS_OK);
    }
    // Also runs after a failed SetUp, when m_ds may still be null.
    void TearDown() override {
        for (IDirectSoundBuffer* buffer : m_buffers)
            buffer->Release();
        if (m_ds)
            m_ds->Release();
        DirectSoundTestRelease();
    }

    // A refusal comes back as null and is not recorded. Created buffers belong to the fixture,
    // which releases them in TearDown, so callers only borrow the pointer.
    IDirectSoundBuffer* Make(WAVEFORMATEX format, DWORD bytes) {
        DSBUFFERDESC desc{};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_CTRLVOLUME;
        desc.dwBufferBytes = bytes;
        desc.lpwfxFormat = &format;
        IDirectSoundBuffer* buffer = nullptr;
        if (m_ds->CreateSoundBuffer(&desc, &buffer, nullptr) == DS_OK)
            m_buffers.push_back(buffer);
        return buffer;
    }

    // Locking from offset 0 with no more bytes than the ring holds cannot wrap, so copying the
    // first part is enough. Longer data fails the assertion, and the calling test still goes on.
    static void Fill(IDirectSoundBuffer* buffer, const std::vector<uint8_t>& bytes) {
        LPVOID p1, p2;
        DWORD n1, n2;
        ASSERT_EQ(buffer->Lock(0, DWORD(bytes.size()), &p1, &n1, &p2, &n2, 0), DS_OK);
        std::memcpy(p1, bytes.data(), n1);
        buffer->Unlock(p1, n1, p2, n2);
    }

    IDirectSound* m_ds = nullptr;
    std::vector<IDirectSoundBuffer*> m_buffers;
};

} // namespace

TEST_F(DirectSoundLayer, LockSplitsAtTheEndOfTheRing) {
    IDirectSoundBuffer* buffer = Make(Pcm(1, 22050, 16), 1000);
    ASSERT_NE(buffer, nullptr);
    // Points at the bytes the mixer reads, apart from the block handed out by Lock. Reading it
    // directly shows when a write arrives.
    const uint8_t* ring = DirectSoundTestBufferBytes(buffer).data();
    // Offset, length and the two expected parts. From 998, only 2 of 1000 bytes fit before the
    // end, and the other 998 continue at the start.
    struct Case {
        DWORD offset, bytes, first, second;
    } cases[] = {{0, 1000, 1000, 0}, {600, 400, 400, 0}, {600, 700, 400, 300}, {998, 1000, 2, 998}};
    LPVOID p1, p2;
    DWORD n1, n2;
    for (const Case& c : cases) {
        ASSERT_EQ(buffer->Lock(c.offset, c.bytes, &p1, &n1, &p2, &n2, 0), DS_OK);
        // Both parts lie in one block laid out like the ring.
        const uint8_t* base = static_cast<const uint8_t*>(p1) - c.offset;
        EXPECT_EQ(n1, c.first);
        EXPECT_EQ(n2, c.second);
        EXPECT_EQ(p2, c.second ? base : nullptr);
        EXPECT_EQ(buffer->Unlock(p1, n1, p2, n2), DS_OK);
    }

    // Written bytes reach the ring, where the mixer reads, only at Unlock.
    ASSERT_EQ(buffer->Lock(998, 4, &p1, &n1, &p2, &n2, 0), DS_OK);
    // Two different values tell the parts apart: 0x11 goes to bytes 998 and 999, 0x22 to bytes 0
    // and 1.
    std::memset(p1, 0x11, n1);
    std::memset(p2, 0x22, n2);
    EXPECT_EQ(ring[999], 0);
    EXPECT_EQ(ring[0], 0);
    EXPECT_EQ(buffer->Unlock(p1, n1, p2, n2), DS_OK);
    EXPECT_EQ(ring[999], 0x11);
    EXPECT_EQ(ring[1], 0x22);
    EXPECT_EQ(ring[2], 0);
    // The start must lie inside the ring, and the length must be between 1 and the ring size.
    for (auto [offset, bytes] : {std::pair<DWORD, DWORD>{1000, 1}, {0, 1001}, {0, 0}})
        EXPECT_EQ(buffer->Lock(offset, bytes, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
}

TEST_F(DirectSoundLayer, RefusesFormatsAndSizesItCannotPlay) {
    WAVEFORMATEX bad_align = Pcm(2, 22050, 16);
    // The right block for two 16-bit channels is 4 bytes.
    bad_align.nBlockAlign = 3;
    WAVEFORMATEX float_tag = Pcm(1, 22050, 16);
    float_tag.wFormatTag = 3;
    // The first five rows have a fault in the format, the last three in the size. 1202 leaves 2
    // bytes over after 300 stereo frames of 4 bytes.
    struct Case {
        WAVEFORMATEX format;
        DWORD bytes;
    } cases[] = {{bad_align, 1200},         {float_tag, 1200},
                 {Pcm(4, 22050, 16), 1200}, {Pcm(1, 0, 16), 1200},
                 {Pcm(1, 22050, 24), 1200}, {Pcm(1, 22050, 16), 0},
                 {Pcm(2, 22050, 16), 1202}, {Pcm(1, 22050, 16), DSBSIZE_MAX + 1}};
    for (const Case& c : cases)
        EXPECT_EQ(Make(c.format, c.bytes), nullptr);
    // Shows that the refusals left no buffer registered.
    EXPECT_EQ(DirectSoundTestBufferCount(), 0);
}

TEST_F(DirectSoundLayer, CursorAdvancesAtTheBufferRateAndWraps) {
    struct Case {
        WAVEFORMATEX format;
    } cases[] = {{Pcm(2, 44100, 16)}, {Pcm(1, 22050, 8)}, {Pcm(1, 11025, 16)}, {Pcm(2, 48000, 8)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(uint32_t(c.format.nSamplesPerSec));
        // Since the ring lasts one second at any of these rates, the same times in milliseconds
        // suit all rows: 250 is a quarter turn.
        const DWORD bytes = c.format.nBlockAlign * c.format.nSamplesPerSec; // one second
        IDirectSoundBuffer* buffer = Make(c.format, bytes);
        ASSERT_NE(buffer, nullptr);
        ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
        DirectSoundTestAdvance(250);
        DWORD play = 0, write = 0;
        buffer->GetCurrentPosition(&play, &write);
        EXPECT_NEAR(double(play), bytes / 4.0, double(c.format.nBlockAlign));
        // The cursor must land on a whole frame even where a quarter of the ring is not one, as
        // with 22050 / 4.
        EXPECT_EQ(play % uint32_t(c.format.nBlockAlign), 0u);
        DirectSoundTestAdvance(1000);
        DWORD wrapped = 0;
        buffer->GetCurrentPosition(&wrapped, nullptr);
        // After a full turn the cursor is back at its old place. Two frames of slack cover the
        // rounding at both readings.
        EXPECT_NEAR(double(wrapped), double(play), 2.0 * c.format.nBlockAlign);
        buffer->Stop();
        // Preset to a value that has the playing bit, so GetStatus must really write it.
        DWORD status = 1;
        buffer->GetStatus(&status);
        EXPECT_EQ(status & DSBSTATUS_PLAYING, 0u);
        DirectSoundTestAdvance(100);
        DWORD stopped = 0;
        buffer->GetCurrentPosition(&stopped, nullptr);
        // Stop keeps the position, and a further advance must not move it.
        EXPECT_EQ(stopped, wrapped);
    }
}

TEST_F(DirectSoundLayer, MixesConvertsAndClamps) {
    // 8-bit mono 0xC0 is +64 * 256; 16-bit stereo carries its own left and right.
    IDirectSoundBuffer* eight = Make(Pcm(1, 44100, 8), 4410);
    IDirectSoundBuffer* stereo = Make(Pcm(2, 44100, 16), 4410 * 4);
    ASSERT_NE(eight, nullptr);
    ASSERT_NE(stereo, nullptr);
    Fill(eight, std::vector<uint8_t>(4410, 0xC0));
    Fill(stereo, soundtest::Constant16(4410, 2, 1000));
    eight->Play(0, 0, DSBPLAY_LOOPING);
    DirectSoundTestTakeOutput();
    DirectSoundTestAdvanceFrames(100);
    std::vector<int16_t> out = DirectSoundTestTakeOutput();
    ASSERT_EQ(out.size(), 200u);
    // 0xC0 is 192, and 8-bit silence is 128, so the sample is 64 steps up: 16384 in 16 bits, in
    // both channels.
    EXPECT_EQ(out[0], 64 * 256);
    EXPECT_EQ(out[1], 64 * 256);

    stereo->Play(0, 0, DSBPLAY_LOOPING);
    eight->SetVolume(-2000); // a tenth of the amplitude
    DirectSoundTestAdvanceFrames(10);
    out = DirectSoundTestTakeOutput();
    // 16384 at a tenth is 1638.4, cut to 1638, plus 1000 from the stereo buffer.
    EXPECT_EQ(out[0], 1638 + 1000);

    eight->SetVolume(DSBVOLUME_MIN);
    DirectSoundTestAdvanceFrames(10);
    // The minimum volume silences the mono buffer although it keeps playing, which leaves the
    // stereo one alone.
    EXPECT_EQ(DirectSoundTestTakeOutput()[0], 1000);

    // Positive attenuation is clamped to full volume, and the sum saturates.
    Fill(stereo, soundtest::Constant16(4410, 2, 30000));
    eight->SetVolume(500);
    EXPECT_EQ(DirectSoundTestBufferVolume(eight), 0);
    DirectSoundTestAdvanceFrames(10);
    // The full sum would be 46384, so it has to stop at the 16-bit maximum.
    EXPECT_EQ(DirectSoundTestTakeOutput()[0], 32767);
}

TEST_F(DirectSoundLayer, ResamplesLinearlyToTheOutputRate) {
    // 22050 Hz into 44100: every second output frame lies halfway between two input frames.
    IDirectSoundBuffer* buffer = Make(Pcm(1, 22050, 16), 8);
    ASSERT_NE(buffer, nullptr);
    std::vector<uint8_t> bytes;
    // Four mono frames fill the 8 bytes exactly, so the eight output frames go once round the
    // ring.
    for (int16_t v : {0, 1000, 2000, 3000})
        soundtest::PutU16(bytes, uint16_t(v));
    Fill(buffer, bytes);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    DirectSoundTestTakeOutput();
    DirectSoundTestAdvanceFrames(8);
    const std::vector<int16_t> out = DirectSoundTestTakeOutput();
    // The last value shows the loop: after 3000 the next input frame is the first one again, 0,
    // and halfway between them is 1500.
    const int16_t expected[] = {0, 500, 1000, 1500, 2000, 2500, 3000, 1500};
    // Output is stereo, so the left sample of frame i is at 2 * i.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(out[2 * i], expected[i]) << i;
}

TEST(DirectSoundDevice, MissingDeviceFailsAndPrimaryGivesAListener) {
    DirectSoundTestSelect(false);
    // Not null on purpose: the failed creation has to reset it.
    IDirectSound* ds = reinterpret_cast<IDirectSound*>(1);
    EXPECT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(ds, nullptr);

    DirectSoundTestSelect(true);
    ASSERT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK);
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME;
    IDirectSoundBuffer* primary = nullptr;
    ASSERT_EQ(ds->CreateSoundBuffer(&desc, &primary, nullptr), DS_OK);
    LPVOID listener = nullptr;
    ASSERT_EQ(primary->QueryInterface(IID_IDirectSound3DListener, &listener), DS_OK);
    EXPECT_EQ(static_cast<IDirectSound3DListener*>(listener)->CommitDeferredSettings(), DS_OK);
    // The output stays idle until the primary buffer is played, even with a listener already in
    // use.
    EXPECT_FALSE(DirectSoundTestIsStarted());
    primary->Play(0, 0, DSBPLAY_LOOPING);
    EXPECT_TRUE(DirectSoundTestIsStarted());
    static_cast<IDirectSound3DListener*>(listener)->Release();
    primary->Release();
    ds->Release();
    // Releasing the listener, the primary buffer and the device closes the output, without help
    // from the script release that follows.
    EXPECT_FALSE(DirectSoundTestIsOpen());
    DirectSoundTestRelease();
}

TEST(DirectSoundDevice, GainFollowsHundredthsOfADecibel) {
    // Volumes are hundredths of a decibel, so each -2000 divides the amplitude by ten: -4000 gives
    // 0.01. The last row lies below the DirectSound minimum.
    struct Case {
        LONG volume;
        float gain;
    } cases[] = {{0, 1.0f}, {-600, 0.5012f}, {-2000, 0.1f}, {-4000, 0.01f}, {-10000, 0.0f}, {-20000, 0.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(DirectSoundGain(c.volume), c.gain, 1e-4f) << c.volume;
}
