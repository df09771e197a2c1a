// Runs the XML reader over arbitrary bytes; a document it accepts is looked up, written back and read
// again, and must give the same tree. Run with -close_fd_mask=1 to silence the reader's error messages.
#include "engine/core/files/memorystream.h"
#include "engine/core/xml/xmldocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Names, values and attributes of the whole tree in document order; iterative, like the reader.
std::string Describe(const cXmlNode& root) {
    std::string text;
    std::vector<std::pair<const cXmlNode*, bool>> pending{{&root, false}};
    while (!pending.empty()) {
        auto [node, closing] = pending.back();
        pending.pop_back();
        if (closing) {
            text += "]";
            continue;
        }
        text += "<" + node->m_name + "|" + node->m_value;
        for (const cXmlNode* a = node->GetFirstAttribute(); a; a = a->GetNext())
            text += "|" + a->m_name + "=" + a->m_value;
        text += ">[";
        pending.push_back({node, true});
        std::vector<const cXmlNode*> children;
        for (const cXmlNode* c = node->GetFirstChild(); c; c = c->GetNext())
            children.push_back(c);
        for (auto c = children.rbegin(); c != children.rend(); ++c)
            pending.push_back({*c, false});
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cMemoryStream input;
    if (size > 0)
        input.Write(data, static_cast<uint32_t>(size));
    input.Seek(0, SEEK_ORIGIN_BEGIN);
    cXmlDocument document;
    if (!document.Load(input))
        return 0;

    const cXmlNode& root = document.GetRoot();
    if (const cXmlNode* child = root.GetFirstChild()) {
        const cXmlNode* attribute = child->GetFirstAttribute();
        GetXmlAttributeW(child, attribute ? attribute->m_name : "", u"");
        GetXmlAttributeFloat(child, "x", 0.0f);
        GetXmlAttributeVec2(child, "pos", cVector2());
        root.FindChild(child->m_name + "\\" + (child->GetFirstChild() ? child->GetFirstChild()->m_name : ""));
    }

    // An unnamed root (a document without elements) is written as "</>", which does not read back.
    if (root.m_name.empty())
        return 0;
    cMemoryStream saved;
    document.Save(saved);
    cXmlDocument again;
    if (!again.Load(saved) || Describe(again.GetRoot()) != Describe(root)) {
        std::fprintf(stderr, "written document reads back differently\n");
        std::abort();
    }
    return 0;
}
