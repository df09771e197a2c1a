/*
 * Keeps shared fonts in a vector indexed by font id; ids out of range or never set give an empty
 * pointer.
 */
#include "gui/include/guifonttable.h"

#include "engine/core/log/logger.h"
#include "gui/include/guifont.h"

cSharedPtr<GUIFont> GUIFontTable::GetFont(int font_id) const {
    if (font_id < 0 || static_cast<size_t>(font_id) >= m_fonts.size())
        return {};
    return m_fonts[static_cast<size_t>(font_id)];
}

// Takes ownership of the font in both outcomes: a rejected id deletes it, so the caller must not
// use it afterwards.
bool GUIFontTable::SetFont(int font_id, GUIFont* font) {
    if (font_id < 0 || font_id >= FONT_ID_LIMIT) {
        QV_LOG_ERROR("GUIFontTable: font id %i is out of range 0..%i", font_id, FONT_ID_LIMIT - 1);
        delete font;
        return false;
    }
    if (m_fonts.size() < static_cast<size_t>(font_id) + 1)
        m_fonts.resize(static_cast<size_t>(font_id) + 1);
    m_fonts[static_cast<size_t>(font_id)].Reset(font);
    return true;
}
