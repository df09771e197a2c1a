/*
 * Holds a GUI font's settings and, once loaded, its shader and glyph table. The settings come from
 * an XML element or from a compiled stream, whose field order is the same in ReadSource() and
 * WriteData(). Load() needs the settings first, because it builds the shader from m_diffuse and
 * finds the glyphs through m_fnt.
 */
#include "gui/include/guifontresource.h"

#include "engine/core/files/memorystream.h"
#include "engine/core/files/serialize.h"
#include "engine/core/log/logger.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/core/stringutil.h"
#include "engine/core/xml/xmldocument.h"
#include "engine/shaders/shader.h"
#include "engine/texture/texture2d_d3d7.h"

void RegisterFontResourceTypes() {
    cResourceManager* manager = cResourceManager::Instance();
    if (!manager)
        return;
    manager->RegisterType(cGUIFontResource::TYPE_NAME, &cGUIFontResource::Create);
    manager->RegisterType(cGUIFontDataResource::TYPE_NAME, &cGUIFontDataResource::Create);
    manager->RegisterExtension("fnt", cGUIFontDataResource::TYPE_NAME);
}

cGUIFontResource::cGUIFontResource(const std::string& name, const cResourceSource& source)
    : cTypedResource(name, source) {}

cGUIFontResource::~cGUIFontResource() = default;

bool cGUIFontResource::ReadSource() {
    // Set before the read, so WriteData() does not try a failed source a second time.
    m_source_read = true;
    cMemoryStream data;
    // The fields go into locals and reach the members once all of them were read; a short stream
    // leaves the earlier settings in place.
    std::string fnt, diffuse, opacity;
    float size = 0.0f, space = 0.0f, shift = 0.0f;
    bool upper_case = false;
    if (!m_source.ReadAll(data) || !ReadString(fnt, data) || !ReadString(diffuse, data) || !ReadString(opacity, data) ||
        !ReadF32(size, data) || !ReadF32(space, data) || !ReadF32(shift, data) || !ReadFlag(upper_case, data)) {
        QV_LOG_ERROR("Incorrect \"%s\" font", GetName());
        return false;
    }
    m_fnt = fnt;
    m_diffuse = diffuse;
    m_opacity = opacity;
    m_size = size;
    m_space = space;
    m_shift = shift;
    m_upper_case = upper_case;
    return true;
}

bool cGUIFontResource::Load() {
    // A source of size zero means there is no compiled data, so the settings already in the
    // members are used.
    if (m_source.GetSize() > 0 && !ReadSource())
        return false;
    // The opacity name "32bit" takes the texture's own alpha and makes the shader blend.
    m_shader.Reset(new Shader(m_diffuse, OWN_ALPHA_OPACITY));
    // A plain copy of the pointer m_shader owns, so Unload() has to null it together with the
    // owner.
    m_shader_pointer = m_shader.Get();
    cResourceManager* manager = cResourceManager::Instance();
    cGUIFontDataResource* file = manager ? manager->GetFontFile(m_fnt) : nullptr;
    // The glyphs are copied, which lets the file's reference go right away. A lookup that answers
    // with this very object is skipped. A missing glyph file leaves m_glyphs alone and does not
    // fail the load.
    if (file && static_cast<cResource*>(file) != this)
        m_glyphs = file->m_glyphs;
    ReleaseResourceRef(file);
    return true;
}

bool cGUIFontResource::Unload() {
    m_shader.Reset(nullptr);
    m_shader_pointer = nullptr;
    return true;
}

void cGUIFontResource::WriteData(cStream& out) {
    // A font from a pack that was never referenced has not read its settings yet.
    if (m_source.GetSize() > 0 && !m_source_read)
        ReadSource();
    WriteString(m_fnt, out);
    WriteString(m_diffuse, out);
    WriteString(m_opacity, out);
    WriteF32(m_size, out);
    WriteF32(m_space, out);
    WriteF32(m_shift, out);
    WriteFlag(m_upper_case, out);
}

// Missing numbers become 1.0, missing names stay empty and upper_case falls back to false.
void cGUIFontResource::LoadDescription(const cXmlNode& element) {
    m_fnt = GetXmlAttribute(&element, "fnt", "");
    m_diffuse = GetXmlAttribute(&element, "diffuse", "");
    m_opacity = GetXmlAttribute(&element, "opacity", "");
    m_size = GetXmlAttributeFloat(&element, "size", 1.0f);
    m_space = GetXmlAttributeFloat(&element, "space", 1.0f);
    m_shift = GetXmlAttributeFloat(&element, "shift", 1.0f);
    m_upper_case = StringToBool(GetXmlAttribute(&element, "upper_case", "false"));
}

cGUIFontResource* cResourceManager::GetFont(const std::string& name) {
    return Get<cGUIFontResource>(name);
}
