// contentcheck: checks the sample game's sources against what the content build made of them.
//   contentcheck <content folder> <program folder>
#include "tools/contentcheck/contentchecker.h"
#include "tools/toolio/toolio.h"

#include <cstdio>
#include <filesystem>

namespace {

const char USAGE[] = "usage: contentcheck <content folder> <program folder>\n";
// The adjacent literals join into one string, so each line carries its own line break. The text
// lists what the checkers report and has to change along with them.
const char HELP[] =
    "Reads the sources in <content folder>/{data,localization,fsdata} and the groups the content build made\n"
    "of them in <program folder> with the program's own readers, and prints every mistake as\n"
    "\"file:line: message\" at the source line to edit: documents that do not parse, two sources of one\n"
    "resource, models and pictures that scenes and forms name but that do not exist, model lists that do\n"
    "not read, pictures whose sides are not powers of two, texts missing in a language the start-up lists,\n"
    "form elements of unknown types or naming models, texts and fonts that do not exist, hints without\n"
    "phrases or of unknown speakers, stage entries (comics forms, town map routes) that do not exist, script\n"
    "names (objects, hints, locations, sounds, items, cards, journal pictures, mini-games) that the game does\n"
    "not have, and locations that open themselves or their own level. Content that nothing reaches (a\n"
    "close-up no script opens, a level the stage does not list) is a warning. Exits with 1 when it found a\n"
    "mistake or a folder is missing, or is not a folder of content groups.\n";

// The content folder as the messages name it: relative to the current folder when it lies below it.
std::string Shown(const std::string& folder) {
    // The error_code overloads report a failure through the variable instead of throwing, so a
    // path that cannot be resolved ends in the fallback below.
    std::error_code error;
    const std::filesystem::path relative = std::filesystem::relative(std::filesystem::absolute(folder, error),
                                                                     std::filesystem::current_path(error), error);
    // A first part of ".." means the folder lies outside the current one. From /work,
    // /work/game/content becomes game/content, while /other would become ../other and is shown as
    // it was typed.
    if (error || relative.empty() || *relative.begin() == "..")
        return folder;
    return relative.generic_string();
}

} // namespace

int main(int argc, char** argv) {
    // A code of 0 or more ends the program here. A negative one lets it go on to argv[1] and
    // argv[2].
    if (const int code = toolio::AnswerCommandLine(argc, argv, 3, 3, USAGE, HELP); code >= 0)
        return code;
    std::vector<std::string> warnings;
    const std::vector<std::string> errors = contentcheck::CheckContent(argv[1], argv[2], Shown(argv[1]), &warnings);
    for (const std::string& warning : warnings)
        std::fprintf(stderr, "%s\n", warning.c_str());
    for (const std::string& error : errors)
        std::fprintf(stderr, "%s\n", error.c_str());
    // Warnings are printed but do not count: a run with warnings alone still exits with 0.
    return errors.empty() ? 0 : 1;
}
