// HelpWindow: the game panel's tutorial popup. A framed text beside a model on the screen, with a moving
// arrow pointing at it, that fades in and closes on a click as its placement mode says, clearing the
// current profile's pending tutorial text. It takes no input capture of its own.
#pragma once

#include "engine/model/boundingbox.h"
#include "gui/include/guiformwindow.h"

#include <string>

class ModelInstance;

// The popup closes on any click (0), on a click on its target (1), or only by its owner (2).
enum HelpPlacement : int {
    HELP_PLACEMENT_ANY_CLICK = 0,
    HELP_PLACEMENT_TARGET_CLICK = 1,
    HELP_PLACEMENT_OWNER = 2,
};

class HelpWindow : public GUIFormWindow {
public:
    // Under "user", on the form "gui\game_panel\help_screen", hidden; the arrows move all the time.
    HelpWindow();

    // The fade toward opaque over half a second, then the form window's update.
    bool Update() override;
    // The form window's input; a click in the working state closes the popup as its placement says.
    bool ProcessInput(const cVector3& point, bool button) override;
    // Starts invisible and appears.
    void Show() override;
    // Gives back a captured child's input, disappears and forgets the target.
    void Hide() override;

    // Fills the popup with the text and places it beside the target, level with its top; Show then
    // opens it.
    void ShowText(const std::string& text_id, int placement, ModelInstance* target);

    float m_red = 1.0f;
    float m_green = 1.0f;
    float m_blue = 1.0f;
    float m_alpha = 0.0f;
    // The world box of "box" at construction; its x extent is the popup's width.
    BoundingBox m_box;
    int m_placement = HELP_PLACEMENT_ANY_CLICK;
    ModelInstance* m_target = nullptr; // not owned
    GUIWindow* m_arrow_left = nullptr;
    GUIWindow* m_arrow_right = nullptr;
    GUIWindow* m_arrow = nullptr; // the arrow in use
};
