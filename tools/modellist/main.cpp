// modellist: writes a model-list file from a text description.
//   modellist <description.txt> <output.mlf>
#include "tools/modellist/modellisttext.h"

#include "tools/toolio/toolio.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <description> <output.mlf>\n", argv[0]);
        return 2;
    }
    std::string text;
    std::string error;
    if (!toolio::ReadSourceFile(argv[1], text, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    ModelListDescription model;
    if (!ParseModelListText(text, model, error, argv[1])) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!WriteModelListFile(model, argv[2])) {
        std::fprintf(stderr, "%s: the description does not fit its flags, or it cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
