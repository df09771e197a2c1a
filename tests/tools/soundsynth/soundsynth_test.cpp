// The sound synthesiser: its text form, its mix, and the files it writes read back by the program's own
// WAV and Ogg Vorbis decoders.
#include "engine/core/files/memorystream.h"
#include "engine/sound/oggdecoder.h"
#include "engine/sound/wavdecoder.h"
#include "test_support.h"
#include "tools/soundsynth/soundsynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using soundsynth::SoundDescription;

// Returns a heap stream as a bare pointer, which is what the decoders' TryCreate takes, rewound so
// that decoding starts at the first byte.
cMemoryStream* StreamOf(const std::string& bytes) {
    auto* stream = new cMemoryStream();
    stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream->Seek(0, SEEK_ORIGIN_BEGIN);
    return stream;
}

// Lengths are in bytes and a sample takes two, hence the halving and doubling. The vector is cut
// to what was really read, so a short read shows up as a difference in size.
std::vector<int16_t> ReadAll(cSoundDecoder& decoder) {
    std::vector<int16_t> samples(decoder.GetLength() / 2);
    const uint32_t read = decoder.Read(samples.data(), static_cast<uint32_t>(samples.size() * 2));
    samples.resize(read / 2);
    return samples;
}

// Returns the exit code, or -1 if the program did not start. Errors go to a file named after the
// output, so each run of a test keeps its own.
int RunSynth(const std::string& description, const std::string& output) {
    ProgramLaunch launch;
    launch.program = QV_BIN_DIR "/soundsynth";
    launch.arguments = {description, output};
    launch.error_file = output + ".err";
    const pid_t pid = StartProgram(launch);
    return pid < 0 ? -1 : WaitForExit(pid, std::chrono::seconds(30));
}

TEST(SoundSynth, NoteNamesGiveEqualTemperedFrequencies) {
    const struct {
        const char* name;
        // Counted in semitones from A4: C4 is nine below, 440 x 2^(-9/12) = 261.626, and Bb5 is
        // thirteen above, 440 x 2^(13/12) = 932.328.
        double frequency; // 0: not a note
    } cases[] = {{"A4", 440.0}, {"A5", 880.0}, {"C4", 261.626}, {"F#3", 184.997}, {"Bb5", 932.328},
                 {"H4", 0.0},   {"C9", 0.0},   {"C", 0.0},      {"A#", 0.0},      {"c4", 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double frequency = 0.0;
        EXPECT_EQ(soundsynth::NoteFrequency(c.name, frequency), c.frequency > 0.0);
        if (c.frequency > 0.0) {
            // The table is rounded to three decimals, so the comparison allows 0.001.
            EXPECT_NEAR(frequency, c.frequency, 0.001);
        }
    }
}

TEST(SoundSynth, BadDescriptionsAreRefusedWithTheirLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {{"tone 0 0 440", "line 1:"},
                 {"# a comment\nwave flute\ntone 0 1 440", "line 2: unknown wave"},
                 {"melody 0 0.5 C4", "line 1: a melody note"},
                 {"melody 0 0.5 Q4:1", "line 1: unknown note"},
                 {"tone 0 1 440 440 1.5", "line 1: amplitude"},
                 {"rate 1000\ntone 0 1 440", "line 1: rate"},
                 {"frobnicate 3", "line 1: unknown statement"},
                 {"rate 22050\n", "no notes"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SoundDescription sound;
        std::string error;
        EXPECT_FALSE(soundsynth::ParseSoundText(c.text, sound, error));
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(SoundSynth, MelodiesFollowTheTempoAndTheMixRunsToTheTail) {
    SoundDescription sound;
    std::string error;
    ASSERT_TRUE(soundsynth::ParseSoundText("rate 8000\ntempo 60\nwave square\nenvelope 0 0\n"
                                           "melody 1 0.5 A4:0.5 -:1 C5:0.25\ntail 0.25\n",
                                           sound, error))
        << error;
    // At tempo 60 a beat lasts one second. A4 runs from 1.0 to 1.5 s, the rest "-" moves the time
    // on to 2.5 s without making a note, and C5 ends at 2.75 s.
    ASSERT_EQ(sound.notes.size(), 2u);
    EXPECT_DOUBLE_EQ(sound.notes[0].start, 1.0);
    EXPECT_DOUBLE_EQ(sound.notes[0].duration, 0.5);
    EXPECT_DOUBLE_EQ(sound.notes[1].start, 2.5);
    EXPECT_EQ(sound.notes[0].wave, soundsynth::Wave::Square);

    const std::vector<int16_t> samples = soundsynth::Render(sound);
    EXPECT_EQ(samples.size(), 8000u * 3u); // the last note ends at 2.75 s, then the tail
    // Sample 4000 is at 0.5 s, half a second before the melody begins.
    EXPECT_EQ(samples[4000], 0) << "silence before the first note";
    // One sample into A4: with the envelope at 0 0 the wave already has its full level. Half of
    // 32767, rounded, is 16384; the sign depends on the phase and is ignored.
    EXPECT_EQ(std::abs(samples[8001]), 16384) << "a square wave at half amplitude";
    // Sample 16000 is at 2.0 s, inside the rest from 1.5 to 2.5 s.
    EXPECT_EQ(samples[8000 * 2], 0) << "the rest";
}

TEST(SoundSynth, ProgramWritesWavAndOggThatTheDecodersRead) {
    ScratchDir dir;
    dir.WriteFile("tone.txt", "rate 22050\nwave sine\ntone 0 0.5 440 440 0.5\n");
    SoundDescription sound;
    std::string error;
    ASSERT_TRUE(soundsynth::ParseSoundText(dir.ReadFile("tone.txt"), sound, error));
    // Rendered in the test from the same text, as the reference for both files.
    const std::vector<int16_t> expected = soundsynth::Render(sound);

    ASSERT_EQ(RunSynth(dir.System("tone.txt"), dir.System("tone.wav")), 0) << dir.ReadFile("tone.wav.err");
    std::unique_ptr<cSoundDecoder> wav(cWavDecoder::TryCreate(StreamOf(dir.ReadFile("tone.wav"))));
    ASSERT_NE(wav, nullptr);
    EXPECT_EQ(wav->GetFormat()->nChannels, 1);
    EXPECT_EQ(wav->GetFormat()->nSamplesPerSec, 22050u);
    EXPECT_EQ(wav->GetFormat()->wBitsPerSample, 16);
    // WAV keeps the samples as they are, so they must match exactly.
    EXPECT_EQ(ReadAll(*wav), expected);

    ASSERT_EQ(RunSynth(dir.System("tone.txt"), dir.System("tone.ogg")), 0) << dir.ReadFile("tone.ogg.err");
    std::unique_ptr<cSoundDecoder> ogg(cOggDecoder::TryCreate(StreamOf(dir.ReadFile("tone.ogg"))));
    ASSERT_NE(ogg, nullptr);
    EXPECT_EQ(ogg->GetFormat()->nChannels, 1);
    EXPECT_EQ(ogg->GetFormat()->nSamplesPerSec, 22050u);
    EXPECT_NEAR(ogg->GetDuration(), 0.5f, 0.001f);
    const std::vector<int16_t> decoded = ReadAll(*ogg);
    // Vorbis is lossy, so the samples can't be compared one by one. The number of samples must
    // still be exact, and the loudest one must lie within about a tenth of the original level.
    ASSERT_EQ(decoded.size(), expected.size());
    int16_t peak = 0;
    for (const int16_t sample : decoded)
        peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(sample)));
    EXPECT_NEAR(peak, 16384, 1600) << "the tone keeps its level through the encoder";

    // A missing description must make the program fail before any output file appears.
    EXPECT_NE(RunSynth(dir.System("missing.txt"), dir.System("missing.wav")), 0);
    EXPECT_FALSE(dir.Exists("missing.wav"));
}

} // namespace
