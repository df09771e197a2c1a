// GUIFontTable: the fonts the widgets name by "font_id", a growable array of shared fonts indexed by id.
// The GUI system owns one; the game base fills it at start-up. Entries not yet set are empty. Ids are
// bounded: a negative id or one at FONT_ID_LIMIT or above is refused, so a damaged id in content can
// neither index outside the array nor grow it without bound.
#pragma once

#include "engine/core/sharedptr.h"

#include <cstddef>
#include <vector>

class GUIFont;

// Font ids run from 0 to FONT_ID_LIMIT - 1.
constexpr int FONT_ID_LIMIT = 256;

class GUIFontTable {
public:
    // The font at that id, or none for an id outside the array.
    cSharedPtr<GUIFont> GetFont(int font_id) const;
    // Grows the array to font_id + 1 entries when it is shorter, then the entry releases its old font and
    // takes the new one. An id outside 0 .. FONT_ID_LIMIT - 1 is refused with an error entry and the
    // font, which the table would have owned, is deleted; false then.
    bool SetFont(int font_id, GUIFont* font);

    std::size_t GetSize() const { return m_fonts.size(); }

    std::vector<cSharedPtr<GUIFont>> m_fonts;
};
