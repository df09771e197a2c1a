// cXmlResource: type "xml", a parsed XML document. Unload keeps the document; the next load parses the
// source again.
#pragma once

#include "engine/core/resources/typedresource.h"
#include "engine/core/xml/xmldocument.h"

class cXmlResource : public cTypedResource<cXmlResource> {
public:
    static constexpr const char* TYPE_NAME = "xml";

    cXmlResource(const std::string& name, const cResourceSource& source);

    // Parses the whole source; false only when the source cannot be read. A document that does not
    // parse leaves the root empty, still counts as loaded and is logged as an error with its file and line.
    bool Load() override;
    bool Unload() override { return true; }

    cXmlDocument m_document;
};

// An error entry for a document that does not parse: what it is, its name, its file (a pack entry when
// the path is empty) and the reader's first message ("line N: ...").
void LogXmlParseError(const char* what, const std::string& name, const std::string& path, const std::string& messages);
