// FormChecker: every element of a form is of a type the GUI's element factory makes, the models it names are
// models of its form, its texts ("text_id") are in every language's text table and its fonts ("font_id") in
// every language's font table of the start-up.
#pragma once

#include "tools/contentcheck/contentindex.h"

#include <map>
#include <set>
#include <string>

class cGUIFormResource;
struct FormElementDescriptor;

namespace contentcheck {

class FormChecker {
public:
    explicit FormChecker(ContentIndex& index) : m_index(index) {}

    void Run();

private:
    void ReadFontTables();
    void CheckElement(const cGUIFormResource& form, const FormElementDescriptor& element, Origin& at);

    ContentIndex& m_index;
    std::set<std::string> m_types;
    std::map<std::string, std::set<int>> m_font_ids; // language -> the font ids its table holds
};

} // namespace contentcheck
