/*
 * A single-line text field with a scrolling view and a blinking cursor. ProcessInput feeds the
 * frame's queued keys from cApplication to TypeCharacter and PressKey, which edit m_text and move
 * m_cursor and m_first_shown, both indices into it. UpdateDisplay then gives the part that fits to
 * the text child, and UpdatePlacement positions that child and the cursor child. The change event
 * is raised last, because its handler may destroy the box.
 */
#include "gui/include/guieditbox.h"

#include "engine/core/log/logger.h"
#include "engine/core/propertyaccessor.h"
#include "engine/core/sharedptr.h"
#include "engine/core/timer.h"
#include "engine/core/timermanager.h"
#include "engine/model/modelinstance.h"
#include "gui/include/guievents.h"
#include "gui/include/guifont.h"
#include "gui/include/guistatic.h"
#include "gui/sources/application.h"
#include "gui/sources/guiwidgetutil.h"

#include <algorithm>
#include <cmath>

namespace {

// The cursor is on for 0.4 s, then off for 0.4 s.
constexpr double CURSOR_BLINK = 0.4;

// Covers the Hebrew block and the Hebrew presentation forms up to U+FB40; other right-to-left
// scripts, such as Arabic, count as left-to-right.
bool IsRightToLeft(char16_t c) {
    return (c >= 0x0590 && c <= 0x05FF) || (c >= 0xFB1D && c <= 0xFB40);
}

} // namespace

// Puts the text into display order for a renderer that draws left to right: the runs are emitted
// last to first, and right-to-left runs are also reversed inside. With X and Y standing for Hebrew
// letters, "XY ab" splits into "XY " and "ab" and becomes "ab YX". Text without Hebrew is one run
// and comes back unchanged. The length stays the same.
std::u16string ReverseRightToLeftRuns(const std::u16string& text) {
    struct Run {
        std::u16string text;
        bool right_to_left;
    };
    std::vector<Run> runs;
    for (char16_t c : text) {
        // A space joins the current run; leading spaces make a left-to-right run.
        const bool right_to_left = c == u' ' ? (!runs.empty() && runs.back().right_to_left) : IsRightToLeft(c);
        if (runs.empty() || runs.back().right_to_left != right_to_left)
            runs.push_back(Run{std::u16string(), right_to_left});
        runs.back().text += c;
    }
    std::u16string result;
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        if (run->right_to_left)
            result.append(run->text.rbegin(), run->text.rend());
        else
            result += run->text;
    }
    return result;
}

GUIEditBox::GUIEditBox(const std::string& name, GUIWindow* parent) : GUIWindow(name, parent) {
    AssignSound(m_print_sound, GUI_EDIT_BOX_PRINT_SOUND);
    m_on_change = &AddEvent(GUI_EVENT_CHANGE);
    m_text_static = new GUIStatic("static", this);
    m_cursor_static = new GUIStatic("cursor", this);
    m_cursor_static->SetText(std::u16string(1, m_cursor_char));
    RegisterWideStringProperty(WidgetMethod(this, &GUIEditBox::GetTextProperty),
                               WidgetMethod(this, &GUIEditBox::SetTextProperty), m_properties, "text");
    RegisterIntProperty(WidgetMethod(this, &GUIEditBox::GetFontIdProperty),
                        WidgetMethod(this, &GUIEditBox::SetFontIdProperty), m_properties, "font_id");
    RegisterColorProperty(WidgetMethod(this, &GUIEditBox::GetFontColorProperty),
                          WidgetMethod(this, &GUIEditBox::SetFontColorProperty), m_properties, "font_color");
    RegisterVec2Property(WidgetMethod(this, &GUIEditBox::GetTextOffsetProperty),
                         WidgetMethod(this, &GUIEditBox::SetTextOffsetProperty), m_properties, "text_offset");
    RegisterIntProperty(WidgetMethod(this, &GUIEditBox::GetTextLengthProperty),
                        WidgetMethod(this, &GUIEditBox::SetTextLengthProperty), m_properties, "text_length");
    RegisterFloatProperty(WidgetMethod(this, &GUIEditBox::GetTextWidthProperty),
                          WidgetMethod(this, &GUIEditBox::SetTextWidthProperty), m_properties, "text_width");
    RegisterWideCharProperty(WidgetMethod(this, &GUIEditBox::GetCursorCharProperty),
                             WidgetMethod(this, &GUIEditBox::SetCursorCharProperty), m_properties, "cursor_char");
}

GUIEditBox::~GUIEditBox() {
    ReleaseSound(m_print_sound);
}

// Without a font every width is 0, so the text is neither scrolled nor cut.
float GUIEditBox::Width(const std::u16string& text) const {
    const cSharedPtr<GUIFont> font = FindGUIFont(m_text_static->m_font_id);
    return font ? font->GetTextWidth(text) : 0.0f;
}

void GUIEditBox::SetText(const std::u16string& text) {
    const bool changed = text != m_text;
    m_text = text;
    // The cursor has at most GetTextLength() places, so in a full field it rests on the last
    // character: with length 5, "hello" gives 4. The text itself is not shortened.
    m_cursor = std::min(static_cast<int>(m_text.size()), GetTextLength() - 1);
    m_first_shown = 0;
    ScrollToCursor();
    UpdateDisplay();
    if (changed)
        RaiseEvent(*m_on_change);
}

// Only ever raises m_first_shown, so a caller that wants the view further left lowers it first, as
// SetText and ScrollBack do.
void GUIEditBox::ScrollToCursor() {
    // A field too narrow for the cursor character stops at the cursor.
    while (m_first_shown < m_cursor &&
           Width(m_text.substr(m_first_shown, m_cursor - m_first_shown) + m_cursor_static->m_text) > m_text_width)
        ++m_first_shown;
}

void GUIEditBox::UpdateDisplay() {
    // Clamped because substr throws when its start lies beyond the end of the string.
    const size_t first = std::min(static_cast<size_t>(m_first_shown), m_text.size());
    std::u16string shown = m_text.substr(first);
    if (Width(shown) > m_text_width) {
        size_t count = 0;
        while (count < shown.size() && Width(shown.substr(0, count + 1)) <= m_text_width)
            ++count;
        shown.resize(count);
    }
    // Reversed only after the cut, so that the characters kept are the first ones in typing order.
    m_text_static->SetText(ReverseRightToLeftRuns(shown));
}

// Moves the cursor one place right and scrolls in steps instead of by single characters. Both
// callers make sure that the cursor is before the end of the text.
void GUIEditBox::AdvanceCursor() {
    const int kept = m_first_shown;
    const int cursor = m_cursor;
    const int last = GetTextLength() - 1;
    // A trial run with the cursor at the end of the text: end_start is the first character shown
    // there, and the step below does not scroll past it.
    m_cursor = std::min(static_cast<int>(m_text.size()), last);
    m_first_shown = 0;
    ScrollToCursor();
    const int end_start = m_first_shown;
    m_cursor = std::min(cursor + 1, last);
    // Counts the characters from the first shown one through the one under the cursor. With kept
    // 2, cursor 5 and ten characters it is 4; with only five characters there is none under the
    // cursor, and it is 3.
    const size_t through = std::min(static_cast<size_t>(m_cursor - kept + 1), m_text.size() - kept);
    if (Width(m_text.substr(kept, through) + m_cursor_static->m_text) <= m_text_width)
        m_first_shown = kept;
    else
        m_first_shown = std::min(kept + GUI_EDIT_BOX_SCROLL_STEP, end_start);
    // A step may jump past the cursor, which would leave it to the left of the view.
    m_first_shown = std::min(m_first_shown, m_cursor);
}

void GUIEditBox::ScrollBack() {
    if (m_cursor != m_first_shown)
        return;
    // At the left edge the view jumps back a step, so that the characters before the cursor come
    // into sight; ScrollToCursor then undoes as much of the jump as pushed the cursor out on the
    // right.
    m_first_shown = std::max(m_first_shown - GUI_EDIT_BOX_SCROLL_STEP, 0);
    ScrollToCursor();
}

// Returns true when the character was stored. The font must have a glyph for it, except for a
// space.
bool GUIEditBox::TypeCharacter(char16_t c) {
    const cSharedPtr<GUIFont> font = FindGUIFont(m_text_static->m_font_id);
    if (c != u' ' && !(font && font->HasGlyph(c)))
        return false;
    const bool full = static_cast<int>(m_text.size()) >= GetTextLength();
    const size_t cursor = static_cast<size_t>(m_cursor);
    // Overwriting does not lengthen the text, so it works in a full field too, where an insertion
    // is refused.
    if (m_overwrite && cursor < m_text.size())
        m_text[cursor] = c;
    else if (!full)
        m_text.insert(cursor, 1, c);
    else
        return false;
    if (m_cursor < static_cast<int>(m_text.size()))
        AdvanceCursor();
    return true;
}

// Returns true only when a character was removed; cursor moves and the insert toggle return false
// and so play no print sound.
bool GUIEditBox::PressKey(uint16_t key) {
    const int length = static_cast<int>(m_text.size());
    switch (key) {
    case GUI_KEY_INSERT:
        m_overwrite = !m_overwrite;
        return false;
    case GUI_KEY_DELETE:
        if (m_cursor >= length)
            return false;
        m_text.erase(static_cast<size_t>(m_cursor), 1);
        return true;
    case GUI_KEY_BACKSPACE:
        if (m_cursor <= 0)
            return false;
        // The cursor rests on the last place of a full field: that character goes and the cursor stays.
        if (m_cursor + 1 == length && m_cursor == GetTextLength() - 1) {
            // With length 5, "abcde" and the cursor on 4, this leaves "abcd" with the cursor
            // behind the d, ready to type the fifth character again.
            m_text.pop_back();
            return true;
        }
        m_text.erase(static_cast<size_t>(m_cursor - 1), 1);
        --m_cursor;
        ScrollBack();
        return true;
    case GUI_KEY_LEFT:
        if (m_cursor > 0) {
            --m_cursor;
            ScrollBack();
        }
        return false;
    case GUI_KEY_RIGHT:
        if (m_cursor < length)
            AdvanceCursor();
        return false;
    case GUI_KEY_HOME:
        m_cursor = 0;
        m_first_shown = 0;
        return false;
    case GUI_KEY_END:
        m_cursor = std::min(length, GetTextLength() - 1);
        ScrollToCursor();
        return false;
    default:
        return false;
    }
}

bool GUIEditBox::ProcessInput(const cVector3& point, bool button) {
    if (GUIWindow::ProcessInput(point, button))
        return true;
    const cApplication* application = cApplication::Instance();
    if (!m_enabled || !application || !application->m_key_pressed)
        return false;
    // Every key of the frame, in order: typing faster than the frame rate loses nothing.
    const std::u16string before = m_text;
    bool edited = false;
    for (const cKeyEvent& key : application->m_keys)
        if (key.is_char ? TypeCharacter(key.code) : PressKey(key.code))
            edited = true;
    UpdateDisplay();
    // The handler may destroy the box: the sound comes first.
    if (edited)
        PlaySound(m_print_sound);
    // Compares the text instead of using edited: a letter typed and erased within one frame plays
    // the sound but raises no event.
    if (m_text != before)
        RaiseEvent(*m_on_change);
    return true;
}

bool GUIEditBox::UpdatePlacement() {
    if (!GUIWindow::UpdatePlacement())
        return false;
    cColor colour = m_font_color;
    cVector3 origin;
    if (const ModelInstance* main = m_visual.m_main) {
        colour.a *= m_visual.GetColor().a;
        origin = main->m_bounds.m_world_min;
    }
    // The offset counts from the minimum corner of the main model's world bounds, or from the
    // origin when there is no model.
    m_text_static->m_local =
        cMatrix4::Translation(cVector3(m_text_offset.x + origin.x, m_text_offset.y + origin.y, origin.z));
    m_text_static->SetColor(colour.r, colour.g, colour.b, colour.a);
    m_cursor_static->SetColor(colour.r, colour.g, colour.b, colour.a);

    bool on = false;
    if (m_enabled) {
        const cTimerManager* timers = cTimerManager::Instance();
        const double seconds = timers && timers->m_main_clock ? timers->m_main_clock->GetSeconds() : 0.0;
        // Even intervals show the cursor: 0.3 s is interval 0, on; 0.5 s is 1, off; 0.9 s is 2,
        // on. Without a clock the time stays 0 and the cursor stays on.
        on = static_cast<long long>(std::floor(seconds / CURSOR_BLINK)) % 2 == 0;
    }
    m_cursor_static->m_visible = on;
    // Combined with the box's own visibility, or the blink would show the cursor of a hidden box.
    m_cursor_static->ApplyVisibility(m_effective_visible && on);

    const int shown = std::max(m_cursor - m_first_shown, 0);
    // Measured on the displayed string, which UpdateDisplay may have cut; substr stops at its end
    // if shown is larger.
    const float w = Width(m_text_static->m_text.substr(0, static_cast<size_t>(shown)));
    m_cursor_static->m_local =
        cMatrix4::Translation(cVector3(m_text_offset.x + w + origin.x, m_text_offset.y + origin.y, origin.z));
    return true;
}

// Both children change together, because Width measures the text and the cursor character with the
// text child's font. An unknown id is stored all the same.
void GUIEditBox::SetFontId(int font_id) {
    WarnUnknownFont(this, "font_id", font_id);
    for (GUIStatic* child : {m_text_static, m_cursor_static}) {
        if (child->m_font_id == font_id)
            continue;
        child->m_font_id = font_id;
        child->m_text_dirty = true;
    }
}

// --- property delegates ---

void GUIEditBox::GetTextProperty(uintptr_t value) {
    // The delegates get a single integer that WidgetValue turns into a reference to the typed
    // value: getters write through it and setters read from it.
    WidgetValue<std::u16string>(value) = m_text;
}
void GUIEditBox::SetTextProperty(uintptr_t value) {
    // Goes through SetText, so setting the property also moves the cursor to the end and raises
    // the change event if the text differs.
    SetText(WidgetValue<std::u16string>(value));
}
void GUIEditBox::GetFontIdProperty(uintptr_t value) {
    WidgetValue<int>(value) = m_text_static->m_font_id;
}
void GUIEditBox::SetFontIdProperty(uintptr_t value) {
    SetFontId(WidgetValue<int>(value));
}
void GUIEditBox::GetTextLengthProperty(uintptr_t value) {
    WidgetValue<int>(value) = m_text_length;
}
void GUIEditBox::SetTextLengthProperty(uintptr_t value) {
    m_text_length = WidgetValue<int>(value);
    // Kept as given; the editing takes at least one character.
    if (m_text_length < 1)
        QV_LOG_WARNING("%s: text_length=\"%d\" is below 1", m_name.c_str(), m_text_length);
}
void GUIEditBox::GetTextWidthProperty(uintptr_t value) {
    WidgetValue<float>(value) = m_text_width;
}
void GUIEditBox::SetTextWidthProperty(uintptr_t value) {
    m_text_width = WidgetValue<float>(value);
    // Measured with the font and cursor character set so far, so the order in which the properties
    // are applied affects the warning.
    if (m_text_width < Width(m_cursor_static->m_text))
        QV_LOG_WARNING("%s: text_width=\"%f\" cannot hold the cursor", m_name.c_str(), m_text_width);
}
void GUIEditBox::GetFontColorProperty(uintptr_t value) {
    WidgetValue<cColor>(value) = m_font_color;
}
void GUIEditBox::SetFontColorProperty(uintptr_t value) {
    // Reaches the two children at the next UpdatePlacement.
    m_font_color = WidgetValue<cColor>(value);
}
void GUIEditBox::GetTextOffsetProperty(uintptr_t value) {
    WidgetValue<cVector2>(value) = m_text_offset;
}
void GUIEditBox::SetTextOffsetProperty(uintptr_t value) {
    m_text_offset = WidgetValue<cVector2>(value);
}
void GUIEditBox::GetCursorCharProperty(uintptr_t value) {
    WidgetValue<char16_t>(value) = m_cursor_char;
}
void GUIEditBox::SetCursorCharProperty(uintptr_t value) {
    m_cursor_char = WidgetValue<char16_t>(value);
    m_cursor_static->SetText(std::u16string(1, m_cursor_char));
}
