// MiniGameCollectDetails ("collect_details"): a picture cut into 7 x 7 pieces lies scattered; the player
// drags the pieces onto their places. A piece snaps in only when dropped close to its place and next to a
// piece already in place, so the picture grows from its centre piece; one dropped on the picture that does
// not snap in goes back to where it was picked up, one dropped beside the picture stays there. Four doors
// fade in as it fills, and the game is won two seconds after the last piece.
#pragma once

#include "game/minigames/minigame.h"

#include <array>
#include <vector>

class cSoundResource;

constexpr int COLLECT_GRID = 7;
constexpr int COLLECT_PIECES = COLLECT_GRID * COLLECT_GRID;
constexpr int COLLECT_CENTRE = 24;
constexpr int COLLECT_DOORS = 4;
// Largest distance (exclusive) between a piece's centre and its place's centre for placing.
constexpr float COLLECT_SNAP_DISTANCE = 8.0f;
constexpr float COLLECT_DOOR_SPEED = 0.5f;
constexpr float COLLECT_WIN_DELAY = 2.0f;

class MiniGameCollectDetails : public MiniGame {
public:
    explicit MiniGameCollectDetails(GUIWindow* parent);
    ~MiniGameCollectDetails() override;

    bool ProcessInput(const cVector3& point, bool button) override;
    bool IsWorkingDone(float dt) override;
    void Show() override;

    // Some cell of the eight around (row, column) inside the grid is placed.
    static bool HasPlacedNeighbour(const std::array<uint8_t, COLLECT_PIECES>& placed, int row, int column);
    // Doors open at a placed count: 4 x count / pieces.
    static int OpenDoors(int placed_count, int pieces) { return placed_count * COLLECT_DOORS / pieces; }
    // The point lies on the picture: within the rectangle that the places cover.
    bool OnPicture(const cVector3& point) const;

    GUIWindow* m_held = nullptr;
    std::vector<GUIWindow*> m_pieces;
    std::vector<GUIWindow*> m_places;
    std::vector<GUIWindow*> m_doors;
    int m_placed_count = 1;
    cSoundResource* m_success_sound = nullptr;
    cSoundResource* m_click_sound = nullptr;
    cSoundResource* m_miss_sound = nullptr;
    cSoundResource* m_place_sound = nullptr;
    float m_border[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // x min, y min, x max, y max
    cVector3 m_last_cursor;
    // Where the held piece lay when it was picked up.
    cMatrix4 m_held_start;
    std::array<uint8_t, COLLECT_PIECES> m_placed{};
    std::array<uint8_t, COLLECT_DOORS> m_door_open{};
    std::array<float, COLLECT_DOORS> m_door_opacity{};
    float m_win_delay = COLLECT_WIN_DELAY;

private:
    void ResetBoard();
    void Pick(const cVector3& point);
    void Drop();
    void Drag(const cVector3& point);
};
