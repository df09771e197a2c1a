/*
 * Extends a slider with two arrow buttons that move its value by 1 and repeat while they stay
 * clicked and hovered. The arrows are child windows, so the slider's input pass updates their
 * m_clicked and m_hover, and the scroll reads both afterwards. One timer, m_repeat_timer, limits
 * the steps of both arrows. Model, shader and matrix properties of the scroll are handed on to the
 * arrows.
 */
#include "gui/include/guiscroll.h"

#include "engine/core/timermanager.h"
#include "gui/include/guibutton.h"
#include "gui/sources/guiwidgetutil.h"

namespace {

GUIButton* MakeArrow(const std::string& name, GUIWindow* parent) {
    auto* arrow = new GUIButton(name, parent);
    arrow->SetProperty("select_sound", GetGUISoundName(GUI_SOUND_SCROLL_NAVIGATION_SELECT));
    arrow->SetProperty("click_sound", GetGUISoundName(GUI_SOUND_SCROLL_NAVIGATION_CLICK));
    return arrow;
}

} // namespace

// The arrows are named after the scroll: "list" gets the children "list_inc" and "list_dec".
GUIScroll::GUIScroll(const std::string& name, GUIWindow* parent) : GUISlider(name, parent) {
    m_inc = MakeArrow(name + "_inc", this);
    m_dec = MakeArrow(name + "_dec", this);
    RegisterStringProperty({}, WidgetMethod(this, &GUIScroll::SetIncModelProperty), m_properties, "inc_model");
    RegisterStringProperty({}, WidgetMethod(this, &GUIScroll::SetIncShaderProperty), m_properties, "inc_shader");
    RegisterStringProperty({}, WidgetMethod(this, &GUIScroll::SetDecModelProperty), m_properties, "dec_model");
    RegisterStringProperty({}, WidgetMethod(this, &GUIScroll::SetDecShaderProperty), m_properties, "dec_shader");
    RegisterMatrixProperty({}, WidgetMethod(this, &GUIScroll::SetIncMatrixProperty), m_properties, "inc_matrix");
    RegisterMatrixProperty({}, WidgetMethod(this, &GUIScroll::SetDecMatrixProperty), m_properties, "dec_matrix");
}

bool GUIScroll::ProcessInput(const cVector3& point, bool button) {
    // A frame in which the arrows are not offered the input must not count an old click again.
    m_inc->m_clicked = false;
    m_dec->m_clicked = false;
    const GUIWindowGuard self(this);
    bool result = GUISlider::ProcessInput(point, button);
    if (!self.Alive())
        return true;
    // Input taken by an arrow or another child counts as taken by the scroll.
    result = result || m_child_took_input;
    const cTimerManager* timers = cTimerManager::Instance();
    // The timer runs down on each call, clicked or not, so after a pause the first click acts at
    // once. With a repeat of 0.25 and frames of 0.1, it goes 0.15, 0.05, -0.05, and the next step
    // comes on the third frame.
    m_repeat_timer -= timers ? timers->m_frame_time : 0.0f;
    if (m_repeat_timer < 0.0f) {
        // The timer is set first: the GUI_EVENT_CHANGE handler may destroy the scroll.
        if (m_inc->m_clicked && m_inc->m_hover) {
            m_repeat_timer = GUI_SCROLL_REPEAT;
            // The "inc" arrow lowers the value and the "dec" arrow raises it. As "inc" is tested
            // first, the two never act in the same frame.
            SetCur(m_cur - 1.0f);
        } else if (m_dec->m_clicked && m_dec->m_hover) {
            m_repeat_timer = GUI_SCROLL_REPEAT;
            SetCur(m_cur + 1.0f);
        }
        // SetCur may run a handler that deletes the scroll, so nothing of it is read after that.
        if (!self.Alive())
            return true;
    }
    return result;
}

// The arrows are switched together with the slider so that they cannot stay active on a disabled
// scroll.
void GUIScroll::SetEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    GUISlider::SetEnabled(enabled);
    m_inc->SetEnabled(enabled);
    m_dec->SetEnabled(enabled);
}

// The base call goes first because m_toddler must exist before its sounds are set; they replace
// the button's sounds with the scroll's own.
void GUIScroll::SetToddlerSize(float w, float h) {
    GUISlider::SetToddlerSize(w, h);
    m_toddler->SetProperty("select_sound", GetGUISoundName(GUI_SOUND_SCROLL_TODDLER_SELECT));
    m_toddler->SetProperty("click_sound", GetGUISoundName(GUI_SOUND_SCROLL_TODDLER_CLICK));
}

// The value goes through the arrow's own "model" property, so the button handles it as if it had
// been set there directly.
void GUIScroll::SetIncModelProperty(uintptr_t value) {
    m_inc->SetProperty("model", WidgetValue<std::string>(value));
}
void GUIScroll::SetIncShaderProperty(uintptr_t value) {
    m_inc->SetProperty("shader", WidgetValue<std::string>(value));
}
void GUIScroll::SetDecModelProperty(uintptr_t value) {
    m_dec->SetProperty("model", WidgetValue<std::string>(value));
}
void GUIScroll::SetDecShaderProperty(uintptr_t value) {
    m_dec->SetProperty("shader", WidgetValue<std::string>(value));
}
// The matrix is written straight into the arrow's m_local, without going through a property of the
// button.
void GUIScroll::SetIncMatrixProperty(uintptr_t value) {
    m_inc->m_local = WidgetValue<cMatrix4>(value);
}
void GUIScroll::SetDecMatrixProperty(uintptr_t value) {
    m_dec->m_local = WidgetValue<cMatrix4>(value);
}
