/*
 * Runs a jigsaw in which loose pieces are dragged onto a grid and locked when they land near their
 * place and beside a locked piece. ProcessInput routes a press to Pick, movement to Drag and a
 * release to Drop, with m_held linking the three; IsWorkingDone fades the doors in and counts down
 * to the win. Pieces, places and m_placed share one index, row * 7 + column, so they must stay in
 * the same order. ResetBoard gives the start state and needs the piece and door lists filled
 * first.
 */
#include "game/minigames/puzzles/minigamecollectdetails.h"

#include "engine/core/inputsystem.h"
#include "engine/core/timermanager.h"
#include "engine/model/modelinstance.h"
#include "game/minigames/puzzles/puzzlesupport.h"
#include "gui/sources/guiwidgetutil.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

namespace {

bool LeftButtonWentUp() {
    cInputSystem* input = cInputSystem::Instance();
    return input && input->WentUp(INPUT_MOUSE, MOUSE_LEFT);
}

} // namespace

MiniGameCollectDetails::MiniGameCollectDetails(GUIWindow* parent) : MiniGame("collect_details", parent) {
    AttachFormByName("minigames\\location_11\\collect_details\\collect_details");
    for (int row = 1; row <= COLLECT_GRID; ++row)
        for (int column = 1; column <= COLLECT_GRID; ++column) {
            // Names count from 1 and indices from 0: "picture3_5" is stored at 2 * 7 + 4 = 18.
            // Elements that are not found are stored as null to keep the numbering.
            const std::string cell = std::to_string(row) + "_" + std::to_string(column);
            GUIWindow* piece = RequireChild("picture" + cell);
            GUIWindow* place = RequireChild("empty" + cell);
            m_pieces.push_back(piece);
            m_places.push_back(place);
            if (place)
                place->SetVisible(false);
            if (piece)
                piece->SetColor(0.8f, 0.8f, 0.8f, 1.0f);
        }
    if (GUIWindow* border = RequireChild("border")) {
        border->SetVisible(false);
        cVector3 minimum, maximum;
        // If the border cannot be measured, m_border keeps its zeros.
        if (ElementBox(border, nullptr, &minimum, &maximum)) {
            m_border[0] = minimum.x;
            m_border[1] = minimum.y;
            m_border[2] = maximum.x;
            m_border[3] = maximum.y;
        }
    }
    RequireChild("background");
    for (const char* name : {"door1", "door2", "door3", "door4"})
        m_doors.push_back(RequireChild(name));
    ResetBoard();
    AssignSound(m_success_sound, "audio\\game\\success");
    AssignSound(m_click_sound, "audio\\game\\click");
    AssignSound(m_place_sound, "audio\\game\\take_wood");
    AssignSound(m_miss_sound, "audio\\game\\insert_plastic");
}

MiniGameCollectDetails::~MiniGameCollectDetails() {
    ReleaseSound(m_success_sound);
    ReleaseSound(m_click_sound);
    ReleaseSound(m_place_sound);
    ReleaseSound(m_miss_sound);
}

void MiniGameCollectDetails::ResetBoard() {
    m_held = nullptr;
    m_placed.fill(0);
    // The centre, index 3 * 7 + 3 = 24, counts as placed from the start; without it no piece would
    // have a placed neighbour and nothing could ever snap in.
    m_placed[COLLECT_CENTRE] = 1;
    m_placed_count = 1;
    if (m_pieces.size() > COLLECT_CENTRE && m_pieces[COLLECT_CENTRE])
        m_pieces[COLLECT_CENTRE]->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    for (GUIWindow* door : m_doors)
        if (door)
            door->SetColor(0.0f, 0.0f, 0.0f, 0.0f);
    m_door_open.fill(0);
    m_door_opacity.fill(0.0f);
    m_win_delay = COLLECT_WIN_DELAY;
}

void MiniGameCollectDetails::Show() {
    MiniGame::Show();
    if (m_result != MINI_GAME_WAIT)
        return;
    for (GUIWindow* piece : m_pieces) {
        // Dragging and snapping move a piece only through its matrix, so the identity undoes them
        // all.
        piece->SetMatrix(IDENTITY_MATRIX);
        piece->SetColor(0.8f, 0.8f, 0.8f, 1.0f);
    }
    // Must follow the loop, which dims every piece, because ResetBoard brightens the centre again.
    ResetBoard();
}

bool MiniGameCollectDetails::HasPlacedNeighbour(const std::array<uint8_t, COLLECT_PIECES>& placed, int row,
                                                int column) {
    const int around[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    for (const auto& step : around) {
        const int r = row + step[0];
        const int c = column + step[1];
        // Diagonal neighbours count. The column needs its own check: row 2, column 7 would
        // otherwise read index 21, the first cell of row 3.
        if (r >= 0 && r < COLLECT_GRID && c >= 0 && c < COLLECT_GRID && placed[r * COLLECT_GRID + c])
            return true;
    }
    return false;
}

bool MiniGameCollectDetails::OnPicture(const cVector3& point) const {
    // The rectangle starts inside out, so if no place can be measured no point lies on the
    // picture.
    cVector3 low(FLT_MAX, FLT_MAX, 0.0f), high(-FLT_MAX, -FLT_MAX, 0.0f);
    for (const GUIWindow* place : m_places) {
        cVector3 minimum, maximum;
        if (!ElementBox(place, nullptr, &minimum, &maximum))
            continue;
        low = cVector3(std::min(low.x, minimum.x), std::min(low.y, minimum.y), 0.0f);
        high = cVector3(std::max(high.x, maximum.x), std::max(high.y, maximum.y), 0.0f);
    }
    return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y;
}

void MiniGameCollectDetails::Pick(const cVector3& point) {
    m_last_cursor = cVector3(point.x, point.y, 0.0f);
    m_held = nullptr;
    // Among the loose pieces hit, the one latest in the child list (drawn on top).
    size_t best = 0;
    for (size_t i = 0; i < m_pieces.size(); ++i) {
        if (m_placed[i] || !IsUnderCursor(m_pieces[i]))
            continue;
        const auto at = std::find(m_children.begin(), m_children.end(), m_pieces[i]);
        // One is added so that 0 can mean that nothing has been hit yet.
        const size_t order = size_t(at - m_children.begin()) + 1;
        if (order > best) {
            best = order;
            m_held = m_pieces[i];
        }
    }
    if (!m_held)
        return;
    // Drop restores this matrix when the piece must go back, so it is saved before the first Drag.
    m_held_start = m_held->m_world;
    PlaySound(m_click_sound);
    m_held->MoveToFront(false);
}

void MiniGameCollectDetails::Drop() {
    // Pieces are stored row by row, so i / 7 and i % 7 below give the cell.
    const int i = int(std::find(m_pieces.begin(), m_pieces.end(), m_held) - m_pieces.begin());
    GUIWindow* piece = m_held;
    m_held = nullptr;
    cVector3 piece_centre, place_centre;
    ElementBox(piece, &piece_centre, nullptr, nullptr);
    ElementBox(m_places[i], &place_centre, nullptr, nullptr);
    const float dx = piece_centre.x - place_centre.x;
    const float dy = piece_centre.y - place_centre.y;
    // Offsets of 6 and 5 make about 7.8 and snap; 6 and 6 make about 8.5 and miss.
    const bool far = std::sqrt(dx * dx + dy * dy) >= COLLECT_SNAP_DISTANCE;
    if (far)
        PlaySound(m_miss_sound);
    // A piece that is close enough but has no placed neighbour is refused as well, without the
    // miss sound.
    if (far || !HasPlacedNeighbour(m_placed, i / COLLECT_GRID, i % COLLECT_GRID)) {
        // A piece left on the picture would look laid: it goes back; beside the picture it stays.
        if (OnPicture(piece_centre))
            piece->SetMatrix(m_held_start);
        return;
    }
    m_placed[i] = 1;
    cMatrix4 matrix = piece->m_world;
    // Elements 12 to 14 hold the translation. Subtracting the offset between the centres puts the
    // piece's centre exactly on that of its place, in depth too.
    matrix.m[12] -= piece_centre.x - place_centre.x;
    matrix.m[13] -= piece_centre.y - place_centre.y;
    matrix.m[14] -= piece_centre.z - place_centre.z;
    piece->SetMatrix(matrix);
    piece->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    // The laid piece goes behind the loose ones, and then the background goes behind it. In the
    // opposite order the background would cover the piece.
    piece->MoveToFront(true);
    if (GUIWindow* background = FindChild("background"))
        background->MoveToFront(true);
    ++m_placed_count;
    PlaySound(m_place_sound);
    if (m_placed_count == int(m_pieces.size()))
        m_win_delay = COLLECT_WIN_DELAY;
    // With 49 pieces the doors open at 13, 25, 37 and 49 placed, since 4 * 13 / 49 is the first to
    // reach 1. Doors already open are skipped below, so each one plays the sound once.
    const int open = OpenDoors(m_placed_count, int(m_pieces.size()));
    for (int k = 0; k < open && k < COLLECT_DOORS; ++k) {
        if (m_door_open[k])
            continue;
        PlaySound(m_success_sound);
        m_door_open[k] = 1;
    }
}

void MiniGameCollectDetails::Drag(const cVector3& point) {
    cMatrix4 matrix = m_held->m_world;
    // The piece moves by the cursor's step and not to the cursor, so it stays held at the point
    // where it was grabbed.
    matrix.m[12] += point.x - m_last_cursor.x;
    matrix.m[13] += point.y - m_last_cursor.y;
    // The centre as last computed, before this move: the part outside the border is taken back.
    cVector3 centre;
    ElementBox(m_held, &centre, nullptr, nullptr);
    if (centre.x < m_border[0])
        matrix.m[12] += m_border[0] - centre.x;
    else if (centre.x > m_border[2])
        matrix.m[12] -= centre.x - m_border[2];
    if (centre.y < m_border[1])
        matrix.m[13] += m_border[1] - centre.y;
    else if (centre.y > m_border[3])
        matrix.m[13] -= centre.y - m_border[3];
    m_last_cursor = cVector3(point.x, point.y, 0.0f);
    m_held->SetMatrix(matrix);
}

bool MiniGameCollectDetails::ProcessInput(const cVector3& point, bool button) {
    // The base call may destroy this window, so the guard is asked before any member is read.
    const GUIWindowGuard alive(this);
    const bool taken = MiniGame::ProcessInput(point, button);
    if (!alive.Alive() || m_incomplete || m_placed_count == int(m_pieces.size()))
        return taken;
    if (LeftButtonWentDown())
        Pick(point);
    else if (LeftButtonWentUp()) {
        if (m_held)
            Drop();
    } else if (m_held)
        Drag(point);
    return taken;
}

bool MiniGameCollectDetails::IsWorkingDone(float dt) {
    const float frame_time = cTimerManager::Instance()->m_frame_time;
    if (m_placed_count == int(m_pieces.size())) {
        m_win_delay -= frame_time;
        if (m_win_delay < 0.0f)
            Finish(MINI_GAME_WIN);
    }
    for (int k = 0; k < COLLECT_DOORS; ++k) {
        if (!m_door_open[k] || !m_doors[k])
            continue;
        // At 0.5 per second a door takes two seconds to become opaque. The last door opens with
        // the last piece, so its fade lasts as long as the win delay.
        m_door_opacity[k] += COLLECT_DOOR_SPEED * frame_time;
        m_doors[k]->SetColor(1.0f, 1.0f, 1.0f, m_door_opacity[k]);
    }
    return GUIFormWindow::IsWorkingDone(dt);
}
