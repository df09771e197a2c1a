// cXmlDocument: an XML tree with an embedded root element, read with the program's own reader and
// written in a fixed layout; attribute getters with defaults; element dispatch to handlers.
#pragma once

#include "engine/core/delegate.h"
#include "engine/core/maths/vector2.h"
#include "engine/core/xml/xmlnode.h"

#include <map>
#include <string>

class cStream;
class cMemoryStream;
class Xml;

class cXmlDocument {
public:
    // Root named "default".
    cXmlDocument();
    explicit cXmlDocument(const std::string& root_name);
    // Root with an empty name, then Load(stream).
    explicit cXmlDocument(cStream& stream);
    virtual ~cXmlDocument() = default;
    cXmlDocument(const cXmlDocument&) = delete;
    cXmlDocument& operator=(const cXmlDocument&) = delete;

    // Copies the stream from its start into memory and parses it.
    bool Load(cStream& stream);
    // Replaces the tree; false on a syntax error, with the root emptied (its name kept).
    bool Parse(cMemoryStream& stream);
    // As Parse, reading the stream's bytes in place: the tree takes its block and the stream is left empty.
    bool Parse(cMemoryStream&& stream);
    // Truncates the stream, then writes the declaration and the root element; false when a write fell
    // short (a full disk), so that a writer can keep the old file. A tree nested deeper than the reader
    // reads (XML_MAX_DEPTH) is refused with a message before the stream is touched.
    bool Save(cStream& stream) const;
    // Writes one element and everything below it; false when a write fell short or the tree is too deep.
    static bool WriteNode(const cXmlNode& node, const std::string& indent, cStream& stream);

    cXmlNode& GetRoot() { return m_root; }
    const cXmlNode& GetRoot() const { return m_root; }

    cXmlNode m_root;

private:
    bool ParseWith(Xml& reader);
};

// Attribute getters; a null node gives the default.
std::string GetXmlAttribute(const cXmlNode* node, const std::string& name, const std::string& fallback);
std::u16string GetXmlAttributeW(const cXmlNode* node, const std::string& name, const std::u16string& fallback);
float GetXmlAttributeFloat(const cXmlNode* node, const std::string& name, float fallback);
// Two numbers "%f %f"; a component the value does not give keeps the default's.
cVector2 GetXmlAttributeVec2(const cXmlNode* node, const std::string& name, const cVector2& fallback);

// Element name -> handler; the handler receives the cXmlNode* as its argument.
using cXmlHandlerMap = std::map<std::string, cDelegatePtr>;

// Sets the handler for a name, replacing an earlier one.
void RegisterXmlHandler(cXmlHandlerMap& handlers, const std::string& name, const cDelegatePtr& handler);
// Invokes the handler of the element's name, when there is one.
void DispatchXmlNode(const cXmlHandlerMap& handlers, cXmlNode* element);
// DispatchXmlNode for the element and every following sibling.
void DispatchXmlSiblings(const cXmlHandlerMap& handlers, cXmlNode* element);
// DispatchXmlNode for every child of the root, in order.
void DispatchXmlDocument(const cXmlHandlerMap& handlers, cXmlDocument& document);
