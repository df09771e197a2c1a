// GUIButton ("button"): a clickable window. Its state picks the frame of its model's framed texture
// (normal, hover, pressed, disabled); it plays a sound when the cursor comes over it and one when a press
// starts, and raises GUI_EVENT_CLICK when a press that started on it ends over it.
#pragma once

#include "gui/include/guiwindow.h"

#include <string>

class cSoundResource;

enum : int { GUI_BUTTON_NORMAL = 0, GUI_BUTTON_HOVER = 1, GUI_BUTTON_PRESSED = 2, GUI_BUTTON_DISABLED = 3 };

constexpr const char* GUI_DEFAULT_CLICK_SOUND = "audio\\game\\button03";

class GUIButton : public GUIWindow {
public:
    GUIButton(const std::string& name, GUIWindow* parent);
    // Releases the click sound, then the select sound.
    ~GUIButton() override;

    // State 0 when enabled, 3 when not.
    void ApplyVisibility(bool flag) override;
    std::string GetTypeName() const override { return "button"; }
    // Children first; then the press, click and hover rules of the state machine.
    bool ProcessInput(const cVector3& point, bool button) override;
    // The frame of the state goes to the model's stage-0 animation time.
    bool UpdatePlacement() override;
    void SetEnabled(bool enabled) override;
    // The state when hover, pressed or disabled, else 0.
    virtual int GetFrame() const;

    void SetSelectSound(const std::string& name);
    void SetClickSound(const std::string& name);

    int m_state = GUI_BUTTON_NORMAL;
    cDelegatePtr* m_on_click = nullptr;
    // GUI_EVENT_CLICK was raised during this frame's input.
    bool m_clicked = false;
    bool m_previous_hover = true;
    // GUI_EVENT_CLICK was raised in the current ProcessInput call.
    bool m_input_taken = false;
    bool m_pressed = false;
    cSoundResource* m_select_sound = nullptr; // counted
    cSoundResource* m_click_sound = nullptr;  // counted

private:
    // The hover flag and the pick ray against the model.
    bool IsUnderCursor() const;

    void SetSelectSoundProperty(uintptr_t value);
    void SetClickSoundProperty(uintptr_t value);
};

// The frames of a check box or radio button: normal, hover, pressed, disabled, each unchecked or checked.
int CheckedButtonFrame(int state, bool checked);
