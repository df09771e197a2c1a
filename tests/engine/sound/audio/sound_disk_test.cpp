// End to end through SDL's "disk" audio driver: what the program plays lands in a raw file of 16-bit
// stereo frames at 44100 Hz, in real time.
#include "../sound_fixtures.h"
#include "engine/core/singleton.h"
#include "engine/sound/soundplayer.h"
#include "engine/sound/soundresource.h"
#include "engine/sound/soundsystem.h"
#include "platform/system/clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace soundtest;

namespace {

constexpr uint32_t OUTPUT_RATE = 44100;

// Runs the sound system against a file instead of a sound card. Resources made by a test belong to
// the fixture and outlive the singletons.
class SoundDisk : public testing::Test {
protected:
    void SetUp() override {
        const char* home = std::getenv("QV_TEST_HOME");
        m_file = (std::filesystem::path(home ? home : "/tmp") / "sound_out.raw").string();
        // A file left by an earlier run must not be mistaken for this one's output.
        std::filesystem::remove(m_file);
        // SDL picks its driver and output file from the environment when audio is opened, so both
        // variables are set before the sound system is created.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", m_file.c_str(), 1);
        InitSingletonList();
        m_system = cSoundSystem::Instance();
        ASSERT_NE(m_system->GetDevice().m_direct_sound, nullptr);
    }
    void TearDown() override {
        // Destroys the singletons unless the test already did so by calling Finish; the resources
        // are unregistered only after the systems that play them are gone.
        Finish();
        for (auto& resource : m_resources)
            resource->Unregister();
    }

    cSoundResource* Resource(const Bytes& file) {
        cResourceSource source(cSharedPtr<cStream>(StreamOf(file)), "");
        m_resources.push_back(
            std::make_unique<cSoundResource>("audio\\disk" + std::to_string(m_resources.size()), source));
        m_resources.back()->Register();
        return m_resources.back().get();
    }

    // Frames of the main loop for the given time.
    void Run(uint32_t ms) {
        // The device consumes sound in real time, so each update is followed by a real sleep. The
        // time is rounded up to whole steps of 20 ms: 4500 gives 225 updates.
        for (uint32_t t = 0; t < ms; t += 20) {
            m_system->Update();
            cSoundPlayer::Instance()->Update();
            SleepMilliseconds(20);
        }
    }

    // Closes the device and reads the left channel of what was played.
    std::vector<int16_t> Finish() {
        if (!m_system)
            return {};
        DestroyAllSingletons();
        m_system = nullptr;
        std::ifstream in(m_file, std::ios::binary);
        std::vector<int16_t> left;
        int16_t frame[2];
        while (in.read(reinterpret_cast<char*>(frame), sizeof(frame)))
            left.push_back(frame[0]);
        return left;
    }

    // Mean magnitude of every 100 ms of output.
    static std::vector<double> Envelope(const std::vector<int16_t>& left) {
        std::vector<double> windows;
        const size_t size = OUTPUT_RATE / 10;
        for (size_t start = 0; start + size <= left.size(); start += size) {
            double sum = 0;
            for (size_t i = start; i < start + size; ++i)
                sum += std::abs(left[i]);
            windows.push_back(sum / size);
        }
        return windows;
    }

    // The samples are one constant value rather than a wave, so the output's magnitude is that
    // level scaled by the volume alone.
    static Bytes ToneWav(uint32_t rate, double seconds, int16_t level) {
        WavFormat f;
        f.rate = rate;
        return Wav(f, Constant16(uint32_t(rate * seconds), 1, level));
    }

    std::string m_file;
    cSoundSystem* m_system = nullptr;
    std::vector<std::unique_ptr<cSoundResource>> m_resources;
};

} // namespace

TEST_F(SoundDisk, PlayedEffectReachesTheOutputWithItsLevelAndLength) {
    cSoundResource* effect = Resource(ToneWav(22050, 0.5, 8000));
    cSoundPlayer* player = cSoundPlayer::Instance();
    player->Play(effect, false);
    // Counts the requested sleeps but not the time the updates take, so it can end below the 500
    // ms the sound lasts; the check below accepts 400.
    uint32_t waited = 0;
    while (player->IsPlaying(effect) && waited < 5000) {
        Run(20);
        waited += 20;
    }
    EXPECT_FALSE(player->IsPlaying(effect));
    EXPECT_GE(waited, 400u);
    Run(200);
    const std::vector<int16_t> left = Finish();
    ASSERT_GT(left.size(), OUTPUT_RATE / 2);
    std::vector<int16_t> loud;
    for (int16_t v : left)
        if (std::abs(v) > 4000)
            loud.push_back(v);
    // Samples above half the level: 22050 are expected, give or take 882.
    EXPECT_NEAR(double(loud.size()), OUTPUT_RATE * 0.5, OUTPUT_RATE * 0.02);
    // The level holds between the edges; the band-limited resampler rings briefly at each edge.
    std::nth_element(loud.begin(), loud.begin() + loud.size() / 2, loud.end());
    EXPECT_NEAR(loud[loud.size() / 2], 8000, 10);
    EXPECT_LT(*std::max_element(loud.begin(), loud.end()), 8000 * 1.2);
    EXPECT_EQ(left.back(), 0);
}

TEST_F(SoundDisk, MusicFadesInAndOut) {
    cSoundResource* tone = Resource(ToneWav(22050, 1.0, 8000));
    // Silent music starts the fade-out of the tone but adds nothing to the output, so the envelope
    // shows the tone alone.
    cSoundResource* quiet = Resource(ToneWav(22050, 1.0, 0));
    m_system->PlayMusic(tone);
    Run(4500);
    m_system->PlayMusic(quiet);
    Run(4500);
    const std::vector<double> envelope = Envelope(Finish());
    ASSERT_GT(envelope.size(), 60u);

    // Gives the envelope's size when no window passes. Later searches then start there and give
    // the same, so the one check on the last index covers all four.
    const auto first = [&](size_t from, auto test) {
        for (size_t i = from; i < envelope.size(); ++i)
            if (test(envelope[i]))
                return i;
        return envelope.size();
    };
    // 80 and 7600 are 1 and 95 percent of the tone's level.
    const size_t audible = first(0, [](double v) { return v > 80; });
    const size_t full = first(audible, [](double v) { return v > 7600; });
    const size_t falling = first(full, [](double v) { return v < 7600; });
    const size_t silent = first(falling, [](double v) { return v < 80; });
    ASSERT_LT(silent, envelope.size());
    // In tenths of a second: the volume rises and falls over three seconds of attenuation steps.
    EXPECT_GE(full - audible, 15u);
    // Volume maps linearly to decibels, 50 dB over the full range. 80 is 40 dB down, reached at
    // volume 0.2, and 7600 is about 0.45 dB down, at 0.99, so some 2.4 of the three seconds, or 24
    // windows, lie between them.
    EXPECT_LE(full - audible, 35u);
    EXPECT_GE(falling - full, 8u);
    EXPECT_GE(silent - falling, 15u);
    EXPECT_LE(silent - falling, 35u);
    for (size_t i = audible + 1; i < full; ++i)
        EXPECT_GE(envelope[i], envelope[i - 1] * 0.98) << i;
    EXPECT_NEAR(envelope[(full + falling) / 2], 8000, 50);
    EXPECT_LT(envelope.back(), 1.0);
}

// Does not use the fixture, whose setup demands a device.
TEST(SoundWithoutDevice, MissingDriverGivesSilenceWithoutErrors) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    InitSingletonList();
    cSoundSystem* system = cSoundSystem::Instance();
    EXPECT_EQ(system->GetDevice().m_direct_sound, nullptr);
    cSoundResource effect("audio\\none", cResourceSource(cSharedPtr<cStream>(StreamOf(Ogg(1, 22050, 0.2))), ""));
    effect.Register();
    cSoundPlayer::Instance()->Play(&effect, false);
    system->PlayMusic(&effect);
    EXPECT_TRUE(system->GetEffectChannels().empty());
    EXPECT_TRUE(system->GetMusicChannels().empty());
    system->SetMusicVolume(30);
    EXPECT_FLOAT_EQ(system->m_music_volume_setting, 0.3f);
    DestroyAllSingletons();
    effect.Unregister();
    // The environment belongs to the whole process, so later tests would otherwise inherit the
    // missing driver.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}
