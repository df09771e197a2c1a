// scriptc: compiles a location script description into a "cnf" file.
//   scriptc <source> <output.cnf> [<listing.txt>]
// The listing gives every node's index, the number a saved game stores as the script position.
#include "tools/scriptc/scriptcompiler.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s <source> <output.cnf> [<listing.txt>]\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read\n", argv[1]);
        return 1;
    }
    std::stringstream source;
    source << in.rdbuf();

    std::string cnf;
    std::string listing;
    std::vector<std::string> errors;
    if (!scriptc::CompileScript(source.str(), cnf, listing, errors)) {
        for (const std::string& error : errors)
            std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out.write(cnf.data(), static_cast<std::streamsize>(cnf.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return 1;
    }
    if (argc == 4) {
        std::ofstream list(argv[3], std::ios::binary);
        list << listing;
        if (!list.flush()) {
            std::fprintf(stderr, "%s: cannot write\n", argv[3]);
            return 1;
        }
    }
    return 0;
}
