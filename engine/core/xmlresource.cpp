/*
 * Fills a memory stream from the resource's source and has the document parse it; only the read
 * decides success.
 */
#include "engine/core/xmlresource.h"

#include "engine/core/memorystream.h"

cXmlResource::cXmlResource(const std::string& name, const cResourceSource& source)
    : cTypedResource(name, source), m_document("default") {}

bool cXmlResource::Load() {
    cMemoryStream text;
    if (!m_source.ReadAll(text))
        return false;
    m_document.Parse(text);
    return true;
}
