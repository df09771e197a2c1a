/*
 * Reads the journal's comics file into a map from page number to the comics to replay.
 */
#include "game/Sources/journal/journalcomics.h"

#include "engine/core/resources/resourcemanager.h"
#include "engine/core/xml/xmlnode.h"
#include "engine/core/xml/xmlresource.h"

#include <cstdlib>

int JournalComicsPage(const std::string& name) {
    if (name.size() <= JOURNAL_COMICS_PREFIX)
        return 0;
    // A rest that doesn't start with a number also gives 0.
    return std::atoi(name.c_str() + JOURNAL_COMICS_PREFIX);
}

JournalComics ReadJournalComics(const cXmlNode& root) {
    JournalComics pages;
    for (const cXmlNode* page = root.GetFirstChild(); page; page = page->GetNext()) {
        int number = 0;
        std::vector<std::string> comics;
        // Walks all attributes because "comics" may occur several times in one element, and their
        // order is the replay order.
        for (const cXmlNode* attribute = page->GetFirstAttribute(); attribute; attribute = attribute->GetNext()) {
            if (attribute->m_name == "name")
                number = JournalComicsPage(attribute->m_value);
            else if (attribute->m_name == "comics")
                comics.push_back(attribute->m_value);
        }
        pages[number] = std::move(comics);
    }
    return pages;
}

JournalComics LoadJournalComics() {
    cXmlResource* file = cResourceManager::Instance()->GetXml(JOURNAL_COMICS_RESOURCE);
    if (!file)
        return {};
    JournalComics pages = ReadJournalComics(file->m_document.GetRoot());
    // Released only after reading; the map holds its own strings and outlives the document.
    ReleaseResourceRef(file);
    return pages;
}
