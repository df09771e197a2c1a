// soundsynth: renders a sound description into a WAV or Ogg Vorbis file (by the output's extension).
//   soundsynth <description.txt> <output.wav|output.ogg>
#include "tools/soundsynth/soundsynth.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <description> <output.wav|output.ogg>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot open %s\n", argv[0], argv[1]);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    soundsynth::SoundDescription sound;
    std::string error;
    if (!soundsynth::ParseSoundText(text.str(), sound, error)) {
        std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], error.c_str());
        return 1;
    }
    if (!soundsynth::WriteSoundFile(sound, argv[2], error)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    return 0;
}
