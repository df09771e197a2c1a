// Benchmark helper: content built in memory rather than read from the sample data: a form from the text
// of its resource list, a vertex of a flat model.
#pragma once

#include "engine/core/files/memorystream.h"
#include "engine/core/xml/xmldocument.h"
#include "gui/include/guiformresource.h"
#include "tools/modellist/modellistwriter.h"

#include <memory>
#include <string>

namespace bench_content {

// The form that the first resource of a list's text describes, read by the reader and the form's own
// description reader; null when the text is no such list.
inline std::unique_ptr<cGUIFormResource> FormOfText(const std::string& text, const std::string& name) {
    cMemoryStream stream;
    stream.Write(text.data(), static_cast<uint32_t>(text.size()));
    stream.Seek(0, SEEK_ORIGIN_BEGIN);
    cXmlDocument document;
    if (!document.Parse(stream) || !document.GetRoot().GetFirstChild())
        return nullptr;
    auto form = std::make_unique<cGUIFormResource>(name, cResourceSource());
    form->LoadDescription(*document.GetRoot().GetFirstChild());
    return form;
}

// A vertex of a model in the z = 0 plane, facing the camera.
inline MorphVertex FlatVertex(float x, float y, float u, float v) {
    MorphVertex vertex;
    vertex.position = {x, y, 0};
    vertex.normal = {0, 0, -1};
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

} // namespace bench_content
