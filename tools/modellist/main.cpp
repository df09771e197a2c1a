// modellist: writes a model-list file from a text description.
//   modellist <description.txt> <output.mlf>
#include "tools/modellist/modellisttext.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <description> <output.mlf>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "%s: cannot open %s\n", argv[0], argv[1]);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    ModelListDescription model;
    std::string error;
    if (!ParseModelListText(text.str(), model, error)) {
        std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], error.c_str());
        return 1;
    }
    if (!WriteModelListFile(model, argv[2])) {
        std::fprintf(stderr, "%s: the description does not fit its flags, or %s cannot be written\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
