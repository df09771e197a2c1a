// The i-spy search window: the choice of targets, the clicks, the misclick series, the sweep that opens
// and closes it and the tutorial steps of the search.
#include "game/Sources/map/gethintgame.h"

#include "engine/core/delegate.h"
#include "engine/core/inputsystem.h"
#include "engine/core/log/logger.h"
#include "engine/core/maths/random.h"
#include "engine/core/propertyaccessor.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/core/stringutil.h"
#include "engine/core/timermanager.h"
#include "engine/model/modelinstance.h"
#include "engine/particle/particleresource.h"
#include "engine/particle/particlesystem.h"
#include "engine/sound/soundplayer.h"
#include "engine/sound/soundresource.h"
#include "game/Sources/hints/hintdialog.h"
#include "game/Sources/hints/hintwindow.h"
#include "game/Sources/map/ispyhost.h"
#include "game/Sources/profile/playerprofile.h"
#include "game/Sources/texts/locationtexts.h"
#include "gui/include/guiformresource.h"
#include "gui/include/guimodelutil.h"
#include "gui/include/guiparticleeffect.h"
#include "gui/include/guisystem.h"
#include "gui/include/guitexttable.h"
#include "platform/input/dinput.h"

#include <algorithm>
#include <cstdio>

namespace {

// The sweep runs from the GUI screen's corner (0, 0) along (1024, 768), 1280 units long.
constexpr float SWEEP_X = 1024.0f / 1280.0f;
// With SWEEP_X this forms the unit vector (0.8, 0.6), so the dot product with a position is its
// distance along the diagonal. The far corner gives 1024 * 0.8 + 768 * 0.6 = 1280, the sweep's
// length.
constexpr float SWEEP_Y = 768.0f / 1280.0f;
constexpr float SWEEP_LENGTH = 1280.0f;

// Reads the translation row of the model's world matrix, or of the window's own matrix when it has
// no model.
cVector3 ModelPosition(const GUIWindow* window) {
    const ModelInstance* model = window->m_visual.m_main;
    if (!model)
        return cVector3(window->m_world.At(3, 0), window->m_world.At(3, 1), window->m_world.At(3, 2));
    return cVector3(model->m_world.At(3, 0), model->m_world.At(3, 1), model->m_world.At(3, 2));
}

float Alpha(const GUIWindow* window) {
    return window->m_visual.GetColor().a;
}

// An effect that has stopped emitting still runs while particles live. A missing system counts as
// finished, which lets UpdateEffects use the system of a running effect without a null check.
bool IsRunning(const GUIParticleEffect& effect) {
    const ParticleSystem* system = effect.m_particle_system.get();
    return system && (system->m_emitting || system->m_live_count > 0);
}

} // namespace

// Takes the part between the last two underscores as the location number: a name ending in
// location_4_2 gives "get_hint_4", and one ending in location_1_3 gives plain "get_hint".
std::string GetHintGame::TextSection(const std::string& name) {
    const size_t last = name.rfind('_');
    const std::string head = last == std::string::npos ? name : name.substr(0, last);
    const size_t before = head.rfind('_');
    const std::string number = before == std::string::npos ? head : head.substr(before + 1);
    return number == "1" ? "get_hint" : "get_hint_" + number;
}

GetHintGame::GetHintGame(const std::string& name, GUIWindow* panel_form)
    : GUIFormWindow("GetHintGame", nullptr), m_panel_form(panel_form) {
    m_on_close = &AddEvent(EVENT_CLOSE);
    m_on_reduce_timer = &AddEvent(EVENT_REDUCE_TIMER);
    m_text_section = TextSection(name);
    cResourceManager* resources = cResourceManager::Instance();
    if (cGUIFormResource* form = resources->GetForm(name)) {
        AttachForm(form);
        ReleaseResourceRef(form);
    }
    if (LocationTexts* texts = LocationTexts::Instance()) {
        // m_phrases stays null when there are no texts or no phrases, so each use has to test it.
        const std::vector<Phrase> phrases = texts->GetPhrases(name, "i_spy");
        if (!phrases.empty())
            m_phrases = std::make_unique<HintDialog>(phrases);
    }
    m_effect_particles = resources->GetParticle("particle systems\\i_spy_effect");
    m_slot_particles = resources->GetParticle("particle systems\\i_spy2_effect");
    m_sound_found = resources->GetSound("audio\\game\\ispy_found");
    m_sound_miss = resources->GetSound("audio\\game\\take_cloth");
    // Needs the form's children and the panel's slots, so it runs after AttachForm. The targets
    // are drawn here, before the window is first shown.
    FindElements();
    // GameMap::Refresh reads the count through this property. The setter delegate is empty.
    RegisterIntProperty(cDelegatePtr(new cMethodDelegate<GetHintGame>(this, &GetHintGame::GetItemsCount)),
                        cDelegatePtr(), m_properties, "items_count");
}

// Each call draws a new random set of targets and forgets which were found.
void GetHintGame::FindElements() {
    m_objects.clear();
    m_slots.clear();
    m_targets.clear();
    m_found.clear();
    for (GUIWindow* child : m_children)
        if (child->GetProperty("item") == "true")
            m_objects.push_back(child);
    // The slots are numbered from get_hint_item_00 and the first missing one ends the list.
    // Without a panel there are no slots, and therefore no targets.
    for (int i = 0; m_panel_form; ++i) {
        char slot[32];
        std::snprintf(slot, sizeof(slot), "get_hint_item_0%d", i);
        GUIWindow* window = m_panel_form->FindChild(slot);
        if (!window)
            break;
        m_slots.push_back(window);
    }
    // Draws without repetition, one target per slot: 7 objects and 5 slots give 5 targets, 3
    // objects give 3. The same index then refers to one target in m_targets, m_found,
    // m_target_fade and m_slots, and there are never more targets than slots.
    std::vector<GUIWindow*> candidates = m_objects;
    for (size_t i = 0; i < m_slots.size() && !candidates.empty(); ++i) {
        const size_t pick = Random() % candidates.size();
        m_targets.push_back(candidates[pick]);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
        m_found.push_back(false);
    }
    m_target_fade.assign(m_targets.size(), 1.0f);
}

GetHintGame::~GetHintGame() {
    // Phrases the hero still speaks go with the window.
    if (HintWindow* hints = HintWindow::Current(); hints && m_phrases)
        hints->DropDialog(m_phrases.get());
    // The effects hold sprites on the windows; they go first.
    m_effects.clear();
    ReleaseResourceRef(m_effect_particles);
    ReleaseResourceRef(m_slot_particles);
    ReleaseResourceRef(m_sound_found);
    ReleaseResourceRef(m_sound_miss);
}

// A found target is still counted until its fade reaches zero: of 5 targets with 2 found, one of
// them still at 0.4, the result is 4.
int GetHintGame::ItemsCount() const {
    int count = static_cast<int>(m_targets.size());
    for (size_t i = 0; i < m_targets.size(); ++i)
        if (m_found[i] && m_target_fade[i] <= 0.0f)
            --count;
    return count;
}

// The value is the address of the int32_t that receives the count.
void GetHintGame::GetItemsCount(uintptr_t value) {
    *reinterpret_cast<int32_t*>(value) = ItemsCount();
}

// A request to disappear starts the closing sweep in Update instead of changing the form's state.
// Repeated requests during closing, or after it, are ignored, so they cannot restart the timer.
void GetHintGame::SetState(int32_t state) {
    if (state != FORM_STATE_DISAPPEAR) {
        GUIFormWindow::SetState(state);
        return;
    }
    if (m_game_state == STATE_CLOSING || m_game_state == STATE_HIDDEN)
        return;
    m_game_state = STATE_CLOSING;
    m_timer = FADE_TIME;
    m_fade_background = true;
}

void GetHintGame::Show() {
    GUIFormWindow::SetState(FORM_STATE_APPEAR);
    m_shown = true;
    SetVisible(true);
    if (m_panel_form) {
        if (GUIWindow* cap = m_panel_form->FindChild("timer_cap"))
            cap->SetVisible(false);
        m_panel_form->MoveToFront(false);
    }
    // The objects start transparent because the opening sweep only adds to their alpha.
    for (GUIWindow* object : m_objects)
        object->SetColor(1.0f, 1.0f, 1.0f, 0.0f);
    m_target_fade.clear();
    const GUITextTable* texts = GUISystem::Existing() ? GUISystem::Existing()->m_text_table.get() : nullptr;
    for (size_t i = 0; i < m_targets.size(); ++i) {
        // The object's name is the key of its text in the section. m_slots needs no check here, as
        // FindElements draws at most one target per slot.
        if (texts)
            m_slots[i]->SetProperty("text", Utf8FromWide(texts->GetSectionText(m_text_section, m_targets[i]->m_name)));
        m_slots[i]->SetVisible(true);
        m_slots[i]->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
        m_target_fade.push_back(1.0f);
    }
    m_timer = FADE_TIME;
    m_game_state = STATE_OPENING;
    if (m_phrases)
        m_phrases->Start();
}

void GetHintGame::Hide() {
    m_game_state = STATE_HIDDEN;
    m_shown = false;
    if (m_panel_form)
        m_panel_form->MoveToFront(false);
    SetVisible(false);
}

// Does not clamp; the callers pass values already limited to 0 to 1.
void GetHintGame::SetAlpha(GUIWindow* window, float alpha) {
    const cColor& colour = window->m_visual.GetColor();
    window->SetColor(colour.r, colour.g, colour.b, alpha);
}

// The search reacts to the release of the left button, and not while the hint map is shown or a
// penalty runs. The button argument only goes on to the children.
bool GetHintGame::ProcessInput(const cVector3& point, bool button) {
    if (!m_effective_visible || m_state == FORM_STATE_HIDDEN)
        return false;
    const bool answer = m_state == FORM_STATE_WORKING ? GUIWindow::ProcessInput(point, button) : true;
    ISpyHost* host = GetISpyHost();
    if (host->IsHintMapShown() || host->GetSearch().IsPenaltyRunning() ||
        !cInputSystem::Instance()->WentUp(INPUT_MOUSE, MOUSE_LEFT))
        return answer;
    const Ray pick = CursorPickRay();
    GUIWindowGuard guard(this);
    bool found = false;
    // Does not stop at the first hit: one click finds all unfound targets under the cursor where
    // they overlap.
    for (size_t i = 0; i < m_targets.size(); ++i) {
        GUIWindow* target = m_targets[i];
        const ModelInstance* model = target->m_visual.m_main;
        if (m_found[i] || !IsModelUnderCursor(model))
            continue;
        if (m_effect_particles) {
            auto effect = std::make_unique<GUIParticleEffect>(m_effect_particles->m_template, target, 0.0f);
            const cVector3 at = ModelPosition(target);
            effect->Start(at.x, at.y, at.z);
            m_effects.push_back(std::move(effect));
        }
        // A second effect plays on the slot that names the target, at the same index.
        if (m_slot_particles && i < m_slots.size()) {
            auto effect = std::make_unique<GUIParticleEffect>(m_slot_particles->m_template, m_slots[i], 0.0f);
            const cVector3 at = ModelPosition(m_slots[i]);
            effect->Start(at.x, at.y, at.z);
            m_effects.push_back(std::move(effect));
        }
        m_found[i] = true;
        ++m_found_count;
        QV_LOG_MESSAGE("I-spy find: %s", target->m_name.c_str());
        host->OnItemFound();
        cSoundPlayer::Instance()->Play(m_sound_found, false);
        // A find breaks the series of misses, so the next miss counts as the first.
        m_miss_count = 0;
        m_miss_timer = -1.0f;
        found = true;
    }
    if (found)
        return answer;
    // A miss continues the series only within one second of the previous one, as Update runs the
    // timer down. Misses at 0, 0.6 and 1.2 s count 1, 2, 3 and raise the event; a gap of 1.5 s
    // starts again at 1.
    m_miss_count = m_miss_timer > 0.0f ? m_miss_count + 1 : 1;
    m_miss_timer = 1.0f;
    host->ShowMisclickEffect(pick.origin.x, pick.origin.y);
    // The host and the event's handlers may delete this window, so the guard is asked before
    // members are used again.
    if (!guard.Alive())
        return true;
    if (!cSoundPlayer::Instance()->IsPlaying(m_sound_miss))
        cSoundPlayer::Instance()->Play(m_sound_miss, false);
    if (m_miss_count >= 3) {
        m_miss_count = 0;
        RaiseEvent(*m_on_reduce_timer);
    }
    return guard.Alive() ? answer : true;
}

// A set flag means the step is still due. At most one step is given per call, in this order, and
// none while help is shown or the hint window has a dialog, so the steps do not pile up.
void GetHintGame::UpdateTutorial() {
    ISpyHost* host = GetISpyHost();
    PlayerProfile* profile = GetCurrentPlayerProfile();
    HintWindow* hints = HintWindow::Current();
    if (!profile || host->IsHelpShown() || (hints && hints->m_dialog))
        return;
    auto& tutorial = profile->m_progress.m_tutorial;
    if (tutorial[TUTORIAL_ISPY_PHRASE]) {
        tutorial[TUTORIAL_ISPY_PHRASE] = false;
        host->ShowLocationHint("ispy_hint2");
    } else if (tutorial[TUTORIAL_ISPY_POINTER]) {
        tutorial[TUTORIAL_ISPY_POINTER] = false;
        host->ShowTutorialPointer("ispy1_ispy");
    } else if (tutorial[TUTORIAL_ISPY_REMINDER]) {
        host->ShowReminderPointer();
        tutorial[TUTORIAL_ISPY_REMINDER] = false;
    }
}

// Moves each running effect along with its window and drops the finished ones.
void GetHintGame::UpdateEffects() {
    for (auto it = m_effects.begin(); it != m_effects.end();) {
        if (!IsRunning(**it)) {
            it = m_effects.erase(it);
            continue;
        }
        (*it)->m_particle_system->m_position = ModelPosition((*it)->m_window);
        ++it;
    }
}

// The front lies at s * 1280 along the diagonal. While opening, s rises and objects behind the
// front appear: one at (512, 384) lies at 640 and starts once s passes 0.5. While closing, s falls
// and objects beyond the front vanish, the far corner first. A full fade takes half a second.
// Returns true when every object is done, and also when there are none.
bool GetHintGame::Sweep(float s, float dt, bool opening) {
    bool done = true;
    for (GUIWindow* object : m_objects) {
        const cVector3 at = ModelPosition(object);
        const float along = at.x * SWEEP_X + at.y * SWEEP_Y;
        float alpha = Alpha(object);
        if (opening) {
            // At the sweep's end every object counts as passed, wherever it lies.
            if (s >= 1.0f || (s > 0.0f && along < s * SWEEP_LENGTH))
                alpha = std::min(alpha + 2.0f * dt, 1.0f);
            done = done && alpha >= 1.0f;
        } else {
            if (along > s * SWEEP_LENGTH || s <= 0.0f)
                alpha = std::max(alpha - 2.0f * dt, 0.0f);
            done = done && alpha <= 0.0f;
        }
        SetAlpha(object, alpha);
    }
    return done;
}

bool GetHintGame::Update() {
    const float dt = cTimerManager::Instance()->m_frame_time;
    ISpyHost* host = GetISpyHost();
    GUIWindowGuard guard(this);
    // Runs down in every state; a value of zero or less means the next miss starts a new series.
    m_miss_timer -= dt;
    UpdateTutorial();
    if (!guard.Alive())
        return false;
    UpdateEffects();
    // The hint window runs once per frame from the game logic's i-spy state, so that one click moves
    // the hero's phrases on by one.
    GUIWindow* background = FindChild("background");
    switch (m_game_state) {
    case STATE_OPENING: {
        m_timer -= dt;
        // Grows by 0.5 per second, so the front reaches the far corner two seconds after Show.
        const float s = std::clamp((FADE_TIME - m_timer) * 0.5f, 0.0f, 1.0f);
        if (background)
            SetAlpha(background, s);
        // Sweep must stand first: behind the timer test, the short circuit would keep the objects
        // from fading until the time had run out.
        if (Sweep(s, dt, true) && m_timer < 0.0f)
            m_game_state = STATE_RUNNING;
        break;
    }
    case STATE_CLOSING: {
        m_timer -= dt;
        const float s = std::clamp(m_timer * 0.5f, 0.0f, 1.0f);
        if (background && m_fade_background)
            SetAlpha(background, s);
        if (!Sweep(s, dt, false))
            break;
        if (m_timer < 0.0f) {
            Hide();
            // After a win or when time is up, the host is told to leave the search. In other cases
            // the window just stays hidden.
            if (host->GetSearch().IsWon() || host->GetSearch().IsTimeUp()) {
                // The search's end deletes this window.
                host->ExitGetHintGame(nullptr);
                if (!guard.Alive())
                    return false;
            }
        }
        break;
    }
    case STATE_RUNNING: {
        if (host->GetSearch().IsTimeUp()) {
            SetState(FORM_STATE_DISAPPEAR);
            break;
        }
        // Stays true with no targets at all, so an empty search closes as soon as it runs visibly.
        bool all = true;
        for (size_t i = 0; i < m_targets.size(); ++i) {
            if (!m_found[i]) {
                all = false;
                continue;
            }
            // Found objects fade over one second together with their slot's text, and only a
            // completed fade lets the window close by this test.
            m_target_fade[i] = std::clamp(m_target_fade[i] - dt, 0.0f, 1.0f);
            SetAlpha(m_targets[i], m_target_fade[i]);
            if (i < m_slots.size())
                SetAlpha(m_slots[i], m_target_fade[i]);
            all = all && m_target_fade[i] <= 0.0f;
        }
        if (m_effective_visible && (all || host->GetSearch().GetItemsLeft() == 0)) {
            // Changing the state before raising the event makes the close happen once: the next
            // update is already in the closing branch.
            SetState(FORM_STATE_DISAPPEAR);
            RaiseEvent(*m_on_close);
            if (!guard.Alive())
                return false;
        }
        break;
    }
    default:
        break;
    }
    return GUIFormWindow::Update();
}
