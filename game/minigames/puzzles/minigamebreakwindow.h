// MiniGameBreakWindow ("break_window"): the player throws stones at a window. An arrow at the stone
// follows the cursor (from straight right up to straight up); holding the button fills a power meter and
// releasing it throws the stone on a falling arc. Each stone in the window breaks it further, a stone on
// the fence bounces off with a flash, a stone that leaves the scene is lost. The game is won two seconds
// after the last stage of the window is shown. Everything is drawn through the game's own camera.
#pragma once

#include "engine/core/maths/vector3.h"
#include "game/minigames/minigame.h"

#include <vector>

class CameraHandle;
class cSoundResource;

constexpr float BREAK_WINDOW_MAX_ANGLE = 1.5707964f;
constexpr float BREAK_WINDOW_THROW_SPEED = 800.0f;
constexpr float BREAK_WINDOW_GRAVITY = 400.0f;
constexpr float BREAK_WINDOW_SPIN = 2.0f;
constexpr float BREAK_WINDOW_BOOM_TIME = 0.5f;
constexpr float BREAK_WINDOW_WIN_DELAY = 2.0f;

// The aim from the stone's start towards the cursor: 0 to the right, pi/2 straight up; 0 with the cursor
// below the start. A cursor on the start keeps the previous aim.
float BreakWindowAngle(const cVector3& start, const cVector3& cursor, float previous);

class MiniGameBreakWindow : public MiniGame {
public:
    enum Phase { READY, AIMING, CHARGE_START, CHARGING, THROW, FLIGHT, IMPACT, WON };

    explicit MiniGameBreakWindow(GUIWindow* parent);
    ~MiniGameBreakWindow() override;

    // Aims, and presses and releases the throw; runs whatever the base returned.
    bool ProcessInput(const cVector3& point, bool button) override;
    // One step of the current phase.
    bool IsWorkingDone(float dt) override;
    // No hits, the stone at its start.
    void Show() override;

    // The flying stone's step: moves, then meets a window stage, the fence or the edge of the scene.
    void Fly(float frame_time);
    // The flash at point c for the impact's time.
    void Boom(const cVector3& c);

    std::vector<GUIWindow*> m_window_stages;
    GUIWindow* m_stone = nullptr;
    GUIWindow* m_arrow = nullptr;
    GUIWindow* m_indicator = nullptr;
    GUIWindow* m_indicator_full = nullptr;
    GUIWindow* m_background = nullptr;
    GUIWindow* m_fence = nullptr;
    GUIWindow* m_boom = nullptr;
    CameraHandle* m_camera = nullptr;
    int m_phase = READY;
    // The aim; the stone's spin in flight.
    float m_angle = 0.0f;
    float m_gravity = BREAK_WINDOW_GRAVITY;
    float m_timer = 0.0f;
    int m_hits = 0;
    cVector3 m_start;
    cVector3 m_position;
    cVector3 m_velocity;
    cSoundResource* m_wall_sound = nullptr;
    cSoundResource* m_glass_sound = nullptr;
};
