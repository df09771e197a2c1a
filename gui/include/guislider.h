// GUISlider ("slider"): a value between a minimum and a maximum shown by the position of a toddler (a
// button child) on the slider's track model. Dragging the toddler moves the value; holding the left
// button on the track pages it toward the cursor. Every change raises GUI_EVENT_CHANGE.
#pragma once

#include "engine/core/maths/vector3.h"
#include "engine/core/propertyaccessor.h"
#include "gui/include/guiwindow.h"

#include <string>

class GUIButton;

// GUI sound ids; the name of an id is the name of its "sound" resource.
enum : int {
    GUI_SOUND_BUTTON_SELECT = 0,
    GUI_SOUND_BUTTON_CLICK,
    GUI_SOUND_CHECK_BOX_SELECT,
    GUI_SOUND_CHECK_BOX_CLICK,
    GUI_SOUND_RADIO_BUTTON_SELECT,
    GUI_SOUND_RADIO_BUTTON_CLICK,
    GUI_SOUND_SLIDER_TODDLER_SELECT,
    GUI_SOUND_SLIDER_TODDLER_CLICK,
    GUI_SOUND_SCROLL_TODDLER_SELECT,
    GUI_SOUND_SCROLL_TODDLER_CLICK,
    GUI_SOUND_SCROLL_NAVIGATION_SELECT,
    GUI_SOUND_SCROLL_NAVIGATION_CLICK,
    GUI_SOUND_EDIT_BOX_PRINT,
};
// The name of a sound id; ids out of range give the first name.
const char* GetGUISoundName(int id);

enum : int { GUI_SLIDER_NORMAL = 0, GUI_SLIDER_HOVER = 1, GUI_SLIDER_DISABLED = 2 };

class GUISlider : public GUIWindow {
public:
    // The toddler child "<name>_toddler", 32 x 32, placed by the slider, with the slider toddler's sounds.
    GUISlider(const std::string& name, GUIWindow* parent);

    // State 0 when the window becomes visible again.
    void ApplyVisibility(bool flag) override;
    std::string GetTypeName() const override { return "slider"; }
    // Moves the toddler model along the track by the value.
    bool Update() override;
    // Drag and paging.
    bool ProcessInput(const cVector3& point, bool button) override;
    // The state becomes the track's frame.
    bool UpdatePlacement() override;
    // State 0 or 2, and the toddler follows.
    void SetEnabled(bool enabled) override;

    virtual float GetMin() const { return m_min; }
    virtual float GetCur() const { return m_cur; }
    virtual float GetMax() const { return m_max; }
    // The toddler's local matrix: the slider's local matrix with its first two rows at lengths w and h.
    virtual void SetToddlerSize(float w, float h);
    virtual void SetToddlerModel(const std::string& name);
    virtual void SetToddlerShader(const std::string& name);
    // A bound, then the value clamped again.
    virtual void SetMin(float value);
    // The value clamped to the range; a change raises GUI_EVENT_CHANGE.
    virtual void SetCur(float value);
    virtual void SetMax(float value);

    // The position of the value in the range; 0 for an empty or reversed range.
    float GetFraction() const;

    cDelegatePtr* m_on_change = nullptr;
    int m_state = GUI_SLIDER_NORMAL;
    int m_orientation = GUI_ORIENTATION_HORIZONTAL;
    float m_min = 0.0f;
    float m_max = 100.0f;
    float m_cur = 0.0f;
    float m_page = 5.0f;
    cVector3 m_last_drag;
    float m_toddler_width = 32.0f;
    float m_toddler_height = 32.0f;
    bool m_dragging = false;
    // The way a held press on the track pages (1 up, -1 down, 0 none yet); cleared on release.
    int m_page_direction = 0;
    GUIButton* m_toddler = nullptr; // a child
    // A child took this frame's input.
    bool m_child_took_input = false;

private:
    // Paging from a held press on the track, toward the cursor.
    void PageToward(const cVector3& point);
    void Drag(const cVector3& point);

    void GetMinProperty(uintptr_t value);
    void SetMinProperty(uintptr_t value);
    void GetCurProperty(uintptr_t value);
    void SetCurProperty(uintptr_t value);
    void GetMaxProperty(uintptr_t value);
    void SetMaxProperty(uintptr_t value);
    void SetToddlerSizeProperty(uintptr_t value);
    void SetToddlerModelProperty(uintptr_t value);
    void SetToddlerShaderProperty(uintptr_t value);
};
