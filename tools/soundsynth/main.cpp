// soundsynth: renders a sound description into a WAV or Ogg Vorbis file (by the output's extension).
//   soundsynth <description> <output.wav|output.ogg>
#include "tools/soundsynth/soundsynth.h"
#include "tools/toolio/toolio.h"

#include <cstdio>

namespace {

const char USAGE[] = "usage: soundsynth <description> <output.wav|output.ogg>\n";
const char HELP[] =
    "Renders a sound description into a 16-bit mono WAV or an Ogg Vorbis file. One statement a line,\n"
    "\"#\" starts a comment, times in seconds, frequencies in hertz:\n"
    "  rate 22050                 sample rate (default 22050)\n"
    "  volume 0.8                 master gain, 0 to 1 (default 1)\n"
    "  tail 0.2                   silence after the last note (default 0)\n"
    "  wave sine                  wave of the notes that follow: sine, square, triangle, saw, noise\n"
    "  envelope 0.01 0.1          attack and release of the notes that follow\n"
    "  tone <start> <duration> <frequency> [<end frequency> [<amplitude>]]\n"
    "  tempo 120                  beats per minute of the melodies that follow\n"
    "  melody <start beat> <amplitude> <note>:<beats> ...   notes such as C4, F#3, Bb5, or - for a rest\n";

} // namespace

int main(int argc, char** argv) {
    // A code of zero or more ends the run with that exit code; otherwise the render goes on.
    if (const int code = toolio::AnswerCommandLine(argc, argv, 3, 3, USAGE, HELP); code >= 0)
        return code;
    std::string text;
    std::string error;
    // The output's extension is tested first, so a wrong one is reported without reading the
    // description. WriteSoundFile later picks the format from the same extension.
    if (!toolio::HasExtension(argv[2], {".wav", ".ogg"}, error) || !toolio::ReadSourceFile(argv[1], text, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    soundsynth::SoundDescription sound;
    if (!soundsynth::ParseSoundText(text, sound, error)) {
        std::fprintf(stderr, "%s:%s\n", argv[1],
                     error.rfind("line ", 0) == 0 ? error.substr(5).c_str() : (" " + error).c_str());
        return 1;
    }
    // The parser's limits have been applied by now; what can still fail is the encoder or the
    // writing of the file.
    if (!soundsynth::WriteSoundFile(sound, argv[2], error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
