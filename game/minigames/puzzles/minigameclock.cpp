#include "game/minigames/puzzles/minigameclock.h"

#include "engine/core/inputsystem.h"
#include "engine/model/modelinstance.h"
#include "engine/sound/soundplayer.h"
#include "game/minigames/puzzles/puzzlesupport.h"
#include "gui/sources/guiwidgetutil.h"

#include <cmath>

MiniGameClock::MiniGameClock(GUIWindow* parent) : MiniGame("clock", parent) {
    AttachFormByName("minigames\\location_4\\clock");
    m_minute_hand = RequireChild("minute_hand");
    m_hour_hand = RequireChild("hour_hand");
    SelectAnimation(ElementModel(m_minute_hand), "move");
    SelectAnimation(ElementModel(m_hour_hand), "move");
    AssignSound(m_spring, "audio\\game\\spring");
}

MiniGameClock::~MiniGameClock() {
    ReleaseSound(m_spring);
}

void MiniGameClock::Show() {
    m_dragged = nullptr;
    MiniGame::Show();
    GetMiniGameHost()->SetExitMode(false, "CANCEL_MINI_GAME", cDelegatePtr());
}

bool MiniGameClock::ProcessInput(const cVector3& point, bool button) {
    const bool taken = MiniGame::ProcessInput(point, button);
    cInputSystem* input = cInputSystem::Instance();
    const cVector3 cursor(point.x, point.y, 0.0f);
    if (LeftButtonWentDown()) {
        if (IsUnderCursor(m_minute_hand))
            m_dragged = m_minute_hand;
        else if (IsUnderCursor(m_hour_hand))
            m_dragged = m_hour_hand;
        m_last_point = cursor;
    } else if (input && input->WentUp(INPUT_MOUSE, MOUSE_LEFT)) {
        cSoundPlayer::Instance()->Stop(m_spring);
        m_dragged = nullptr;
    } else if (m_dragged) {
        cSoundPlayer* sounds = cSoundPlayer::Instance();
        if (m_spring && !sounds->IsPlaying(m_spring) && m_result != MINI_GAME_WIN)
            sounds->Play(m_spring, true);
        DragHand(cursor, m_dragged == m_minute_hand ? m_minute : m_hour);
    }
    return taken;
}

void MiniGameClock::Finish(const std::string& result) {
    MiniGame::Finish(result);
    cSoundPlayer::Instance()->StopAll();
}

float MiniGameClock::TurnValue(float value, float turn) {
    value += 150.0f * turn;
    if (turn <= 0.0f && value < 0.0f)
        value += 100.0f;
    return std::fabs(std::fmod(value, 100.0f));
}

bool MiniGameClock::IsSolved(float minute, float hour) {
    const bool twelve = (minute >= 0.0f && minute <= 0.5f) || (minute >= 99.5f && minute <= 100.0f);
    return twelve && hour >= 56.8f && hour <= 59.0f;
}

void MiniGameClock::DragHand(const cVector3& point, float& value) {
    ModelInstance* model = ElementModel(m_dragged);
    if (!model)
        return;
    value = TurnValue(value, DragTurn(model->m_bounds.m_center, m_last_point, point));
    m_last_point = point;
    if (IsSolved(m_minute, m_hour) && m_result == MINI_GAME_WAIT)
        Finish(MINI_GAME_WIN);
    SetAnimationTime(model, value);
}
