/*
 * Drags boards along tracks, with a board's animation time as its position. ProcessInput picks the
 * hovered board on press, moves it through DragStep while held and settles it through SnapBoard on
 * release; both place the board first and then ask HeldCollides about that place. IsWorkingDone
 * watches board 0 apart from the input, so reaching the end counts even before the button is
 * released. m_solved then blocks input during the delay.
 */
#include "game/minigames/puzzles/minigamegridlock.h"

#include "engine/core/inputsystem.h"
#include "engine/core/maths/mathutil.h"
#include "engine/core/timermanager.h"
#include "engine/model/modelinstance.h"
#include "game/minigames/puzzles/puzzlesupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

bool LeftButtonWentUp() {
    cInputSystem* input = cInputSystem::Instance();
    return input && input->WentUp(INPUT_MOUSE, MOUSE_LEFT);
}

// Frames per second of the board's current animation.
float Speed(const GUIWindow* board) {
    // Without a model or a length the result is 0, which avoids the division and makes DragStep
    // leave the board where it is.
    const ModelInstance* model = ElementModel(board);
    return model && model->m_player.m_length > 0.0f ? AnimationEnd(ElementModel(board)) / model->m_player.m_length
                                                    : 0.0f;
}

} // namespace

MiniGameGridlock::MiniGameGridlock(GUIWindow* parent) : MiniGame("gridlock", parent) {
    AttachFormByName("minigames\\location_12\\gridlock\\gridlock");
    // Numbering must run from board_0 without gaps: with board_0, board_1 and board_3 the search
    // stops after two.
    for (int n = 0;; ++n) {
        GUIWindow* board = FindChild("board_" + std::to_string(n));
        if (!board)
            break;
        m_boards.push_back(board);
    }
    m_held = nullptr;
}

void MiniGameGridlock::Show() {
    for (GUIWindow* board : m_boards) {
        SelectAnimation(ElementModel(board), "main");
        const int pos = std::atoi(board->GetProperty("pos").c_str());
        const ModelInstance* model = ElementModel(board);
        if (model && model->m_player.m_length > 0.0f)
            PlaceBoard(board, float(pos) / model->m_player.m_length);
    }
    m_solved = false;
    m_held = nullptr;
    MiniGame::Show();
}

// 2.5 gives 3 and 2.4 gives 2. Truncation goes toward zero, so this holds for t from 0 up, which
// PlaceBoard's lower bound ensures.
float MiniGameGridlock::RoundHalfUp(float t) {
    const float whole = std::trunc(t);
    return t - whole >= 0.5f ? whole + 1.0f : whole;
}

void MiniGameGridlock::PlaceBoard(GUIWindow* board, float time) {
    // Bounded at both ends of the track, so that board 0 dragged past its end still stops on the end.
    SetAnimationTime(ElementModel(board), Clamp(time, 0.0f, AnimationEnd(ElementModel(board))));
    if (ModelInstance* model = ElementModel(board))
        model->Update(false);
}

bool MiniGameGridlock::HeldCollides() const {
    for (GUIWindow* board : m_boards)
        if (board != m_held && ElementsOverlap(m_held, board))
            return true;
    return false;
}

void MiniGameGridlock::DragStep(const cVector3& point) {
    const float t0 = AnimationTime(ElementModel(m_held));
    const float dx = point.x - m_last_cursor.x;
    const float dy = point.y - m_last_cursor.y;
    // Updated even when the step ends up blocked, so cursor travel against an obstacle is not made
    // up later.
    m_last_cursor = cVector3(point.x, point.y, 0.0f);
    const float frame_time = cTimerManager::Instance()->m_frame_time;
    const float speed = Speed(m_held);
    float target;
    if (m_held->GetProperty("vert") == "1") {
        if (dy != 0.0f)
            m_backward = dy > 0.0f;
        target = t0 - frame_time * dy * speed;
    } else {
        if (dx != 0.0f)
            m_backward = dx < 0.0f;
        target = t0 + frame_time * dx * speed;
    }
    target = std::max(target, 0.0f);
    // Only the end position is tested for overlap, so the step is limited to 1 to keep a fast drag
    // from jumping over a board. With frame time 0.02, speed 10 and dx 20 the target lies 4 past
    // t0, but the board moves 1.
    const float step = Clamp(target - t0, -1.0f, 1.0f);
    PlaceBoard(m_held, t0 + step);
    if (HeldCollides()) {
        PlaceBoard(m_held, t0);
        m_backward = !m_backward;
        return;
    }
    m_moved = true;
}

// At 2.7 the board is put on 3; if it overlaps another there, a clear m_backward sends it to 2.
void MiniGameGridlock::SnapBoard() {
    const float t = AnimationTime(ElementModel(m_held));
    PlaceBoard(m_held, RoundHalfUp(t));
    if (HeldCollides())
        SetAnimationTime(ElementModel(m_held), Clamp(m_backward ? std::trunc(t) + 1.0f : std::trunc(t), 0.0f,
                                                     AnimationEnd(ElementModel(m_held))));
}

bool MiniGameGridlock::ProcessInput(const cVector3& point, bool button) {
    const GUIWindowGuard alive(this);
    const bool taken = MiniGame::ProcessInput(point, button);
    if (!alive.Alive() || m_solved)
        return taken;
    if (LeftButtonWentDown()) {
        m_last_cursor = cVector3(point.x, point.y, 0.0f);
        m_backward = true;
        m_moved = false;
        m_held = nullptr;
        for (GUIWindow* board : m_boards)
            if (board->m_hover) {
                m_held = board;
                break;
            }
    } else if (LeftButtonWentUp()) {
        if (m_held && m_moved)
            SnapBoard();
        m_held = nullptr;
    } else if (m_held) {
        DragStep(point);
    }
    return taken;
}

// The exact comparison with the end works because PlaceBoard's clamp yields the end value itself:
// with an end of 4, a step from 3.6 to 4.6 lands on 4.
bool MiniGameGridlock::IsWorkingDone(float dt) {
    if (m_solved) {
        m_win_delay -= cTimerManager::Instance()->m_frame_time;
        if (m_win_delay < 0.0f)
            Finish(MINI_GAME_WIN);
    } else if (!m_boards.empty() && ElementModel(m_boards[0]) &&
               AnimationTime(ElementModel(m_boards[0])) == AnimationEnd(ElementModel(m_boards[0]))) {
        m_solved = true;
        m_win_delay = GRIDLOCK_WIN_DELAY;
        m_held = nullptr;
    }
    return GUIFormWindow::IsWorkingDone(dt);
}

void MiniGameGridlock::Finish(const std::string& result) {
    MiniGame::Finish(result);
}
