// GUIFormWindow: a window that owns a form. The form's elements become its child windows, and the form's
// scene models play through a four-state life cycle: hidden, appearing ("appear"), working ("working")
// and disappearing ("disappear"). Every screen, panel, popup and dialog of the game derives from it.
#pragma once

#include "gui/include/guiwindow.h"

#include <string>

class cGameState;
class cGUIFormResource;
class ModelInstance;

enum : int32_t {
    FORM_STATE_NONE = 0,
    FORM_STATE_HIDDEN = 1,
    FORM_STATE_APPEAR = 2,
    FORM_STATE_WORKING = 3,
    FORM_STATE_DISAPPEAR = 4,
    // Outside the cycle, held by the derived form, which keeps its look and runs no per-frame work there:
    // a mini-game paused while the hero speaks, a map whose route has been drawn.
    FORM_STATE_HELD = 5,
};

class GUIFormWindow : public GUIWindow {
public:
    // Under parent, or under the window "user" when parent is null.
    GUIFormWindow(const std::string& name, GUIWindow* parent);

    // The window's visibility, then the form models' place in the render queue.
    void ApplyVisibility(bool flag) override;
    // Keeps hidden models animating and moves the state on when its animation has ended.
    bool Update() override;
    // Only the working state passes the input to the children; the others but hidden take it.
    bool ProcessInput(const cVector3& point, bool button) override;
    // Destroys the form's windows, then releases the form.
    ~GUIFormWindow() override;

    virtual bool IsAppearDone(float dt);
    virtual bool IsDisappearDone(float dt);
    // The working state's per-frame hook: true when the window wants to disappear.
    virtual bool IsWorkingDone(float dt);
    // Always false; nothing asks it.
    virtual bool IsModal();
    virtual void SetState(int32_t state);
    virtual void Show();
    virtual void Hide();
    // All input reaching the parent chain goes to this window.
    virtual void CaptureInput();

    // Keeps the form with one reference, builds its windows and enters the hidden state; a second form is
    // never attached.
    void AttachForm(cGUIFormResource* form);
    // A form model is playing and has advanced since its animation started.
    bool IsAnimating() const;
    // Starts the animation on every form model that has it; true when one had it.
    bool PlayAnimation(const std::string& name);
    void LoopAnimation(const std::string& name);
    // The first form model whose name contains text, or null.
    ModelInstance* FindModel(const std::string& text) const;
    // Form models enter (flag and not hidden) or leave the render queue.
    void ShowModels(bool flag);

    int32_t m_state = FORM_STATE_NONE;
    cGUIFormResource* m_form = nullptr; // counted
    bool m_animation_started = false;
    bool m_shown = false;
    bool m_state_just_set = false;
    // The screen state to replace the one showing the window; null while nothing is asked.
    cGameState* m_next_state = nullptr;
};

// Form-model bit of the text widget's layout model: not advanced while hidden.
constexpr uint32_t FORM_MODEL_NO_HIDDEN_UPDATE = 0x100000;
