// cXmlResource: type "xml", a parsed XML document. Unload keeps the document; the next load parses the
// source again.
#pragma once

#include "engine/core/typedresource.h"
#include "engine/core/xmldocument.h"

class cXmlResource : public cTypedResource<cXmlResource> {
public:
    static constexpr const char* TYPE_NAME = "xml";

    cXmlResource(const std::string& name, const cResourceSource& source);

    // Parses the whole source; false only when the source cannot be read. A document that does not
    // parse leaves the root empty and still counts as loaded.
    bool Load() override;
    bool Unload() override { return true; }

    cXmlDocument m_document;
};
