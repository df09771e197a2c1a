/*
 * Plays a colour-repeating game as a set of phases that IsWorkingDone steps once a call, timed by
 * the timer manager's frame time and not by dt. StartStage resets a stage, the deal pushes random
 * colours onto m_sequence, the fade clears the ring, and the answer phase waits while OnButton
 * pops the colours from the front until the stage is won or lost. m_timer is the light's place in
 * its turn for both dealing and answering, read through MusicBoxLightAt and drawn by DrawTrail. In
 * both, m_light is the lamp last entered and m_remaining counts the sectors still to reach.
 */
#include "game/minigames/puzzles/minigamemusicbox.h"

#include "engine/core/log/logger.h"
#include "engine/core/maths/random.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/core/timermanager.h"
#include "engine/core/xml/xmldocument.h"
#include "engine/core/xml/xmlresource.h"
#include "engine/sound/soundplayer.h"
#include "gui/include/guievents.h"
#include "gui/sources/guiwidgetutil.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

const char* const STAGES_RESOURCE = "game_data\\music_box";
// Lamps in the order the light passes them. The shines must stay at 0, 3, 6 and 9: IsSectorLamp
// names those indices, and i / 3 turns them into the big lamp's index, so lamp 6 belongs to big
// lamp 2.
const char* const RING[MUSIC_BOX_LAMP_COUNT] = {"blue_shine", "small_0",     "small_1",      "red_shine",
                                                "small_2",    "small_3",     "yellow_shine", "small_4",
                                                "small_5",    "green_shine", "small_6",      "small_7"};
const char* const BIG_LAMPS[MUSIC_BOX_COLOUR_COUNT] = {"big_blue", "big_red", "big_yellow", "big_green"};
// The position in this list is the colour's number: OnButton compares it with the dealt number,
// which is also the frame a big lamp shows. A big lamp's name fixes only its place in the ring; it
// can show each of the four colours.
const char* const BUTTONS[MUSIC_BOX_COLOUR_COUNT] = {"blue", "red", "yellow", "green"};
const char* const SHINES[MUSIC_BOX_COLOUR_COUNT] = {"blue_shine", "red_shine", "yellow_shine", "green_shine"};

bool IsSectorLamp(int i) {
    return i == 0 || i == 3 || i == 6 || i == 9;
}

// A sound still running is left to finish instead of being started again; without a player the
// call does nothing.
void PlayUnlessPlaying(cSoundResource* sound) {
    cSoundPlayer* player = cSoundPlayer::Instance();
    if (player && !player->IsPlaying(sound))
        PlaySound(sound);
}

void ShowFrame(GUIWindow* window, int frame) {
    if (window)
        SetWidgetFrame(window->m_visual.m_main, frame);
}

float Opacity(const GUIWindow* window) {
    return window->m_visual.GetColor().a;
}

} // namespace

// Each child of "stages" is read as a stage whatever its name, and a missing time or count becomes
// 1. A false return can leave the stages read before the bad one in the list, so the caller has to
// discard it.
bool ReadMusicBoxStages(const cXmlNode& root, std::vector<MusicBoxStage>& stages) {
    stages.clear();
    const cXmlNode* list = root.FindChild("stages");
    if (!list) {
        QV_LOG_ERROR("%s: no \"stages\" element", STAGES_RESOURCE);
        return false;
    }
    for (const cXmlNode* node = list->GetFirstChild(); node; node = node->GetNext()) {
        MusicBoxStage stage;
        stage.time = GetXmlAttributeFloat(node, "time", 1.0f);
        stage.count = std::atoi(GetXmlAttribute(node, "count", "1").c_str());
        stage.success = GetXmlAttribute(node, "success", "");
        // The negated test also rejects NaN, for which > is false, and isfinite rejects infinity;
        // the time is later a divisor. A count that is not a number gives 0 from atoi and fails
        // too.
        if (!(stage.time > 0.0f) || !std::isfinite(stage.time) || stage.count < 1) {
            QV_LOG_ERROR("%s: stage %zu needs a time above 0 and a count of at least 1", STAGES_RESOURCE,
                         stages.size() + 1);
            return false;
        }
        stages.push_back(stage);
    }
    if (stages.empty()) {
        QV_LOG_ERROR("%s: no stages", STAGES_RESOURCE);
        return false;
    }
    return true;
}

// The lamps share the turn evenly: with time 6 and timer 2.75, 12 * u is 5.5, so the light is half
// way through lamp 5. A timer at or past time gives a k of 12 or more, which callers must expect
// on the frame that ends a turn.
MusicBoxLight MusicBoxLightAt(float timer, float time) {
    const float u = timer / time;
    MusicBoxLight light;
    light.k = static_cast<int>(std::trunc(MUSIC_BOX_LAMP_COUNT * u));
    light.f = MUSIC_BOX_LAMP_COUNT * u - static_cast<float>(light.k);
    return light;
}

MiniGameMusicBox::MiniGameMusicBox(GUIWindow* parent) : MiniGame("musicbox", parent) {
    AttachFormByName("minigames\\location_5\\music_box");
    for (const char* name : {"indicator_1", "indicator_2", "indicator_3", "indicator_4", "small_12"})
        if (GUIWindow* unused = FindChild(name))
            unused->SetVisible(false);
    for (int i = 0; i < MUSIC_BOX_LAMP_COUNT; ++i)
        m_lamps[i] = RequireChild(RING[i]);
    for (int s = 0; s < MUSIC_BOX_COLOUR_COUNT; ++s) {
        if ((m_big_lamps[s] = RequireChild(BIG_LAMPS[s])))
            m_big_lamps[s]->SetVisible(false);
    }
    for (int c = 0; c < MUSIC_BOX_COLOUR_COUNT; ++c) {
        if (!(m_buttons[c] = RequireChild(BUTTONS[c])))
            continue;
        m_buttons[c]->SetProperty("click_sound", "audio\\game\\button02");
        BindClick(m_buttons[c], this, &MiniGameMusicBox::OnButton);
    }
    for (int s = 0; s < MUSIC_BOX_COLOUR_COUNT; ++s)
        m_shines[s] = RequireChild(SHINES[s]);

    cXmlResource* file = cResourceManager::Instance()->GetXml(STAGES_RESOURCE);
    if (!file) {
        QV_LOG_ERROR("Mini-game musicbox: %s not found", STAGES_RESOURCE);
        m_incomplete = true;
    } else {
        if (!ReadMusicBoxStages(file->m_document.GetRoot(), m_stages))
            m_incomplete = true;
        ReleaseResource(file);
    }
    for (MusicBoxStage& stage : m_stages)
        if (!(stage.result = FindChild(stage.success))) {
            QV_LOG_ERROR("Mini-game musicbox: stage result \"%s\" is no element", stage.success.c_str());
            m_incomplete = true;
        }
    // An empty list marks a broken form or data file: Show and IsWorkingDone test it before they
    // use lamps and results without null checks, and OnButton then finds no sequence.
    if (m_incomplete)
        m_stages.clear();

    AssignSound(m_big_circle_sound, "audio\\game\\circle_big");
    AssignSound(m_small_circle_sound, "audio\\game\\circle_small");
    AssignSound(m_fail_sound, "audio\\game\\fail01");
    AssignSound(m_correct_sound, "audio\\game\\success2");
    AssignSound(m_victory_sound, "audio\\game\\victory01");
}

MiniGameMusicBox::~MiniGameMusicBox() {
    for (cSoundResource** sound :
         {&m_big_circle_sound, &m_small_circle_sound, &m_fail_sound, &m_correct_sound, &m_victory_sound})
        ReleaseSound(*sound);
}

// Lamps -1 and -2 come from DrawTrail at the start of a turn and mean 11 and 10. Their visibility
// is left alone, so on a stage's first turn, when the light has not been there yet, they stay
// hidden. Index 12, from the frame that ends a turn, is dropped.
void MiniGameMusicBox::SetLamp(int i, float level) {
    if (i >= MUSIC_BOX_LAMP_COUNT || i < -MUSIC_BOX_LAMP_COUNT)
        return;
    if (i >= 0)
        m_lamps[i]->SetVisible(level > 0.0f);
    else
        i += MUSIC_BOX_LAMP_COUNT;
    m_lamps[i]->SetColor(1, 1, 1, level);
    if (IsSectorLamp(i))
        m_big_lamps[i / 3]->SetColor(1, 1, 1, level);
}

// At k = 7 and f = 0.25, lamps 0 to 3 go out, lamp 5 fades to 0.75, lamp 6 is full and lamp 7 is
// at 0.25. Lamp 4 is not touched and keeps the level it was left with until the light reaches lamp
// 8. With hide_big, big lamps 0 and 1 are hidden.
void MiniGameMusicBox::DrawTrail(int k, float f, bool hide_big) {
    for (int i = 0; i <= k - 4; ++i) {
        SetLamp(i, 0.0f);
        if (hide_big && i / 3 < MUSIC_BOX_COLOUR_COUNT)
            m_big_lamps[i / 3]->SetVisible(false);
    }
    SetLamp(k - 2, 1.0f - f);
    SetLamp(k - 1, 1.0f);
    SetLamp(k, f);
}

// Taking the smaller value makes the fade only darken: a lamp at 0.25 stays there until a falls
// below that.
void MiniGameMusicBox::FadeLamps(float a) {
    for (int i = 0; i < MUSIC_BOX_LAMP_COUNT; ++i) {
        const float opacity = Opacity(m_lamps[i]);
        if (opacity > 0.0f)
            SetLamp(i, std::min(opacity, a));
    }
}

void MiniGameMusicBox::StartStage() {
    const MusicBoxStage& stage = m_stages[m_stage];
    m_timer = 0.0f;
    // No lamp has this number, so the first step at lamp 0 counts as a change and deals a colour
    // there.
    m_light = -1;
    m_remaining = stage.count;
    m_sequence.clear();
    for (GUIWindow* shine : m_shines)
        ShowFrame(shine, 1);
    for (GUIWindow* big : m_big_lamps)
        big->SetVisible(false);
    for (GUIWindow* lamp : m_lamps) {
        lamp->SetVisible(false);
        lamp->SetColor(1, 1, 1, 0);
    }
    m_phase = MUSIC_BOX_DEAL;
    m_lead_in = MUSIC_BOX_LEAD_IN;
    stage.result->SetVisible(false);
}

void MiniGameMusicBox::Show() {
    if (!m_stages.empty()) {
        // An earlier run may have left a result on screen, and StartStage hides only that of its
        // own stage.
        for (const MusicBoxStage& stage : m_stages)
            stage.result->SetVisible(false);
        m_stage = 0;
        StartStage();
    }
    MiniGame::Show();
}

bool MiniGameMusicBox::IsWorkingDone(float dt) {
    (void)dt;
    if (m_stages.empty())
        return false;
    const float frame_time = cTimerManager::Instance()->m_frame_time;
    const float time = m_stage < m_stages.size() ? m_stages[m_stage].time : 1.0f;
    switch (m_phase) {
    case MUSIC_BOX_DEAL: {
        // The first colour waits until the player can see the box.
        if (m_lead_in > 0.0f) {
            if (!GetMiniGameHost()->IsHeroBubbleShown())
                m_lead_in -= frame_time;
            break;
        }
        m_timer += frame_time;
        // The light is read before the timer wraps: on the frame that ends the turn k is 12 or
        // more, which is no sector, and lamp 0 is entered on a later frame.
        const MusicBoxLight light = MusicBoxLightAt(m_timer, time);
        if (m_timer / time >= 1.0f)
            m_timer = 0.0f;
        // Runs once per lamp entered, not once per frame. A stage of 5 colours deals at lamps 0,
        // 3, 6, 9 and, a turn later, 0 again; the small lamp after the last sector then finds
        // m_remaining at 0 and ends the deal.
        if (light.k != m_light) {
            if (IsSectorLamp(light.k)) {
                PlayUnlessPlaying(m_big_circle_sound);
                const int colour = int(Random() % MUSIC_BOX_COLOUR_COUNT);
                GUIWindow* big = m_big_lamps[light.k / 3];
                ShowFrame(big, colour);
                big->SetVisible(true);
                m_sequence.push_back(colour);
                --m_remaining;
            } else {
                PlayUnlessPlaying(m_small_circle_sound);
                if (m_remaining == 0) {
                    m_phase = MUSIC_BOX_FADE;
                    m_timer = 0.0f;
                }
            }
            m_light = light.k;
        }
        DrawTrail(light.k, light.f, false);
        break;
    }
    case MUSIC_BOX_FADE: {
        m_timer += frame_time;
        // The level falls from 1 to 0 in half a second, and the first negative value ends the
        // phase.
        const float a = 1.0f - 2.0f * m_timer;
        if (a >= 0.0f) {
            FadeLamps(a);
            break;
        }
        m_timer = 0.0f;
        m_phase = MUSIC_BOX_ANSWER;
        // With m_light at 0 and nothing remaining, the answer phase first fills lamp 0 and rests
        // there until a correct button.
        m_light = 0;
        m_remaining = 0;
        SetLamp(0, 1.0f);
        for (GUIWindow* lamp : m_lamps) {
            lamp->SetVisible(false);
            lamp->SetColor(1, 1, 1, 0);
        }
        for (GUIWindow* big : m_big_lamps)
            big->SetVisible(false);
        break;
    }
    case MUSIC_BOX_ANSWER:
        if (m_remaining != 0) {
            m_timer += frame_time;
            const MusicBoxLight light = MusicBoxLightAt(m_timer, time);
            if (m_timer / time >= 1.0f)
                m_timer = 0.0f;
            if (light.k != m_light) {
                // The end of a turn, k = 12, becomes lamp 0 here, which is a sector: the light
                // stops there, and the wrapped timer agrees with it.
                m_light = light.k % MUSIC_BOX_LAMP_COUNT;
                if (IsSectorLamp(m_light))
                    --m_remaining;
            }
            DrawTrail(light.k, light.f, true);
        } else {
            // The light rests once it has filled its sector lamp.
            const MusicBoxLight light = MusicBoxLightAt(m_timer, time);
            if (light.k == m_light && light.f < 1.0f) {
                m_timer += frame_time;
                // Lit as far as the new time goes, and fully once it has passed the lamp, so that the
                // resting light never stays half lit after a long frame.
                const MusicBoxLight next = MusicBoxLightAt(m_timer, time);
                DrawTrail(light.k, next.k == light.k ? next.f : 1.0f, true);
            }
        }
        break;
    case MUSIC_BOX_WON:
    case MUSIC_BOX_LOST:
        m_timer += frame_time;
        // The last win leaves the phase at won with m_stage past the end, so this branch must come
        // before the result is indexed.
        if (m_phase == MUSIC_BOX_WON && m_stage >= m_stages.size()) {
            cSoundPlayer* player = cSoundPlayer::Instance();
            if (!player || !player->IsPlaying(m_victory_sound))
                Finish(MINI_GAME_WIN);
            break;
        }
        m_stages[m_stage].result->SetColor(1, 1, 1, std::min(m_timer, 1.0f));
        if (1.0f - 2.0f * m_timer > 0.0f)
            FadeLamps(1.0f - 2.0f * m_timer);
        if (m_timer < MUSIC_BOX_RESULT_TIME)
            break;
        // A won stage leads to the next one; a lost one is played again.
        if (m_phase == MUSIC_BOX_WON)
            ++m_stage;
        if (m_stage < m_stages.size())
            StartStage();
        break;
    default:
        break;
    }
    return false;
}

void MiniGameMusicBox::OnButton(uintptr_t sender) {
    if (m_phase != MUSIC_BOX_ANSWER || m_sequence.empty())
        return;
    const auto button = std::find(m_buttons.begin(), m_buttons.end(), reinterpret_cast<GUIWindow*>(sender));
    if (button == m_buttons.end())
        return;
    const int colour = int(button - m_buttons.begin());
    GUIWindow* result = m_stages[m_stage].result;
    // The front is the colour due next, so presses must follow the order of the deal. Setting
    // m_remaining to 1 sends the light on to the next sector, while the big lamp of the sector it
    // last entered takes the pressed colour: m_light 3 gives big lamp 1.
    if (colour == m_sequence.front()) {
        PlayUnlessPlaying(m_correct_sound);
        m_remaining = 1;
        GUIWindow* big = m_big_lamps[(m_light / 3) % MUSIC_BOX_COLOUR_COUNT];
        big->SetVisible(true);
        ShowFrame(big, colour);
        m_sequence.pop_front();
        if (!m_sequence.empty())
            return;
        PlayUnlessPlaying(m_victory_sound);
        m_phase = MUSIC_BOX_WON;
        result->SetVisible(true);
        result->SetColor(1, 1, 1, 0);
        ShowFrame(result, 0);
        m_timer = 0.0f;
        return;
    }
    // One wrong press ends the answer whatever was right before; StartStage later clears the rest
    // of the sequence.
    PlaySound(m_fail_sound);
    m_timer = 0.0f;
    m_phase = MUSIC_BOX_LOST;
    result->SetVisible(true);
    result->SetColor(1, 1, 1, 0);
    ShowFrame(result, 1);
}
