/*
 * Lets the player drag two clock hands and wins when both show the right time. ProcessInput picks
 * a hand through HandAt and passes its value by reference to DragHand, which turns it, tests both
 * values and then poses the model. The values m_minute and m_hour hold the state, and the
 * animation times merely show it. Picking needs care because the two hands can lie on top of each
 * other, as they do at their starting values.
 */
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
        if (GUIWindow* hand = HandAt(cursor))
            m_dragged = hand;
        // Stored even when no hand is hit; for a hand that is hit, the first drag step then
        // measures its turn from the press.
        m_last_point = cursor;
    } else if (input && input->WentUp(INPUT_MOUSE, MOUSE_LEFT)) {
        cSoundPlayer::Instance()->Stop(m_spring);
        m_dragged = nullptr;
    } else if (m_dragged) {
        cSoundPlayer* sounds = cSoundPlayer::Instance();
        // The test for the win keeps the sound from starting again after Finish has stopped
        // everything while the button is still held.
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

// Seven o'clock is 7 / 12 of a turn, a value of about 58.3, so the hour range reaches a little to
// both sides of it. Twelve sits on the wrap from 100 to 0 and therefore needs two ranges.
bool MiniGameClock::IsSolved(float minute, float hour) {
    const bool twelve = (minute >= 0.0f && minute <= 0.5f) || (minute >= 99.5f && minute <= 100.0f);
    return twelve && hour >= 56.8f && hour <= 59.0f;
}

namespace {

constexpr float FULL_TURN = 6.2831855f;
// Two hands whose angles from the pointer differ by less than this fraction of a turn lie together.
constexpr float HANDS_TOGETHER = 0.02f;

// How far, as a fraction of a turn, the value (0 to 100) stands from the turn (0 to 1), either way round.
float TurnsApart(float turn, float value) {
    // The added 1.5 keeps the sum positive and puts equal angles at 0.5 after fmod. A turn of 0.98
    // and a value of 4 give 2.44, then 0.44, and so 0.06 of a turn across twelve.
    return std::fabs(std::fmod(turn - value / 100.0f + 1.5f, 1.0f) - 0.5f);
}

// The distance from a hand's centre to its tip: its box is a thin bar turned to its value, whose half
// extents add up to (length + half width) x (|sin| + |cos|) of the turn.
float HandReach(const ModelInstance* model, float value) {
    const cVector3 half = (model->m_bounds.m_world_max - model->m_bounds.m_world_min) * 0.5f;
    const float angle = value / 100.0f * FULL_TURN;
    // The divisor lies between 1 and about 1.41, so it cannot be zero. The box must already show
    // the hand at this value, or the reach comes out wrong.
    return (half.x + half.y) / (std::fabs(std::sin(angle)) + std::fabs(std::cos(angle)));
}

} // namespace

bool MiniGameClock::TakesHourHand(float turn, float distance, float hour_reach, float minute, float hour) {
    if (distance > hour_reach)
        return false;
    // The margin favours the hour hand: with the pointer at 0.57, the minute hand at 57 and the
    // hour hand at 58, the hour hand is 0.01 off and is still taken.
    return TurnsApart(turn, hour) <= TurnsApart(turn, minute) + HANDS_TOGETHER;
}

GUIWindow* MiniGameClock::HandAt(const cVector3& point) const {
    const bool minute = IsUnderCursor(m_minute_hand);
    const bool hour = IsUnderCursor(m_hour_hand);
    // With one hand hit, or none, the answer needs no geometry.
    if (!minute || !hour)
        return minute ? m_minute_hand : hour ? m_hour_hand : nullptr;
    const ModelInstance* model = ElementModel(m_hour_hand);
    const cVector3 offset = point - model->m_bounds.m_center;
    const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    // Clockwise from twelve, y growing upward.
    const float turn = std::fmod(std::atan2(offset.x, offset.y) / FULL_TURN + 1.0f, 1.0f);
    return TakesHourHand(turn, distance, HandReach(model, m_hour), m_minute, m_hour) ? m_hour_hand : m_minute_hand;
}

void MiniGameClock::DragHand(const cVector3& point, float& value) {
    ModelInstance* model = ElementModel(m_dragged);
    if (!model)
        return;
    // The reference points at m_minute or m_hour, so the test for the win below already sees the
    // new value.
    value = TurnValue(value, DragTurn(model->m_bounds.m_center, m_last_point, point));
    m_last_point = point;
    // A hand may be dragged on after the win; testing for the waiting result makes the game finish
    // once.
    if (IsSolved(m_minute, m_hour) && m_result == MINI_GAME_WAIT)
        Finish(MINI_GAME_WIN);
    SetAnimationTime(model, value);
}
