// cGUIFontResource: type "font", a font description. It names the glyph file and the font texture and
// sets the size, the advance of characters without a glyph, a spacing factor and the upper-case
// fall-back. It is described by a "font" element of a resource list, or stored compiled in a pack:
//   fnt, diffuse and opacity (each a u32 length and its bytes), size, space and shift (f32), upper_case
//   (one byte).
#pragma once

#include "engine/core/resources/typedresource.h"
#include "engine/core/sharedptr.h"
#include "gui/include/guifontdataresource.h"

#include <string>

class Shader;

class cGUIFontResource : public cTypedResource<cGUIFontResource> {
public:
    static constexpr const char* TYPE_NAME = "font";

    cGUIFontResource(const std::string& name, const cResourceSource& source);
    // Out of line: the shader is complete only in the source.
    ~cGUIFontResource() override;

    // Reads the compiled form when the source has bytes, makes the font's shader, then copies the glyph
    // map of the glyph file. False, with the settings kept, for a damaged compiled form.
    bool Load() override;
    // Releases the shader; the glyph map and the settings stay.
    bool Unload() override;
    // The compiled form.
    void WriteData(cStream& out) override;
    // The attributes "fnt", "diffuse", "opacity", "size", "space", "shift" and "upper_case".
    void LoadDescription(const cXmlNode& element) override;

    // Copied from the glyph file at load.
    GUIGlyphMap m_glyphs;
    // The font texture in one clamped stage, always alpha blended; empty while unloaded.
    cSharedPtr<Shader> m_shader;
    Shader* m_shader_pointer = nullptr;
    // The glyph file resource.
    std::string m_fnt;
    // The font texture.
    std::string m_diffuse;
    // A second texture name, kept and written to packs.
    std::string m_opacity;
    // The height of a glyph quad in GUI units and the default text size.
    float m_size = 1.0f;
    // The advance of a character without a glyph, as a fraction of the size.
    float m_space = 1.0f;
    // The factor on every glyph's advance when the pen moves.
    float m_shift = 1.0f;
    // Lower-case characters without a glyph of their own use the upper-case glyph.
    bool m_upper_case = false;

private:
    bool ReadSource();
    bool m_source_read = false;
};

// Registers "font" and "font_file" with the resource manager and maps the extension "fnt" to "font_file".
void RegisterFontResourceTypes();
