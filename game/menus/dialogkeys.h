// The keyboard's answers in a modal dialog: Enter (the main key or the keypad's) presses the dialog's
// accepting button and Escape its cancelling one, as a click on that button would.
#pragma once

#include "gui/include/guiformwindow.h"

#include <cstdint>

// Virtual-key codes of the key-downs the dialogs answer.
constexpr uint16_t GUI_KEY_RETURN = 0x0D;
constexpr uint16_t GUI_KEY_ESCAPE = 0x1B;

// While the dialog works, the first Enter or Escape of the frame raises "on_click" of the named child
// (accept for Enter, cancel for Escape; one name may serve both) when that child is enabled and shown.
// True when a key was answered: the dialog may be gone by then.
bool AnswerDialogKeys(GUIFormWindow* dialog, const char* accept, const char* cancel);
// A dialog's input with its keys: the form window's input first (an edit box takes the characters typed
// before the Enter of the same frame, a click may close the dialog), then AnswerDialogKeys.
bool ProcessDialogInput(GUIFormWindow* dialog, const cVector3& point, bool button, const char* accept,
                        const char* cancel);
