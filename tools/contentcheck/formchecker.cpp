/*
 * Walks the registered forms and reports element types, models, texts and fonts that the rest of
 * the content does not back up. Run first fills two lookup tables, the creatable types from the
 * element factory and the font ids per language from the start-up document, then descends each
 * form's element tree. CheckElement reads both tables, so they must be complete before the first
 * form is walked. Findings go to the shared ContentIndex, which also supplies documents and source
 * lines.
 */
#include "tools/contentcheck/formchecker.h"

#include "engine/core/textconv.h"
#include "engine/core/xml/xmldocument.h"
#include "gui/include/guielementfactory.h"
#include "gui/include/guiformresource.h"
#include "gui/include/guitextresource.h"

#include <cctype>
#include <cstdlib>
#include <vector>

namespace contentcheck {

void FormChecker::Run() {
    // The factory the game builds forms with; the singletons go with the index.
    for (const auto& [type, creator] : GUIElementFactory::Instance()->m_creators)
        m_types.insert(type);
    ReadFontTables();
    std::vector<const cGUIFormResource*> forms;
    for (const auto& [name, resource] : cGUIFormResource::Registry())
        forms.push_back(static_cast<const cGUIFormResource*>(resource));
    for (const cGUIFormResource* form : forms) {
        // One Origin serves the whole form and is passed on by reference, so the line search moves
        // forward from element to element instead of starting again at the top of the form.
        Origin at = m_index.Inside(form->GetName(), "<form");
        for (const FormElementDescriptor& element : form->m_root.children)
            CheckElement(*form, element, at);
    }
}

void FormChecker::ReadFontTables() {
    const cXmlNode* init = m_index.Document("game_init\\game_init");
    // Without the start-up document the loop does not run, m_font_ids stays empty and no font_id
    // is reported.
    for (const cXmlNode* block = init ? init->GetFirstChild() : nullptr; block; block = block->GetNext()) {
        if (block->m_name != "lang")
            continue;
        // The entry is made even when the block holds no select, so such a language counts as
        // lacking every font. Two blocks of one name share a set.
        std::set<int>& ids = m_font_ids[GetXmlAttribute(block, "name", "")];
        for (const cXmlNode* select = block->GetFirstChild(); select; select = select->GetNext())
            if (select->m_name == "select")
                ids.insert(std::atoi(GetXmlAttribute(select, "id", "-1").c_str()));
    }
}

void FormChecker::CheckElement(const cGUIFormResource& form, const FormElementDescriptor& element, Origin& at) {
    // The element's line: the next that names it.
    if (at.line > 0)
        at.line = m_index.LineOf(at.file, "\"" + element.name + "\"", at.line);
    const std::string what = "element \"" + element.name + "\"";
    if (!m_types.count(element.type))
        m_index.Error(at, what + ": the type <" + element.type + "> is none the game makes; it is not built");
    for (const auto& [attribute, value] : element.attributes) {
        if (IsFormModelAttribute(attribute) && !form.HasModel(value)) {
            // Keeps what follows the last backslash: "menu\button" gives "button". Without a
            // backslash, npos + 1 wraps to 0 and the whole value stays.
            const std::string model = value.substr(value.rfind('\\') + 1);
            m_index.Error(at, what + ": " + attribute + " \"" + model + "\" is no model of the form " + form.GetName());
        } else if (attribute == "text_id" && !value.empty()) {
            const std::string id = ToLowerCopy(value);
            std::string missing;
            for (const std::string& language : m_index.m_languages) {
                // A language with no registered text table is passed over, not counted as missing
                // the text.
                const auto table = cGUITextResource::Registry().find(language);
                if (table != cGUITextResource::Registry().end() &&
                    !static_cast<const cGUITextResource*>(table->second)->m_texts.count(id))
                    missing += (missing.empty() ? "\"" : ", \"") + language + "\"";
            }
            if (!missing.empty())
                m_index.Error(at, what + ": text_id \"" + value + "\" is not in the " + missing +
                                      " texts; the element shows nothing");
        } else if (attribute == "font_id") {
            const int id = std::atoi(value.c_str());
            // Gathers the languages into one quoted list, such as "en", "de", so an attribute
            // gives one message however many tables lack the font.
            std::string missing;
            for (const auto& [language, ids] : m_font_ids)
                if (!ids.count(id))
                    missing += (missing.empty() ? "\"" : ", \"") + language + "\"";
            if (!missing.empty())
                m_index.Error(at, what + ": font_id \"" + value + "\" is not in the " + missing +
                                      " font table of game_init/game_init.xml");
        }
    }
    for (const FormElementDescriptor& child : element.children)
        CheckElement(form, child, at);
}

} // namespace contentcheck
