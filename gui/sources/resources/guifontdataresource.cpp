/*
 * Reads a binary glyph file into a map keyed by 16-bit character code. Load() pulls the source
 * into memory and hands it to ReadGlyphFile(), which checks size, magic and version before it
 * touches the records. A bad file is logged and adds no glyphs, yet Load() still returns true.
 */
#include "gui/include/guifontdataresource.h"

#include "engine/core/files/memorystream.h"
#include "engine/core/files/serialize.h"
#include "engine/core/log/logger.h"
#include "engine/core/resources/resourcemanager.h"

#include <cstring>
#include <vector>

bool ReadGlyphFile(cStream& in, const std::string& name, GUIGlyphMap& glyphs) {
    const uint32_t size = in.GetSize();
    uint32_t total = 0;
    char magic[5] = {};
    uint32_t version = 0;
    // The first field holds the size of the whole file, itself included: a 100-byte file must
    // start with 100. The magic fills its five bytes without a terminator, hence memcmp.
    if (!ReadU32(total, in) || !ReadBytes(magic, sizeof magic, in) || !ReadU32(version, in) || total != size ||
        std::memcmp(magic, GLYPH_FILE_MAGIC, sizeof magic) != 0) {
        QV_LOG_ERROR("Incorrect \"%s\" file format", name.c_str());
        return false;
    }
    if (version != GLYPH_FILE_VERSION) {
        QV_LOG_ERROR("Incorrect \"%s\" version, current is %u", name.c_str(), GLYPH_FILE_VERSION);
        return false;
    }
    uint32_t count = 0;
    if (!ReadCount(count, GLYPH_RECORD_SIZE, in)) {
        QV_LOG_ERROR("Incorrect \"%s\" file format", name.c_str());
        return false;
    }
    // Every record is read before any is inserted, so a short read leaves the map as it was.
    std::vector<GUIGlyph> read(count);
    for (GUIGlyph& glyph : read) {
        uint8_t code[2];
        if (!ReadBytes(code, sizeof code, in) || !ReadF32(glyph.u, in) || !ReadF32(glyph.v, in) ||
            !ReadF32(glyph.du, in) || !ReadF32(glyph.dv, in) || !ReadF32(glyph.advance, in)) {
            QV_LOG_ERROR("Incorrect \"%s\" file format", name.c_str());
            return false;
        }
        // Low byte first: the bytes 0x41 0x04 give the code 0x0441.
        glyph.code = static_cast<uint16_t>(code[0] | code[1] << 8);
    }
    for (const GUIGlyph& glyph : read)
        glyphs.emplace(glyph.code, glyph);
    return true;
}

cGUIFontDataResource::cGUIFontDataResource(const std::string& name, const cResourceSource& source)
    : cTypedResource(name, source) {}

bool cGUIFontDataResource::Load() {
    cMemoryStream data;
    if (!m_source.ReadAll(data))
        return true;
    ReadGlyphFile(data, m_name, m_glyphs);
    return true;
}

// The result carries a reference that the caller gives back, as cGUIFontResource::Load() does with
// ReleaseResourceRef().
cGUIFontDataResource* cResourceManager::GetFontFile(const std::string& name) {
    return Get<cGUIFontDataResource>(name);
}
