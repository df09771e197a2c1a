/*
 * Deals pictures behind a cover and asks for the icons that match them, in phases stepped by
 * IsWorkingDone with the timer manager's frame time. The wait leads to StartDeal, the cover opens
 * and later closes, and in the answer phase ProcessInput passes clicks to OnIconClicked; a mistake
 * or a full round leads back to the wait. m_pool holds the numbers not yet dealt and m_shown those
 * of the current round. A number leaves the pool when dealt and returns only after a mistake or a
 * new Show.
 */
#include "game/minigames/puzzles/minigamerememberpictures.h"

#include "engine/core/log/logger.h"
#include "engine/core/maths/random.h"
#include "engine/core/timermanager.h"
#include "engine/model/modelinstance.h"
#include "game/minigames/puzzles/puzzlesupport.h"
#include "gui/sources/guiwidgetutil.h"

#include <algorithm>
#include <string>

MiniGameRememberPictures::MiniGameRememberPictures(GUIWindow* parent) : MiniGame("remember_pictures", parent) {
    AttachFormByName("minigames\\location_8\\remember_pictures\\remember_pictures");
    // Icons must be numbered without gaps: the first number lacking either window ends the list,
    // and later ones are not found.
    for (int n = 0;; ++n) {
        const std::string name = "icon_" + std::to_string(n);
        GUIWindow* on = FindChild(name + "_on");
        GUIWindow* off = FindChild(name + "_off");
        if (!on || !off)
            break;
        on->SetVisible(false);
        off->SetVisible(true);
        m_icons.push_back({on, off, false, true, 0.0f});
    }
    // The pool is drawn from the icons the form has.
    if (m_icons.size() != REMEMBER_PICTURE_COUNT)
        QV_LOG_WARNING("Mini-game remember_pictures: the form has %d icons, not %d", int(m_icons.size()),
                       REMEMBER_PICTURE_COUNT);
    m_cover = RequireChild("cover");
    for (const char* name : {"picture_0", "picture_1", "picture_2"})
        m_pictures.push_back(RequireChild(name));
    AssignSound(m_cover_sound, "audio\\game\\move_stone");
    AssignSound(m_correct_sound, "audio\\game\\success2");
}

MiniGameRememberPictures::~MiniGameRememberPictures() {
    ReleaseSound(m_cover_sound);
    ReleaseSound(m_correct_sound);
}

void MiniGameRememberPictures::Show() {
    MiniGame::Show();
    if (m_result != MINI_GAME_WAIT)
        return;
    for (Icon& icon : m_icons) {
        icon.on->SetVisible(false);
        icon.off->SetVisible(true);
        icon.light = 0.0f;
        icon.solved = false;
        icon.open = true;
    }
    if (ModelInstance* cover = ElementModel(m_cover)) {
        cover->m_player.SetAnimation("up");
        cover->m_player.m_forward = 0;
        cover->m_player.Rewind(); // at its end, not playing
    }
    m_phase = REMEMBER_WAIT;
    m_timer = REMEMBER_FIRST_WAIT;
    m_pool.clear();
    m_shown.clear();
    const int count = std::min<int>(REMEMBER_PICTURE_COUNT, int(m_icons.size()));
    for (int n = 0; n < count; ++n)
        m_pool.push_back(n);
}

// Running backwards opens the cover and forwards closes it, so a deal passes false and the end of
// the showing passes true.
void MiniGameRememberPictures::RunCover(bool forward) {
    if (ModelInstance* cover = ElementModel(m_cover)) {
        cover->m_player.m_forward = forward ? 1 : 0;
        cover->m_player.Play();
    }
}

void MiniGameRememberPictures::StartDeal() {
    PlaySound(m_cover_sound);
    RunCover(false);
    // Icons guessed in a broken round go dark again; those of completed rounds are solved and stay
    // lit.
    for (Icon& icon : m_icons)
        if (!icon.solved)
            icon.open = true;
    m_shown.clear();
    // A pool no larger than one round ends the game. If 10 icons were dealt 3 at a time, the pool
    // would go 10, 7, 4, 1, and the last icon would light by itself.
    if (m_pool.size() <= REMEMBER_SHOWN) {
        if (!m_pool.empty())
            m_icons[m_pool.front()].open = false;
        m_timer = REMEMBER_WIN_DELAY;
        m_phase = REMEMBER_WON;
        if (ModelInstance* cover = ElementModel(m_cover))
            cover->m_player.Rewind();
        return;
    }
    for (int i = 0; i < REMEMBER_SHOWN; ++i) {
        const size_t p = Random() % m_pool.size();
        m_shown.push_back(m_pool[p]);
        m_pool.erase(m_pool.begin() + long(p));
        // The icon's number is also the picture's frame, so frames and icons must keep the same
        // order.
        SetWidgetFrame(ElementModel(m_pictures[i]), m_shown.back());
    }
    m_correct = 0;
}

bool MiniGameRememberPictures::IsWorkingDone(float dt) {
    const float frame_time = cTimerManager::Instance()->m_frame_time;
    for (Icon& icon : m_icons) {
        icon.light += icon.open ? -REMEMBER_LIGHT_SPEED * frame_time : REMEMBER_LIGHT_SPEED * frame_time;
        icon.light = std::clamp(icon.light, 0.0f, 1.0f);
        // One value drives both windows: at light 0.25 the lit one has opacity 0.25 and the dark
        // one 0.75, so they cross-fade whatever the phase.
        const float dark = 1.0f - icon.light;
        icon.on->SetVisible(icon.light > REMEMBER_VISIBLE);
        icon.on->SetColor(1.0f, 1.0f, 1.0f, icon.light);
        icon.off->SetVisible(dark > REMEMBER_VISIBLE);
        icon.off->SetColor(dark, dark, dark, dark);
    }
    switch (m_phase) {
    case REMEMBER_WAIT:
        m_timer -= frame_time;
        if (m_timer < 0.0f) {
            // Set before StartDeal, which may replace it with REMEMBER_WON; in the other order the
            // win would be lost.
            m_phase = REMEMBER_OPENING;
            StartDeal();
        }
        break;
    case REMEMBER_OPENING:
        if (!ElementPlaying(m_cover)) {
            m_phase = REMEMBER_SHOWING;
            m_timer = REMEMBER_SHOW_TIME;
        }
        break;
    case REMEMBER_SHOWING:
        m_timer -= frame_time;
        if (m_timer < 0.0f) {
            m_phase = REMEMBER_CLOSING;
            RunCover(true);
        }
        break;
    case REMEMBER_CLOSING:
        if (!ElementPlaying(m_cover)) {
            m_phase = REMEMBER_ANSWER;
            m_timer = 2.0f;
        }
        break;
    case REMEMBER_WON:
        m_timer -= frame_time;
        if (m_timer < 0.0f)
            Finish(MINI_GAME_WIN);
        break;
    default:
        break;
    }
    return GUIFormWindow::IsWorkingDone(dt);
}

void MiniGameRememberPictures::OnIconClicked(size_t index) {
    Icon& icon = m_icons[index];
    const int number = int(index);
    if (std::find(m_shown.begin(), m_shown.end(), number) == m_shown.end()) {
        // The whole round is void: its numbers go back to the pool, and with the timer at 0 the
        // next step that takes any time starts a new deal.
        m_timer = 0.0f;
        m_phase = REMEMBER_WAIT;
        m_pool.insert(m_pool.end(), m_shown.begin(), m_shown.end());
        return;
    }
    PlaySound(m_correct_sound);
    // No longer open, the icon cannot be clicked again, so m_correct counts different icons.
    icon.open = false;
    ++m_correct;
}

bool MiniGameRememberPictures::ProcessInput(const cVector3& point, bool button) {
    const GUIWindowGuard alive(this);
    const bool taken = MiniGame::ProcessInput(point, button);
    if (!alive.Alive() || m_phase != REMEMBER_ANSWER || m_shown.empty() || !LeftButtonWentDown())
        return taken;
    for (size_t i = 0; i < m_icons.size(); ++i) {
        const Icon& icon = m_icons[i];
        if (!icon.solved && icon.open && icon.off->m_visible && icon.off->m_hover) {
            OnIconClicked(i);
            break;
        }
    }
    // Solved icons stay lit, and their numbers, already out of the pool, are not dealt again until
    // the next Show.
    if (m_correct == REMEMBER_SHOWN) {
        for (int number : m_shown)
            m_icons[number].solved = true;
        m_timer = 0.0f;
        m_phase = REMEMBER_WAIT;
    }
    return taken;
}
