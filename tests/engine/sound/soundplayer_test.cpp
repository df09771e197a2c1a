#include "engine/core/files/fileutil.h"
#include "engine/core/files/zlibarchiver.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/sound/soundinstance.h"
#include "engine/sound/soundplayer.h"
#include "platform/system/file.h"
#include "sound_system_fixture.h"
#include "test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

using namespace soundtest;

namespace {

class SoundPlayer : public SoundSystemTest {
protected:
    void SetUp() override {
        SoundSystemTest::SetUp();
        m_player = cSoundPlayer::Instance();
        ASSERT_NE(m_player, nullptr);
    }
    // One frame: a streaming pass of ms, then the frame updates in their order.
    void Frame(uint32_t ms) {
        Pass(ms);
        m_system->Update();
        m_player->Update();
    }

    cSoundPlayer* m_player = nullptr;
};

} // namespace

TEST_F(SoundPlayer, TwoPlaysOfOneSoundStopTogether) {
    cSoundResource* click = Resource(Wav8(100000));
    m_player->Play(click, false);
    m_player->Play(click, false);
    EXPECT_EQ(m_system->GetEffectChannels().size(), 2u);
    EXPECT_EQ(click->GetCount(), 2);
    for (cSoundChannel* channel : m_system->GetEffectChannels())
        EXPECT_TRUE(channel->IsPlaying());
    EXPECT_TRUE(m_player->IsPlaying(click));

    m_player->Stop(click);
    EXPECT_TRUE(m_system->GetEffectChannels().empty());
    EXPECT_TRUE(m_player->IsPlaying(click)); // until the next frame update
    Frame(20);
    EXPECT_FALSE(m_player->IsPlaying(click));
    EXPECT_TRUE(m_player->m_instances.empty());
    EXPECT_EQ(click->GetCount(), 0);
}

// While the output stands still, an effect ends once it has waited longer than it lasts plus a margin,
// so plays keep only the channels of that window; a looping sound waits for the output.
TEST_F(SoundPlayer, StalledOutputDoesNotPileUpEffects) {
    cSoundResource* click = Resource(Wav8(500)); // half a second
    cSoundResource* loop = Resource(Wav8(500));
    m_player->Play(loop, true);
    size_t most = 0;
    for (int frame = 0; frame < 50; ++frame) {
        m_player->Play(click, false);
        m_system->StreamingPass(0.2f); // the output does not move
        m_system->Update();
        m_player->Update();
        most = std::max(most, m_system->GetEffectChannels().size());
    }
    // 0.5 s + 1 s margin at 0.2 s a frame: at most 8 clicks wait, plus the loop.
    EXPECT_LE(most, 9u);
    EXPECT_LE(m_player->m_instances.size(), 9u);
    EXPECT_TRUE(m_player->IsPlaying(loop));

    // Once the output moves again, a fresh click plays to its end as usual.
    m_player->StopAll();
    m_player->Play(click, false);
    for (int frame = 0; frame < 10; ++frame)
        Frame(200);
    EXPECT_FALSE(m_player->IsPlaying(click));
}

TEST_F(SoundPlayer, StopAllEndsEverySound) {
    cSoundResource* a = Resource(Wav8(100000));
    cSoundResource* b = Resource(Wav8(100000));
    m_player->Play(a, true);
    m_player->Play(b, false);
    m_player->StopAll();
    EXPECT_FALSE(m_player->IsPlaying(a));
    EXPECT_FALSE(m_player->IsPlaying(b));
    EXPECT_TRUE(m_system->GetEffectChannels().empty());
    EXPECT_FALSE(m_player->IsPlaying(nullptr));
    m_player->Stop(nullptr);
    m_player->Play(nullptr, false);
    EXPECT_TRUE(m_player->m_instances.empty());
}

// A one-second click is dropped by the first frame update after the pass that saw its end.
TEST_F(SoundPlayer, OneSecondSoundEndsAfterAboutASecond) {
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"wav", Wav8(1000)},
        {"ogg", Ogg(1, 22050, 1.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cSoundResource* click = Resource(c.file);
        m_player->Play(click, false);
        uint32_t elapsed = 0;
        while (m_player->IsPlaying(click) && elapsed < 5000) {
            Frame(200);
            elapsed += 200;
        }
        EXPECT_GE(elapsed, 1000u);
        EXPECT_LE(elapsed, 1200u);
    }
}

TEST_F(SoundPlayer, LoopingSoundPlaysUntilStopped) {
    cSoundResource* loop = Resource(Wav8(300));
    m_player->Play(loop, true);
    for (int i = 0; i < 30; ++i)
        Frame(200);
    EXPECT_TRUE(m_player->IsPlaying(loop));
    m_player->Stop(loop);
    Frame(200);
    EXPECT_FALSE(m_player->IsPlaying(loop));
}

TEST_F(SoundPlayer, UndecodableSoundCountsAsPlayingUntilTheNextUpdate) {
    cSoundResource* noise = Resource(Bytes(256, 'n'));
    m_player->Play(noise, false);
    EXPECT_TRUE(m_system->GetEffectChannels().empty());
    EXPECT_TRUE(m_player->IsPlaying(noise));
    m_player->Update();
    EXPECT_FALSE(m_player->IsPlaying(noise));
}

TEST_F(SoundPlayer, EffectsPlayAtTheSoundVolume) {
    m_system->SetSoundVolume(50);
    cSoundResource* click = Resource(Wav8(1000));
    m_player->Play(click, false);
    ASSERT_EQ(m_system->GetEffectChannels().size(), 1u);
    EXPECT_EQ(DirectSoundScriptBufferVolume(m_system->GetEffectChannels().front()->GetBuffer()), -2500);
}

// A compressed pack entry is unpacked into memory; a raw entry and a loose file are streamed.
TEST_F(SoundPlayer, ResourceHoldsCompressedSoundsInMemoryAndStreamsTheRest) {
    const Bytes wav = Wav8(2000);
    cMemoryStream packed;
    std::unique_ptr<cMemoryStream> plain(StreamOf(wav));
    ASSERT_TRUE(cZlibArchiver().Compress(*plain, packed));
    const std::string path = std::string(std::getenv("QV_TEST_HOME")) + "/click.wav";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), wav.size());

    struct Case {
        const char* name;
        cResourceSource source;
        bool in_memory;
    } cases[] = {
        {"compressed", cResourceSource(cSharedPtr<cStream>(new cMemoryStream(packed)), "Zlib"), true},
        {"raw", cResourceSource(cSharedPtr<cStream>(StreamOf(wav)), ""), false},
        {"loose file", cResourceSource(platform::FromSystemPath(path)), false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        cSoundResource sound(std::string("audio\\") + c.name, c.source);
        sound.Register();
        sound.AddRef();
        ASSERT_NE(sound.GetStream(), nullptr);
        EXPECT_EQ(sound.GetStream() == &sound.m_data, c.in_memory);
        EXPECT_EQ(sound.GetStream()->GetSize(), wav.size());
        m_player->Play(&sound, false);
        EXPECT_EQ(m_system->GetEffectChannels().size(), 1u);
        m_player->StopAll();
        ReleaseResource(&sound);
        EXPECT_EQ(sound.m_data.GetSize(), 0u);
        sound.Unregister();
    }
}

TEST(SoundResource, CompressesOnlySmallSoundsAndStreamsRawOnes) {
    const soundtest::Bytes small = soundtest::Wav(soundtest::WavFormat{}, soundtest::Bytes(1000, 1));
    cSoundResource memory("audio\\small", cResourceSource(cSharedPtr<cStream>(StreamOf(small)), ""));
    EXPECT_TRUE(memory.IsCompressible());
    EXPECT_STREQ(memory.GetTypeName(), "sound");
    ASSERT_TRUE(memory.Load());
    // A raw entry is streamed from its source, not copied.
    EXPECT_EQ(memory.GetStream(), memory.m_source.m_stream.Get());
    EXPECT_EQ(memory.m_data.GetSize(), 0u);

    cSoundResource large("audio\\large",
                         cResourceSource(cSharedPtr<cStream>(StreamOf(soundtest::Bytes(SOUND_CACHE_LIMIT, 2))), ""));
    EXPECT_FALSE(large.IsCompressible());
}

// A file's resource name is lower case; a resource list names a sound file with capitals as well.
TEST_F(SoundPlayer, AListNamesASoundFileWithCapitals) {
    const Bytes wav = Wav8(2000);
    const std::filesystem::path home = std::string(std::getenv("QV_TEST_HOME"));
    std::filesystem::create_directories(home / "named" / "gui");
    std::ofstream(home / "named" / "gui" / "select.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), wav.size());
    std::ofstream(home / "named" / "gui" / "sounds.resource")
        << "<list><resource name=\"GUI_SOUND_SELECT\" type=\"sound\" file=\"select.wav\"/></list>";
    cSoundResource::RegisterType();
    ASSERT_TRUE(PushCurrentDir(ProgramPath(home)));
    cResourceManager::Instance()->AddGroup("named");
    PopCurrentDir();
    cSoundResource* sound = cResourceManager::Instance()->GetIfPresent<cSoundResource>("GUI_SOUND_SELECT");
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(sound->GetStream(), nullptr);
    EXPECT_EQ(sound->GetStream()->GetSize(), wav.size());
    m_player->Play(sound, false);
    EXPECT_EQ(m_system->GetEffectChannels().size(), 1u);
    m_player->StopAll();
    ReleaseResource(sound);
}
