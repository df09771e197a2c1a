/*
 * Runs the content checks one after another over one shared index and hands back the mistakes they
 * added to it. The checks run only when the index opens; otherwise the result holds just what
 * opening it found.
 */
#include "tools/contentcheck/contentchecker.h"

#include "tools/contentcheck/contentindex.h"
#include "tools/contentcheck/formchecker.h"
#include "tools/contentcheck/scenechecker.h"
#include "tools/contentcheck/scriptchecker.h"
#include "tools/contentcheck/stagechecker.h"
#include "tools/contentcheck/textchecker.h"

namespace contentcheck {

bool IsIgnoredSourceName(const std::string& name) {
    if (name.empty() || name[0] == '.' || name.back() == '~')
        return true;
    // The size test keeps a lone "#", whose first and last character are the same one, from
    // counting as a lock file.
    if (name.size() > 1 && name.front() == '#' && name.back() == '#')
        return true;
    for (const char* end : {".swp", ".swo", ".swx", ".bak", ".orig"})
        if (EndsWith(name, end))
            return true;
    return false;
}

std::vector<std::string> CheckContent(const std::string& content_dir, const std::string& program_dir,
                                      const std::string& shown_root, std::vector<std::string>* warnings) {
    ContentIndex index(content_dir, program_dir, shown_root);
    if (index.Open()) {
        SceneChecker(index).Run();
        FormChecker(index).Run();
        TextChecker(index).Run();
        StageChecker(index).Run();
        ScriptChecker(index).Run();
    }
    if (warnings)
        *warnings = index.Warnings();
    return index.Errors();
}

} // namespace contentcheck
