/*
 * Runs an arrow-following board: RaysTarget turns a tile's value into the next index, and
 * ClickTile compares the clicked tile with it. Followed from tile 22, the arrows of RAYS_BOARD
 * pass through each of the 25 tiles once and end on tile 2. ClickTile only starts m_timer;
 * IsWorkingDone counts it down and calls Finish, with m_wrong_tile telling which ending applies.
 * Show resets this shared state.
 */
#include "game/minigames/puzzles/minigamegetthroughrays.h"

#include "engine/core/timermanager.h"
#include "gui/sources/guiwidgetutil.h"

#include <string>

const std::array<int, RAYS_TILE_COUNT> RAYS_BOARD = {
    3,  2, 12, 10, 1, //
    11, 1, 2,  1,  0, //
    4,  1, 4,  3,  6, //
    2,  2, 5,  5,  4, //
    11, 4, 0,  4,  0, //
};

// Value 11 on tile 20 gives 11 % 4 = 3 and distance 11 / 4 + 1 = 3, so the target is 23. The
// distance is at least 1, so a tile never points to itself and clicking the current tile again
// counts as wrong.
int RaysTarget(int current, int value) {
    const int distance = value / 4 + 1;
    switch (value % 4) {
    case 0:
        return current - 5 * distance;
    case 1:
        return current - distance;
    case 2:
        return current + 5 * distance;
    default:
        return current + distance;
    }
}

MiniGameGetThroughRays::MiniGameGetThroughRays(GUIWindow* parent) : MiniGame("get_through_rays", parent) {
    AttachFormByName("minigames\\location_13\\get_through_rays\\get_through_rays");
    for (int i = 1; i <= RAYS_TILE_COUNT; ++i) {
        m_tiles.push_back(RequireChild("picture_" + std::to_string(i)));
        ShowFrame(i - 1, RAYS_CLOSED_FRAME);
    }
    AssignSound(m_fail_sound, "audio\\game\\fail01");
    AssignSound(m_click_sound, "audio\\game\\click");
}

MiniGameGetThroughRays::~MiniGameGetThroughRays() {
    ReleaseSound(m_fail_sound);
    ReleaseSound(m_click_sound);
}

void MiniGameGetThroughRays::ShowFrame(int i, int frame) {
    if (m_tiles[i])
        SetWidgetFrame(m_tiles[i]->m_visual.m_main, frame);
}

void MiniGameGetThroughRays::Show() {
    MiniGame::Show();
    for (int i = 0; i < RAYS_TILE_COUNT; ++i)
        ShowFrame(i, RAYS_CLOSED_FRAME);
    m_opened.fill(false);
    // An open tile's frame number is its arrow value; 13 and 15 do not occur in RAYS_BOARD, so the
    // wrong and closed frames stay distinct.
    ShowFrame(RAYS_START_TILE, m_board[RAYS_START_TILE]);
    m_opened[RAYS_START_TILE] = true;
    m_current = RAYS_START_TILE;
    m_timer = -1.0f;
    m_wrong_tile = -1;
}

bool MiniGameGetThroughRays::ProcessInput(const cVector3& point, bool button) {
    const GUIWindowGuard alive(this);
    const bool taken = MiniGame::ProcessInput(point, button);
    if (!alive.Alive() || m_timer >= 0.0f || !LeftButtonWentDown())
        return taken;
    for (int i = 0; i < RAYS_TILE_COUNT; ++i)
        if (m_tiles[i] && m_tiles[i]->m_hover)
            ClickTile(i);
    return taken;
}

void MiniGameGetThroughRays::ClickTile(int i) {
    if (i == RaysTarget(m_current, m_board[m_current])) {
        PlaySound(m_click_sound);
        m_current = i;
        if (i == RAYS_GOAL_TILE)
            m_timer = RAYS_WIN_DELAY;
        ShowFrame(i, m_board[i]);
        m_opened[i] = true;
        return;
    }
    PlaySound(m_fail_sound);
    m_timer = RAYS_WRONG_DELAY;
    m_wrong_tile = i;
    ShowFrame(i, RAYS_WRONG_FRAME);
}

bool MiniGameGetThroughRays::IsWorkingDone(float dt) {
    const bool done = GUIFormWindow::IsWorkingDone(dt);
    if (m_timer <= 0.0f)
        return done;
    m_timer -= cTimerManager::Instance()->m_frame_time;
    if (m_timer > 0.0f)
        return done;
    if (m_wrong_tile < 0) {
        Finish(MINI_GAME_WIN);
        return done;
    }
    // The wrong tile may have been opened earlier; m_opened decides whether it shows its arrow
    // again or closes.
    ShowFrame(m_wrong_tile, m_opened[m_wrong_tile] ? m_board[m_wrong_tile] : RAYS_CLOSED_FRAME);
    Finish("");
    return done;
}
