/*
 * Turns a stream into an XML tree, writes the tree back as indented text, and offers attribute
 * lookup and handler dispatch over its nodes. Load buffers the stream for Parse, which moves the
 * reader's result into the root; Save walks that root through WriteNode. The attribute getters
 * take a null node and give the fallback when the attribute is absent.
 */
#include "engine/core/xmldocument.h"

#include "engine/core/memorystream.h"
#include "engine/core/textconv.h"
#include "engine/core/xml.h"

#include <cstdio>
#include <cstdlib>

namespace {

const char XML_DECLARATION[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

bool WriteText(cStream& stream, const std::string& text) {
    // Empty text succeeds without a write; otherwise a short write counts as failure.
    return text.empty() || stream.Write(text.data(), static_cast<uint32_t>(text.size())) == text.size();
}

} // namespace

cXmlDocument::cXmlDocument() : m_root("default") {}

cXmlDocument::cXmlDocument(const std::string& root_name) : m_root(root_name) {}

cXmlDocument::cXmlDocument(cStream& stream) {
    Load(stream);
}

bool cXmlDocument::Load(cStream& stream) {
    cMemoryStream memory;
    memory.ReadAllFrom(stream);
    return Parse(memory);
}

bool cXmlDocument::Parse(cMemoryStream& stream) {
    // Cleared before reading, so a failed parse leaves a root with only its name.
    m_root.Clear();
    m_root.m_value.clear();
    Xml reader(stream);
    cXmlNode* parsed = reader.Parse();
    if (!parsed)
        return false;
    // The root is a member, not a pointer, so contents are exchanged and the reader's node is
    // deleted holding the old ones.
    m_root.Swap(*parsed);
    delete parsed;
    return true;
}

bool cXmlDocument::Save(cStream& stream) const {
    stream.SetSize(0);
    stream.Seek(0, SEEK_ORIGIN_BEGIN);
    const bool declared = WriteText(stream, XML_DECLARATION);
    // WriteNode stands before the && so that the tree is written even if the declaration failed.
    return WriteNode(m_root, std::string(), stream) && declared;
}

// Recurses one tab deeper per level: a root a with an empty child b gives <a>, then <b/> after a
// tab, then </a>, each on its own line.
bool cXmlDocument::WriteNode(const cXmlNode& node, const std::string& indent, cStream& stream) {
    std::string text = indent + "<" + node.m_name;
    for (const cXmlNode* attribute = node.m_first_attribute; attribute; attribute = attribute->m_next)
        text += " " + attribute->m_name + "=\"" + attribute->m_value + "\"";
    if (!node.m_first_child && node.m_value.empty())
        return WriteText(stream, text + "/>");
    text += ">" + node.m_value;
    bool ok = WriteText(stream, text);
    const std::string child_indent = indent + "\t";
    for (const cXmlNode* child = node.m_first_child; child; child = child->m_next) {
        // The write comes before && ok, so an earlier failure is remembered but skips nothing.
        ok = WriteText(stream, "\n") && ok;
        ok = WriteNode(*child, child_indent, stream) && ok;
    }
    if (node.m_first_child)
        return WriteText(stream, "\n" + indent + "</" + node.m_name + ">") && ok;
    // Without children the closing tag follows the value directly, as in <a>text</a>.
    return WriteText(stream, "</" + node.m_name + ">") && ok;
}

std::string GetXmlAttribute(const cXmlNode* node, const std::string& name, const std::string& fallback) {
    const cXmlNode* attribute = node ? node->FindAttribute(name) : nullptr;
    return attribute ? attribute->m_value : fallback;
}

std::u16string GetXmlAttributeW(const cXmlNode* node, const std::string& name, const std::u16string& fallback) {
    const cXmlNode* attribute = node ? node->FindAttribute(name) : nullptr;
    return attribute ? Utf8ToWide(attribute->m_value) : fallback;
}

float GetXmlAttributeFloat(const cXmlNode* node, const std::string& name, float fallback) {
    const cXmlNode* attribute = node ? node->FindAttribute(name) : nullptr;
    // A value that is not a number gives 0, not the fallback.
    return attribute ? static_cast<float>(std::atof(attribute->m_value.c_str())) : fallback;
}

cVector2 GetXmlAttributeVec2(const cXmlNode* node, const std::string& name, const cVector2& fallback) {
    const cXmlNode* attribute = node ? node->FindAttribute(name) : nullptr;
    cVector2 result = fallback;
    // Parts that do not parse keep the fallback: "3" sets x and leaves y.
    if (attribute)
        std::sscanf(attribute->m_value.c_str(), "%f %f", &result.x, &result.y);
    return result;
}

void RegisterXmlHandler(cXmlHandlerMap& handlers, const std::string& name, const cDelegatePtr& handler) {
    // A second handler for the same name replaces the first.
    handlers[name] = handler;
}

void DispatchXmlNode(const cXmlHandlerMap& handlers, cXmlNode* element) {
    if (!element)
        return;
    const auto found = handlers.find(element->m_name);
    if (found != handlers.end())
        InvokeDelegate(found->second, reinterpret_cast<uintptr_t>(element));
}

void DispatchXmlSiblings(const cXmlHandlerMap& handlers, cXmlNode* element) {
    // The next link is read after the handler returns, so a handler must keep its element alive
    // and linked.
    for (; element; element = element->m_next)
        DispatchXmlNode(handlers, element);
}

void DispatchXmlDocument(const cXmlHandlerMap& handlers, cXmlDocument& document) {
    DispatchXmlSiblings(handlers, document.m_root.m_first_child);
}
