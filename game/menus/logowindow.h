// LogoWindow: the logo or splash form shown once at start-up with the pointer hidden; it closes itself
// when its animation has played and stays hidden under "user" afterwards.
#pragma once

#include "gui/include/guidialog.h"

#include <string>

class LogoWindow : public GUIDialog {
public:
    // Attaches the form, keeps its "white_background" and hides the pointer. The creator shows it.
    LogoWindow(const std::string& name, const std::string& form);
    ~LogoWindow() override;

    // A logo is on the screen and has not begun to close: a message box opened now would be closed with it.
    static bool IsShowing();

    // The pointer returns within the background's last 10 frames; the window hides once the form's
    // animation has ended. Never leaves the working state by itself.
    bool IsWorkingDone(float dt) override;
    // Closes the message boxes unanswered, gives the capture back and shows the pointer.
    void Hide() override;

    GUIWindow* m_white_background = nullptr;
};
