// GUIMenuItem ("menuitem"): a line of menu text that takes its select font while hovered or selected,
// shows a selection model while selected, and raises GUI_EVENT_CLICK when the left button is released over
// it (or over its selection model's row). The items sharing a parent form a menu: selecting one deselects the others.
#pragma once

#include "gui/include/guifontmodel.h"
#include "gui/include/guivisual.h"
#include "gui/include/guiwindow.h"

#include <memory>
#include <string>

class ModelInstance;

class GUIMenuItem : public GUIWindow {
public:
    GUIMenuItem(const std::string& name, GUIWindow* parent);
    ~GUIMenuItem() override;

    // The selection model's world-box size, or the text size without one.
    cVector3 GetParentSize() const override;
    std::string GetTypeName() const override { return "menuitem"; }
    // The text model follows the selection model's animation, then the window's update.
    bool Update() override;
    // Font by hover and selection; a release over the item selects it and raises GUI_EVENT_CLICK. An item with
    // a text and a selection model is hovered over the model's box as well as over its text.
    bool ProcessInput(const cVector3& point, bool button) override;
    // The text sits on the selection model; refilled when dirty; the models shown by text and selection.
    bool UpdatePlacement() override;

    // A true flag deselects every sibling; a never-select item stays unselected itself.
    void Select(bool flag);

    ModelInstance* GetTextInstance() const { return m_text_model->m_instance; }

    cDelegatePtr* m_on_click = nullptr;
    // Registered after the window's own visual: "model", "shader", "color", "apply_placement_matrix" and
    // "uv" address this one.
    GUIVisual m_selection;
    bool m_selected = false;
    std::u16string m_text;
    std::string m_text_id;
    bool m_text_dirty = false;
    bool m_previous_hover = false;
    bool m_never_select = false;
    int m_current_font_id = 0;
    int m_font_id = 0;
    int m_select_font_id = 0;
    cVector3 m_text_size;
    std::unique_ptr<GUIFontModel> m_text_model;

private:
    void SetTextProperty(uintptr_t value);
    void SetTextIdProperty(uintptr_t value);
    void SetFontIdProperty(uintptr_t value);
    void SetSelectFontIdProperty(uintptr_t value);
    void SetMenuSelectProperty(uintptr_t value);
};
