// GameEnterName: the modal dialog in which the player types a name (title, text, edit box, ok and
// cancel). It exists at most once, under "user", and is reached through Show; the accept delegate reads
// the typed name from the dialog's property "edit_text".
#pragma once

#include "engine/core/delegate.h"
#include "game/Sources/profile/profile.h"
#include "gui/include/guidialog.h"

#include <string>

// Names are cut where the profile list stops taking them.
constexpr size_t GAME_NAME_MAX_LENGTH = PROFILE_NAME_MAX;

class GameEnterName : public GUIDialog {
public:
    // Dropped while the dialog is on the screen (also while it disappears), delegates included.
    static void Show(const std::u16string& title, const std::u16string& text, const std::u16string& name,
                     const cDelegatePtr& on_accept, const cDelegatePtr& on_cancel);
    static GameEnterName* Existing();
    // The name as typed, as wide text, without any escape conversion.
    static std::u16string TypedName(GUIWindow* dialog);

    ~GameEnterName() override;

    // Enter takes the name as ok does (while ok is enabled), Escape cancels; else the dialog's input.
    bool ProcessInput(const cVector3& point, bool button) override;

    // Each closes the dialog first, then calls the caller's delegate with the dialog as the argument.
    void OnOk(uintptr_t sender);
    void OnCancel(uintptr_t sender);
    // Ok is enabled only while the name is not blank; a name is cut at GAME_NAME_MAX_LENGTH.
    void OnNameChanged(uintptr_t sender);
    // The getter of "edit_text": the edit box's text as UTF-8, untrimmed.
    void GetName(uintptr_t value);

private:
    GameEnterName();
};

// The name without the characters of code 32 or below at either end.
std::u16string TrimName(const std::u16string& name);
