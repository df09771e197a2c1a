// GUIText ("text"): a paragraph laid out in the box of a form model. Words wrap into lines, lines are
// aligned left, centred, right or justified ("border_fix") and stacked by the vertical alignment; the
// block then follows the model's current box every frame, turned by "angle_z". The form model is a
// layout box only and is never drawn.
#pragma once

#include "engine/core/maths/vector2.h"
#include "engine/model/boundingbox.h"
#include "gui/include/guifontmodel.h"
#include "gui/include/guiwindow.h"

#include <memory>
#include <string>
#include <vector>

class GUIFont;
class ModelInstance;

// Width of a space between words of a justified line.
constexpr float GUI_TEXT_BORDER_FIX_SPACE = 3.0f;

class GUIText : public GUIWindow {
public:
    GUIText(const std::string& name, GUIWindow* parent);
    ~GUIText() override;

    // The size of the text box.
    cVector3 GetParentSize() const override;
    // The layout model stays hidden; the text model follows the flag.
    void ApplyVisibility(bool flag) override;
    std::string GetTypeName() const override { return "text"; }
    // Lays the text out when it changed, then fits the block to the layout model's current box.
    bool Update() override;
    bool UpdatePlacement() override;

    // Backslash-n becomes a newline.
    void SetText(const std::u16string& text);
    // The layout model by name; the text box from its largest extents over all its frames.
    void SetModel(const std::string& name);

    ModelInstance* GetTextInstance() const { return m_text_model->m_instance; }

    // Layout records.
    struct Token {
        std::u16string text;
        float width = 0.0f;
        bool newline = false;
        bool space = false;
    };
    struct Line {
        std::vector<Token> tokens;
        uint32_t words = 0;
        float word_width = 0.0f;
        bool paragraph_start = false;
        bool ended = false;
    };
    // The text in tokens: runs of spaces, line breaks and words.
    static std::vector<Token> Tokenize(const std::u16string& text, const GUIFont& font);
    // The tokens broken into lines of width W.
    std::vector<Line> BreakLines(const std::vector<Token>& tokens, float width) const;

    std::u16string m_text;
    int m_font_id = 0;
    BoundingBox m_text_box;
    std::unique_ptr<GUIFontModel> m_text_model;
    bool m_text_dirty = false;
    bool m_border_fix = false;
    float m_angle = 0.0f;

private:
    void Layout(const GUIFont& font);
    void PlaceLine(const GUIFont& font, const Line& line, cVector2 pen, float width);
    // The text model's world matrix fits the text box to the layout model's current box.
    void FitToLayoutModel();
    void HideLayoutModel();

    void GetTextProperty(uintptr_t value);
    void SetTextProperty(uintptr_t value);
    void GetTextIdProperty(uintptr_t value);
    void SetTextIdProperty(uintptr_t value);
    void GetFontIdProperty(uintptr_t value);
    void SetFontIdProperty(uintptr_t value);
    void SetModelProperty(uintptr_t value);
    void SetBorderFixProperty(uintptr_t value);
};
