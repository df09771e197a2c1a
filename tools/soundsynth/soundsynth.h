// The sound synthesiser: renders a readable description of tones and melodies into 16-bit mono PCM and
// writes it as a RIFF WAVE file or as Ogg Vorbis (libvorbisenc), the two formats the sound layer reads.
//
// Text form, one statement per line, "#" starts a comment, times in seconds, frequencies in hertz:
//   rate 22050                     sample rate (default 22050)
//   volume 0.8                     master gain, 0 to 1 (default 1)
//   tail 0.2                       silence after the last note (default 0)
//   wave sine                      wave of the notes that follow: sine, square, triangle, saw, noise
//   envelope 0.01 0.1              attack and release of the notes that follow (default 0.005 0.05)
//   tone <start> <duration> <frequency> [<end frequency> [<amplitude>]]
//                                  one note; the pitch glides linearly to the end frequency
//   tempo 120                      beats per minute of the melodies that follow (default 120)
//   melody <start beat> <amplitude> <note>:<beats> ...
//                                  notes one after another; a note is a name with an octave ("C4",
//                                  "F#3", "Bb5") or "-" for a rest
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundsynth {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Note {
    Wave wave = Wave::Sine;
    double start = 0.0;
    double duration = 0.0;
    double frequency = 440.0;
    double end_frequency = 440.0;
    double amplitude = 0.5;
    double attack = 0.005;
    double release = 0.05;
};

struct SoundDescription {
    int rate = 22050;
    double volume = 1.0;
    double tail = 0.0;
    std::vector<Note> notes;
};

// Reads the text form; false with a message naming the line on the first error.
bool ParseSoundText(const std::string& text, SoundDescription& sound, std::string& error);
// The frequency of a note name ("A4" is 440 Hz); false for a name that is not a note.
bool NoteFrequency(const std::string& name, double& frequency);
// The mixed samples, clipped to 16 bits: the length runs to the end of the last note plus the tail.
std::vector<int16_t> Render(const SoundDescription& sound);

// A RIFF WAVE file: 16-bit PCM, one channel.
std::string WavBytes(const std::vector<int16_t>& samples, int rate);
// An Ogg Vorbis file at the VBR quality (-0.1 to 1); false when the encoder refuses the settings.
bool OggBytes(const std::vector<int16_t>& samples, int rate, float quality, std::string& bytes);

// Renders and writes the file, Ogg Vorbis when the path ends in ".ogg" and WAV otherwise, through a
// temporary file in the same folder; false with a message when it cannot be written.
bool WriteSoundFile(const SoundDescription& sound, const std::string& path, std::string& error);

} // namespace soundsynth
