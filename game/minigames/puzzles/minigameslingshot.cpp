/*
 * Turns mouse input into an aim and a shot, then tests the stone's box against the targets.
 * ProcessInput sets the angles and the m_drawing and m_in_flight flags; IsWorkingDone applies the
 * aim to the three slingshot windows and calls Judge when the flight ends. Judge marks at most one
 * target per shot and clears m_in_flight, which allows the next draw. m_hit runs parallel to
 * m_targets, and m_hits counts its true entries.
 */
#include "game/minigames/puzzles/minigameslingshot.h"

#include "engine/core/inputsystem.h"
#include "engine/core/log/logger.h"
#include "engine/core/maths/mathutil.h"
#include "engine/core/timermanager.h"
#include "engine/model/modelinstance.h"
#include "game/minigames/puzzles/puzzlesupport.h"
#include "gui/sources/guiwidgetutil.h"

#include <algorithm>
#include <string>

namespace {

// Selects the animation on the window's model (looping or not) and starts it.
void StartAnimation(GUIWindow* window, const char* name, bool loop) {
    // A window without a model is passed over. Passing false for loop leaves the animation's flag
    // as it was; it does not clear it.
    ModelInstance* model = ElementModel(window);
    if (!model)
        return;
    AnimationPlayer& player = model->m_player;
    const auto found = player.m_animations.find(name);
    // The loop flag lives in the animation's state, which every advance reads.
    if (loop && found != player.m_animations.end())
        found->second.loop = 1;
    player.SetAnimation(name);
    player.Play();
}

} // namespace

MiniGameSlingshot::MiniGameSlingshot(GUIWindow* parent) : MiniGame("slingshot", parent) {
    AttachFormByName("minigames\\location_14\\slingshot\\slingshot");
    m_rubber = RequireChild("rubber");
    m_slingshot = RequireChild("slingshot");
    m_stone = RequireChild("stone");
    // The order matters: each window is moved in front of the one before, which leaves the rubber
    // last.
    for (GUIWindow* window : {m_slingshot, m_stone, m_rubber})
        if (window)
            window->MoveToFront(false);
    if ((m_disc = RequireChild("disc_big")))
        StartAnimation(m_disc, "main", true);
    m_target_depth = SLINGSHOT_MAX_DEPTH;
    // Targets are numbered without gaps; the first missing number ends the list.
    for (int n = 0;; ++n) {
        GUIWindow* target = FindChild("aim_" + std::to_string(n));
        if (!target)
            break;
        m_targets.push_back(target);
        StartAnimation(target, "main", true);
        cVector3 centre;
        // Keeps the smallest centre z, starting from 600: targets at 150 and 120 give 120. A
        // single depth serves all the targets.
        if (ElementBox(target, &centre, nullptr, nullptr))
            m_target_depth = std::min(m_target_depth, centre.z);
        m_hit.push_back(false);
    }
    if (m_targets.empty())
        QV_LOG_WARNING("Mini-game slingshot: the form has no targets");
    AssignSound(m_elastic_sound, "audio\\game\\elastic");
    AssignSound(m_hit_sound, "audio\\game\\stone_wall");
    AssignSound(m_platform_sound, "audio\\game\\platform");
}

MiniGameSlingshot::~MiniGameSlingshot() {
    ReleaseSound(m_elastic_sound);
    ReleaseSound(m_hit_sound);
    ReleaseSound(m_platform_sound);
}

cMatrix4 MiniGameSlingshot::AimMatrix(float pitch, float yaw) {
    cMatrix4 matrix;
    cMatrix4::RotateY(matrix, yaw);
    cMatrix4::RotateX(matrix, pitch);
    // The place is written after both turns, so they cannot swing it about the origin.
    matrix.m[12] = 515.0f;
    matrix.m[13] = 225.0f;
    matrix.m[14] = 600.0f;
    return matrix;
}

void MiniGameSlingshot::Show() {
    MiniGame::Show();
    if (m_result != MINI_GAME_WAIT)
        return;
    // The aim is centred here only; between shots it stays where the player left it.
    m_pitch = m_yaw = 0.0f;
    m_hits = 0;
    m_drawing = m_in_flight = false;
    m_win_delay = SLINGSHOT_WIN_DELAY;
    m_hit.clear();
    for (GUIWindow* target : m_targets) {
        SetWidgetFrame(ElementModel(target), 0);
        m_hit.push_back(false);
    }
    PlayPuzzleSound(m_platform_sound, true);
}

bool MiniGameSlingshot::ProcessInput(const cVector3& point, bool button) {
    const GUIWindowGuard alive(this);
    const bool taken = MiniGame::ProcessInput(point, button);
    cInputSystem* input = cInputSystem::Instance();
    if (!alive.Alive() || m_incomplete || !input)
        return taken;
    // A new draw has to wait until Judge has ended the current flight.
    if (LeftButtonWentDown() && !m_in_flight) {
        m_drawing = true;
        StartAnimation(m_stone, "push", false);
        StartAnimation(m_rubber, "push", false);
        PlaySound(m_elastic_sound);
    } else if (input->WentUp(INPUT_MOUSE, MOUSE_LEFT)) {
        m_in_flight = true;
        m_drawing = false;
        StartAnimation(m_stone, "pull", false);
        StartAnimation(m_rubber, "pull", false);
    } else if (m_drawing) {
        // Mouse travel adds up while the rubber is drawn: 50 units turn the aim by 0.25 radians,
        // and about 105 reach the limit. As m_drawing is off during the flight, a flying stone
        // cannot be steered.
        m_yaw = Clamp(m_yaw + input->m_axes[INPUT_MOUSE][0] / SLINGSHOT_UNITS_PER_RADIAN, -SLINGSHOT_MAX_TURN,
                      SLINGSHOT_MAX_TURN);
        m_pitch = Clamp(m_pitch + input->m_axes[INPUT_MOUSE][1] / SLINGSHOT_UNITS_PER_RADIAN, -SLINGSHOT_MAX_TURN,
                        SLINGSHOT_MAX_TURN);
    }
    return taken;
}

void MiniGameSlingshot::Judge() {
    cVector3 stone_min, stone_max;
    ElementBox(m_stone, nullptr, &stone_min, &stone_max);
    for (size_t i = 0; i < m_targets.size(); ++i) {
        cVector3 minimum, maximum;
        if (m_hit[i] || !ElementBox(m_targets[i], nullptr, &minimum, &maximum))
            continue;
        // Boxes are compared in x and y alone, the caller having dealt with depth. Edges that just
        // touch count as a hit: a target ending at x 140 is hit by a stone starting at 140.
        if (minimum.x > stone_max.x || stone_min.x > maximum.x || minimum.y > stone_max.y || stone_min.y > maximum.y)
            continue;
        PlaySound(m_hit_sound);
        SetWidgetFrame(ElementModel(m_targets[i]), 1);
        m_hit[i] = true;
        ++m_hits;
        // Where the stone overlaps several targets, the lowest-numbered one still standing takes
        // the hit.
        break;
    }
    m_in_flight = false;
    SelectAnimation(ElementModel(m_stone), "push");
    if (m_hits == int(m_targets.size()))
        m_win_delay = SLINGSHOT_WIN_DELAY;
}

bool MiniGameSlingshot::IsWorkingDone(float dt) {
    // Once all targets are hit, aiming and judging stop and only the delay runs. With no targets
    // the counts match from the start, so the game is won after the delay.
    if (m_hits == int(m_targets.size())) {
        m_win_delay -= cTimerManager::Instance()->m_frame_time;
        if (m_win_delay < 0.0f)
            Finish(MINI_GAME_WIN);
        return GUIFormWindow::IsWorkingDone(dt);
    }
    // The aim is applied before the stone's box is read, since the stone's place depends on it.
    const cMatrix4 aim = AimMatrix(m_pitch, m_yaw);
    for (GUIWindow* window : {m_rubber, m_slingshot, m_stone})
        window->SetMatrix(aim);
    cVector3 stone_centre;
    ElementBox(m_stone, &stone_centre, nullptr, nullptr);
    // The stone flies towards smaller z. The end of its animation also ends the flight, so a shot
    // that falls short of the depth does not block the next one.
    if (m_in_flight && (m_target_depth >= stone_centre.z || !ElementPlaying(m_stone)))
        Judge();
    return GUIFormWindow::IsWorkingDone(dt);
}

// Both a win and any other result pass through here, so the sounds started by Show do not outlast
// the game.
void MiniGameSlingshot::Finish(const std::string& result) {
    MiniGame::Finish(result);
    StopPuzzleSounds();
}
