// modellist: writes a model-list file from a text description.
//   modellist <description> <output.mlf>
#include "engine/core/files/memorystream.h"
#include "tools/modellist/modellisttext.h"
#include "tools/toolio/toolio.h"

#include <cstdio>

namespace {

// Kept apart from HELP because AnswerCommandLine takes the two as separate arguments.
const char USAGE[] = "usage: modellist <description> <output.mlf>\n";
const char HELP[] = "Writes a model-list file (.mlf) from a text description: one record a line, \"#\" starts a\n"
                    "comment, numbers in C notation:\n"
                    "  flags 0x9                       the flags word (0xA: a static mesh with frames)\n"
                    "  frames <count> <base frame>     the frame block (animated flags only)\n"
                    "  vertexcount <n>                 the vertex count, when it does not follow from the vertices\n"
                    "  index <i> <i> ...               triangle indices, any number a line\n"
                    "  vertex u v nx ny nz px py pz    a vertex (with frames: every frame's vertices in turn)\n"
                    "  box minx miny minz maxx maxy maxz   a frame's box\n"
                    "  bone, bonekey, skinvertex, transformkey   skinned and transformed models\n"
                    "Models of the sample game are in GUI units (1024 x 768, y up).\n";

} // namespace

int main(int argc, char** argv) {
    // A code of 0 or more means the command line has been dealt with and is the exit code; a
    // negative one lets the work begin.
    if (const int code = toolio::AnswerCommandLine(argc, argv, 3, 3, USAGE, HELP); code >= 0)
        return code;
    std::string text;
    std::string error;
    ModelListDescription model;
    int last_record = 0;
    // The order matters: each step runs only if the one before it succeeded, so error holds the
    // message of the first failure, and a wrong output extension is refused before the description
    // is read.
    if (!toolio::HasExtension(argv[2], {".mlf"}, error) || !toolio::ReadSourceFile(argv[1], text, error) ||
        !ParseModelListText(text, model, error, argv[1], &last_record)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // The whole model is built in memory first, so a description that does not fit its flags ends
    // the program before the output file is written.
    cMemoryStream bytes;
    // WriteModelList gives no message of its own, so the error is worded here and placed at
    // last_record, which the parser filled in.
    if (!WriteModelList(model, bytes)) {
        // Most often the description stops short: named where it ends.
        std::fprintf(stderr, "%s\n",
                     toolio::At(argv[1], last_record,
                                "the records end here and do not fit the flags (an index past the vertices, a frame "
                                "without its vertices or box, or a block the flags do not ask for)")
                         .c_str());
        return 1;
    }
    // Built from a begin and end pointer, so zero bytes in the binary data do not cut it short.
    if (!toolio::WriteOutputFile(argv[2], std::string(bytes.GetData(), bytes.GetData() + bytes.GetSize()), error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
