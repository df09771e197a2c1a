// GameOptions: the sound and music volumes and the full-screen choice. The main menu shows it as a
// sub-screen with its own state as the owner; the game panel's in-game menu uses it without one.
#pragma once

#include "gui/include/guidialog.h"

#include <string>

class cGameState;

class GameOptions : public GUIDialog {
public:
    // Takes the form by name and binds the controls it has.
    GameOptions(const std::string& form_name, cGameState* owner);

    // Reloads the controls from the current settings and remembers the volumes of this moment.
    void Show() override;
    // The dialog's hide: the disappear state, the input capture given back.
    void Hide() override;
    // Enter answers ok, Escape cancel; else the dialog's input.
    bool ProcessInput(const cVector3& point, bool button) override;

    // GUI_EVENT_CHANGE of "sound_volume" and "music_volume": the slider's whole percent takes effect at once.
    void OnSoundVolume(uintptr_t slider);
    void OnMusicVolume(uintptr_t slider);
    // Both volumes to 100, relax off, full screen on; the display is not switched here.
    void OnDefaults(uintptr_t sender);
    // Puts back the volumes of the last Show, then closes.
    void OnCancel(uintptr_t sender);
    // Applies a changed full-screen choice by recreating the display device, then closes.
    void OnOk(uintptr_t sender);

    // A volume of the sound service as the whole percent it was set to.
    static int VolumePercent(float volume);

    cGameState* m_owner = nullptr; // not owned
    float m_sound_volume = 1.0f;
    float m_music_volume = 1.0f;
    bool m_relax = false;
    bool m_fullscreen = false;

private:
    // As a sub-screen the owner state becomes the result; without one the window hides itself.
    void Close();
};
