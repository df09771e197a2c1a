/*
 * Moves balls between two index lists, m_free and m_running, while a clock counts down to the win.
 * IsWorkingDone draws the clock, starts balls and retires those whose animation has ended;
 * ProcessInput retires those the player clicks. Both add their penalties to m_time_left. An index
 * is in one list at a time, and m_running_count must equal the size of m_running.
 */
#include "game/minigames/puzzles/minigamesignalling.h"

#include "engine/core/maths/random.h"
#include "engine/core/timermanager.h"
#include "engine/model/modelinstance.h"
#include "game/minigames/puzzles/puzzlesupport.h"
#include "gui/sources/guiwidgetutil.h"

#include <algorithm>
#include <string>

MiniGameSignalling::MiniGameSignalling(GUIWindow* parent) : MiniGame("signalling", parent) {
    AttachFormByName("minigames\\location_7\\signalling\\signalling");
    // The form decides the number of balls: the search ends at the first number lacking either
    // window, so numbering must have no gaps.
    for (int n = 0;; ++n) {
        const std::string name = "ball_" + std::to_string(n);
        GUIWindow* ball = FindChild(name);
        GUIWindow* glow = FindChild(name + "_glow");
        if (!ball || !glow)
            break;
        m_balls.push_back({ball, glow, SIGNALLING_PLAIN});
    }
    // Highest digit first, to match the order in which ClockDigits fills its array.
    for (const char* name : {"number_3", "number_2", "number_1", "number_0"})
        m_digits.push_back(RequireChild(name));
    m_blue_zone = RequireChild("bg_blue");
    m_red_zone = RequireChild("bg_red");
    AssignSound(m_hum_sound, "audio\\game\\electro01");
    AssignSound(m_catch_sound, "audio\\game\\electro02");
    AssignSound(m_alarm_sound, "audio\\game\\less_time");
    m_alarm_on = false;
}

MiniGameSignalling::~MiniGameSignalling() {
    ReleaseSound(m_hum_sound);
    ReleaseSound(m_catch_sound);
    ReleaseSound(m_alarm_sound);
}

// The remainder runs from 0 to 199: 186 to 199 is blue (14 values), 171 to 185 red (15), the other
// 171 plain. Blue must be tested first, since its values also exceed 170.
int MiniGameSignalling::KindOfDraw(uint32_t value) {
    const uint32_t r = value % 200;
    return r > 185 ? SIGNALLING_BLUE : r > 170 ? SIGNALLING_RED : SIGNALLING_PLAIN;
}

// Takes out the largest unit first and passes on the rest: 75.5 s gives 0, 1, 1, 5. Fractions are
// cut off, so the clock reads zero during the last second.
void MiniGameSignalling::ClockDigits(float time, int digits[4]) {
    const int divisors[4] = {600, 60, 10, 1};
    float t = time;
    for (int i = 0; i < 4; ++i) {
        const int d = int(t / float(divisors[i]));
        t -= float(d * divisors[i]);
        digits[i] = d;
    }
}

void MiniGameSignalling::Show() {
    MiniGame::Show();
    if (m_result != MINI_GAME_WAIT)
        return;
    m_free.clear();
    m_running.clear();
    for (size_t i = 0; i < m_balls.size(); ++i) {
        for (GUIWindow* window : {m_balls[i].ball, m_balls[i].glow}) {
            SelectAnimation(ElementModel(window), "flowing");
            SetAnimationTime(ElementModel(window), 0.0f);
            if (ModelInstance* model = ElementModel(window))
                model->m_player.Rewind();
            window->SetVisible(false);
        }
        m_free.push_back(int(i));
    }
    PlayPuzzleSound(m_hum_sound, true);
    m_time_left = SIGNALLING_START_TIME;
    m_running_count = 0;
    // At zero, the first ball starts as soon as a frame's time has been subtracted.
    m_start_timer = 0.0f;
}

// Returns the index to m_free only; the caller must erase it from m_running and lower
// m_running_count.
void MiniGameSignalling::Free(int index) {
    Ball& entry = m_balls[index];
    m_free.push_back(index);
    entry.glow->SetVisible(false);
    entry.glow->SetColor(1.0f, 1.0f, 1.0f, 0.0f);
    SetAnimationTime(ElementModel(entry.ball), 0.0f);
    SetAnimationTime(ElementModel(entry.glow), 0.0f);
}

// Needs a ball in m_free, as the draw is taken modulo its size. The first draw picks the ball, the
// second its kind.
void MiniGameSignalling::StartBall() {
    ++m_running_count;
    const uint32_t first = Random();
    const uint32_t second = Random();
    const size_t position = first % m_free.size();
    const int index = m_free[position];
    Ball& entry = m_balls[index];
    entry.kind = KindOfDraw(second);
    SetWidgetFrame(ElementModel(entry.glow), entry.kind);
    entry.glow->SetVisible(true);
    entry.glow->SetColor(1.0f, 1.0f, 1.0f, 0.0f);
    // Ball and glow restart together so that the click target stays with the visible glow. Free
    // does not stop the players, so the time is set to the start again here.
    for (GUIWindow* window : {entry.ball, entry.glow}) {
        SetAnimationTime(ElementModel(window), 0.0f);
        if (ModelInstance* model = ElementModel(window))
            model->m_player.Play();
    }
    m_running.push_back(index);
    m_free.erase(m_free.begin() + long(position));
    m_start_timer = SIGNALLING_START_INTERVAL;
}

bool MiniGameSignalling::IsWorkingDone(float dt) {
    // Tested before this frame's time is taken off, so a penalty added after the clock drops below
    // zero can still keep the game going.
    if (m_time_left < 0.0f) {
        Finish(MINI_GAME_WIN);
        return GUIFormWindow::IsWorkingDone(dt);
    }
    int digits[4];
    ClockDigits(m_time_left, digits);
    for (int i = 0; i < 4; ++i)
        if (m_digits[i])
            SetWidgetFrame(ElementModel(m_digits[i]), digits[i]);

    const float frame_time = cTimerManager::Instance()->m_frame_time;
    m_time_left -= frame_time;
    m_start_timer -= frame_time;
    // A form with fewer balls than may run at once starts none while none is free.
    if (m_start_timer < 0.0f && m_running_count < SIGNALLING_MAX_RUNNING && !m_free.empty())
        StartBall();

    for (size_t i = 0; i < m_running.size();) {
        const int index = m_running[i];
        Ball& entry = m_balls[index];
        // The animation time drives the fade: at frame 5 the alpha is 0.25, from frame 20 on it is
        // 1.
        entry.glow->SetColor(1.0f, 1.0f, 1.0f,
                             std::min(AnimationTime(ElementModel(entry.glow)) / SIGNALLING_FADE_FRAMES, 1.0f));
        if (ElementPlaying(entry.glow)) {
            ++i;
            continue;
        }
        // The ball got through. Erasing moves the next entry into position i, so i is not
        // advanced.
        Free(index);
        m_running.erase(m_running.begin() + long(i));
        m_time_left = std::min(m_time_left + SIGNALLING_THROUGH_PENALTY, SIGNALLING_MAX_TIME);
        --m_running_count;
    }
    return GUIFormWindow::IsWorkingDone(dt);
}

bool MiniGameSignalling::ProcessInput(const cVector3& point, bool button) {
    // The base's input handling may destroy this window, so members are touched only after the
    // guard confirms it is alive.
    const GUIWindowGuard alive(this);
    const bool taken = MiniGame::ProcessInput(point, button);
    if (!alive.Alive())
        return taken;
    if (LeftButtonWentDown()) {
        // One click catches all the running balls under the cursor, not just the first.
        for (size_t i = 0; i < m_running.size();) {
            const int index = m_running[i];
            const Ball& entry = m_balls[index];
            if (!IsUnderCursor(entry.ball)) {
                ++i;
                continue;
            }
            PlayPuzzleSound(m_catch_sound, false);
            Free(index);
            // A plain ball may be caught anywhere. Free leaves the kind unchanged, so it can still
            // be read here.
            if ((entry.kind == SIGNALLING_RED && !IsUnderCursor(m_red_zone)) ||
                (entry.kind == SIGNALLING_BLUE && !IsUnderCursor(m_blue_zone)))
                m_time_left += SIGNALLING_ZONE_PENALTY;
            m_time_left = std::min(m_time_left, SIGNALLING_MAX_TIME);
            m_running.erase(m_running.begin() + long(i));
            --m_running_count;
        }
    }
    // The flag makes the alarm start or stop only when the time crosses the limit, including when
    // a penalty lifts it back above.
    if (m_time_left <= SIGNALLING_ALARM_TIME && !m_alarm_on) {
        PlayPuzzleSound(m_alarm_sound, true);
        m_alarm_on = true;
    } else if (m_time_left > SIGNALLING_ALARM_TIME && m_alarm_on) {
        m_alarm_on = false;
        StopPuzzleSound(m_alarm_sound);
    }
    return taken;
}

void MiniGameSignalling::Finish(const std::string& result) {
    MiniGame::Finish(result);
    StopPuzzleSounds();
}
