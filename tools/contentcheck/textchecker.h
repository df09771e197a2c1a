// TextChecker: every language the start-up lists has its text table, its location texts and its fonts;
// the text tables hold the same ids, none empty; every hint of the location texts has its phrases in every
// language, each of a type that "levels\text\hint_types" lists.
#pragma once

#include "tools/contentcheck/contentindex.h"

#include <set>
#include <string>

namespace contentcheck {

class TextChecker {
public:
    explicit TextChecker(ContentIndex& index) : m_index(index) {}

    void Run();

private:
    void CheckLanguages();
    void CheckTextTables();
    void CheckPhrases();
    // The hints of one language's location (and of its close-ups), with their phrases.
    void CheckLocationPhrases(const std::string& language, const cXmlNode& location, const std::string& path,
                              const Origin& file, int& line);

    ContentIndex& m_index;
    std::set<std::string> m_hint_types;
};

} // namespace contentcheck
