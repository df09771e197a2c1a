/*
 * Parses a stream into a tree under an embedded root, writes a tree back as indented text, and
 * offers attribute lookups and element dispatch over the result. Loading ends in ParseWith, which
 * empties the old root before the reader fills it. Saving first measures the nesting depth, then
 * WriteTree appends text to a buffer that cXmlOutput passes on to the stream in pieces. Depth
 * check and writer both follow the child, next and parent links or a heap stack, so deep trees
 * cost no call stack. Dispatch looks up each element's name in a handler map.
 */
#include "engine/core/xml/xmldocument.h"

#include "engine/core/files/memorystream.h"
#include "engine/core/textconv.h"
#include "engine/core/xml/xml.h"

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

const char XML_DECLARATION[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Gathers the output in one buffer and hands it to the stream in large pieces.
class cXmlOutput {
public:
    // The reserve leaves room beyond one piece, because Pass tests the size only after text has
    // been appended.
    explicit cXmlOutput(cStream& stream) : m_stream(stream) { m_buffer.reserve(PIECE + 4096); }

    std::string& Buffer() { return m_buffer; }
    void Pass() {
        if (m_buffer.size() >= PIECE)
            Write();
    }
    // Writes what is left; false when any write fell short.
    bool Finish() {
        // Nothing is flushed on destruction, so a writer must end with Finish or lose the last
        // partial piece.
        Write();
        return m_ok;
    }

private:
    static constexpr size_t PIECE = 64 * 1024;
    void Write() {
        if (m_buffer.empty())
            return;
        const auto size = static_cast<uint32_t>(m_buffer.size());
        // The write stands before m_ok in the condition, so later pieces are still attempted after
        // a short write, while one failure keeps m_ok false to the end.
        m_ok = m_stream.Write(m_buffer.data(), size) == size && m_ok;
        m_buffer.clear();
    }

    cStream& m_stream;
    std::string m_buffer;
    bool m_ok = true;
};

// The start tag of node, its value and, without children, its end; true when children follow.
bool WriteStart(const cXmlNode& node, const std::string& indent, std::string& out) {
    out += indent;
    out += '<';
    out += node.m_name;
    for (const cXmlNode* attribute = node.m_first_attribute; attribute; attribute = attribute->m_next) {
        // A value that holds a double quote goes between single quotes, so that it reads back.
        const cXmlText& value = attribute->m_value;
        const char quote = value.find('"') != std::string::npos && value.find('\'') == std::string::npos ? '\'' : '"';
        out += ' ';
        out += attribute->m_name;
        out += '=';
        out += quote;
        out += value;
        out += quote;
    }
    // An element with neither children nor text closes itself as <a/>; with text alone it becomes
    // <a>text</a> on one line.
    if (!node.m_first_child && node.m_value.empty()) {
        out += "/>";
        return false;
    }
    out += '>';
    out += node.m_value;
    // The end tag is left to the caller here, since it must follow the children.
    if (node.m_first_child)
        return true;
    out += "</";
    out += node.m_name;
    out += '>';
    return false;
}

// True when no element below top (at level 0) lies deeper than the reader reads; walks the
// tree along its links, without recursion.
bool WithinDepthLimit(const cXmlNode& top) {
    // Level of node below top. A chain of 256 elements under top passes; the 257th raises depth to
    // 257 and fails.
    int depth = 0;
    const cXmlNode* node = &top;
    for (;;) {
        if (node->m_first_child) {
            if (++depth > XML_MAX_DEPTH)
                return false;
            node = node->m_first_child;
            continue;
        }
        // Climbs from a finished branch to the nearest element with a following sibling. Stopping
        // at top keeps the walk from straying into top's own siblings.
        while (node != &top && !node->m_next) {
            node = node->m_parent;
            --depth;
        }
        if (node == &top)
            return true;
        node = node->m_next;
    }
}

// Refuses a tree the reader would refuse, before anything is written.
bool CheckDepth(const cXmlNode& top) {
    if (WithinDepthLimit(top))
        return true;
    XmlPrintf("Xml::Element %s holds elements nested deeper than %d levels; it is not written\n", top.m_name.c_str(),
              XML_MAX_DEPTH);
    return false;
}

// Writes node and everything below it, walking the tree without recursion.
void WriteTree(const cXmlNode& top, const std::string& indent, cXmlOutput& output) {
    // This reference stays valid across Pass, which clears the same string object rather than
    // replacing it.
    std::string& out = output.Buffer();
    std::string tabs = indent;
    std::vector<const cXmlNode*> open; // the elements whose children are being written
    const cXmlNode* node = &top;
    for (;;) {
        // For a holding b and c, the start of a is pushed and b is written one tab deeper; c
        // follows as b's next; then a is popped, the tab removed and </a> written on its own line.
        if (WriteStart(*node, tabs, out)) {
            open.push_back(node);
            tabs += '\t';
            node = node->m_first_child;
            out += '\n';
            continue;
        }
        for (;;) {
            output.Pass();
            // An empty stack means that top itself is finished. Testing this before m_next keeps
            // top's siblings out of the output.
            if (open.empty())
                return;
            if (node->m_next) {
                node = node->m_next;
                out += '\n';
                break;
            }
            node = open.back();
            open.pop_back();
            tabs.pop_back();
            out += '\n';
            out += tabs;
            out += "</";
            out += node->m_name;
            out += '>';
        }
    }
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
    // Passing the local copy as an rvalue lets the tree take over its block, so the bytes outlive
    // this function without being copied again.
    return Parse(std::move(memory));
}

bool cXmlDocument::Parse(cMemoryStream& stream) {
    Xml reader(stream);
    return ParseWith(reader);
}

bool cXmlDocument::Parse(cMemoryStream&& stream) {
    Xml reader(stream, Xml::TAKE_INPUT);
    return ParseWith(reader);
}

bool cXmlDocument::ParseWith(Xml& reader) {
    // Clear removes children and attributes only, so the value has to be emptied separately to
    // meet the reader's demand for an empty root.
    m_root.Clear();
    m_root.m_value.clear();
    // Read straight into the root; a failure empties it again and gives back its name.
    cXmlText name;
    name.swap(m_root.m_name);
    if (reader.Parse(m_root))
        return true;
    // A failed parse can leave elements and a new name in the root; the swap below discards that
    // name along with the local.
    m_root.Clear();
    m_root.m_value.clear();
    m_root.m_name.swap(name);
    return false;
}

bool cXmlDocument::Save(cStream& stream) const {
    if (!CheckDepth(m_root))
        return false;
    stream.SetSize(0);
    stream.Seek(0, SEEK_ORIGIN_BEGIN);
    cXmlOutput output(stream);
    output.Buffer() += XML_DECLARATION;
    WriteTree(m_root, std::string(), output);
    return output.Finish();
}

bool cXmlDocument::WriteNode(const cXmlNode& node, const std::string& indent, cStream& stream) {
    if (!CheckDepth(node))
        return false;
    // Unlike Save, this neither truncates nor seeks: the text goes in at the stream's current
    // position, without a declaration.
    cXmlOutput output(stream);
    WriteTree(node, indent, output);
    return output.Finish();
}

std::string GetXmlAttribute(const cXmlNode* node, const std::string& name, const std::string& fallback) {
    const cXmlNode* attribute = node ? node->FindAttribute(name) : nullptr;
    // The fallback stands for a missing attribute only; one that is present but empty gives an
    // empty string.
    return attribute ? attribute->m_value : fallback;
}

std::u16string GetXmlAttributeW(const cXmlNode* node, const std::string& name, const std::u16string& fallback) {
    const cXmlNode* attribute = node ? node->FindAttribute(name) : nullptr;
    return attribute ? Utf8ToWide(attribute->m_value) : fallback;
}

float GetXmlAttributeFloat(const cXmlNode* node, const std::string& name, float fallback) {
    const cXmlNode* attribute = node ? node->FindAttribute(name) : nullptr;
    // A present value that does not start with a number gives 0 rather than the fallback, as atof
    // does.
    return attribute ? static_cast<float>(std::atof(attribute->m_value.c_str())) : fallback;
}

cVector2 GetXmlAttributeVec2(const cXmlNode* node, const std::string& name, const cVector2& fallback) {
    const cXmlNode* attribute = node ? node->FindAttribute(name) : nullptr;
    // Starting from the fallback lets sscanf overwrite only what it converts: "3" with a fallback
    // of (1, 2) gives (3, 2).
    cVector2 result = fallback;
    if (attribute)
        std::sscanf(attribute->m_value.c_str(), "%f %f", &result.x, &result.y);
    return result;
}

void RegisterXmlHandler(cXmlHandlerMap& handlers, const std::string& name, const cDelegatePtr& handler) {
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
    // The next link is read after the handler returns, so a handler must not delete or unlink the
    // element it is given.
    for (; element; element = element->m_next)
        DispatchXmlNode(handlers, element);
}

void DispatchXmlDocument(const cXmlHandlerMap& handlers, cXmlDocument& document) {
    DispatchXmlSiblings(handlers, document.m_root.m_first_child);
}
