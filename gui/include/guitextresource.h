// cGUITextResource: type "text", a text table of one language. It is described in a resource list
// ("section" elements holding "text" elements) or stored compiled in a pack, and keeps its texts in two
// maps: every text by its id alone, and every text by section and id. Ids and section names are stored in
// lower case; both maps order their keys byte-wise. Unload keeps the texts.
#pragma once

#include "engine/core/resources/typedresource.h"

#include <map>
#include <string>

using cTextMap = std::map<std::string, std::u16string>;
using cTextSectionMap = std::map<std::string, cTextMap>;

class cGUITextResource : public cTypedResource<cGUITextResource> {
public:
    static constexpr const char* TYPE_NAME = "text";
    // Registers the type with the resource manager (the type has no file extension).
    static void RegisterType();

    cGUITextResource(const std::string& name, const cResourceSource& source);
    ~cGUITextResource() override;

    // With a data source (a pack entry), replaces both maps with the compiled form; without one the maps
    // stay as the description built them. False, with both maps empty, for a damaged compiled form.
    bool Load() override;
    bool Unload() override { return true; }
    // The compiled form of both maps.
    void WriteData(cStream& out) override;
    // Adds the "text" entries of the element's "section" children.
    void LoadDescription(const cXmlNode& element) override;

    // Every text under its id; an id in two sections keeps the text read last.
    cTextMap m_texts;
    cTextSectionMap m_sections;

private:
    // Reads the compiled form from the source into both maps.
    bool ReadSource();
    bool m_source_read = false;
};

// The compiled form: the map of all texts, then the sections, each map as a u32 count and its entries in
// key order (u32 byte length and the id, u32 unit count and the UTF-16LE text). The reader checks every
// count and length against the bytes left; on a damaged form both maps are left empty and it returns false.
bool WriteCompiledTexts(const cTextMap& texts, const cTextSectionMap& sections, cStream& out);
bool ReadCompiledTexts(cStream& in, cTextMap& texts, cTextSectionMap& sections);
