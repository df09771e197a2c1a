/*
 * Builds a tree of text tables for one language and answers lookups in it. Build fetches the
 * hero's built-in phrases first, because ParseLocations copies them into each table it opens
 * before reading the file's own entries. Phrases and tooltips stay with their location, while
 * inventory texts from any depth share one map.
 */
#include "game/Sources/texts/locationtexts.h"

#include "engine/core/languagemanager.h"
#include "engine/core/log/logger.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/core/xml/xmlresource.h"
#include "gui/include/guitexttable.h"

namespace {

LocationTexts* g_location_texts = nullptr;

constexpr const char* HERO = "hero";

} // namespace

LocationTextTable LocationTextTable::GetChild(const std::string& name) const {
    const auto found = m_children.find(name);
    return found != m_children.end() ? found->second : LocationTextTable();
}

std::vector<Phrase>& LocationTextTable::GetPhraseList(const std::string& key) {
    return m_phrases[key];
}

std::u16string& LocationTextTable::GetTooltip(const std::string& name) {
    return m_tooltips[name];
}

LocationTexts* LocationTexts::Instance() {
    return GetSingleton(g_location_texts);
}

LocationTexts* LocationTexts::CreateInstance(const std::string& language, const TextLookup& texts) {
    LocationTexts* instance = CreateSingleton(g_location_texts);
    if (instance)
        instance->Build(language, texts);
    return instance;
}

LocationTexts* LocationTexts::CreateInstance(const GUITextTable& texts) {
    // The lambda holds texts by reference, which is enough because Build uses the lookup only
    // during this call and does not store it.
    return CreateInstance(cLanguageManager::Instance()->GetCurrentCode(),
                          [&texts](const std::string& id) { return texts.GetText(id); });
}

LocationTexts::LocationTexts() = default;

LocationTexts::~LocationTexts() {
    if (g_location_texts == this)
        g_location_texts = nullptr;
}

void LocationTexts::Build(const std::string& language, const TextLookup& texts) {
    // Calling an empty std::function would throw, so without a lookup the phrases keep their
    // speaker and get an empty text.
    const auto hero = [&](const char* id) { return Phrase{HERO, texts ? texts(id) : std::u16string()}; };
    m_all_done = hero("all_done");
    m_ispy_hint = hero("ispy3");
    m_ispy_hint1 = hero("ispy5");
    m_ispy_hint2 = hero("ispy_begin");
    m_diary_hint = hero("journal_begin");
    const char* const wrong_use_ids[] = {"abort01", "abort02", "abort03", "abort04", "abort05"};
    // The loop runs to the size of m_wrong_use, so the id list above must have an entry for each
    // of its elements.
    for (size_t i = 0; i < m_wrong_use.size(); ++i)
        m_wrong_use[i] = hero(wrong_use_ids[i]);

    const std::string name = "levels\\text\\" + language + "\\locations";
    cXmlResource* file = cResourceManager::Instance()->GetXml(name);
    if (!file)
        return;
    // A document that does not parse reads as an empty one (the XML reader reports it).
    if (!ParseLocations(file->m_document.GetRoot(), m_root_table)) {
        QV_LOG_ERROR("%s: locations nest deeper than %d levels; the file is not read", name.c_str(), MAX_DEPTH);
        // Parsing stopped midway and left part of the file in the tables. Both maps are emptied so
        // that no half-read content is served; the root's built-in phrases go as well.
        m_root_table = LocationTextTable();
        m_inventory.clear();
    }
    ReleaseResource(file);
}

bool LocationTexts::ParseLocations(const cXmlNode& element, LocationTextTable& table, int depth) {
    // Pointers to the members, whose phrases are copied into the table below. Build must have
    // filled them before the first call, or the tables receive empty phrases.
    const std::pair<const char*, const Phrase*> built_in[] = {
        {"no_hint_text", &m_all_done},   {"ispy_hint", &m_ispy_hint},     {"ispy_hint1", &m_ispy_hint1},
        {"ispy_hint2", &m_ispy_hint2},   {"diary_hint", &m_diary_hint},   {"wrong_use1", &m_wrong_use[0]},
        {"wrong_use2", &m_wrong_use[1]}, {"wrong_use3", &m_wrong_use[2]}, {"wrong_use4", &m_wrong_use[3]},
        {"wrong_use5", &m_wrong_use[4]}};
    for (const auto& [key, phrase] : built_in)
        table.m_phrases[key].push_back(*phrase);

    for (const cXmlNode* child = element.GetFirstChild(); child; child = child->GetNext()) {
        const std::string name = GetXmlAttribute(child, "name", "");
        if (child->m_name == "location") {
            // The root is read at depth 0, so a location on level 64 is still read, and one inside
            // it fails the test. The false then passes up through every caller and ends the whole
            // parse, which also bounds the recursion.
            if (depth >= MAX_DEPTH || !ParseLocations(*child, table.m_children[name], depth + 1))
                return false;
        } else if (child->m_name == "hint") {
            std::vector<Phrase>& phrases = table.m_phrases[name];
            // Drops the built-in phrase or an earlier hint under the same key, so the file's
            // sequence replaces it instead of following it. A hint without lines leaves the key
            // present with an empty sequence.
            phrases.clear();
            for (const cXmlNode* line = child->GetFirstChild(); line; line = line->GetNext())
                phrases.push_back({GetXmlAttribute(line, "type", ""), GetXmlAttributeW(line, "text", u"")});
        } else if (child->m_name == "tooltip") {
            table.m_tooltips[name] = GetXmlAttributeW(child, "text", u"");
        } else if (child->m_name == "inventory") {
            // Not kept per location: when two locations name the same item, the later one in
            // document order wins.
            m_inventory[name] = GetXmlAttributeW(child, "text", u"");
        }
    }
    return true;
}

std::vector<Phrase> LocationTexts::GetPhrases(const std::string& section, const std::string& key) const {
    // Only the root's direct children are searched. A nested location is not found by its own name
    // here; its table is reached through its parent's m_children.
    const auto location = m_root_table.m_children.find(section);
    if (location == m_root_table.m_children.end())
        return {};
    const auto phrases = location->second.m_phrases.find(key);
    return phrases != location->second.m_phrases.end() ? phrases->second : std::vector<Phrase>();
}

std::u16string LocationTexts::GetInventoryText(const std::string& name) const {
    const auto found = m_inventory.find(name);
    return found != m_inventory.end() ? found->second : std::u16string();
}
