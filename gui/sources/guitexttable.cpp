/*
 * Looks up GUI strings in a text resource, by id alone or by section and id: ids are lowercased
 * first, section names are used as given, and no resource gives empty text.
 */
#include "gui/include/guitexttable.h"

#include "engine/core/textconv.h"
#include "gui/include/guitextresource.h"

cGUITextResource* GUITextTable::GetResource() const {
    return static_cast<cGUITextResource*>(m_resource);
}

std::u16string GUITextTable::GetText(const std::string& id) const {
    cGUITextResource* texts = GetResource();
    if (!texts)
        return {};
    return texts->m_texts[ToLowerCopy(id)];
}

std::u16string GUITextTable::GetSectionText(const std::string& section, const std::string& id) const {
    cGUITextResource* texts = GetResource();
    if (!texts)
        return {};
    return texts->m_sections[section][ToLowerCopy(id)];
}
