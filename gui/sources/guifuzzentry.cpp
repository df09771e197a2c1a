#include "gui/sources/guifuzzentry.h"

#include "engine/core/files/memorystream.h"
#include "engine/core/fuzzentry.h"
#include "engine/core/xml/xmldocument.h"
#include "gui/include/guifontdataresource.h"
#include "gui/include/guiformresource.h"
#include "gui/include/guitextresource.h"
#include "gui/include/sceneresource.h"

#include <cstdlib>
#include <cstring>

int FuzzGlyphFileReader(const uint8_t* data, size_t size) {
    cMemoryStream in;
    FillFuzzStream(in, data, size);
    GUIGlyphMap glyphs;
    ReadGlyphFile(in, "fuzz", glyphs);
    GUIGlyphMap held = {{'A', GUIGlyph{'A', 0.0f, 0.0f, 0.5f, 0.5f, 1.0f}}};
    in.Seek(0, SEEK_ORIGIN_BEGIN);
    ReadGlyphFile(in, "fuzz", held);
    if (held.at('A').advance != 1.0f)
        std::abort(); // a glyph already in the map was replaced
    return 0;
}

int FuzzTextTableReader(const uint8_t* data, size_t size) {
    cMemoryStream in;
    FillFuzzStream(in, data, size);
    cTextMap texts;
    cTextSectionMap sections;
    if (!ReadCompiledTexts(in, texts, sections))
        return 0;
    cMemoryStream written;
    WriteCompiledTexts(texts, sections, written);
    written.Seek(0, SEEK_ORIGIN_BEGIN);
    cTextMap texts_again;
    cTextSectionMap sections_again;
    if (!ReadCompiledTexts(written, texts_again, sections_again) || texts_again != texts || sections_again != sections)
        std::abort(); // what was read does not survive a write
    return 0;
}

namespace {

// Reads the bytes as a resource list: each element of the root describes one resource of type T, read
// as the resource manager reads a list's elements, then written in the compiled form.
template <class T> void ReadResourceList(const uint8_t* data, size_t size) {
    cMemoryStream in;
    FillFuzzStream(in, data, size);
    cXmlDocument document;
    if (!document.Load(in))
        return;
    for (const cXmlNode* element = document.GetRoot().GetFirstChild(); element; element = element->GetNext()) {
        T resource("fuzz", cResourceSource());
        resource.LoadDescription(*element);
        cMemoryStream written;
        resource.WriteCompiled(written);
    }
}

} // namespace

int FuzzSceneReader(const uint8_t* data, size_t size) {
    ReadResourceList<SceneResource>(data, size);
    cMemoryStream in;
    FillFuzzStream(in, data, size);
    SceneResource scene("fuzz", cResourceSource());
    if (!scene.ReadCompiled(in))
        return 0;
    cMemoryStream written;
    scene.WriteCompiled(written);
    written.Seek(0, SEEK_ORIGIN_BEGIN);
    SceneResource again("fuzz", cResourceSource());
    if (!again.ReadCompiled(written) || again.m_models.size() != scene.m_models.size() ||
        again.m_shaders.size() != scene.m_shaders.size())
        std::abort(); // what was read does not survive a write
    return 0;
}

int FuzzFormReader(const uint8_t* data, size_t size) {
    ReadResourceList<cGUIFormResource>(data, size);
    cMemoryStream in;
    FillFuzzStream(in, data, size);
    cGUIFormResource form("fuzz", cResourceSource());
    if (!form.ReadCompiled(in) || !ReadFormDescriptor(form.m_root, in))
        return 0;
    cMemoryStream written;
    form.WriteData(written);
    written.Seek(0, SEEK_ORIGIN_BEGIN);
    cGUIFormResource again("fuzz", cResourceSource());
    cMemoryStream rewritten;
    if (!again.ReadCompiled(written) || !ReadFormDescriptor(again.m_root, written))
        std::abort(); // what was read does not survive a write
    WriteFormDescriptor(again.m_root, rewritten);
    cMemoryStream original;
    WriteFormDescriptor(form.m_root, original);
    if (rewritten.GetSize() != original.GetSize() ||
        std::memcmp(rewritten.GetData(), original.GetData(), original.GetSize()) != 0)
        std::abort();
    return 0;
}
