/*
 * Reads the character records into a map and hands out pointers into it. CreateInstance makes the
 * singleton and fills it through Build, and Find then only looks up.
 */
#include "game/Sources/texts/characterdatabase.h"

#include "engine/core/resources/resourcemanager.h"
#include "engine/core/xml/xmlresource.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

CharacterDatabase* g_character_database = nullptr;

constexpr const char* CHARACTERS_RESOURCE = "game_data\\characters";

// A decimal integer as atoi reads it (leading digits, 0 without any), held to the range of int.
int ReadNumber(const cXmlNode* element, const char* name) {
    // strtol stops at the limits of long and clamp narrows the result to int, so "3000000000"
    // gives 2147483647 whether long has 32 or 64 bits.
    const long value = std::strtol(GetXmlAttribute(element, name, "").c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

} // namespace

CharacterDatabase* CharacterDatabase::Instance() {
    return GetSingleton(g_character_database);
}

CharacterDatabase* CharacterDatabase::Existing() {
    return g_character_database;
}

CharacterDatabase* CharacterDatabase::CreateInstance() {
    CharacterDatabase* instance = CreateSingleton(g_character_database);
    if (instance)
        instance->Build();
    return instance;
}

CharacterDatabase::CharacterDatabase() = default;

CharacterDatabase::~CharacterDatabase() {
    m_characters.clear();
    // Only the registered object clears the pointer; destroying a separately constructed database
    // leaves the singleton in place.
    if (g_character_database == this)
        g_character_database = nullptr;
}

void CharacterDatabase::Build() {
    cXmlResource* file = cResourceManager::Instance()->GetXml(CHARACTERS_RESOURCE);
    // On a fresh instance a missing document leaves the map empty, and Find returns null for every
    // name.
    if (!file)
        return;
    const cXmlNode& root = file->m_document.GetRoot();
    for (const cXmlNode* character = root.GetFirstChild(); character; character = character->GetNext()) {
        CharacterRecord record;
        // Both lists are optional and stay empty when their element is missing. Their children are
        // taken whatever the element name.
        if (const cXmlNode* animations = character->FindChild("animations"))
            for (const cXmlNode* a = animations->GetFirstChild(); a; a = a->GetNext())
                record.m_animations.push_back({GetXmlAttribute(a, "name", ""), ReadNumber(a, "probability")});
        if (const cXmlNode* textures = character->FindChild("textures"))
            for (const cXmlNode* t = textures->GetFirstChild(); t; t = t->GetNext())
                record.m_textures.push_back({GetXmlAttribute(t, "shader", ""), ReadNumber(t, "frame_count")});
        // A repeated name replaces the whole earlier record; the lists are not merged.
        m_characters[GetXmlAttribute(character, "name", "")] = std::move(record);
    }
    ReleaseResource(file);
}

const CharacterRecord* CharacterDatabase::Find(const std::string& name) const {
    const auto found = m_characters.find(name);
    // The pointer leads into the map itself and stays valid while that entry exists, even when
    // other characters are added.
    return found != m_characters.end() ? &found->second : nullptr;
}
