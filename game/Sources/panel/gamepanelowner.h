// GamePanelOwner: what the game panel and its parts ask of the game screen that holds the panel.
#pragma once
#include "engine/core/delegate.h"
#include "engine/core/maths/vector3.h"

#include <string>
#include <vector>

class GameMapOwner;
class GUIFormWindow;
class GUIWindow;
class Location;
class ModelInstance;

class GamePanelOwner {
public:
    virtual ~GamePanelOwner() = default;
    virtual void SaveGame() = 0;
    // Back to the main menu through the fade; the game is saved on the way.
    virtual void FadeToMenu() = 0;
    virtual void PlayStage(const std::vector<std::string>& entries, bool last) = 0;
    virtual int CurrentLocationIndex() const = 0;
    // The current top-level location, or null.
    virtual Location* GetLocation() const = 0;
    // Enters the i-spy search, which starts the panel's side of it.
    virtual void StartISpy() = 0;
    // The visible part of a hint inside window: the particles at the target of the item search, whose
    // point goes to target; false when nothing can be done now.
    virtual bool ShowHintEffect(GUIWindow* window, cVector3& target) {
        (void)window;
        (void)target;
        return false;
    }
    // Asks the player a yes/no question by text ids; on_yes runs on the yes answer only.
    virtual void AskYesNo(const std::string& title_id, const std::string& text_id, const cDelegatePtr& on_yes) {
        (void)title_id;
        (void)text_id;
        (void)on_yes;
    }
    // Whose music the travel map switches, or null.
    virtual GameMapOwner* GetMapOwner() { return nullptr; }
    // A hint dialog of the current location, when there is one.
    void ShowLocationHint(const std::string& key) const;

    // The tutorial popup, a window of the menus: made under "user", hidden, when the panel first needs
    // it (null without one); ShowHelpText fills it with the text and places it beside the target.
    virtual GUIFormWindow* CreateHelpPopup() { return nullptr; }
    virtual void ShowHelpText(GUIFormWindow* popup, const std::string& text_id, int placement, ModelInstance* target) {
        (void)popup;
        (void)text_id;
        (void)placement;
        (void)target;
    }
};
