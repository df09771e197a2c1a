// GUIStatic ("static"): one text in a font. The text comes from "text" or from the text table by
// "text_id"; a static can sit on a helper model of its form, follow its animation and scale with it, and
// linked statics of one parent form a chain of lines, each keeping the words that fit its width.
#pragma once

#include "engine/core/maths/vector3.h"
#include "gui/include/guifontmodel.h"
#include "gui/include/guiwindow.h"

#include <memory>
#include <string>

class ModelInstance;

class GUIStatic : public GUIWindow {
public:
    // Empty text, font 0, no helper, link and scaling off, placed; the text model is the visual's model.
    GUIStatic(const std::string& name, GUIWindow* parent);
    ~GUIStatic() override;

    // With a helper: its box (the current world box when scaling, else the model's own box); without: the
    // GUI camera's width and height.
    cVector3 GetParentSize() const override;
    std::string GetTypeName() const override { return "static"; }
    // Follows the helper, then refills the text model when the text changed, then aligns the text.
    bool Update() override;
    // Shows the text model while placed, visible and not empty.
    bool UpdatePlacement() override;

    // A linked static keeps what fits its width and hands the rest to the next linked sibling.
    void SetText(const std::u16string& text);
    // The registered form model of that name becomes the helper (hidden from the render queue); a name
    // that finds nothing clears it.
    void SetHelper(const std::string& name);
    // Measures the helper's box at the start and the end of its animation of that name, then plays it
    // (an "appear" animation stays at its end).
    void PlayAnimation(const std::string& name);

    const std::u16string& GetText() const { return m_text; }
    ModelInstance* GetTextInstance() const { return m_text_model->m_instance; }

    std::u16string m_text;
    int m_font_id = 0;
    bool m_text_dirty = false;
    bool m_link = false;
    bool m_scaling = false;
    bool m_placed = true;
    std::unique_ptr<GUIFontModel> m_text_model;
    ModelInstance* m_helper = nullptr; // the form's
    cVector3 m_text_size;
    cVector3 m_reference_size;
    bool m_has_reference = false;

private:
    void SetLinkedText(const std::u16string& text);
    // The next sibling whose "link" reads "true", or null.
    GUIWindow* NextLinkedSibling();

    void GetTextProperty(uintptr_t value);
    void SetTextProperty(uintptr_t value);
    void GetTextIdProperty(uintptr_t value);
    void SetTextIdProperty(uintptr_t value);
    void SetAnimationProperty(uintptr_t value);
    void GetFontIdProperty(uintptr_t value);
    void SetFontIdProperty(uintptr_t value);
    void SetHelperProperty(uintptr_t value);
    void SetScalingProperty(uintptr_t value);
};

// Takes the next token off the front of the text: a run of spaces, a newline, or a word.
std::u16string TakeWrapToken(std::u16string& text);
