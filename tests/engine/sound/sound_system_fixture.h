// A sound system on the manual-clock device whose streaming passes the test drives itself.
#pragma once

#include "engine/core/singleton.h"
#include "engine/sound/soundchannel.h"
#include "engine/sound/soundresource.h"
#include "engine/sound/soundsystem.h"
#include "platform/audio/dsound_script.h"
#include "sound_fixtures.h"

#include <gtest/gtest.h>

#include <memory>

namespace soundtest {

// The output runs at 1000 frames a second, so an 8-bit mono sound at 1000 Hz moves its cursor one byte
// per millisecond.
constexpr uint32_t TEST_RATE = 1000;

class SoundSystemTest : public testing::Test {
protected:
    void SetUp() override {
        InitSingletonList();
        DirectSoundScriptSelect(DevicePresent(), TEST_RATE);
        cSoundSystem::SetManualStreaming(true);
        BeforeSystem();
        m_system = cSoundSystem::Instance();
        ASSERT_NE(m_system, nullptr);
    }
    void TearDown() override {
        DestroyAllSingletons();
        for (auto& resource : m_resources)
            resource->Unregister();
        m_resources.clear();
        cSoundSystem::SetManualStreaming(false);
        DirectSoundScriptRelease();
    }
    virtual bool DevicePresent() const { return true; }
    virtual void BeforeSystem() {}

    // Moves the output by ms and runs one streaming pass of the same length.
    void Pass(uint32_t ms) {
        DirectSoundScriptAdvance(ms);
        m_system->StreamingPass(float(ms) / 1000.0f);
    }

    // A registered sound resource over bytes held in memory (a raw pack entry).
    cSoundResource* Resource(const Bytes& file) {
        cResourceSource source(cSharedPtr<cStream>(StreamOf(file)), "");
        const std::string name = "audio\\test" + std::to_string(m_resources.size());
        m_resources.push_back(std::make_unique<cSoundResource>(name, source));
        m_resources.back()->Register();
        return m_resources.back().get();
    }

    static Bytes Wav8(uint32_t bytes, uint8_t value = 0) {
        WavFormat f;
        f.rate = TEST_RATE;
        f.bits = 8;
        Bytes samples = value ? Bytes(bytes, value) : Ramp(bytes);
        return Wav(f, samples);
    }

    cSoundSystem* m_system = nullptr;
    std::vector<std::unique_ptr<cSoundResource>> m_resources;
};

} // namespace soundtest
