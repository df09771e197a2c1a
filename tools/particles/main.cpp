// particles: writes a particle-system file from a text description.
//   particles <description.txt> <output.psf>
#include "tools/particles/particlewriter.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <description> <output.psf>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "%s: cannot open %s\n", argv[0], argv[1]);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    ParticleFileDescription file;
    std::string error;
    if (!ParseParticleSystemText(text.str(), file, error)) {
        std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], error.c_str());
        return 1;
    }
    if (!WriteParticleSystemFile(file, argv[2])) {
        std::fprintf(stderr, "%s: version %u has no layout, or %s cannot be written\n", argv[0], file.version, argv[2]);
        return 1;
    }
    return 0;
}
