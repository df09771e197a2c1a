// LocationTexts: the localised texts that belong to places: the phrase sequences spoken in a location, the
// tooltips of its scene objects and the texts of the inventory items, read from the XML resource
// "levels\text\" + language code + "\locations". Tables nest like the locations: a top-level location's
// table lies in the root table, a child location's inside its parent's. Every table also holds the ten
// built-in phrases of the hero under their fixed keys, unless the file gives its own sequence there.
#pragma once

#include "engine/core/singleton.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

class cXmlNode;
class GUITextTable;

// One spoken line: the speaker (also the hint-window type that shows it) and the text.
struct Phrase {
    std::string m_type;
    std::u16string m_text;

    bool operator==(const Phrase&) const = default;
};

struct LocationTextTable {
    std::map<std::string, std::vector<Phrase>> m_phrases;
    std::map<std::string, std::u16string> m_tooltips;
    std::map<std::string, LocationTextTable> m_children;

    // A copy of the child table of that name, or an empty table.
    LocationTextTable GetChild(const std::string& name) const;
    // The phrase sequence of the key, made empty when missing.
    std::vector<Phrase>& GetPhraseList(const std::string& key);
    // The tooltip of the object, made empty when missing.
    std::u16string& GetTooltip(const std::string& name);
};

class LocationTexts : public cSingletonBase {
public:
    // The text of an id in the current language's GUI text table (empty when missing).
    using TextLookup = std::function<std::u16string(const std::string& id)>;

    static LocationTexts* Instance();
    // Builds the singleton for a language: the built-in phrases from the text lookup, then the tables.
    static LocationTexts* CreateInstance(const std::string& language, const TextLookup& texts);
    // The same for the current language (cLanguageManager) with the texts of its GUI text table.
    static LocationTexts* CreateInstance(const GUITextTable& texts);

    // Empty tables; CreateInstance fills them.
    LocationTexts();
    ~LocationTexts() override;

    // A copy of the phrase sequence under key in the top-level location named section; empty when either
    // is missing.
    std::vector<Phrase> GetPhrases(const std::string& section, const std::string& key) const;
    // The inventory text of an item, or an empty text.
    std::u16string GetInventoryText(const std::string& name) const;

    // The deepest nesting of "location" elements a file may have.
    static constexpr int MAX_DEPTH = 64;

    // Reads one location element, standing at depth below the root, into its table, the built-in phrases
    // first. False when a "location" element stands deeper than MAX_DEPTH.
    bool ParseLocations(const cXmlNode& element, LocationTextTable& table, int depth = 0);

    LocationTextTable m_root_table;
    Phrase m_all_done;
    Phrase m_ispy_hint;
    Phrase m_ispy_hint1;
    Phrase m_ispy_hint2;
    Phrase m_diary_hint;
    std::array<Phrase, 5> m_wrong_use;
    std::map<std::string, std::u16string> m_inventory;

private:
    void Build(const std::string& language, const TextLookup& texts);
};
