// MiniGameRememberPictures ("remember_pictures"): a memory game. A cover lifts to show three pictures for
// three seconds and closes again; the player then clicks the three matching icons among sixteen. Three
// correct clicks light them for good and deal again; one wrong click returns the three to the pool and
// deals anew. When at most three pictures are left, the first lights by itself and the game is won.
#pragma once

#include "game/minigames/minigame.h"

#include <vector>

class cSoundResource;

constexpr int REMEMBER_PICTURE_COUNT = 16;
constexpr int REMEMBER_SHOWN = 3;
constexpr float REMEMBER_FIRST_WAIT = 1.0f;
constexpr float REMEMBER_SHOW_TIME = 3.0f;
constexpr float REMEMBER_WIN_DELAY = 2.0f;
constexpr float REMEMBER_LIGHT_SPEED = 2.0f;
constexpr float REMEMBER_VISIBLE = 0.00001f;

// A deal's phases: the wait before it, the cover opening on the pictures, the pictures shown, the cover
// closing, the player's answer; and the last, the win's delay.
enum RememberPhase : int {
    REMEMBER_WAIT = 0,
    REMEMBER_OPENING = 1,
    REMEMBER_SHOWING = 2,
    REMEMBER_CLOSING = 3,
    REMEMBER_ANSWER = 4,
    REMEMBER_WON = 5,
};

class MiniGameRememberPictures : public MiniGame {
public:
    struct Icon {
        GUIWindow* on;
        GUIWindow* off;
        bool solved;
        bool open; // may be clicked; while it is not, the icon lights up
        float light;
    };

    explicit MiniGameRememberPictures(GUIWindow* parent);
    ~MiniGameRememberPictures() override;

    bool ProcessInput(const cVector3& point, bool button) override;
    bool IsWorkingDone(float dt) override;
    void Show() override;

    void StartDeal();

    std::vector<Icon> m_icons;
    GUIWindow* m_cover = nullptr;
    std::vector<GUIWindow*> m_pictures;
    std::vector<int> m_pool;
    std::vector<int> m_shown;
    RememberPhase m_phase = REMEMBER_WAIT;
    float m_timer = 0.0f;
    int m_correct = 0;
    cSoundResource* m_cover_sound = nullptr;
    cSoundResource* m_correct_sound = nullptr;

private:
    // The cover's animation "up" played in that direction.
    void RunCover(bool forward);
    void OnIconClicked(size_t icon);
};
