/*
 * Drives the DirectSound layer step by step instead of in real time: a test selects a scripted
 * device, creates buffers through the DirectSound interfaces, advances the mixer by frames or
 * milliseconds, then checks the cursors or the 16-bit stereo samples it takes out. The fixture
 * owns its device and the buffers it makes, while the device tests select and release their own.
 * Order matters: the device is selected before DirectSoundCreate, and pending output is taken
 * before the frames under test, so that sample 0 belongs to the first of them.
 */
#include "engine/sound/sound_fixtures.h"
#include "platform/audio/dsound.h"
#include "platform/audio/dsound_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using soundtest::Pcm;

namespace {

// Gives each test a fresh device mixing at 44100 Hz. The expected frame counts, cursor positions
// and bit-exact samples below all depend on that rate.
class DirectSoundLayer : public testing::Test {
protected:
    void SetUp() override {
        DirectSoundScriptSelect(true, 44100);
        ASSERT_EQ(DirectSoundCreate(nullptr, &m_ds, nullptr), DS_OK);
    }
    // Runs even when the assertion in SetUp fails, hence the null check on m_ds. Buffers go before
    // the device that created them, and the script's own state goes last.
    void TearDown() override {
        for (IDirectSoundBuffer* buffer : m_buffers)
            buffer->Release();
        if (m_ds)
            m_ds->Release();
        DirectSoundScriptRelease();
    }

    // Returns null when the layer refuses the format or size, which the refusal test relies on.
    // Only created buffers enter m_buffers, and TearDown releases those, so a test must not
    // release them itself. The description points at the by-value format parameter, which lives
    // until this call returns.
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

    // Writes from the start of the ring. The data must not be longer than the buffer; the lock
    // then cannot wrap, and the first part holds everything. A failed assertion leaves only this
    // helper, not the calling test.
    static void Fill(IDirectSoundBuffer* buffer, const std::vector<uint8_t>& bytes) {
        LPVOID p1, p2;
        DWORD n1, n2;
        ASSERT_EQ(buffer->Lock(0, DWORD(bytes.size()), &p1, &n1, &p2, &n2, 0), DS_OK);
        std::memcpy(p1, bytes.data(), n1);
        buffer->Unlock(p1, n1, p2, n2);
    }

    // A looping one-second sine at the source rate, mixed for half a second at 44100.
    std::vector<int16_t> MixSine(uint32_t rate, uint16_t channels, double frequency) {
        // One second holds a whole number of cycles for an integer frequency, so the loop joins
        // without a click that would count as noise.
        IDirectSoundBuffer* buffer = Make(Pcm(channels, rate, 16), channels * 2 * rate);
        if (!buffer)
            return {};
        std::vector<uint8_t> bytes;
        for (uint32_t i = 0; i < rate; ++i)
            for (uint16_t c = 0; c < channels; ++c)
                soundtest::PutU16(bytes,
                                  uint16_t(int16_t(std::lrint(12000.0 * std::sin(2.0 * M_PI * frequency * i / rate)))));
        Fill(buffer, bytes);
        buffer->Play(0, 0, DSBPLAY_LOOPING);
        // Drops whatever was mixed earlier, so the result holds just the 22 * 1000 frames below,
        // 44000 samples in stereo.
        DirectSoundScriptTakeOutput();
        for (int i = 0; i < 22; ++i)
            DirectSoundScriptAdvanceFrames(1000); // in steps, as the output callback mixes
        std::vector<int16_t> out = DirectSoundScriptTakeOutput();
        buffer->Stop();
        return out;
    }

    IDirectSound* m_ds = nullptr;
    std::vector<IDirectSoundBuffer*> m_buffers;
};

// Signal-to-noise of the left channel against the sine of the frequency, fitted in amplitude and phase
// over each window of 1000 frames (so a constant delay or a slow drift does not count as noise).
double SineSnrDb(const std::vector<int16_t>& stereo, size_t skip, double frequency, double rate) {
    // Skip and window count frames, not samples. A last window of under 1000 frames is left out:
    // 22000 frames with 1000 skipped give 21 windows.
    const size_t window = 1000;
    double signal = 0, noise = 0;
    for (size_t from = skip; from + window <= stereo.size() / 2; from += window) {
        // Sums for a least-squares fit of y = a * sin + b * cos. A sine of any phase is such a
        // mix, so the phase need not be known.
        double ss = 0, sc = 0, cc = 0, ys = 0, yc = 0;
        for (size_t i = from; i < from + window; ++i) {
            const double t = 2.0 * M_PI * frequency * double(i) / rate;
            const double sn = std::sin(t), cs = std::cos(t), y = stereo[2 * i];
            ss += sn * sn, sc += sn * cs, cc += cs * cs, ys += y * sn, yc += y * cs;
        }
        // Solves the two normal equations by Cramer's rule. The determinant stays well above zero
        // as long as the window spans several cycles of the tone.
        const double det = ss * cc - sc * sc;
        const double a = (ys * cc - yc * sc) / det;
        const double b = (yc * ss - ys * sc) / det;
        for (size_t i = from; i < from + window; ++i) {
            const double t = 2.0 * M_PI * frequency * double(i) / rate;
            const double fit = a * std::sin(t) + b * std::cos(t);
            // The fitted sine counts as signal and what it leaves over as noise, both summed over
            // all windows before the ratio is taken.
            signal += fit * fit;
            noise += (stereo[2 * i] - fit) * (stereo[2 * i] - fit);
        }
    }
    // The floor keeps a perfect fit from dividing by zero. Powers are compared, hence 10 and not
    // 20: a ratio of 100000 is 50 dB.
    return 10.0 * std::log10(signal / std::max(noise, 1e-9));
}

} // namespace

TEST_F(DirectSoundLayer, LockSplitsAtTheEndOfTheRing) {
    IDirectSoundBuffer* buffer = Make(Pcm(1, 22050, 16), 1000);
    ASSERT_NE(buffer, nullptr);
    const uint8_t* ring = DirectSoundScriptBufferBytes(buffer).data();
    // Each row gives a request and the expected lengths of its two parts. From 600 in a ring of
    // 1000, 700 bytes split into 400 up to the end and 300 from the start; 400 bytes end exactly
    // at the edge and need no second part.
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
    // Offset 998 with 4 bytes covers 998 and 999 in the first part, 0 and 1 in the second. Byte 2
    // lies just past the lock and has to stay zero.
    std::memset(p1, 0x11, n1);
    std::memset(p2, 0x22, n2);
    EXPECT_EQ(ring[999], 0);
    EXPECT_EQ(ring[0], 0);
    EXPECT_EQ(buffer->Unlock(p1, n1, p2, n2), DS_OK);
    EXPECT_EQ(ring[999], 0x11);
    EXPECT_EQ(ring[1], 0x22);
    EXPECT_EQ(ring[2], 0);
    // Refused in turn: an offset equal to the size, a length above the size, and an empty lock.
    for (auto [offset, bytes] : {std::pair<DWORD, DWORD>{1000, 1}, {0, 1001}, {0, 0}})
        EXPECT_EQ(buffer->Lock(offset, bytes, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
}

TEST_F(DirectSoundLayer, RefusesFormatsAndSizesItCannotPlay) {
    WAVEFORMATEX bad_align = Pcm(2, 22050, 16);
    // Two 16-bit channels need a block of 4 bytes, so 3 contradicts the other fields.
    bad_align.nBlockAlign = 3;
    WAVEFORMATEX float_tag = Pcm(1, 22050, 16);
    float_tag.wFormatTag = 3;
    // 1200 is a multiple of 2, 3, 4 and 8, so the first five rows fail on their format and not on
    // their size. The last three have a valid format and a bad size: empty, 1202 bytes that do not
    // divide into 4-byte frames, and one byte over the maximum.
    struct Case {
        WAVEFORMATEX format;
        DWORD bytes;
    } cases[] = {{bad_align, 1200},         {float_tag, 1200},
                 {Pcm(4, 22050, 16), 1200}, {Pcm(1, 0, 16), 1200},
                 {Pcm(1, 22050, 24), 1200}, {Pcm(1, 22050, 16), 0},
                 {Pcm(2, 22050, 16), 1202}, {Pcm(1, 22050, 16), DSBSIZE_MAX + 1}};
    for (const Case& c : cases)
        EXPECT_EQ(Make(c.format, c.bytes), nullptr);
    // A refused buffer must not stay behind in the mixer's count.
    EXPECT_EQ(DirectSoundScriptBufferCount(), 0);
}

TEST_F(DirectSoundLayer, CursorAdvancesAtTheBufferRateAndWraps) {
    struct Case {
        WAVEFORMATEX format;
    } cases[] = {{Pcm(2, 44100, 16)}, {Pcm(1, 22050, 8)}, {Pcm(1, 11025, 16)}, {Pcm(2, 48000, 8)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(uint32_t(c.format.nSamplesPerSec));
        const DWORD bytes = c.format.nBlockAlign * c.format.nSamplesPerSec; // one second
        IDirectSoundBuffer* buffer = Make(c.format, bytes);
        ASSERT_NE(buffer, nullptr);
        ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
        // A quarter of the one-second ring. For 22050 bytes that is 5512.5, which no cursor can
        // hit, hence the tolerance of one frame below.
        DirectSoundScriptAdvance(250);
        DWORD play = 0, write = 0;
        buffer->GetCurrentPosition(&play, &write);
        EXPECT_NEAR(double(play), bytes / 4.0, double(c.format.nBlockAlign));
        EXPECT_EQ(play % uint32_t(c.format.nBlockAlign), 0u);
        // One full second is one turn of the ring, so the cursor comes back to where it was, give
        // or take the rounding of both advances.
        DirectSoundScriptAdvance(1000);
        DWORD wrapped = 0;
        buffer->GetCurrentPosition(&wrapped, nullptr);
        EXPECT_NEAR(double(wrapped), double(play), 2.0 * c.format.nBlockAlign);
        buffer->Stop();
        // Starts with the playing bit set, so the check fails if GetStatus leaves the variable
        // unwritten.
        DWORD status = 1;
        buffer->GetStatus(&status);
        EXPECT_EQ(status & DSBSTATUS_PLAYING, 0u);
        // Time goes on while the buffer is stopped, but its cursor has to hold the position where
        // Stop left it.
        DirectSoundScriptAdvance(100);
        DWORD stopped = 0;
        buffer->GetCurrentPosition(&stopped, nullptr);
        EXPECT_EQ(stopped, wrapped);
    }
}

TEST_F(DirectSoundLayer, MixesConvertsAndClamps) {
    // 8-bit mono 0xC0 is +64 * 256; 16-bit stereo carries its own left and right.
    IDirectSoundBuffer* eight = Make(Pcm(1, 44100, 8), 4410);
    // Four bytes to a frame here against one in the mono buffer, so both rings last 4410 frames.
    IDirectSoundBuffer* stereo = Make(Pcm(2, 44100, 16), 4410 * 4);
    ASSERT_NE(eight, nullptr);
    ASSERT_NE(stereo, nullptr);
    Fill(eight, std::vector<uint8_t>(4410, 0xC0));
    Fill(stereo, soundtest::Constant16(4410, 2, 1000));
    eight->Play(0, 0, DSBPLAY_LOOPING);
    DirectSoundScriptTakeOutput();
    DirectSoundScriptAdvanceFrames(100);
    std::vector<int16_t> out = DirectSoundScriptTakeOutput();
    // 100 frames of left and right. The mono buffer has to reach both channels at the same level.
    ASSERT_EQ(out.size(), 200u);
    EXPECT_EQ(out[0], 64 * 256);
    EXPECT_EQ(out[1], 64 * 256);

    stereo->Play(0, 0, DSBPLAY_LOOPING);
    eight->SetVolume(-2000); // a tenth of the amplitude
    DirectSoundScriptAdvanceFrames(10);
    out = DirectSoundScriptTakeOutput();
    // A tenth of 16384 is 1638.4, which loses its fraction before the 1000 of the other buffer is
    // added.
    EXPECT_EQ(out[0], 1638 + 1000);

    eight->SetVolume(DSBVOLUME_MIN);
    DirectSoundScriptAdvanceFrames(10);
    EXPECT_EQ(DirectSoundScriptTakeOutput()[0], 1000);

    // Positive attenuation is clamped to full volume, and the sum saturates.
    Fill(stereo, soundtest::Constant16(4410, 2, 30000));
    eight->SetVolume(500);
    EXPECT_EQ(DirectSoundScriptBufferVolume(eight), 0);
    DirectSoundScriptAdvanceFrames(10);
    // 16384 + 30000 is 46384. Without saturation it would wrap in 16 bits to -19152.
    EXPECT_EQ(DirectSoundScriptTakeOutput()[0], 32767);
}

TEST_F(DirectSoundLayer, OtherRatesAreResampledBandLimited) {
    // The tones lie below half of both the source rate and the output rate, so a band-limited
    // resampler can keep them. The rates cover doubling, quadrupling, uneven ratios and one
    // reduction.
    struct Case {
        uint32_t rate;
        uint16_t channels;
        double frequency;
    } cases[] = {{22050, 1, 5000}, {22050, 2, 4000}, {48000, 2, 3000}, {11025, 1, 2000}, {32000, 1, 7000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.frequency << " Hz tone");
        const std::vector<int16_t> out = MixSine(c.rate, c.channels, c.frequency);
        // Also catches the empty result MixSine gives when its buffer was refused.
        ASSERT_EQ(out.size(), 44000u);
        // Linear interpolation reaches 17 to 45 dB on these tones.
        EXPECT_GT(SineSnrDb(out, 1000, c.frequency, 44100.0), 50.0);
        // MixSine writes the same value to both channels, so any difference would come from
        // resampling them unequally.
        if (c.channels == 2) {
            for (size_t i = 0; i < out.size(); i += 2)
                ASSERT_EQ(out[i], out[i + 1]) << i;
        }
    }
}

TEST_F(DirectSoundLayer, OutputRateIsMixedBitForBit) {
    IDirectSoundBuffer* buffer = Make(Pcm(2, 44100, 16), 4000);
    ASSERT_NE(buffer, nullptr);
    std::vector<uint8_t> bytes(4000);
    uint32_t seed = 12345;
    // A fixed seed makes the noise the same on each run. The unsigned product wraps by definition,
    // and bits 16 to 23 become the byte.
    for (uint8_t& b : bytes)
        b = uint8_t((seed = seed * 1103515245u + 12345u) >> 16);
    Fill(buffer, bytes);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    DirectSoundScriptTakeOutput();
    DirectSoundScriptAdvanceFrames(2500); // 2.5 times round the ring
    const std::vector<int16_t> out = DirectSoundScriptTakeOutput();
    // i counts samples and at counts bytes: sample 2500 is byte 5000, which wraps to 1000 in the
    // ring of 4000. Samples are little-endian, and with equal rates and full volume nothing may
    // alter them.
    for (size_t i = 0; i < out.size(); ++i) {
        const size_t at = (2 * i) % bytes.size();
        ASSERT_EQ(out[i], int16_t(bytes[at] | bytes[at + 1] << 8)) << i;
    }
}

// The play cursor of a resampled buffer is the source frame of the output taken, exactly; the write
// cursor lies past everything the resampler has read; Stop and SetCurrentPosition start it afresh.
TEST_F(DirectSoundLayer, ResampledCursorsAreExact) {
    IDirectSoundBuffer* buffer = Make(Pcm(1, 22050, 16), 22050 * 2);
    ASSERT_NE(buffer, nullptr);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    DWORD play = 0, write = 0;
    // The step of 3 leaves an odd total, so half a source frame has to be carried from one advance
    // to the next.
    for (uint32_t step : {1000u, 3u, 4410u, 44100u}) {
        DirectSoundScriptAdvanceFrames(step);
        buffer->GetCurrentPosition(&play, &write);
        // Adding the ring size first keeps the unsigned difference from going below zero when the
        // write cursor has already wrapped.
        EXPECT_GT((write + 44100 - play) % 44100, 0u);
    }
    // 49513 output frames at half the rate: 24756 source frames, wrapped once round 22050.
    EXPECT_EQ(play, (49513u / 2 - 22050u) * 2);

    // Samples written at the write cursor are heard, those before it were already taken.
    buffer->Stop();
    // Once stopped there is no read-ahead left, so both cursors meet.
    buffer->GetCurrentPosition(&play, &write);
    EXPECT_EQ(write, play);
    // Positions are bytes: 100 is source frame 50. The 100 output frames below use up 50 source
    // frames, another 100 bytes.
    ASSERT_EQ(buffer->SetCurrentPosition(100), DS_OK);
    buffer->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 100u);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    DirectSoundScriptAdvanceFrames(100);
    buffer->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 100u + 100u);
}

TEST(DirectSoundDevice, MissingDeviceFailsAndPrimaryGivesAListener) {
    DirectSoundScriptSelect(false);
    // A non-null start value proves that the failing call itself clears the pointer.
    IDirectSound* ds = reinterpret_cast<IDirectSound*>(1);
    EXPECT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(ds, nullptr);

    DirectSoundScriptSelect(true);
    ASSERT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK);
    // A primary buffer is described without size or format, so both stay zero here.
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME;
    IDirectSoundBuffer* primary = nullptr;
    ASSERT_EQ(ds->CreateSoundBuffer(&desc, &primary, nullptr), DS_OK);
    LPVOID listener = nullptr;
    ASSERT_EQ(primary->QueryInterface(IID_IDirectSound3DListener, &listener), DS_OK);
    EXPECT_EQ(static_cast<IDirectSound3DListener*>(listener)->CommitDeferredSettings(), DS_OK);
    // Creating the primary buffer and committing listener settings must not start the output; Play
    // does.
    EXPECT_FALSE(DirectSoundScriptIsStarted());
    primary->Play(0, 0, DSBPLAY_LOOPING);
    EXPECT_TRUE(DirectSoundScriptIsStarted());
    // The listener holds its own reference and is released as well. The device counts as closed
    // once all three are gone, before the script is released.
    static_cast<IDirectSound3DListener*>(listener)->Release();
    primary->Release();
    ds->Release();
    EXPECT_FALSE(DirectSoundScriptIsOpen());
    DirectSoundScriptRelease();
}

TEST(DirectSoundDevice, GainFollowsHundredthsOfADecibel) {
    // The gain is 10 to the power of volume / 2000: -600 gives 10^-0.3, about 0.5012. Values below
    // the DirectSound minimum of -10000 must stay silent too.
    struct Case {
        LONG volume;
        float gain;
    } cases[] = {{0, 1.0f}, {-600, 0.5012f}, {-2000, 0.1f}, {-4000, 0.01f}, {-10000, 0.0f}, {-20000, 0.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(DirectSoundGain(c.volume), c.gain, 1e-4f) << c.volume;
}
