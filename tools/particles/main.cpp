// particles: writes a particle-system file from a text description.
//   particles <description> <output.psf>
#include "engine/core/files/memorystream.h"
#include "tools/particles/particlewriter.h"
#include "tools/toolio/toolio.h"

#include <cstdio>

namespace {

const char USAGE[] = "usage: particles <description> <output.psf>\n";
// The field names and number counts repeat the table in ParseParticleSystemText and must be
// changed along with it.
const char HELP[] = "Writes a particle-system file (.psf) from a text description: one field a line, \"#\" starts a\n"
                    "comment, numbers separated by blanks:\n"
                    "  version 205    pool 64    emission_time 2    interpolated <0|1>    spawn_shape <0|1|2>\n"
                    "  gravity <on> <gravity>    floor <on> <height> <bounce factor>    stop <kills> <minimum factor>\n"
                    "  emission|lifetime|lifetime_spread|size|speed|speed_spread|spin|spin_spread <6 numbers>\n"
                    "  direction|direction_spread <6 x 3 numbers>    colour <6 x 4 numbers>\n"
                    "  box <min x y z> <max x y z>\n"
                    "The six values of a key are its value over a particle's life, from birth to death.\n";

} // namespace

// Parses and encodes in memory before the output path is handed over for writing, so a bad
// description writes nothing. Returns 0 on success and 1 for a failed step.
int main(int argc, char** argv) {
    // An answer of 0 or more is the exit code. A negative one lets the program go on to read
    // argv[1] and argv[2].
    if (const int code = toolio::AnswerCommandLine(argc, argv, 3, 3, USAGE, HELP); code >= 0)
        return code;
    std::string text;
    std::string error;
    ParticleFileDescription file;
    // The steps stop at the first failure, so error holds that step's message. A wrong extension
    // is reported before the input is read.
    if (!toolio::HasExtension(argv[2], {".psf"}, error) || !toolio::ReadSourceFile(argv[1], text, error) ||
        !ParseParticleSystemText(text, file, error, argv[1])) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    cMemoryStream bytes;
    // WriteParticleSystem returns no message, so one is made up here.
    if (!WriteParticleSystem(file, bytes)) {
        std::fprintf(stderr, "%s: version %u has no layout\n", argv[1], file.version);
        return 1;
    }
    // Built from a pointer range, so zero bytes in the data do not cut the string short.
    if (!toolio::WriteOutputFile(argv[2], std::string(bytes.GetData(), bytes.GetData() + bytes.GetSize()), error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
