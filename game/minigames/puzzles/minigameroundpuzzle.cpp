/*
 * Keeps two records of the board in step: m_slots says which chip fills which slot, while the
 * chips' own matrices say where they are drawn. A click makes OnTurn call PrepareTurn, which fixes
 * the start and end of three movers; IsWorkingDone then slides them, rotates m_slots and leaves a
 * home check for its next call. Homes are judged from the drawn positions, not from the slots.
 * m_timer serves the turn first and the win delay later.
 */
#include "game/minigames/puzzles/minigameroundpuzzle.h"

#include "engine/core/maths/mathutil.h"
#include "engine/core/maths/random.h"
#include "engine/core/timermanager.h"
#include "engine/model/modelinstance.h"
#include "gui/include/guievents.h"
#include "gui/sources/guiwidgetutil.h"

#include <algorithm>
#include <cmath>
#include <string>

// The outer slots form the ring 2, 3, 4, 5, 6, 8, and the last group closes it from 8 back to 2.
// From the starting layout, turning group 0 puts chip 0 in slot 2, chip 1 in slot 3 and chip 2 in
// slot 0.
const std::array<std::array<int, 3>, ROUND_GROUP_COUNT> ROUND_GROUPS = {{
    {0, 2, 3},
    {0, 3, 4},
    {0, 4, 5},
    {0, 5, 6},
    {0, 6, 8},
    {0, 8, 2},
}};

namespace {

// The slots of chips 0 to 6 at construction.
constexpr std::array<int, ROUND_CHIP_COUNT> START_SLOTS = {0, 2, 3, 4, 5, 6, 8};

// The centre of the window's model's world box, refreshed first.
cVector3 BoxCentre(GUIWindow* window) {
    ModelInstance* model = window ? window->m_visual.m_main : nullptr;
    if (!model)
        return cVector3();
    model->Update(false);
    return model->m_bounds.m_center;
}

} // namespace

MiniGameRoundPuzzle::MiniGameRoundPuzzle(GUIWindow* parent) : MiniGame("round_puzzle", parent) {
    AttachFormByName("minigames\\location_11\\round_puzzle\\round_puzzle");
    for (int n = 0; n < ROUND_CHIP_COUNT; ++n)
        m_chips.push_back(RequireChild("chip_" + std::to_string(n)));
    for (int n = 0; n < ROUND_GROUP_COUNT; ++n) {
        GUIWindow* button = RequireChild("button_turn_" + std::to_string(n));
        // A missing button still takes its place as null, because OnTurn uses the position in this
        // list as the group number.
        m_turn_buttons.push_back(button);
        if (!button)
            continue;
        button->SetProperty("click_sound", "audio\\game\\button02");
        BindClick(button, this, &MiniGameRoundPuzzle::OnTurn);
    }
    // Points and symbols by the numbers of the chips that have a home.
    m_points.push_back(nullptr);
    m_symbols.push_back(nullptr);
    for (int n = 1; n < ROUND_CHIP_COUNT; ++n) {
        m_points.push_back(RequireChild("point_" + std::to_string(n)));
        m_symbols.push_back(RequireChild("symbol_" + std::to_string(n)));
        if (m_points.back())
            m_points.back()->SetVisible(false);
        if (m_symbols.back())
            m_symbols.back()->SetVisible(false);
    }
    // Slots 1 and 7 stay null; no turn group names them.
    for (int n = 0; n < ROUND_CHIP_COUNT; ++n)
        m_slots[START_SLOTS[n]] = m_chips[n];
    AssignSound(m_turn_sound, "audio\\game\\stone_send");
    AssignSound(m_home_sound, "audio\\game\\success2");
}

MiniGameRoundPuzzle::~MiniGameRoundPuzzle() {
    ReleaseSound(m_turn_sound);
    ReleaseSound(m_home_sound);
}

// Records the group in m_group, which the later RotateGroup call needs, and takes a snapshot of
// the three chips before they move.
void MiniGameRoundPuzzle::PrepareTurn(int g) {
    m_group = g;
    for (int k = 0; k < 3; ++k) {
        Mover& mover = m_movers[k];
        mover.slot = ROUND_GROUPS[g][k];
        mover.chip = m_slots[mover.slot];
        mover.centre = BoxCentre(mover.chip);
        mover.translation = mover.chip ? cVector3(mover.chip->m_local.At(3, 0), mover.chip->m_local.At(3, 1),
                                                  mover.chip->m_local.At(3, 2))
                                       : cVector3();
    }
    // Needs the centres of all three movers, hence the second loop. The chip in the group's last
    // slot wraps round to the first, the same direction as RotateGroup.
    for (int k = 0; k < 3; ++k)
        m_movers[k].target = m_movers[(k + 1) % 3].centre;
}

// Works from the snapshot rather than the current place, so repeated calls do not add up. The
// offset between box centres is added to the translation, as a model's centre need not be its
// origin.
void MiniGameRoundPuzzle::ApplyMover(const Mover& mover, float t) {
    if (!mover.chip)
        return;
    mover.chip->SetMatrix(cMatrix4::Translation(mover.translation + (mover.target - mover.centre) * t));
}

bool MiniGameRoundPuzzle::IsHome(int j) const {
    const cVector3 chip = BoxCentre(m_chips[j]);
    const cVector3 point = BoxCentre(m_points[j]);
    // Depth is ignored. Offsets of 0.3 and 0.3 give about 0.42, which is home; 0.4 and 0.4 give
    // about 0.57, which is not.
    return std::hypot(chip.x - point.x, chip.y - point.y) < ROUND_HOME_DISTANCE;
}

void MiniGameRoundPuzzle::CheckHomes() {
    int home = 0;
    for (int j = 1; j < ROUND_CHIP_COUNT; ++j) {
        GUIWindow* symbol = m_symbols[j];
        if (!IsHome(j)) {
            symbol->SetVisible(false);
            continue;
        }
        ++home;
        // The symbol's visibility remembers the previous check, so a chip that stays home does not
        // sound again.
        if (!symbol->m_visible)
            PlaySound(m_home_sound);
        symbol->SetVisible(true);
    }
    if (home == ROUND_CHIP_COUNT - 1) {
        m_solved = true;
        m_timer = ROUND_WIN_DELAY;
    }
}

void MiniGameRoundPuzzle::Show() {
    MiniGame::Show();
    m_solved = m_turning = m_check_pending = false;
    if (m_incomplete)
        return;
    // Makes at least one turn and stops at the first layout with no chip home, or at the turn
    // limit.
    for (int turn = 0; turn < ROUND_SCRAMBLE_TURNS; ++turn) {
        PrepareTurn(int(Random() % ROUND_GROUP_COUNT));
        for (const Mover& mover : m_movers) {
            ApplyMover(mover, 1.0f);
            // The next PrepareTurn and IsHome read box centres at once, so the new matrix must
            // reach the model here.
            mover.chip->UpdateWorldMatrix();
            mover.chip->UpdatePlacement();
        }
        RotateGroup(m_slots, m_group);
        bool any_home = false;
        for (int j = 1; j < ROUND_CHIP_COUNT && !any_home; ++j)
            any_home = IsHome(j);
        if (!any_home)
            break;
    }
    CheckHomes();
}

void MiniGameRoundPuzzle::OnTurn(uintptr_t sender) {
    if (m_turning || m_solved)
        return;
    const auto button = std::find(m_turn_buttons.begin(), m_turn_buttons.end(), reinterpret_cast<GUIWindow*>(sender));
    if (button == m_turn_buttons.end())
        return;
    m_turning = true;
    PlaySound(m_turn_sound);
    PrepareTurn(int(button - m_turn_buttons.begin()));
    m_timer = ROUND_TURN_TIME;
}

bool MiniGameRoundPuzzle::IsWorkingDone(float dt) {
    const float frame_time = cTimerManager::Instance()->m_frame_time;
    // Runs before the animation step, so a turn clicked since the last call has not yet moved the
    // chips being judged.
    if (m_check_pending) {
        CheckHomes();
        m_check_pending = false;
    }
    if (m_turning && !m_solved) {
        m_timer -= frame_time;
        // With 0.6 s left t is 0.25. On the last step the timer is below zero and the clamp lands
        // the chips exactly on their targets.
        const float t = Clamp((ROUND_TURN_TIME - m_timer) / ROUND_TURN_TIME, 0.0f, 1.0f);
        for (const Mover& mover : m_movers)
            ApplyMover(mover, t);
        if (m_timer < 0.0f) {
            RotateGroup(m_slots, m_group);
            m_turning = false;
            m_check_pending = true;
        }
    }
    if (m_solved) {
        m_timer -= frame_time;
        if (m_timer < 0.0f) {
            Finish(MINI_GAME_WIN);
            return false;
        }
    }
    return GUIFormWindow::IsWorkingDone(dt);
}
