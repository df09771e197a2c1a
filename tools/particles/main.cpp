// particles: writes a particle-system file from a text description.
//   particles <description.txt> <output.psf>
#include "tools/particles/particlewriter.h"

#include "tools/toolio/toolio.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <description> <output.psf>\n", argv[0]);
        return 2;
    }
    std::string text;
    std::string error;
    if (!toolio::ReadSourceFile(argv[1], text, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    ParticleFileDescription file;
    if (!ParseParticleSystemText(text, file, error, argv[1])) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!WriteParticleSystemFile(file, argv[2])) {
        std::fprintf(stderr, "%s: version has no layout, or it cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
