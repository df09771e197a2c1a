// GUIDialog: the modal form. While it is shown, all GUI input goes to it; hiding it gives the capture back.
#pragma once

#include "gui/include/guiformwindow.h"

class GUIDialog : public GUIFormWindow {
public:
    // A form window under "user".
    explicit GUIDialog(const std::string& name);

    // Shows the form and takes the input capture; a dialog already shown is left as it is.
    void Show() override;
    // Starts the disappear animation and puts back the capture that held before the dialog was shown.
    void Hide() override;

    // The parent's capture at the last show; the dialog itself until the first show.
    GUIWindow* m_previous_capture = nullptr;
};
