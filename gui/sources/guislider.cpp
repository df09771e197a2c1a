/*
 * Runs a slider: a window whose model is the track and whose child button, the toddler, shows and
 * changes a value kept between two limits. ProcessInput turns a press on the toddler into a drag
 * and a press elsewhere on the track into paging; both end in SetCur, which clamps the value and
 * raises the change event. Update then turns the value back into a toddler position, so the input
 * code does not move the toddler itself. A change handler may destroy the slider, so code that
 * goes on after SetCur has to ask a GUIWindowGuard first.
 */
#include "gui/include/guislider.h"

#include "engine/core/log/logger.h"
#include "engine/core/maths/vector2.h"
#include "engine/model/modelinstance.h"
#include "gui/include/guibutton.h"
#include "gui/include/guievents.h"
#include "gui/sources/guiwidgetutil.h"

#include <cmath>

namespace {

// Indexed by the GUI_SOUND_* ids, so the order here has to match those constants, with
// GUI_SOUND_EDIT_BOX_PRINT as the last one.
const char* const GUI_SOUND_NAMES[] = {
    "GUI_SOUND_BUTTON_SELECT",
    "GUI_SOUND_BUTTON_CLICK",
    "GUI_SOUND_CHECK_BOX_SELECT",
    "GUI_SOUND_CHECK_BOX_CLICK",
    "GUI_SOUND_RADIO_BUTTON_SELECT",
    "GUI_SOUND_RADIO_BUTTON_CLICK",
    "GUI_SOUND_SLIDER_TODDLER_SELECT",
    "GUI_SOUND_SLIDER_TODDLER_CLICK",
    "GUI_SOUND_SCROLL_TODDLER_SELECT",
    "GUI_SOUND_SCROLL_TODDLER_CLICK",
    "GUI_SOUND_SCROLL_NAVIGATION_SELECT",
    "GUI_SOUND_SCROLL_NAVIGATION_CLICK",
    "GUI_SOUND_EDIT_BOX_PRINT",
};

// Row r of the matrix scaled to the length; a zero row stays zero.
void SetRowLength(cMatrix4& matrix, int row, float length) {
    const float x = matrix.At(row, 0), y = matrix.At(row, 1), z = matrix.At(row, 2);
    // A row of (3, 4, 0) has length 5; asked for length 10 it is scaled by 2 and becomes (6, 8,
    // 0).
    const float current = std::sqrt(x * x + y * y + z * z);
    const float scale = current > 0.0f ? length / current : 0.0f;
    for (int column = 0; column < 3; ++column)
        matrix.At(row, column) *= scale;
}

} // namespace

// An id outside the table yields the first name, not null, so the result can go straight into
// SetProperty.
const char* GetGUISoundName(int id) {
    return id >= 0 && id <= GUI_SOUND_EDIT_BOX_PRINT ? GUI_SOUND_NAMES[id] : GUI_SOUND_NAMES[0];
}

GUISlider::GUISlider(const std::string& name, GUIWindow* parent) : GUIWindow(name, parent) {
    m_on_change = &AddEvent(GUI_EVENT_CHANGE);
    BindOrientationProperty(m_properties, "orientation", &m_orientation);
    RegisterFloatProperty(WidgetMethod(this, &GUISlider::GetMinProperty),
                          WidgetMethod(this, &GUISlider::SetMinProperty), m_properties, "min");
    RegisterFloatProperty(WidgetMethod(this, &GUISlider::GetMaxProperty),
                          WidgetMethod(this, &GUISlider::SetMaxProperty), m_properties, "max");
    RegisterFloatProperty(WidgetMethod(this, &GUISlider::GetCurProperty),
                          WidgetMethod(this, &GUISlider::SetCurProperty), m_properties, "cur");
    // The page size is bound straight to its field, while min, max and cur go through setters
    // because changing them can clamp the value and raise the event.
    BindFloatProperty(m_properties, "page", &m_page);
    RegisterVec2Property({}, WidgetMethod(this, &GUISlider::SetToddlerSizeProperty), m_properties, "toddler_size");
    RegisterStringProperty({}, WidgetMethod(this, &GUISlider::SetToddlerModelProperty), m_properties, "toddler_model");
    RegisterStringProperty({}, WidgetMethod(this, &GUISlider::SetToddlerShaderProperty), m_properties,
                           "toddler_shader");

    m_toddler = new GUIButton(name + "_toddler", this);
    m_toddler->m_local = cMatrix4::Scaling(cVector3(32.0f, 32.0f, 1.0f));
    // Update places the toddler's model along the track, so the button is told not to apply a
    // placement of its own.
    m_toddler->SetProperty("apply_placement_matrix", "false");
    m_toddler->SetProperty("select_sound", GetGUISoundName(GUI_SOUND_SLIDER_TODDLER_SELECT));
    m_toddler->SetProperty("click_sound", GetGUISoundName(GUI_SOUND_SLIDER_TODDLER_CLICK));
    GUISlider::SetToddlerSize(32.0f, 32.0f);
}

void GUISlider::ApplyVisibility(bool flag) {
    // Read before the base call, which may change it. Becoming visible drops an old hover state; a
    // disabled slider keeps its state.
    const bool was_visible = m_effective_visible;
    GUIWindow::ApplyVisibility(flag);
    if (!was_visible && flag && m_enabled)
        m_state = GUI_SLIDER_NORMAL;
}

void GUISlider::SetEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    GUIWindow::SetEnabled(enabled);
    // ProcessInput returns at once in the disabled state, and UpdatePlacement shows the frame that
    // belongs to it.
    m_state = enabled ? GUI_SLIDER_NORMAL : GUI_SLIDER_DISABLED;
    if (m_toddler)
        m_toddler->SetEnabled(enabled);
}

void GUISlider::SetToddlerSize(float w, float h) {
    cMatrix4 matrix = m_local;
    SetRowLength(matrix, 0, w);
    SetRowLength(matrix, 1, h);
    if (m_toddler)
        m_toddler->m_local = matrix;
    // Kept apart from the matrix because Update subtracts them from the track size to get the
    // distance the toddler can travel.
    m_toddler_width = w;
    m_toddler_height = h;
}

void GUISlider::SetToddlerModel(const std::string& name) {
    if (m_toddler)
        m_toddler->SetProperty("model", name);
}

void GUISlider::SetToddlerShader(const std::string& name) {
    if (m_toddler)
        m_toddler->SetProperty("shader", name);
}

// SetCur runs again once the limit has changed, so the value follows it: in a range of 0 to 100
// with the value at 20, SetMin(30) moves the value to 30 and raises the change event.
void GUISlider::SetMin(float value) {
    m_min = value;
    // A reversed range is reported but still stored. GetFraction and Drag both test max > min and
    // treat such a range as empty.
    if (m_min > m_max)
        QV_LOG_WARNING("GUISlider: %s has min %f above max %f", m_name.c_str(), m_min, m_max);
    SetCur(m_cur);
}

// Each limit clamps on its own when both are changed: from 0 to 1 with the value at 0.5, SetMin(5)
// warns and makes the value 5 before SetMax(10) widens the range.
void GUISlider::SetMax(float value) {
    m_max = value;
    if (m_min > m_max)
        QV_LOG_WARNING("GUISlider: %s has max %f below min %f", m_name.c_str(), m_max, m_min);
    SetCur(m_cur);
}

void GUISlider::SetCur(float value) {
    if (value < m_min)
        value = m_min;
    else if (value > m_max)
        value = m_max;
    // Compared after clamping, so pushing further against an end of the range raises no more
    // events.
    if (value == m_cur)
        return;
    // Stored before the event, so that a handler reads the new value. No member is touched after
    // RaiseEvent, since the slider may be gone by then.
    m_cur = value;
    RaiseEvent(*m_on_change);
}

float GUISlider::GetFraction() const {
    // With limits 10 and 20 and a value of 15 this is 0.5. An empty range gives 0 instead of a
    // division by zero.
    return m_max > m_min ? (m_cur - m_min) / (m_max - m_min) : 0.0f;
}

bool GUISlider::ProcessInput(const cVector3& point, bool button) {
    m_child_took_input = false;
    if (m_state == GUI_SLIDER_DISABLED)
        return false;
    // The GUI_EVENT_CHANGE handler may destroy the slider.
    const GUIWindowGuard self(this);
    m_child_took_input = GUIWindow::ProcessInput(point, button);
    if (!self.Alive())
        return true;
    m_state = m_hover ? GUI_SLIDER_HOVER : GUI_SLIDER_NORMAL;
    // Releasing the button frees the paging direction for the next press.
    if (!button)
        m_page_direction = 0;
    // A drag goes on after the cursor has left the slider; without one, input outside is of no
    // interest.
    if (!m_hover && !m_dragging)
        return false;
    if (!m_dragging) {
        if (button) {
            if (m_toddler && m_toddler->m_hover) {
                m_dragging = true;
                // The press only records where the drag starts; the value first changes with the
                // movement seen by a later call.
                m_last_drag = point;
            } else {
                PageToward(point);
            }
        }
    } else if (!button) {
        m_dragging = false;
    } else {
        Drag(point);
    }
    if (!self.Alive())
        return true;
    return m_hover || m_dragging;
}

// Called on each input pass while the button is held beside the toddler, so a hold keeps paging:
// with a page of 10 the value goes 50, 60, 70 until the toddler reaches the cursor or the
// direction would turn.
void GUISlider::PageToward(const cVector3& point) {
    const ModelInstance* toddler = m_toddler ? m_toddler->m_visual.m_main : nullptr;
    if (!toddler)
        return;
    const BoundingBox& box = toddler->m_bounds;
    int direction = 0;
    if (m_orientation == GUI_ORIENTATION_HORIZONTAL) {
        // A cursor across the toddler's width has been reached.
        if (point.x < box.m_world_min.x || point.x > box.m_world_max.x)
            direction = point.x > box.m_world_min.x && point.y > box.m_world_min.y ? 1 : -1;
    } else if (point.y < box.m_world_min.y) {
        // The value grows downward: a press below the toddler pages up, one above it pages down.
        direction = 1;
    } else if (point.y > box.m_world_max.y) {
        direction = -1;
    }
    // A hold pages one way only: a page that carried the toddler past the cursor ends it, so that the
    // value never swings back and forth under a held button.
    if (direction == 0 || (m_page_direction != 0 && direction != m_page_direction))
        return;
    m_page_direction = direction;
    SetCur(m_cur + static_cast<float>(direction) * m_page);
}

void GUISlider::Drag(const cVector3& point) {
    // Kept first: the GUI_EVENT_CHANGE handler may destroy the slider.
    const cVector3 last = m_last_drag;
    // The reference point moves on even when the value is clamped, so turning back at an end of
    // the track changes the value at once.
    m_last_drag = point;
    const ModelInstance* track = m_visual.m_main;
    if (track && m_max > m_min) {
        const cVector3 size = track->m_bounds.m_world_max - track->m_bounds.m_world_min;
        const float range = m_max - m_min;
        if (m_orientation == GUI_ORIENTATION_HORIZONTAL) {
            const float dx = point.x - last.x;
            if (dx != 0.0f && size.x > 0.0f)
                SetCur(m_cur + dx * range / size.x);
        } else {
            // The value grows downward while y grows upward, hence the swapped difference: moving
            // 10 down a track 200 high with a range of 100 adds 5.
            const float dy = point.y - last.y;
            if (dy != 0.0f && size.y > 0.0f)
                SetCur(m_cur + (last.y - point.y) * range / size.y);
        }
    }
}

bool GUISlider::Update() {
    if (!GUIWindow::Update())
        return false;
    ModelInstance* toddler = m_toddler ? m_toddler->m_visual.m_main : nullptr;
    if (toddler) {
        cVector3 size;
        if (const ModelInstance* track = m_visual.m_main)
            size = track->m_bounds.m_world_max - track->m_bounds.m_world_min;
        const float t = GetFraction();
        // The travel is the track less the toddler: on a track 200 wide with a toddler of 32, a
        // fraction of 0.5 gives 84 and a fraction of 1 gives 168, where the far edges meet.
        const cVector3 offset(t * (size.x - m_toddler_width), t * (size.y - m_toddler_height), t * size.z);
        const cVector3 translation = m_orientation == GUI_ORIENTATION_HORIZONTAL ? cVector3(offset.x, 0.0f, offset.z)
                                                                                 : cVector3(0.0f, -offset.y, offset.z);
        PlaceModelInstance(toddler, cMatrix4::Translation(translation));
    }
    return true;
}

bool GUISlider::UpdatePlacement() {
    if (!GUIWindow::UpdatePlacement())
        return false;
    // The state doubles as the frame number of the track model, so the state constants have to
    // follow the order of its frames.
    const int frame = m_state >= GUI_SLIDER_NORMAL && m_state <= GUI_SLIDER_DISABLED ? m_state : GUI_SLIDER_NORMAL;
    SetWidgetFrame(m_visual.m_main, frame);
    return true;
}

// --- property delegates ---

void GUISlider::GetMinProperty(uintptr_t value) {
    // The integer stands for a reference to the value; the type named here must match the Register
    // call in the constructor.
    WidgetValue<float>(value) = GetMin();
}
void GUISlider::SetMinProperty(uintptr_t value) {
    SetMin(WidgetValue<float>(value));
}
void GUISlider::GetCurProperty(uintptr_t value) {
    WidgetValue<float>(value) = GetCur();
}
void GUISlider::SetCurProperty(uintptr_t value) {
    SetCur(WidgetValue<float>(value));
}
void GUISlider::GetMaxProperty(uintptr_t value) {
    WidgetValue<float>(value) = GetMax();
}
void GUISlider::SetMaxProperty(uintptr_t value) {
    SetMax(WidgetValue<float>(value));
}
void GUISlider::SetToddlerSizeProperty(uintptr_t value) {
    const cVector2& size = WidgetValue<cVector2>(value);
    SetToddlerSize(size.x, size.y);
}
void GUISlider::SetToddlerModelProperty(uintptr_t value) {
    SetToddlerModel(WidgetValue<std::string>(value));
}
void GUISlider::SetToddlerShaderProperty(uintptr_t value) {
    SetToddlerShader(WidgetValue<std::string>(value));
}
