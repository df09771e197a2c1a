/*
 * Turns a text of statements into timed notes, mixes the notes into 16-bit mono samples and packs
 * those as WAV or Ogg Vorbis. ParseSoundText carries the current wave, envelope and tempo from
 * line to line and copies them into each note, so a note is complete by itself and Render needs no
 * parser state. The limits tested while parsing are what Render relies on for its array sizes and
 * divisions, so a SoundDescription built in another way must keep to them. WriteSoundFile joins
 * rendering, packing and writing.
 */
#include "tools/soundsynth/soundsynth.h"

#include "tools/toolio/toolio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>
#include <vorbis/vorbisenc.h>

namespace soundsynth {

namespace {

// The messages in CheckNote and ParseSoundText spell this limit and the next one out as text, so a
// change here needs a change there.
constexpr int MAX_RATE = 96000;
constexpr double MAX_LENGTH = 600.0; // seconds
// On the Vorbis scale of variable bit rate quality, where 1.0 is the best.
constexpr float OGG_QUALITY = 0.4f;

// An unknown name leaves wave as it was.
bool ParseWave(const std::string& name, Wave& wave) {
    static const std::pair<const char*, Wave> WAVES[] = {{"sine", Wave::Sine},
                                                         {"square", Wave::Square},
                                                         {"triangle", Wave::Triangle},
                                                         {"saw", Wave::Saw},
                                                         {"noise", Wave::Noise}};
    for (const auto& [text, value] : WAVES)
        if (name == text) {
            wave = value;
            return true;
        }
    return false;
}

// One period of the wave at phase 0..1; noise draws from its own generator.
double WaveValue(Wave wave, double phase, uint32_t& noise) {
    switch (wave) {
    case Wave::Sine:
        return std::sin(2.0 * std::numbers::pi * phase);
    case Wave::Square:
        return phase < 0.5 ? 1.0 : -1.0;
    case Wave::Triangle:
        // Rises from -1 at phase 0 to 1 at phase 0.5 and falls back to -1; at 0.25 and 0.75 it is
        // 0.
        return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    case Wave::Saw:
        return 2.0 * phase - 1.0;
    case Wave::Noise:
        // Ignores the phase, so a noise note's frequency has no effect. The unsigned product wraps
        // at 32 bits, which the generator depends on.
        noise = noise * 1664525u + 1013904223u;
        // The upper 24 bits, 0 to 16777215, are scaled to the range from -1 to just below 1.
        return static_cast<double>(noise >> 8) / 8388608.0 - 1.0;
    }
    return 0.0;
}

// A straight rise over the attack and a straight fall over the release. With an attack of 0.01, a
// release of 0.1 and a duration of 1, the gain is 0.5 at t = 0.005 and again at t = 0.95. When a
// short note has both at once, the lower gain counts. Times of 0 skip their branch and so avoid
// dividing by zero.
double Envelope(const Note& note, double t) {
    double gain = 1.0;
    if (note.attack > 0.0 && t < note.attack)
        gain = t / note.attack;
    const double left = note.duration - t;
    if (note.release > 0.0 && left < note.release)
        gain = std::min(gain, std::max(0.0, left / note.release));
    return gain;
}

// A note of the current wave and envelope; the caller sets its time and pitch.
Note NoteOf(Wave wave, double attack, double release, double amplitude) {
    Note note;
    note.wave = wave;
    note.attack = attack;
    note.release = release;
    note.amplitude = amplitude;
    return note;
}

bool Finite(double value) {
    return std::isfinite(value);
}

// Keeps the promises Render needs: a start that is not negative, since it becomes an unsigned
// index, and a duration above 0, since it is a divisor. Values that are not finite are tested for
// by name because comparisons with NaN are false and would let it through.
bool CheckNote(const Note& note, std::string& message) {
    if (!Finite(note.start) || !Finite(note.duration) || note.start < 0.0 || note.duration <= 0.0 ||
        note.start + note.duration > MAX_LENGTH) {
        message = "start and duration must lie within 0 to 600 seconds";
        return false;
    }
    if (!Finite(note.frequency) || !Finite(note.end_frequency) || note.frequency < 0.0 || note.end_frequency < 0.0) {
        message = "frequencies must not be negative";
        return false;
    }
    if (!Finite(note.amplitude) || note.amplitude < 0.0 || note.amplitude > 1.0) {
        message = "amplitude must lie within 0 to 1";
        return false;
    }
    return true;
}

void PutU16(std::string& out, uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// The low half goes first, so the four bytes come out in little-endian order as WAV requires.
void PutU32(std::string& out, uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

} // namespace

bool NoteFrequency(const std::string& name, double& frequency) {
    static const int SEMITONES[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        return false;
    // The table begins at A, as the letters do, but counts from C, where an octave begins.
    int semitone = SEMITONES[name[0] - 'A'];
    size_t at = 1;
    if (name[at] == '#' || name[at] == 'b') {
        // The result may leave 0 to 11: Cb4 gives -1, which the sum below turns into the pitch of
        // B3.
        semitone += name[at] == '#' ? 1 : -1;
        ++at;
    }
    // Exactly one octave digit must be left. The length is tested first, so a name that ends after
    // its accidental is refused without reading past it.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8')
        return false;
    const int octave = name[at] - '0';
    // Semitones above A4, which is 440 Hz. A4 gives 0 + 9 - 9 = 0; C4 gives 0 + 0 - 9 = -9 and so
    // about 261.63 Hz.
    const int from_a4 = (octave - 4) * 12 + semitone - 9;
    frequency = 440.0 * std::pow(2.0, from_a4 / 12.0);
    return true;
}

// Reads line by line and stops at the first error, leaving sound partly filled. The settings start
// with defaults and affect only the notes on later lines, while rate, volume and tail belong to
// the whole sound and may stand anywhere.
bool ParseSoundText(const std::string& text, SoundDescription& sound, std::string& error) {
    sound = SoundDescription();
    Wave wave = Wave::Sine;
    double attack = 0.005;
    double release = 0.05;
    double tempo = 120.0;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        // Keeps the point as the decimal sign for these reads, whatever global locale is set.
        words.imbue(std::locale::classic());
        std::string keyword;
        if (!(words >> keyword))
            continue;
        // Returns false itself, so a statement can set the message and leave in one step.
        const auto fail = [&](const std::string& message) {
            error = "line " + std::to_string(number) + ": " + message;
            return false;
        };
        std::string message;
        if (keyword == "rate") {
            if (!(words >> sound.rate) || sound.rate < 8000 || sound.rate > MAX_RATE)
                return fail("rate must lie within 8000 to 96000");
        } else if (keyword == "volume") {
            // The range is written as a negated "inside" test, which refuses NaN as well.
            if (!(words >> sound.volume) || !(sound.volume >= 0.0 && sound.volume <= 1.0))
                return fail("volume must lie within 0 to 1");
        } else if (keyword == "tail") {
            if (!(words >> sound.tail) || !(sound.tail >= 0.0 && sound.tail <= MAX_LENGTH))
                return fail("tail must lie within 0 to 600 seconds");
        } else if (keyword == "wave") {
            std::string name;
            if (!(words >> name) || !ParseWave(name, wave))
                return fail("unknown wave \"" + name + "\"");
        } else if (keyword == "envelope") {
            if (!(words >> attack >> release) || !(attack >= 0.0 && attack <= 10.0) ||
                !(release >= 0.0 && release <= 10.0))
                return fail("envelope takes an attack and a release within 0 to 10 seconds");
        } else if (keyword == "tone") {
            Note note = NoteOf(wave, attack, release, 0.5);
            if (!(words >> note.start >> note.duration >> note.frequency))
                return fail("tone takes a start, a duration and a frequency");
            // Without an end frequency the tone keeps its pitch. An amplitude can be given only
            // after an end frequency; without one it stays at the 0.5 set above.
            note.end_frequency = note.frequency;
            if (words >> note.end_frequency)
                words >> note.amplitude;
            if (!CheckNote(note, message))
                return fail(message);
            sound.notes.push_back(note);
        } else if (keyword == "tempo") {
            if (!(words >> tempo) || !(tempo >= 10.0 && tempo <= 1000.0))
                return fail("tempo must lie within 10 to 1000 beats per minute");
        } else if (keyword == "melody") {
            double beat = 0.0;
            double amplitude = 0.0;
            // The amplitude's range is not tested here; CheckNote tests it with each note.
            if (!(words >> beat >> amplitude) || !(beat >= 0.0))
                return fail("melody takes a start beat and an amplitude, then notes");
            // The start beat is counted from the beginning of the sound at the current tempo: at
            // 120 a beat lasts 0.5 seconds, so beat 4 is at 2 seconds, whatever tempo came before.
            const double seconds_per_beat = 60.0 / tempo;
            std::string item;
            while (words >> item) {
                const size_t colon = item.find(':');
                double beats = 0.0;
                if (colon == std::string::npos || std::sscanf(item.c_str() + colon + 1, "%lf", &beats) != 1 ||
                    !(beats > 0.0))
                    return fail("a melody note is <name>:<beats>, not \"" + item + "\"");
                const std::string name = item.substr(0, colon);
                if (name != "-") {
                    Note note = NoteOf(wave, attack, release, amplitude);
                    note.start = beat * seconds_per_beat;
                    note.duration = beats * seconds_per_beat;
                    if (!NoteFrequency(name, note.frequency))
                        return fail("unknown note \"" + name + "\"");
                    note.end_frequency = note.frequency;
                    if (!CheckNote(note, message))
                        return fail(message);
                    sound.notes.push_back(note);
                }
                // Notes and rests both move the beat on; for a rest this is all that happens.
                beat += beats;
            }
        } else {
            return fail("unknown statement \"" + keyword + "\"");
        }
    }
    if (sound.notes.empty()) {
        error = "no notes";
        return false;
    }
    return true;
}

// Adds all notes into one buffer of doubles and converts at the end, so notes may overlap and be
// listed in any order.
std::vector<int16_t> Render(const SoundDescription& sound) {
    double length = 0.0;
    for (const Note& note : sound.notes)
        length = std::max(length, note.start + note.duration);
    // The last note's end and the tail are each at most 600 seconds, hence the cap of 1200. A
    // sound ending at 1 second with a tail of 0.5 has 33075 samples at rate 22050.
    length = std::min(length + sound.tail, MAX_LENGTH + MAX_LENGTH);
    const size_t count = static_cast<size_t>(std::ceil(length * sound.rate));
    std::vector<double> mix(count, 0.0);
    // The fixed seed makes the same description give the same noise on each run. The notes share
    // the generator, so adding a noise note changes the noise of those listed after it.
    uint32_t noise = 0x12345678u;
    for (const Note& note : sound.notes) {
        const size_t first = static_cast<size_t>(note.start * sound.rate);
        const size_t frames = static_cast<size_t>(note.duration * sound.rate);
        double phase = 0.0;
        for (size_t i = 0; i < frames && first + i < count; ++i) {
            const double t = static_cast<double>(i) / sound.rate;
            // The frequency moves in a straight line: from 400 to 800 over 2 seconds it is 500 at
            // t = 0.5.
            const double glide = note.frequency + (note.end_frequency - note.frequency) * (t / note.duration);
            mix[first + i] += note.amplitude * Envelope(note, t) * WaveValue(note.wave, phase, noise);
            // The phase is summed step by step rather than computed from frequency times t, so the
            // wave stays continuous while the pitch glides. Taking off the whole part keeps it in
            // the 0 to 1 range WaveValue expects.
            phase += glide / sound.rate;
            phase -= std::floor(phase);
        }
    }
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i) {
        // Overlapping notes can add up to more than 1. The clamp cuts the peaks, and without it
        // the value could exceed what 16 bits hold.
        const double value = std::clamp(mix[i] * sound.volume, -1.0, 1.0);
        samples[i] = static_cast<int16_t>(std::lround(value * 32767.0));
    }
    return samples;
}

std::string WavBytes(const std::vector<int16_t>& samples, int rate) {
    // Two bytes a sample. Even 1200 seconds at rate 96000 make 230400000 bytes, which fits the
    // 32-bit size fields.
    const uint32_t data_size = static_cast<uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + data_size);
    out += "RIFF";
    // The size of all that follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for
    // the data chunk's header, then the samples.
    PutU32(out, 36 + data_size);
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, 1); // PCM
    PutU16(out, 1); // one channel
    PutU32(out, static_cast<uint32_t>(rate));
    // Bytes per second, then below it bytes per frame and bits per sample. All three follow from
    // 16-bit mono and must change together with the sample format.
    PutU32(out, static_cast<uint32_t>(rate) * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    out += "data";
    PutU32(out, data_size);
    for (const int16_t sample : samples)
        PutU16(out, static_cast<uint16_t>(sample));
    return out;
}

bool OggBytes(const std::vector<int16_t>& samples, int rate, float quality, std::string& bytes) {
    bytes.clear();
    vorbis_info info;
    vorbis_info_init(&info);
    // The info needs clearing even when the encoder refuses the settings.
    if (vorbis_encode_init_vbr(&info, 1, rate, quality) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The stream's serial number is fixed; with a single stream in the file nothing else needs
    // telling apart.
    ogg_stream_init(&stream, 1);

    ogg_page page;
    const auto put_page = [&] {
        bytes.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
        bytes.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    };
    ogg_packet header, header_comment, header_code;
    vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &header_comment);
    ogg_stream_packetin(&stream, &header_code);
    // Flushing forces the three header packets out, so that the audio begins on a page of its own
    // as Vorbis in Ogg requires.
    while (ogg_stream_flush(&stream, &page) != 0)
        put_page();

    constexpr size_t CHUNK = 1024;
    size_t done = 0;
    bool end = false;
    while (!end) {
        // Becomes 0 once all samples are handed over, or at once when there are none. The encoder
        // is then told of the end by a write of 0 samples, and the loop runs until the page marked
        // as the last has been stored.
        const size_t chunk = std::min(CHUNK, samples.size() - done);
        if (chunk > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(chunk));
            for (size_t i = 0; i < chunk; ++i)
                buffer[0][i] = static_cast<float>(samples[done + i]) / 32768.0f;
            vorbis_analysis_wrote(&dsp, static_cast<int>(chunk));
            done += chunk;
        } else {
            vorbis_analysis_wrote(&dsp, 0);
        }
        // The encoder gives out a block only when it has enough samples, so a pass may yield none,
        // or several.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // The packet is left out here because it comes from the bitrate calls that follow.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                // Gives a page only when enough packets have gathered or the stream has ended; the
                // others wait in the stream.
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    put_page();
                    end = ogg_page_eos(&page) != 0;
                }
            }
        }
    }
    // The info is cleared last, since the encoder state set up from it refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}

bool WriteSoundFile(const SoundDescription& sound, const std::string& path, std::string& error) {
    const std::vector<int16_t> samples = Render(sound);
    std::string bytes;
    // The length test comes first because a shorter path would make the start position wrap. The
    // match is exact, and a path with another ending gets WAV bytes.
    const bool ogg = path.size() >= 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
    if (!ogg) {
        bytes = WavBytes(samples, sound.rate);
    } else if (!OggBytes(samples, sound.rate, OGG_QUALITY, bytes)) {
        error = "the Vorbis encoder refuses rate " + std::to_string(sound.rate);
        return false;
    }
    return toolio::WriteOutputFile(path, bytes, error);
}

} // namespace soundsynth
