/*
 * Runs a guessing lock: rods must be sent to the middle of their tracks in the random order drawn
 * by Show. ClickRod starts a rod and its nut and counts mistakes; IsWorkingDone notices the
 * arrival, marks it and either finishes, frees the next click or schedules Reset. m_moving bars
 * clicks from the start of a move until a right arrival or the end of the return. Reset keeps the
 * order, so the player can use what a mistake has shown.
 */
#include "game/minigames/puzzles/minigamelock.h"

#include "engine/core/inputsystem.h"
#include "engine/core/maths/random.h"
#include "engine/core/timermanager.h"
#include "engine/model/modelinstance.h"
#include "gui/sources/guiwidgetutil.h"

#include <string>
#include <vector>

namespace {

float TimeOf(const ModelInstance* model) {
    return model ? model->m_player.m_time : 0.0f;
}

void Run(ModelInstance* model, bool forward) {
    if (!model)
        return;
    model->m_player.m_forward = forward ? 1 : 0;
    model->m_player.Play();
}

void StopAt(ModelInstance* model, float time) {
    if (!model)
        return;
    model->m_player.m_playing = 0;
    model->m_player.m_time = time;
}

bool IsRunning(const ModelInstance* model) {
    return model && model->m_player.m_playing;
}

} // namespace

// Compares two successive times, since a frame can step over the middle: forward with middle 5,
// 4.6 then 5.2 counts as arrived. The strict comparison of last and now rules out a rod that
// stands still.
bool LockRodArrived(bool forward, float last, float now, float middle) {
    if (forward)
        return last < now && last <= middle && now >= middle;
    return last > now && now <= middle && last >= middle;
}

MiniGameLock::MiniGameLock(GUIWindow* parent) : MiniGame("lock", parent) {
    AttachFormByName("minigames\\location_3\\lock");
    const char* const nuts[LOCK_ROD_COUNT] = {"nut1q", "nut2", "nut3", "nut4"};
    for (int k = 0; k < LOCK_ROD_COUNT; ++k) {
        m_rods[k] = RequireChild("rod" + std::to_string(k + 1));
        m_nuts[k] = RequireChild(nuts[k]);
        m_signs[k] = RequireChild("mark" + std::to_string(k + 1));
    }
    AssignSound(m_gear_sound, "audio\\game\\gear");
    AssignSound(m_parts_sound, "audio\\game\\lock_parts");
}

MiniGameLock::~MiniGameLock() {
    ReleaseSound(m_gear_sound);
    ReleaseSound(m_parts_sound);
}

void MiniGameLock::Show() {
    MiniGame::Show();
    m_steps = 0;
    m_errors = 0;
    m_start_positions = LOCK_START_POSITIONS;
    m_last_times = LOCK_START_POSITIONS;
    for (GUIWindow* sign : m_signs)
        if (sign)
            sign->SetVisible(false);
    // Drawing from the numbers not yet taken keeps a rod from appearing twice: pick 1 from {0, 1,
    // 2, 3} takes rod 1 and leaves {0, 2, 3}.
    std::vector<int> left = {0, 1, 2, 3};
    for (int& entry : m_order) {
        const size_t pick = Random() % left.size();
        entry = left[pick];
        left.erase(left.begin() + long(pick));
    }
    m_reset_timer = 0.0f;
    m_reset_pending = false;
    m_moving = false;
    m_returning = false;
}

void MiniGameLock::SetState(int32_t state) {
    GUIFormWindow::SetState(state);
    if (state != FORM_STATE_WORKING)
        return;
    // The animation is chosen before the times are set, because the start fraction is scaled by
    // its end: 1 on a track ending at 10 gives 10.
    for (GUIWindow* child : m_children)
        if (ModelInstance* model = ElementModel(child))
            model->m_player.SetAnimation("main");
    // Only the times: a rod on its way when the game paused runs on from its start.
    for (int k = 0; k < LOCK_ROD_COUNT; ++k)
        for (GUIWindow* part : {m_rods[k], m_nuts[k]})
            if (ModelInstance* model = ElementModel(part))
                model->m_player.m_time = m_start_positions[k] * AnimationEnd(model);
}

bool MiniGameLock::ProcessInput(const cVector3& point, bool button) {
    const GUIWindowGuard alive(this);
    const bool taken = MiniGame::ProcessInput(point, button);
    if (!alive.Alive() || m_steps == LOCK_ROD_COUNT || m_moving)
        return taken;
    cInputSystem* input = cInputSystem::Instance();
    if (!input || !input->WentUp(INPUT_MOUSE, MOUSE_LEFT))
        return taken;
    // Rods lying under the pointer together are taken in turn until the fourth step is done.
    for (int k = 0; k < LOCK_ROD_COUNT && m_steps < LOCK_ROD_COUNT; ++k)
        if (m_rods[k] && (m_rods[k]->m_hover || (m_nuts[k] && m_nuts[k]->m_hover)))
            ClickRod(k);
    return taken;
}

void MiniGameLock::ClickRod(int k) {
    // After one mistake even a right click adds another. A rod already in the middle also counts,
    // but returns below without moving, so the reset waits until the next rod arrives.
    if (k != m_order[m_steps] || m_errors > 0)
        ++m_errors;
    ModelInstance* rod = ElementModel(m_rods[k]);
    const float time = TimeOf(rod);
    if (time == AnimationEnd(rod) / 2.0f)
        return;
    m_last_times[k] = time;
    // A rod at 0 runs forward and one at the far end runs back, so both head for the middle.
    Run(rod, time == 0.0f);
    ModelInstance* nut = ElementModel(m_nuts[k]);
    Run(nut, TimeOf(nut) == 0.0f);
    PlaySound(m_gear_sound);
    ++m_steps;
    m_moving = true;
}

bool MiniGameLock::IsWorkingDone(float dt) {
    const bool done = GUIFormWindow::IsWorkingDone(dt);
    for (int k = 0; k < LOCK_ROD_COUNT; ++k) {
        ModelInstance* rod = ElementModel(m_rods[k]);
        if (!IsRunning(rod) || !rod->m_player.m_advanced)
            continue;
        const float now = TimeOf(rod);
        const float middle = AnimationEnd(rod) / 2.0f;
        if (!m_returning && LockRodArrived(rod->m_player.m_forward, m_last_times[k], now, middle)) {
            StopAt(rod, middle);
            // Its own middle, so that rod and nut stand together whatever the nut's track lasts.
            ModelInstance* nut = ElementModel(m_nuts[k]);
            StopAt(nut, AnimationEnd(nut) / 2.0f);
            m_signs[k]->SetVisible(true);
            SetWidgetFrame(ElementModel(m_signs[k]), m_errors > 0 ? LOCK_SIGN_WRONG : LOCK_SIGN_RIGHT);
            PlaySound(m_parts_sound);
            if (m_steps == LOCK_ROD_COUNT && m_errors == 0) {
                Finish(MINI_GAME_WIN);
                return false;
            }
            if (m_errors > 0) {
                // m_moving stays set here, so no click gets in during the delay before Reset.
                m_reset_pending = true;
                m_reset_timer = LOCK_RESET_DELAY;
            } else {
                m_moving = false;
            }
        }
        m_last_times[k] = now;
    }
    if (m_reset_pending) {
        m_reset_timer -= cTimerManager::Instance()->m_frame_time;
        if (m_errors > 0 && m_reset_timer < 0.0f)
            Reset();
    }
    // Clicks wait until every rod and nut is back at its start.
    if (m_returning) {
        bool running = false;
        for (int k = 0; k < LOCK_ROD_COUNT; ++k)
            running = running || IsRunning(ElementModel(m_rods[k])) || IsRunning(ElementModel(m_nuts[k]));
        if (!running)
            m_returning = m_moving = false;
    }
    return done;
}

void MiniGameLock::Reset() {
    for (GUIWindow* sign : m_signs)
        sign->SetVisible(false);
    for (int k = 0; k < LOCK_ROD_COUNT; ++k) {
        // A nonzero start position stands for the far end: from a middle of 5 on a track ending at
        // 10, such a rod runs forward to 10, while one that starts at 0 runs back.
        const bool forward = m_start_positions[k] != 0.0f;
        for (GUIWindow* part : {m_rods[k], m_nuts[k]})
            Run(ElementModel(part), forward);
        m_last_times[k] = forward ? AnimationEnd(ElementModel(m_rods[k])) : 0.0f;
    }
    PlaySound(m_gear_sound);
    m_steps = 0;
    m_errors = 0;
    m_reset_pending = false;
    m_returning = true;
    m_moving = true;
}
