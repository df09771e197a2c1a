// GUIDialog: the modal form. While it is shown, all GUI input goes to it; hiding it gives the capture back.
// While another window holds the input the dialog dims toward 0.7 and brightens again once it has it.
#pragma once

#include "engine/core/maths/color.h"
#include "gui/include/guiformwindow.h"

// The colour a dialog falls toward while another window holds the input, and the rate per second.
constexpr float GUI_DIALOG_DIMMED = 0.7f;
constexpr float GUI_DIALOG_DIM_RATE = 2.0f;

class GUIDialog : public GUIFormWindow {
public:
    // A form window under "user".
    explicit GUIDialog(const std::string& name);
    // Every other dialog that remembered this one as its capture remembers this one's instead.
    ~GUIDialog() override;

    // The colour toward its goal, then the form window's update.
    bool Update() override;
    // Shows the form and takes the input capture; a dialog already shown is left as it is.
    void Show() override;
    // Starts the disappear animation and puts back the capture that held before the dialog was shown.
    void Hide() override;

    // The parent's capture at the last show; the dialog itself until the first show.
    GUIWindow* m_previous_capture = nullptr;
    // The dialog's colour: its channels dim and brighten; the alpha is the visual's own.
    cColor m_color{1.0f, 1.0f, 1.0f, 1.0f};
};
