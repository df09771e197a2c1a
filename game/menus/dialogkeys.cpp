/*
 * Turns the frame's key events into button clicks for a dialog, after the form window has handled
 * its ordinary input.
 */
#include "game/menus/dialogkeys.h"

#include "gui/include/guibutton.h"
#include "gui/sources/application.h"
#include "gui/sources/guiwidgetutil.h"

bool AnswerDialogKeys(GUIFormWindow* dialog, const char* accept, const char* cancel) {
    const cApplication* application = cApplication::Instance();
    if (!dialog || dialog->m_state != FORM_STATE_WORKING || !application || !application->m_key_pressed)
        return false;
    for (const cKeyEvent& key : application->m_keys) {
        // A character event is passed over even when its code equals that of one of the two keys.
        if (key.is_char || (key.code != GUI_KEY_RETURN && key.code != GUI_KEY_ESCAPE))
            continue;
        auto* button = dynamic_cast<GUIButton*>(dialog->FindChild(key.code == GUI_KEY_RETURN ? accept : cancel));
        // A button that cannot be pressed does not end the search: with Enter's button disabled,
        // an Escape later in the same frame is still answered.
        if (!button || !button->m_enabled || !button->m_effective_visible || !button->m_on_click)
            continue;
        // The handler may destroy the dialog: the sound comes first.
        PlaySound(button->m_click_sound);
        button->RaiseEvent(*button->m_on_click);
        return true;
    }
    return false;
}

bool ProcessDialogInput(GUIFormWindow* dialog, const cVector3& point, bool button, const char* accept,
                        const char* cancel) {
    // The window's input may destroy the dialog, so the guard is asked before the pointer is used
    // again. The qualified call below bypasses virtual dispatch, so an override of ProcessInput
    // can call this function without recursing.
    const GUIWindowGuard self(dialog);
    const bool taken = dialog->GUIFormWindow::ProcessInput(point, button);
    const bool answered = self.Alive() && AnswerDialogKeys(dialog, accept, cancel);
    return taken || answered;
}
