/*
 * Writes sound files into a scratch directory, loads them as loose sounds and compares the result
 * and the log text with what is expected. Load makes the round trip for one file: write it, load
 * it with stderr captured, unload it. The test feeds it damaged Ogg and WAV data, which must fail
 * with a stated reason, then one good file of either kind, which must load and leave the log
 * empty.
 */
#include "engine/core/log/logger.h"
#include "engine/core/singleton.h"
#include "engine/sound/soundresource.h"
#include "sound_fixtures.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace soundtest;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// Copies by length rather than up to a terminator, so zero bytes inside the audio data survive.
std::string Text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

class SoundResourceLoad : public testing::Test {
protected:
    void SetUp() override {
        InitSingletonList();
        // Created before Load starts its capture, so anything written while the logger starts
        // stays out of the compared text.
        cLogger::Instance();
    }
    void TearDown() override { DestroyAllSingletons(); }

    // Loads the file as a loose sound; the load's result and the log it wrote.
    bool Load(const std::string& name, const std::string& bytes, std::string& log) {
        m_dir.WriteFile(name, bytes);
        cSoundResource sound(name, cResourceSource(m_dir.Program(name)));
        CaptureStderr();
        const bool loaded = sound.Load();
        log = GetCapturedStderr();
        sound.Unload();
        return loaded;
    }

    ScratchDir m_dir;
};

// A sound that no decoder plays is refused when it is loaded, with an entry naming the sound, its file
// and what is wrong.
TEST_F(SoundResourceLoad, ASoundNoDecoderPlaysIsRefusedWithAnErrorEntry) {
    const Bytes ogg = Ogg(1, 22050, 0.2);
    WavFormat no_channels;
    no_channels.channels = 0;
    WavFormat no_bits;
    no_bits.bits = 0;
    Bytes huge_chunk; // a chunk of size 0xFFFFFFFF before the format
    PutId(huge_chunk, "LIST");
    PutU32(huge_chunk, 0xFFFFFFFF);
    huge_chunk.insert(huge_chunk.end(), 8, 'x');
    PutChunk(huge_chunk, "fmt ", FmtPayload(WavFormat{}));
    PutChunk(huge_chunk, "data", Ramp(64));
    Bytes without_data;
    PutChunk(without_data, "fmt ", FmtPayload(WavFormat{}));
    const Bytes wav = Wav(WavFormat{}, Ramp(64));
    // The cuts are chosen by file layout. A WAV has 12 bytes of RIFF header and 8 of chunk header
    // before the format, so 30 bytes leave 10 of the 16 format bytes. In huge_chunk.wav the
    // replace also sets the RIFF size field, bytes 4 to 7, to 0xFFFFFFFF.
    const struct {
        const char* name;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"empty.ogg", "", "the file is empty"},
        {"zeros.wav", std::string(256, '\0'), "neither Ogg Vorbis nor RIFF WAVE data"},
        {"cut.ogg", Text(ogg).substr(0, 90), "Ogg data whose Vorbis headers are cut or damaged"},
        {"no_channels.wav", Text(Wav(no_channels, Ramp(64))), "0 channels"},
        {"no_bits.wav", Text(Wav(no_bits, Ramp(64))), "0 bits a sample"},
        {"huge_chunk.wav", Text(Riff(huge_chunk)).replace(4, 4, 4, '\xFF'), "no \"fmt \" chunk"},
        {"cut_in_format.wav", Text(wav).substr(0, 30), "a \"fmt \" chunk shorter than 16 bytes"},
        {"without_data.wav", Text(Riff(without_data)), "no \"data\" chunk"},
    };
    for (const auto& c : cases) {
        std::string log;
        EXPECT_FALSE(Load(c.name, c.bytes, log)) << c.name;
        const std::string entry = std::string("Sound \"") + c.name + "\" (" + m_dir.Program(c.name) + ") not loaded: ";
        EXPECT_NE(log.find(entry + c.why), std::string::npos) << c.name << ": " << log;
    }
    for (const auto& [name, bytes] : {std::pair{"tone.ogg", Text(ogg)}, std::pair{"tone.wav", Text(wav)}}) {
        std::string log;
        EXPECT_TRUE(Load(name, bytes, log)) << name;
        EXPECT_EQ(log, "") << name;
    }
}

} // namespace
