/*
 * Implements a menu row: a text drawn over an optional selection model that is shown only while
 * the row is selected. Property setters and input handling change fields and raise m_text_dirty;
 * UpdatePlacement later rebuilds the text geometry from them. Selecting a row sets "menu_select"
 * to false on its siblings, which keeps one selection per menu. The click event comes last in
 * input handling because its handler may destroy the row.
 */
#include "gui/include/guimenuitem.h"

#include "engine/core/inputsystem.h"
#include "engine/core/propertyaccessor.h"
#include "engine/core/sharedptr.h"
#include "engine/model/modelinstance.h"
#include "gui/include/guievents.h"
#include "gui/include/guifont.h"
#include "gui/include/guivaluecurve.h"
#include "gui/sources/guiwidgetutil.h"

GUIMenuItem::GUIMenuItem(const std::string& name, GUIWindow* parent)
    : GUIWindow(name, parent), m_selection(m_properties, &m_draw_group),
      m_text_model(std::make_unique<GUIFontModel>()) {
    m_on_click = &AddEvent(GUI_EVENT_CLICK);
    // The visual only borrows the instance, which belongs to m_text_model.
    m_visual.SetModel(m_text_model->m_instance);
    RegisterWideStringProperty({}, WidgetMethod(this, &GUIMenuItem::SetTextProperty), m_properties, "text");
    RegisterStringProperty({}, WidgetMethod(this, &GUIMenuItem::SetTextIdProperty), m_properties, "text_id");
    RegisterIntProperty({}, WidgetMethod(this, &GUIMenuItem::SetFontIdProperty), m_properties, "font_id");
    RegisterIntProperty({}, WidgetMethod(this, &GUIMenuItem::SetSelectFontIdProperty), m_properties, "select_font_id");
    RegisterBoolProperty({}, WidgetMethod(this, &GUIMenuItem::SetMenuSelectProperty), m_properties, "menu_select");
    BindBoolProperty(m_properties, "never_select", &m_never_select);
}

// m_text_model deletes its instance after this body has run, so the draw group and the visual must
// let go of it first.
GUIMenuItem::~GUIMenuItem() {
    m_draw_group.RemoveObject(m_text_model->m_instance);
    m_visual.m_main = nullptr;
}

// With a selection model the row is as large as that model's world box; otherwise it is as large
// as the measured text.
cVector3 GUIMenuItem::GetParentSize() const {
    if (const ModelInstance* selection = m_selection.m_main)
        return selection->m_bounds.m_world_max - selection->m_bounds.m_world_min;
    return m_text_size;
}

// A row marked never_select does not become selected, but it still takes the select font and
// clears its siblings. Siblings receive false, which goes no further, so the calls do not bounce
// back and forth.
void GUIMenuItem::Select(bool flag) {
    if (flag == m_selected)
        return;
    m_selected = flag && !m_never_select;
    m_current_font_id = flag ? m_select_font_id : m_font_id;
    m_text_dirty = true;
    if (flag)
        SetSiblingsProperty(this, "menu_select", "false");
}

bool GUIMenuItem::ProcessInput(const cVector3& point, bool button) {
    if (GUIWindow::ProcessInput(point, button))
        return true;
    // An item that shows a text on a selection model is the model's whole row, shown or not.
    if (const ModelInstance* selection = m_selection.m_main; selection && !m_hover && !m_text.empty()) {
        const BoundingBox& box = selection->m_bounds;
        // The comparisons are strict and ignore z: a point exactly on the box's edge is outside.
        m_hover = box.m_world_min.x < point.x && point.x < box.m_world_max.x && box.m_world_min.y < point.y &&
                  point.y < box.m_world_max.y;
    }
    const int font_before = m_current_font_id;
    // Hover alone is enough for the select font. The text is rebuilt only when the font id really
    // changes, not on every frame under the cursor.
    m_current_font_id = m_hover || m_selected ? m_select_font_id : m_font_id;
    bool result = false;
    // The click counts when the left button is released over the row, not when it is pressed.
    if (m_hover && cInputSystem::Instance()->WentUp(INPUT_MOUSE, MOUSE_LEFT)) {
        // The item's own fields are settled before the handler runs: it may destroy the menu.
        Select(true);
        // Select returns early for a row that is already selected, so a font change made above is
        // checked here too.
        if (m_current_font_id != font_before)
            m_text_dirty = true;
        m_previous_hover = m_hover;
        RaiseEvent(*m_on_click);
        return true;
    }
    if (m_current_font_id != font_before)
        m_text_dirty = true;
    m_previous_hover = m_hover;
    return result;
}

bool GUIMenuItem::Update() {
    // The text takes over the selection model's animation state before the base update, so both
    // move in step.
    if (m_selection.m_main)
        m_text_model->m_instance->m_player = m_selection.m_main->m_player;
    return GUIWindow::Update();
}

bool GUIMenuItem::UpdatePlacement() {
    // The base placement may destroy the row, so its members are used only after the guard
    // confirms it is alive.
    const GUIWindowGuard self(this);
    GUIWindow::UpdatePlacement();
    if (!self.Alive())
        return false;
    ModelInstance* text = m_text_model->m_instance;
    const ModelInstance* selection = m_selection.m_main;
    if (selection && m_visual.m_main && m_visual.m_apply_placement) {
        cMatrix4 placed;
        // The text starts at the lowest corner of the selection model's world box, combined with
        // the row's own matrix.
        cMatrix4::Multiply(placed, cMatrix4::Translation(selection->m_bounds.m_world_min), m_world);
        PlaceModelInstance(text, placed);
    }
    if (m_text_dirty) {
        m_text_dirty = false;
        const cSharedPtr<GUIFont> font = FindGUIFont(m_current_font_id);
        if (!font)
            return false;
        // A text id wins over a text set directly: m_text is replaced from it at each rebuild.
        if (!m_text_id.empty())
            m_text = FindGUIText(m_text_id);
        // An empty text keeps the old size and geometry; it is hidden further down instead.
        if (!m_text.empty()) {
            // For a font of size 20 and a text measured at 90, the size becomes (90, 20, 1).
            m_text_size = cVector3(font->GetTextWidth(m_text), font->m_size, 1.0f);
            font->BuildText(*m_text_model, m_text, m_visual.GetColor());
            // The new vertices make the old bounding box wrong.
            text->UpdateBoundingBox();
        }
    }
    UpdateAlignment(m_text_size);
    // The curve's colour is applied on every pass, not only after a rebuild, so a fade needs no
    // new geometry.
    if (m_alpha_curve) {
        m_visual.SetColor(m_alpha_curve->m_color);
        m_selection.SetColor(m_alpha_curve->m_color);
    }
    const bool text_shown = m_visible && !m_text.empty();
    m_visual.m_visible = text_shown;
    text->SetVisible(text_shown);
    const bool selection_shown = selection && m_selected;
    m_selection.m_visible = selection_shown;
    if (m_selection.m_main)
        m_selection.m_main->SetVisible(selection_shown);
    return true;
}

// --- property delegates ---

void GUIMenuItem::SetTextProperty(uintptr_t value) {
    const std::u16string& text = WidgetValue<std::u16string>(value);
    // An unchanged text returns early and saves a rebuild.
    if (text == m_text)
        return;
    m_text = text;
    m_text_dirty = true;
}
void GUIMenuItem::SetTextIdProperty(uintptr_t value) {
    const std::string& id = WidgetValue<std::string>(value);
    if (id == m_text_id)
        return;
    m_text_id = id;
    m_text_dirty = true;
}
void GUIMenuItem::SetFontIdProperty(uintptr_t value) {
    if (!ChangeFontId(this, "font_id", WidgetValue<int>(value), m_font_id, m_text_dirty))
        return;
    // Hover is left out here; the next ProcessInput that reaches the font choice takes it into
    // account.
    m_current_font_id = m_selected ? m_select_font_id : m_font_id;
}
void GUIMenuItem::SetSelectFontIdProperty(uintptr_t value) {
    if (!ChangeFontId(this, "select_font_id", WidgetValue<int>(value), m_select_font_id, m_text_dirty))
        return;
    m_current_font_id = m_selected ? m_select_font_id : m_font_id;
}
void GUIMenuItem::SetMenuSelectProperty(uintptr_t value) {
    Select(WidgetValue<bool>(value));
}
