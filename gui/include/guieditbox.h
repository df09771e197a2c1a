// GUIEditBox ("editbox"): a one-line text field. It takes the keys the application window recorded in the
// frame (there is no focus: every enabled box offered the input takes them), inserts or overwrites typed
// characters, moves and blinks a cursor, scrolls the text horizontally to the cursor, plays a print
// sound for every edit and raises GUI_EVENT_CHANGE when the text changes. Two child statics show the text
// ("static") and the cursor ("cursor").
#pragma once

#include "engine/core/maths/color.h"
#include "engine/core/maths/vector2.h"
#include "gui/include/guiwindow.h"

#include <string>

class GUIStatic;
class cSoundResource;

constexpr const char* GUI_EDIT_BOX_PRINT_SOUND = "audio\\game\\text";

// Virtual-key codes the box handles.
constexpr uint16_t GUI_KEY_BACKSPACE = 0x08;
constexpr uint16_t GUI_KEY_END = 0x23;
constexpr uint16_t GUI_KEY_HOME = 0x24;
constexpr uint16_t GUI_KEY_LEFT = 0x25;
constexpr uint16_t GUI_KEY_RIGHT = 0x27;
constexpr uint16_t GUI_KEY_INSERT = 0x2D;
constexpr uint16_t GUI_KEY_DELETE = 0x2E;

// The field scrolls back and forth by this many characters.
constexpr int GUI_EDIT_BOX_SCROLL_STEP = 5;

class GUIEditBox : public GUIWindow {
public:
    GUIEditBox(const std::string& name, GUIWindow* parent);
    ~GUIEditBox() override;

    std::string GetTypeName() const override { return "editbox"; }
    // Takes the frame's keys, in order, if any.
    bool ProcessInput(const cVector3& point, bool button) override;
    // Places and colours the statics and blinks the cursor.
    bool UpdatePlacement() override;

    // The cursor goes to the end (within the length limit) and the field to the start; a change raises
    // GUI_EVENT_CHANGE.
    void SetText(const std::u16string& text);
    // First shown moves up until the characters up to the cursor and the cursor fit the text width.
    void ScrollToCursor();
    // The visible part of the text, in display order, goes to the text static.
    void UpdateDisplay();

    // The length limit as the editing uses it: at least 1.
    int GetTextLength() const { return m_text_length > 1 ? m_text_length : 1; }

    cSoundResource* m_print_sound = nullptr; // counted
    std::u16string m_text;
    cDelegatePtr* m_on_change = nullptr;
    GUIStatic* m_text_static = nullptr;   // a child
    GUIStatic* m_cursor_static = nullptr; // a child
    cVector2 m_text_offset{1.0f, 1.0f};
    int m_text_length = 255;
    float m_text_width = 300.0f;
    char16_t m_cursor_char = u'_';
    cColor m_font_color{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_overwrite = false;
    int m_cursor = 0;
    int m_first_shown = 0;

private:
    // Width of the text at the text static's font; 0 without a font.
    float Width(const std::u16string& text) const;
    // A typed character; true when the text was edited.
    bool TypeCharacter(char16_t c);
    // A key by its virtual-key code; true when the text was edited.
    bool PressKey(uint16_t key);
    // Moves the cursor one place right, scrolling by five characters when it leaves the field.
    void AdvanceCursor();
    // Left or Backspace reaching the first shown character scrolls back.
    void ScrollBack();
    void SetFontId(int font_id);

    void GetTextProperty(uintptr_t value);
    void SetTextProperty(uintptr_t value);
    void GetFontIdProperty(uintptr_t value);
    void SetFontIdProperty(uintptr_t value);
    void GetTextLengthProperty(uintptr_t value);
    void SetTextLengthProperty(uintptr_t value);
    void GetTextWidthProperty(uintptr_t value);
    void SetTextWidthProperty(uintptr_t value);
    void GetFontColorProperty(uintptr_t value);
    void SetFontColorProperty(uintptr_t value);
    void GetTextOffsetProperty(uintptr_t value);
    void SetTextOffsetProperty(uintptr_t value);
    void GetCursorCharProperty(uintptr_t value);
    void SetCursorCharProperty(uintptr_t value);
};

// Right-to-left runs (Hebrew) reversed into display order; runs of other characters keep their order,
// the runs themselves come in reverse order. Spaces join the run they follow.
std::u16string ReverseRightToLeftRuns(const std::u16string& text);
