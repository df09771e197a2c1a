// scriptc: compiles a location script description into a "cnf" file.
//   scriptc <source> <output.cnf> [<listing>]
// The listing gives every node's index, the number a saved game stores as the script position. The
// outputs are written both or neither.
#include "engine/core/xml/xml.h"
#include "tools/scriptc/scriptcompiler.h"
#include "tools/toolio/toolio.h"

#include <cstdio>

namespace {

const char USAGE[] = "usage: scriptc <source> <output.cnf> [<listing>]\n";
const char HELP[] =
    "Compiles a location script into the .cnf file the game reads, with an optional listing of its nodes\n"
    "(each node's index is the number a saved game stores). The text form, one node a line, children\n"
    "indented deeper than their parent with spaces, \"#\" starts a comment:\n"
    "  onload\n"
    "      enable key door\n"
    "  click\n"
    "      [key] addinventory key:2\n"
    "A line is an optional key in brackets (the result of the parent it answers), the command, then its\n"
    "parameters: words or quoted texts, each optionally followed by \":\" and a count. A source that starts\n"
    "with \"<\" is read as XML: \"node\" elements with the attributes \"type\" and \"key\", holding \"param\"\n"
    "elements (\"text\", \"count\") and their child nodes.\n";

} // namespace

int main(int argc, char** argv) {
    // A code of zero or more ends the run with that exit code; a negative one lets the compile go
    // on with the arguments below.
    if (const int code = toolio::AnswerCommandLine(argc, argv, 3, 4, USAGE, HELP); code >= 0)
        return code;
    std::string source;
    std::string error;
    if (!toolio::HasExtension(argv[2], {".cnf"}, error) || !toolio::ReadSourceFile(argv[1], source, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Slot 0 holds the cnf from the start; the listing joins it only after a successful compile,
    // so one WriteOutputFiles call gets everything there is to write.
    toolio::OutputFiles outputs(1);
    outputs[0].first = argv[2];
    std::string listing;
    std::vector<std::string> errors;
    std::string xml_messages;
    std::vector<std::string> warnings;
    bool compiled = false;
    {
        // The inner block ends the capture before xml_messages is read below.
        cXmlMessageCapture capture(xml_messages);
        compiled = scriptc::CompileScript(source, outputs[0].second, listing, errors, argv[1], &warnings);
    }
    // Warnings do not change the exit code. CompileScript adds them after its checks have passed,
    // so a failed compile prints errors alone.
    for (const std::string& message : warnings)
        std::fprintf(stderr, "%s\n", message.c_str());
    if (!compiled) {
        // The XML reader's own message ("line N: what") says where the document breaks.
        int line = 0;
        const std::string first = xml_messages.substr(0, xml_messages.find('\n'));
        if (std::sscanf(first.c_str(), "line %d: ", &line) == 1)
            std::fprintf(stderr, "%s\n", toolio::At(argv[1], line, first.substr(first.find(": ") + 2)).c_str());
        else
            for (const std::string& message : errors)
                std::fprintf(stderr, "%s\n", message.c_str());
        return 1;
    }
    // The listing was made by the compile in either case; it is kept only when a third argument
    // names a file for it.
    if (argc == 4)
        outputs.emplace_back(argv[3], listing);
    if (!toolio::WriteOutputFiles(outputs, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
