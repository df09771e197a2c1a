/*
 * Stores GUI texts by id, once in a flat map over all sections and once per section. Both maps are
 * filled from XML or from a compiled stream, which holds the flat map, then the section count,
 * then each section's name and map. A failed read of the stream empties both, so a partly read
 * table is never kept.
 */
#include "gui/include/guitextresource.h"

#include "engine/core/files/memorystream.h"
#include "engine/core/files/serialize.h"
#include "engine/core/log/logger.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/core/textconv.h"
#include "engine/core/xml/xmldocument.h"

namespace {

// An entry takes at least its two lengths.
constexpr uint32_t MIN_ENTRY_SIZE = 8;

bool WriteTextMap(const cTextMap& texts, cStream& out) {
    bool ok = WriteU32(static_cast<uint32_t>(texts.size()), out);
    // With ok tested last, the remaining entries are still written after a failure, and the result
    // stays false.
    for (const auto& [id, text] : texts)
        ok = WriteString(id, out) && WriteWideString(text, out) && ok;
    return ok;
}

// A failure can leave the entries read so far in the map; ReadCompiledTexts() clears or drops
// them.
bool ReadTextMap(cStream& in, cTextMap& texts) {
    texts.clear();
    uint32_t count = 0;
    if (!ReadCount(count, MIN_ENTRY_SIZE, in))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        std::string id;
        std::u16string text;
        if (!ReadString(id, in) || !ReadWideString(text, in))
            return false;
        texts.emplace(std::move(id), std::move(text));
    }
    return true;
}

} // namespace

bool WriteCompiledTexts(const cTextMap& texts, const cTextSectionMap& sections, cStream& out) {
    bool ok = WriteTextMap(texts, out) && WriteU32(static_cast<uint32_t>(sections.size()), out);
    for (const auto& [name, section] : sections)
        ok = WriteString(name, out) && WriteTextMap(section, out) && ok;
    return ok;
}

bool ReadCompiledTexts(cStream& in, cTextMap& texts, cTextSectionMap& sections) {
    sections.clear();
    uint32_t count = 0;
    // The entry minimum fits sections too: a name length and an entry count also take 8 bytes.
    bool ok = ReadTextMap(in, texts) && ReadCount(count, MIN_ENTRY_SIZE, in);
    for (uint32_t i = 0; ok && i < count; ++i) {
        std::string name;
        cTextMap section;
        ok = ReadString(name, in) && ReadTextMap(in, section);
        if (ok)
            sections.emplace(std::move(name), std::move(section));
    }
    if (!ok) {
        texts.clear();
        sections.clear();
    }
    return ok;
}

void cGUITextResource::RegisterType() {
    if (cResourceManager* manager = cResourceManager::Instance())
        manager->RegisterType(TYPE_NAME, &cGUITextResource::Create);
}

cGUITextResource::cGUITextResource(const std::string& name, const cResourceSource& source)
    : cTypedResource(name, source) {}

cGUITextResource::~cGUITextResource() {
    m_texts.clear();
    m_sections.clear();
}

bool cGUITextResource::Load() {
    // Without a compiled source the texts already in the maps are kept, and the load succeeds.
    if (m_source.IsEmpty())
        return true;
    return ReadSource();
}

bool cGUITextResource::ReadSource() {
    // Marks the attempt, not its success, so WriteData() does not repeat a failed read.
    m_source_read = true;
    cMemoryStream data;
    if (!m_source.ReadAll(data) || !ReadCompiledTexts(data, m_texts, m_sections)) {
        m_texts.clear();
        m_sections.clear();
        QV_LOG_ERROR("Incorrect \"%s\" text table", GetName());
        return false;
    }
    return true;
}

void cGUITextResource::WriteData(cStream& out) {
    // A table from a pack that was never referenced has not read its texts yet.
    if (!m_source.IsEmpty() && !m_source_read)
        ReadSource();
    WriteCompiledTexts(m_texts, m_sections, out);
}

void cGUITextResource::LoadDescription(const cXmlNode& element) {
    for (const cXmlNode* section = element.GetFirstChild(); section; section = section->GetNext()) {
        if (section->m_name != "section")
            continue;
        // Names and ids are stored in lower case, so "Menu" and "menu" share one section. Sections
        // of the same name are merged, and one without texts still gets an entry.
        cTextMap& texts = m_sections[ToLowerCopy(GetXmlAttribute(section, "name", ""))];
        for (const cXmlNode* entry = section->GetFirstChild(); entry; entry = entry->GetNext()) {
            if (entry->m_name != "text")
                continue;
            const std::string id = ToLowerCopy(GetXmlAttribute(entry, "id", "id"));
            const std::u16string text = GetXmlAttributeW(entry, "text", u"");
            // The last text of an id wins in the flat map, while each section keeps its own. If
            // "ok" is "Yes" in the section "menu" and "Fine" in a later section "game",
            // m_texts["ok"] is "Fine" and m_sections["menu"]["ok"] remains "Yes".
            m_texts[id] = text;
            texts[id] = text;
        }
    }
}

cGUITextResource* cResourceManager::GetText(const std::string& name) {
    return Get<cGUITextResource>(name);
}
