// MiniGameLock ("lock"): four rods, each with a nut. A click on a rod or its nut slides both to the middle
// of the rod's track, where its sign lights: green while every click came in order, red once one did not.
// The rods must be clicked in a hidden order drawn at each Show; after a wrong click all rods slide back
// half a second after the next rod reached the middle. The lock opens when the fourth rod arrives with no
// wrong click.
#pragma once

#include "game/minigames/minigame.h"

#include <array>

class ModelInstance;
class cSoundResource;

constexpr int LOCK_ROD_COUNT = 4;
constexpr float LOCK_RESET_DELAY = 0.5f;
// Frames of a sign: the rod came in order, or the sequence was broken.
constexpr int LOCK_SIGN_RIGHT = 0;
constexpr int LOCK_SIGN_WRONG = 1;
// Rod and nut k start at the beginning (0) or the end (1) of their tracks.
constexpr std::array<float, LOCK_ROD_COUNT> LOCK_START_POSITIONS = {0.0f, 1.0f, 1.0f, 0.0f};

// A rod running from last to now (animation times) has reached or passed the middle in its direction.
bool LockRodArrived(bool forward, float last, float now, float middle);

class MiniGameLock : public MiniGame {
public:
    explicit MiniGameLock(GUIWindow* parent);
    ~MiniGameLock() override;

    // A release over a rod or its nut clicks the rod; runs whatever the base returned.
    bool ProcessInput(const cVector3& point, bool button) override;
    // Arrivals at the middle, then the pending reset.
    bool IsWorkingDone(float dt) override;
    // Entering the working state puts rods and nuts at their start positions.
    void SetState(int32_t state) override;
    // Draws a new order.
    void Show() override;

    // The click on rod k: counts a wrong click and starts the rod and its nut towards the middle.
    void ClickRod(int k);
    // Sends every rod and nut back to its start.
    void Reset();

    std::array<GUIWindow*, LOCK_ROD_COUNT> m_rods{};
    std::array<GUIWindow*, LOCK_ROD_COUNT> m_nuts{};
    std::array<GUIWindow*, LOCK_ROD_COUNT> m_signs{};
    std::array<float, LOCK_ROD_COUNT> m_start_positions = LOCK_START_POSITIONS;
    std::array<float, LOCK_ROD_COUNT> m_last_times = LOCK_START_POSITIONS;
    std::array<int, LOCK_ROD_COUNT> m_order{0, 1, 2, 3};
    int m_steps = 0;
    int m_errors = 0;
    cSoundResource* m_gear_sound = nullptr;
    cSoundResource* m_parts_sound = nullptr;
    float m_reset_timer = 0.0f;
    bool m_reset_pending = false;
    // A rod runs to the middle, or the rods run back after a reset: clicks are ignored.
    bool m_moving = false;
    bool m_returning = false;
};
