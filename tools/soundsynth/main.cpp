// soundsynth: renders a sound description into a WAV or Ogg Vorbis file (by the output's extension).
//   soundsynth <description.txt> <output.wav|output.ogg>
#include "tools/soundsynth/soundsynth.h"
#include "tools/toolio/toolio.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <description> <output.wav|output.ogg>\n", argv[0]);
        return 2;
    }
    std::string text;
    std::string error;
    if (!toolio::ReadSourceFile(argv[1], text, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    soundsynth::SoundDescription sound;
    if (!soundsynth::ParseSoundText(text, sound, error)) {
        std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], error.c_str());
        return 1;
    }
    if (!soundsynth::WriteSoundFile(sound, argv[2], error)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    return 0;
}
