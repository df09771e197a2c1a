/*
 * Checks that the game's languages agree with each other and with the registered resources, and
 * reports through the shared ContentIndex. Run makes three passes: the "lang" blocks of the
 * start-up document against the resource registries, the text tables against the union of their
 * ids, and the location texts against the hint types and the other languages' location texts. A
 * pass returns nothing and hands nothing to the next; its findings go to the index as errors with
 * a file and line.
 */
#include "tools/contentcheck/textchecker.h"

#include "engine/core/xml/xmldocument.h"
#include "engine/core/xml/xmlresource.h"
#include "gui/include/guifontresource.h"
#include "gui/include/guitextresource.h"

#include <map>
#include <vector>

namespace contentcheck {

namespace {

const char* const GAME_INIT = "game_init\\game_init";
const char* const HINT_TYPES = "levels\\text\\hint_types";

std::string LocationTexts(const std::string& language) {
    return "levels\\text\\" + language + "\\locations";
}

// The location element of a path of location names ("location_1", "location_1/drawer").
const cXmlNode* LocationAt(const cXmlNode* root, const std::string& path) {
    // Goes down one name at a time: "location_1/drawer" looks up characters 0 to 9, then "drawer"
    // from character 11 inside the element just found. A null root or an unknown name gives null.
    const cXmlNode* node = root;
    size_t start = 0;
    while (node && start <= path.size()) {
        const size_t end = path.find('/', start);
        node = Child(node, "location", path.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return node;
}

} // namespace

void TextChecker::Run() {
    CheckLanguages();
    CheckTextTables();
    CheckPhrases();
}

void TextChecker::CheckLanguages() {
    const cXmlNode* init = m_index.Document(GAME_INIT);
    // Only this pass ends here; Run still goes on to the tables and phrases.
    if (!init) {
        m_index.Error(m_index.OriginOf(GAME_INIT), "no start-up document game_init\\game_init.xml");
        return;
    }
    for (const cXmlNode* block = init->GetFirstChild(); block; block = block->GetNext()) {
        if (block->m_name != "lang")
            continue;
        const std::string language = GetXmlAttribute(block, "name", "");
        const Origin at = m_index.m_language_origins[language];
        if (!cGUITextResource::Registry().count(language))
            m_index.Error(at,
                          "language \"" + language + "\" has no text table (a \"text\" resource \"" + language + "\")");
        if (!cXmlResource::Registry().count(LocationTexts(language)))
            m_index.Error(at, "language \"" + language + "\" has no location texts (levels/text/" + language +
                                  "/locations.xml)");
        for (const cXmlNode* select = block->GetFirstChild(); select; select = select->GetNext()) {
            const std::string font = GetXmlAttribute(select, "name", "");
            // The line search is given the language's own line to start from, since several
            // languages can name the same font.
            if (select->m_name == "select" && !cGUIFontResource::Registry().count(font))
                m_index.Error({at.file, m_index.LineOf(at.file, "\"" + font + "\"", at.line)},
                              "no font \"" + font + "\"");
        }
    }
}

void TextChecker::CheckTextTables() {
    // Every id of any table in every table.
    std::map<std::string, std::string> first_holder; // id -> the language that holds it first
    // Runs parallel to m_languages: a language without a table keeps a null entry, so index i
    // means the same language in both.
    std::vector<cGUITextResource*> tables;
    for (const std::string& language : m_index.m_languages) {
        const auto found = cGUITextResource::Registry().find(language);
        tables.push_back(found == cGUITextResource::Registry().end() ? nullptr
                                                                     : static_cast<cGUITextResource*>(found->second));
        // emplace leaves an existing entry alone, so the first listed language with the id stays
        // its holder.
        if (tables.back())
            for (const auto& [id, text] : tables.back()->m_texts)
                first_holder.emplace(id, language);
    }
    for (size_t i = 0; i < tables.size(); ++i) {
        if (!tables[i])
            continue;
        const std::string& language = m_index.m_languages[i];
        for (const auto& [id, holder] : first_holder) {
            // A missing id has no line in this language's table, so its error points into the
            // holder's; an empty text is reported in its own table.
            const auto text = tables[i]->m_texts.find(id);
            if (text == tables[i]->m_texts.end())
                m_index.Error(m_index.Inside(holder, "\"" + id + "\""),
                              "text \"" + id + "\" has no \"" + language + "\" text");
            else if (text->second.empty())
                m_index.Error(m_index.Inside(language, "\"" + id + "\""), "text \"" + id + "\" is empty");
        }
    }
}

void TextChecker::CheckPhrases() {
    const cXmlNode* types = m_index.Document(HINT_TYPES);
    // With no list of types, every phrase would be reported as having an unknown one.
    if (!types)
        return;
    // Every child of the root is a speaker type, whatever its tag, as the hint window reads them.
    for (const cXmlNode* type = types->GetFirstChild(); type; type = type->GetNext())
        m_hint_types.insert(GetXmlAttribute(type, "name", ""));
    for (const std::string& language : m_index.m_languages) {
        const cXmlNode* root = m_index.Document(LocationTexts(language));
        if (!root)
            continue;
        const Origin file = m_index.OriginOf(LocationTexts(language));
        // Passed by reference through the whole file: each search starts where the last one ended,
        // so a hint name used again in a later location gets its own line. This needs the elements
        // visited in document order.
        int line = 1;
        for (const cXmlNode* location = root->GetFirstChild(); location; location = location->GetNext())
            if (location->m_name == "location")
                CheckLocationPhrases(language, *location, GetXmlAttribute(location, "name", ""), file, line);
    }
}

void TextChecker::CheckLocationPhrases(const std::string& language, const cXmlNode& location, const std::string& path,
                                       const Origin& file, int& line) {
    const std::string name = GetXmlAttribute(&location, "name", "");
    line = m_index.LineOf(file.file, "name=\"" + name + "\"", line);
    for (const cXmlNode* child = location.GetFirstChild(); child; child = child->GetNext()) {
        if (child->m_name == "location") {
            // The path grows by one name per level, in the form that LocationAt splits again.
            CheckLocationPhrases(language, *child, path + "/" + GetXmlAttribute(child, "name", ""), file, line);
            continue;
        }
        if (child->m_name != "hint")
            continue;
        const std::string hint = GetXmlAttribute(child, "name", "");
        line = m_index.LineOf(file.file, "name=\"" + hint + "\"", line);
        // line moves on through the phrases, while errors about the hint itself belong at its
        // start.
        const int hint_line = line;
        int phrases = 0;
        for (const cXmlNode* phrase = child->GetFirstChild(); phrase; phrase = phrase->GetNext()) {
            if (phrase->m_name != "phrase")
                continue;
            ++phrases;
            line = m_index.LineOf(file.file, "<phrase", line);
            const std::string type = GetXmlAttribute(phrase, "type", "");
            if (!m_hint_types.count(type))
                m_index.Error({file.file, line}, "phrase of the hint \"" + hint + "\": the type \"" + type +
                                                     "\" is none of levels/text/hint_types.xml; the game shows "
                                                     "nothing for it");
            // Steps past this phrase, or the next search would stop at it again.
            line += 1;
        }
        if (phrases == 0)
            m_index.Error({file.file, hint_line}, "the \"" + language + "\" hint \"" + hint + "\" of " + name +
                                                      " has no phrase: the hero says nothing");
        // The other languages hold the hint too.
        for (const std::string& other : m_index.m_languages) {
            if (other == language)
                continue;
            const cXmlNode* same = LocationAt(m_index.Document(LocationTexts(other)), path);
            // A location the other language lacks altogether gives no error here. CheckPhrases
            // gives each language its turn, so a hint missing on either side of a shared location
            // is found from the other.
            if (same && !Child(same, "hint", hint))
                m_index.Error({file.file, hint_line},
                              "the hint \"" + hint + "\" of " + name + " has no \"" + other + "\" phrases");
        }
    }
}

} // namespace contentcheck
