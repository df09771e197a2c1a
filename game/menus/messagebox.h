// OkMessageBox and YesNoMessageBox: the two shared modal boxes of the game. Each exists at most once,
// under "user", made on its first Show and reached only through the static operations. Callers pass texts
// already looked up; a box that is on the screen (appearing, working or disappearing) drops a new request.
#pragma once

#include "engine/core/delegate.h"
#include "gui/include/guidialog.h"

#include <string>

class OkMessageBox : public GUIDialog {
public:
    static void Show(const std::u16string& title, const std::u16string& text);
    // The box when it was ever made, or null.
    static OkMessageBox* Existing();

    // GUI_EVENT_CLICK of "ok".
    void OnOk(uintptr_t sender);

    ~OkMessageBox() override;

    // Enter and Escape both answer ok; else the box's input.
    bool ProcessInput(const cVector3& point, bool button) override;

private:
    OkMessageBox();
};

class YesNoMessageBox : public GUIDialog {
public:
    // Either delegate may be empty: that answer only closes the box.
    static void Show(const std::u16string& title, const std::u16string& text, const cDelegatePtr& on_yes,
                     const cDelegatePtr& on_no);
    static YesNoMessageBox* Existing();

    // Each closes the box first, then calls the caller's delegate with the button as the argument.
    void OnYes(uintptr_t sender);
    void OnNo(uintptr_t sender);

    ~YesNoMessageBox() override;

    // Enter answers yes, Escape no; else the box's input.
    bool ProcessInput(const cVector3& point, bool button) override;

private:
    YesNoMessageBox();
};

// A box exists and is visible (until its disappear animation has finished).
bool IsMessageBoxOpen();
// Hides each visible box; no answer delegate runs.
void CloseMessageBoxes();
