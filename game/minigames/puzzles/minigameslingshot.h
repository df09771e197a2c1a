// MiniGameSlingshot ("slingshot"): holding the left button draws the rubber back, moving the mouse
// meanwhile turns the slingshot (up to 30 degrees each way), and the release shoots. A stone that reaches
// the targets' depth over a target still standing hits it; the game is won half a second after the last.
#pragma once

#include "game/minigames/minigame.h"

#include <vector>

class cSoundResource;

constexpr float SLINGSHOT_MAX_TURN = 0.5235988f;
constexpr float SLINGSHOT_UNITS_PER_RADIAN = 200.0f;
constexpr float SLINGSHOT_MAX_DEPTH = 600.0f;
constexpr float SLINGSHOT_WIN_DELAY = 0.5f;

class MiniGameSlingshot : public MiniGame {
public:
    explicit MiniGameSlingshot(GUIWindow* parent);
    ~MiniGameSlingshot() override;

    bool ProcessInput(const cVector3& point, bool button) override;
    bool IsWorkingDone(float dt) override;
    void Show() override;
    void Finish(const std::string& result) override;

    // The aim: turned about y by yaw, then about x by pitch, at the slingshot's place.
    static cMatrix4 AimMatrix(float pitch, float yaw);

    GUIWindow* m_rubber = nullptr;
    GUIWindow* m_slingshot = nullptr;
    GUIWindow* m_stone = nullptr;
    GUIWindow* m_disc = nullptr;
    std::vector<GUIWindow*> m_targets;
    float m_pitch = 0.0f;
    float m_yaw = 0.0f;
    float m_target_depth = SLINGSHOT_MAX_DEPTH;
    // Given its value before it is first read, also when the form has no targets.
    float m_win_delay = SLINGSHOT_WIN_DELAY;
    int m_hits = 0;
    std::vector<bool> m_hit;
    bool m_drawing = false;
    bool m_in_flight = false;
    cSoundResource* m_elastic_sound = nullptr;
    cSoundResource* m_hit_sound = nullptr;
    cSoundResource* m_platform_sound = nullptr;

private:
    void Judge();
};
