// Runs the XML reader over arbitrary bytes, then writes the tree back, reads that again and looks
// attributes and children up. Run with -close_fd_mask=1 to silence the reader's error messages.
#include "engine/core/memorystream.h"
#include "engine/core/xmldocument.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cMemoryStream input;
    if (size > 0)
        input.Write(data, static_cast<uint32_t>(size));
    input.Seek(0, SEEK_ORIGIN_BEGIN);
    cXmlDocument document;
    if (!document.Load(input))
        return 0;

    const cXmlNode& root = document.GetRoot();
    const cXmlNode* child = root.GetFirstChild();
    if (child) {
        GetXmlAttributeW(child, child->m_first_attribute ? child->m_first_attribute->m_name : "", u"");
        GetXmlAttributeFloat(child, "x", 0.0f);
        GetXmlAttributeVec2(child, "pos", cVector2());
        root.FindChild(child->m_name + "\\" + (child->GetFirstChild() ? child->GetFirstChild()->m_name : ""));
    }

    cMemoryStream saved;
    document.Save(saved);
    cXmlDocument again;
    again.Load(saved);
    return 0;
}
