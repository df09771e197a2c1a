// scriptc: compiles a location script description into a "cnf" file.
//   scriptc <source> <output.cnf> [<listing.txt>]
// The listing gives every node's index, the number a saved game stores as the script position.
#include "tools/scriptc/scriptcompiler.h"
#include "tools/toolio/toolio.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s <source> <output.cnf> [<listing.txt>]\n", argv[0]);
        return 2;
    }
    std::string source;
    std::string error;
    if (!toolio::ReadSourceFile(argv[1], source, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::string cnf;
    std::string listing;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    const bool compiled = scriptc::CompileScript(source, cnf, listing, errors, argv[1], &warnings);
    for (const std::string& message : warnings)
        std::fprintf(stderr, "%s\n", message.c_str());
    if (!compiled) {
        for (const std::string& message : errors)
            std::fprintf(stderr, "%s\n", message.c_str());
        return 1;
    }
    if (!toolio::WriteOutputFile(argv[2], cnf, error) ||
        (argc == 4 && !toolio::WriteOutputFile(argv[3], listing, error))) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
