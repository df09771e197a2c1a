// GUIScroll ("scroll"): a slider with two arrow buttons, "_inc" (value - 1) and "_dec" (value + 1),
// stepping at most every 0.2 seconds.
#pragma once

#include "gui/include/guislider.h"

constexpr float GUI_SCROLL_REPEAT = 0.2f;

class GUIScroll : public GUISlider {
public:
    // The slider, then the arrows "<name>_inc" and "<name>_dec" with the navigation sounds.
    GUIScroll(const std::string& name, GUIWindow* parent);

    std::string GetTypeName() const override { return "scroll"; }
    // The slider's step (which offers the input to the toddler and the arrows once), then the arrow steps.
    bool ProcessInput(const cVector3& point, bool button) override;
    // The slider's, then both arrows follow.
    void SetEnabled(bool enabled) override;
    // Then the toddler takes the scroll toddler's sounds.
    void SetToddlerSize(float w, float h) override;

    GUIButton* m_inc = nullptr; // a child
    GUIButton* m_dec = nullptr; // a child
    float m_repeat_timer = 0.0f;

private:
    void SetIncModelProperty(uintptr_t value);
    void SetIncShaderProperty(uintptr_t value);
    void SetDecModelProperty(uintptr_t value);
    void SetDecShaderProperty(uintptr_t value);
    void SetIncMatrixProperty(uintptr_t value);
    void SetDecMatrixProperty(uintptr_t value);
};
