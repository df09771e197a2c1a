// GameMainMenu: the main menu the game flow creates. It adds a pair of blinking eyes and the hidden way to
// the credits: passing the pointer over "start_game", "options" and "exit" in this order, three times in
// a row, with no key going down or up meanwhile.
#pragma once

#include "game/menus/mainmenu.h"

class ComicsWindow;

class GameMainMenu : public MainMenu {
public:
    static constexpr const char* CREDITS_FORM = "gui\\credits\\credits";
    static constexpr int SEQUENCE_PASSES = 3;

    explicit GameMainMenu(cGameState* owner_state);
    ~GameMainMenu() override;

    // The eyes, the credits sequence, the closed credits window, then the main menu's update.
    bool Update() override;

    // One step of the sequence with the hovered position (1 to 3, 0 for none); true when it opens the
    // credits.
    bool StepSequence(int hovered);
    // Back to nothing counted.
    void ResetSequence();
    // The 1-based index of the first sequence element under the cursor, 0 for none.
    int HoveredPosition() const;
    // The credits comics over the menu, kept until they have closed.
    void OpenCredits();

    float m_eyes_timer = 0.0f;
    GUIWindow* m_eyes = nullptr;
    // Owned while shown; deleted once closed.
    ComicsWindow* m_credits = nullptr;
    GUIWindow* m_sequence_elements[3] = {};
    int m_passes = 0;
    int m_sequence = 0;
    int m_last_hovered = 0;

private:
    void UpdateEyes();
};
