// MiniGameGetThroughRays ("get_through_rays"): a 5 x 5 board of closed tiles, each hiding an arrow with a
// direction and a distance. From the open start tile the player clicks the tile the last opened arrow
// points to, until the goal. A wrong click shows the tile as wrong for a second and ends the game without
// success.
#pragma once

#include "game/minigames/minigame.h"

#include <array>
#include <vector>

class cSoundResource;

constexpr int RAYS_TILE_COUNT = 25;
constexpr int RAYS_START_TILE = 22;
constexpr int RAYS_GOAL_TILE = 2;
constexpr int RAYS_CLOSED_FRAME = 15;
constexpr int RAYS_WRONG_FRAME = 13;
constexpr float RAYS_WRONG_DELAY = 1.0f;
constexpr float RAYS_WIN_DELAY = 2.0f;

// The arrow values by tile index (5 x row + column): direction value % 4 (up, left, down, right),
// distance value / 4 + 1.
extern const std::array<int, RAYS_TILE_COUNT> RAYS_BOARD;

// The index of the tile the arrow of value points to from tile current; may lie outside the board.
int RaysTarget(int current, int value);

class MiniGameGetThroughRays : public MiniGame {
public:
    explicit MiniGameGetThroughRays(GUIWindow* parent);
    ~MiniGameGetThroughRays() override;

    // A press over a tile clicks it; runs whatever the base returned.
    bool ProcessInput(const cVector3& point, bool button) override;
    // Counts down the delay after the goal or a wrong click, then finishes.
    bool IsWorkingDone(float dt) override;
    // Only the start tile open.
    void Show() override;

    // The click on tile i: opens it when it is the target, else marks it wrong.
    void ClickTile(int i);
    // Tile i shows the frame.
    void ShowFrame(int i, int frame);

    std::vector<GUIWindow*> m_tiles;
    std::array<int, RAYS_TILE_COUNT> m_board = RAYS_BOARD;
    std::array<bool, RAYS_TILE_COUNT> m_opened{};
    int m_current = RAYS_START_TILE;
    int m_wrong_tile = -1;
    // Below 0 while the game waits for clicks.
    float m_timer = -1.0f;
    cSoundResource* m_click_sound = nullptr;
    cSoundResource* m_fail_sound = nullptr;
};
