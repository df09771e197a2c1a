/*
 * Lets the player turn rings by dragging and wins once all of them stand at home together. The
 * animation time of each ring's model is the only record of its turn: Show scatters the times,
 * DragCircle changes them and IsWorkingDone compares them with the home ranges each frame.
 * m_solved ties input and frame step together, because it shuts ProcessInput off while the win
 * timer runs.
 */
#include "game/minigames/puzzles/minigamecircles.h"

#include "engine/core/inputsystem.h"
#include "engine/core/maths/random.h"
#include "engine/model/modelinstance.h"
#include "engine/sound/soundplayer.h"
#include "game/minigames/puzzles/puzzlesupport.h"
#include "gui/sources/guiwidgetutil.h"

#include <cmath>
#include <string>

MiniGameCircles::MiniGameCircles(GUIWindow* parent) : MiniGame("circles", parent) {
    AttachFormByName("minigames\\location_8\\circles\\circles");
    for (int i = 1; i <= CIRCLE_COUNT; ++i)
        m_circles.push_back(RequireChild("circle_" + std::to_string(i)));
    AssignSound(m_stone_sound, "audio\\game\\stone_send");
}

MiniGameCircles::~MiniGameCircles() {
    ReleaseSound(m_stone_sound);
}

void MiniGameCircles::Show() {
    MiniGame::Show();
    for (GUIWindow* circle : m_circles) {
        ModelInstance* model = ElementModel(circle);
        SelectAnimation(model, "main");
        // With an end of 100 the times fall between 20 and 80, clear of both home ranges, so no
        // ring starts out solved.
        SetAnimationTime(model, (0.2f + 0.6f * RandomFloat()) * AnimationEnd(model));
    }
    m_solved = false;
}

bool MiniGameCircles::ProcessInput(const cVector3& point, bool button) {
    if (!m_solved) {
        cInputSystem* input = cInputSystem::Instance();
        const cVector3 cursor(point.x, point.y, 0.0f);
        if (LeftButtonWentDown()) {
            for (GUIWindow* circle : m_circles) {
                if (!IsUnderCursor(circle))
                    continue;
                cSoundPlayer::Instance()->Play(m_stone_sound, true);
                m_dragged = circle;
                m_last_point = cursor;
                // Where rings overlap, the first one in the list is taken.
                break;
            }
        } else if (input && input->WentUp(INPUT_MOUSE, MOUSE_LEFT)) {
            cSoundPlayer::Instance()->Stop(m_stone_sound);
            m_dragged = nullptr;
        } else if (m_dragged) {
            DragCircle(cursor);
        }
    }
    return MiniGame::ProcessInput(point, button);
}

float MiniGameCircles::TurnValue(float value, float turn) {
    value -= 150.0f * turn;
    if (turn > 0.0f && value < 0.0f)
        value += 100.0f;
    return std::fabs(std::fmod(value, 100.0f));
}

void MiniGameCircles::DragCircle(const cVector3& point) {
    ModelInstance* model = ElementModel(m_dragged);
    if (!model)
        return;
    const float turn = DragTurn(model->m_bounds.m_center, m_last_point, point);
    // Each step measures from the previous cursor point, so the turns add up however the cursor
    // wanders round the centre.
    m_last_point = point;
    SetAnimationTime(model, TurnValue(AnimationTime(model), turn));
}

// For an end of 100 home is 0 to 0.4 and 99.4 to 100. An animation without length is never home,
// as both range checks then fail.
bool MiniGameCircles::IsHome(float time, float end) {
    const float low = 0.004f * end;
    const float high = 0.994f * end;
    return (low > 0.0f && time >= 0.0f && time <= low) || (high < end && time >= high && time <= end);
}

bool MiniGameCircles::IsWorkingDone(float dt) {
    bool all = true;
    for (GUIWindow* circle : m_circles) {
        const ModelInstance* model = ElementModel(circle);
        if (!IsHome(AnimationTime(model), AnimationEnd(model)))
            all = false;
    }
    // Runs once, on the frame where the last ring comes home, even if the button is still held.
    // Stopping all sounds here matters because ProcessInput no longer handles the release that
    // would end the stone sound. Time 0 lies in the home range, so the next frames find the rings
    // home and the timer goes on.
    if (all && !m_solved) {
        cSoundPlayer::Instance()->StopAll();
        m_win_timer = CIRCLES_WIN_DELAY;
        for (GUIWindow* circle : m_circles)
            SetAnimationTime(ElementModel(circle), 0.0f);
    }
    m_solved = all;
    if (m_solved) {
        m_win_timer -= dt;
        if (m_win_timer < 0.0f)
            Finish(MINI_GAME_WIN);
    }
    return GUIFormWindow::IsWorkingDone(dt);
}

void MiniGameCircles::Finish(const std::string& result) {
    MiniGame::Finish(result);
    cSoundPlayer::Instance()->StopAll();
}
