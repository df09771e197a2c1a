/*
 * Turns cards and hint counts into buttons on the panel, mostly by way of flights. A card or a
 * raised count starts a flight; its completion handler, registered by the constructor in the
 * shared table, then writes the profile and shows the button. The profile holds the hint count and
 * the unlock flags, and the buttons are brought into line with it. A used hint goes the other way:
 * the button hides, the count drops and its picture flies to the target. The i-spy search borrows
 * the hint strokes as reward places, and two arrows fade in and out on one timer.
 */
#include "game/Sources/panel/hintcards.h"

#include "engine/core/log/logger.h"
#include "engine/core/maths/matrix4.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/model/modelinstance.h"
#include "engine/sound/soundplayer.h"
#include "engine/sound/soundresource.h"
#include "game/Sources/location/location.h"
#include "game/Sources/panel/flightlist.h"
#include "game/Sources/panel/flyitem.h"
#include "game/Sources/panel/gamepanelowner.h"
#include "game/Sources/panel/inventory.h"
#include "game/Sources/panel/journalhelp.h"
#include "game/Sources/profile/playerprofile.h"
#include "gui/include/guievents.h"
#include "gui/include/guiformwindow.h"

#include <algorithm>

namespace {

// The bounds are recomputed first, so the centre matches where the model is now. A missing window
// or model gives a default vector.
cVector3 ModelCentre(const GUIWindow* window) {
    ModelInstance* model = window ? window->m_visual.m_main : nullptr;
    if (!model)
        return cVector3();
    model->UpdateBoundingBox();
    return model->m_bounds.m_center;
}

// A hint flight under way whose arrival shows the button.
bool HintFlightUnderWay(const FlightList& flights, int32_t index) {
    // Both kinds carry the button's index in m_value. The flight of a used hint is FLY_DONE and
    // does not count, so its button is free for a new hint at once.
    return flights.Any([index](const ProgressEntry& record) {
        return (record.m_kind == FLY_ADD_HINT || record.m_kind == FLY_HINT_BUTTON) && record.m_value == index;
    });
}

void SetChildVisible(GUIWindow& form, const char* name, bool visible) {
    if (GUIWindow* window = form.FindChild(name))
        window->SetVisible(visible);
}

// Returns a copy, or default values without a profile. Changes have to be made on the profile
// itself.
GameProgress CurrentProgress() {
    const PlayerProfile* profile = GetCurrentPlayerProfile();
    return profile ? profile->m_progress : GameProgress();
}

} // namespace

HintCards::HintCards(GUIFormWindow& form, FlightList& flights, const Inventory& inventory, JournalHelp& help)
    : m_form(form), m_flights(flights), m_inventory(inventory), m_help(help) {
    m_map_button = m_form.FindChild("map");
    if (m_map_button)
        m_map_button->SetVisible(false);
    // The stroke and the button with the same number belong together, and that number is also what
    // a hint flight records.
    for (int i = 0; i < HINT_BUTTONS; ++i) {
        m_hint_strokes[i] = m_form.FindChild("hint_stroke_" + std::to_string(i));
        m_hint_buttons[i] = m_form.FindChild("hint_" + std::to_string(i));
    }
    m_lens_button = m_form.FindChild("get_hint");
    for (GUIWindow* button : m_hint_buttons)
        BindClick(button, this, &HintCards::OnHintButton);
    m_sound_success = cResourceManager::Instance()->GetSound("audio\\game\\success");
    m_sound_menu_click = cResourceManager::Instance()->GetSound("audio\\game\\menu_click");
    m_hint_arrows = {m_form.FindChild("hint_arrow_0"), m_form.FindChild("hint_arrow_1")};
    for (GUIWindow* arrow : m_hint_arrows) {
        if (!arrow)
            continue;
        // Starts transparent because UpdateArrows fades by changing the alpha from whatever value
        // it has.
        arrow->SetColor(1.0f, 1.0f, 1.0f, 0.0f);
        arrow->SetVisible(false);
        // The arrows animate whenever they are faded in.
        if (ModelInstance* model = arrow->m_visual.m_main) {
            const auto anim = model->m_player.m_animations.find("anim");
            if (anim != model->m_player.m_animations.end())
                anim->second.loop = 1;
            model->m_player.SetAnimation("anim");
            model->m_player.Play();
        }
    }
    // Must follow the lookups above: the map and lens handlers copy the button pointers when they
    // are registered and would otherwise keep null.
    RegisterCompletions();
}

// Gives back the two sound references. The handlers that captured this object are not removed
// here; GamePanel's destructor clears the table before it destroys the cards.
HintCards::~HintCards() {
    ReleaseResourceRef(m_sound_success);
    ReleaseResourceRef(m_sound_menu_click);
}

// Assigns one handler to each kind of flight, replacing an earlier one. The handlers look the
// profile up when they run, so they write to the profile that is current at that moment.
void HintCards::RegisterCompletions() {
    auto& handlers = FlyItemHandlers();
    handlers[FLY_ADD_HINT] = [this](const ProgressEntry& record) { AddHint(record); };
    handlers[FLY_HINT_BUTTON] = [this](const ProgressEntry& record) { OnHintArrived(record); };
    // The map and lens buttons show in full colour.
    auto button = [](GUIWindow* window, bool GameProgress::*member) {
        return [window, member](const ProgressEntry&) {
            if (PlayerProfile* profile = GetCurrentPlayerProfile())
                profile->m_progress.*member = true;
            if (window) {
                window->SetVisible(true);
                window->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
            }
        };
    };
    handlers[FLY_MAP] = button(m_map_button, &GameProgress::m_map_found);
    handlers[FLY_LENS] = button(m_lens_button, &GameProgress::m_get_hint_found);
    auto flag = [this](const char* element, bool GameProgress::*member) {
        return [this, element, member](const ProgressEntry&) {
            SetChildVisible(m_form, element, true);
            if (PlayerProfile* profile = GetCurrentPlayerProfile())
                profile->m_progress.*member = true;
        };
    };
    handlers[FLY_MEDALLION_HALF] = flag("medalion_half", &GameProgress::m_medallion_half);
    handlers[FLY_MEDALLION_FULL] = flag("medalion_full", &GameProgress::m_medallion_full);
    handlers[FLY_AMULET] = flag("amulet", &GameProgress::m_amulet);
    // The record's text names the scene object to show; AddPanelCard sets it to "lion" for the
    // returned amulet.
    handlers[FLY_SCENE_OBJECT] = [this](const ProgressEntry& record) {
        if (Location* location = m_owner ? m_owner->GetLocation() : nullptr)
            location->ShowObjectNow(record.m_text);
    };
}

// True means the card was dealt with here; false lets GamePanel::AddCard pass it on to the
// journal.
bool HintCards::AddCard(const std::string& name, const cVector3& origin) {
    int32_t kind = FLY_DONE;
    // The map and lens cards fly their button's own picture to it, growing on the way.
    GUIWindow* button = nullptr;
    if (name == "add_map") {
        kind = FLY_MAP;
        button = m_map_button;
        if (m_map_button)
            m_map_button->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    } else if (name == "add_lens") {
        kind = FLY_LENS;
        button = m_lens_button;
    } else {
        return AddPanelCard(name, origin);
    }
    const ModelInstance* picture = button ? button->m_visual.m_main : nullptr;
    const cVector3 destination = picture ? picture->m_bounds.m_center : cVector3();
    // The flight starts even without a button or picture, since its completion is what sets the
    // profile's flag.
    m_flights.Start(destination, origin, picture, ProgressEntry{"", 0, "", FLY_DONE}, kind).m_grow = true;
    return true;
}

bool HintCards::AddPanelCard(const std::string& name, const cVector3& origin) {
    PlayerProfile* profile = GetCurrentPlayerProfile();
    if (name == "add_hint") {
        // The first button neither shown nor awaiting a hint; with none free the first button's picture
        // flies where it starts, and its arrival keeps the count at the maximum. A button counts as shown by
        // its own flag: a walk resumed as a level is entered runs before the panel is on the screen.
        int32_t index = 0;
        cVector3 to = origin;
        for (int32_t i = 0; i < HINT_BUTTONS; ++i) {
            // With buttons 0 and 1 visible and a flight on its way to 2, the new hint gets button
            // 3. Without the flight test two cards in quick succession would both go to button 2.
            if (m_hint_buttons[i] && !m_hint_buttons[i]->m_visible && !HintFlightUnderWay(m_flights, i)) {
                index = i;
                to = ModelCentre(m_hint_buttons[i]);
                break;
            }
        }
        GUIWindow* button = m_hint_buttons[index];
        m_flights.Start(to, origin, button ? button->m_visual.m_main : nullptr, ProgressEntry{"", index, "", FLY_DONE},
                        FLY_ADD_HINT);
        return true;
    }
    // Removing the half takes effect at once, with no flight.
    if (name == "remove_locket_half") {
        if (profile)
            profile->m_progress.m_medallion_half = false;
        SetChildVisible(m_form, "medalion_half", false);
        return true;
    }
    const char* element = nullptr;
    int32_t kind = FLY_DONE;
    if (name == "add_locket_half") {
        element = "medalion_half";
        kind = FLY_MEDALLION_HALF;
    } else if (name == "add_locket") {
        element = "medalion_full";
        kind = FLY_MEDALLION_FULL;
    } else if (name == "add_lion_amulet" || name == "remove_lion_amulet") {
        element = "amulet";
        // Taking the amulet away is a flight as well, but towards the scene, so it gets the kind
        // whose handler shows the scene object.
        kind = name == "add_lion_amulet" ? FLY_AMULET : FLY_SCENE_OBJECT;
    } else {
        return false;
    }
    GUIWindow* window = m_form.FindChild(element);
    const ModelInstance* model = window ? window->m_visual.m_main : nullptr;
    cVector3 from = origin;
    cVector3 to = ModelCentre(window);
    std::string text;
    if (kind == FLY_SCENE_OBJECT) {
        // The amulet goes back to the lion of the scene; without one nothing flies. It leaves the panel at
        // once, as its flag does, so that the panel shows what the profile holds.
        Location* location = m_owner ? m_owner->GetLocation() : nullptr;
        ModelInstance* lion = location ? location->FindObjectModel("lion") : nullptr;
        // The flag and the button are cleared before the lion is checked, so the amulet is gone
        // from the panel even when there is nowhere for it to fly.
        if (profile)
            profile->m_progress.m_amulet = false;
        SetChildVisible(m_form, element, false);
        UpdateHintButtons();
        if (!lion) {
            QV_LOG_ERROR("card %s: no object lion", name.c_str());
            return true;
        }
        lion->UpdateBoundingBox();
        // The caller's origin is replaced: the amulet leaves from its own place on the panel.
        from = ModelCentre(window);
        to = lion->m_bounds.m_center + cVector3(0.0f, 9.0f, 0.0f);
        text = "lion";
    }
    m_flights.Start(to, from, model, ProgressEntry{"", 0, text, FLY_DONE}, kind);
    return true;
}

// Shows what the profile has unlocked, or hides it all when shown is false. With lens false the
// lens button keeps its state.
void HintCards::ShowUnlocked(bool shown, bool lens) const {
    const GameProgress progress = CurrentProgress();
    SetChildVisible(m_form, "amulet", shown && progress.m_amulet);
    SetChildVisible(m_form, "medalion_half", shown && progress.m_medallion_half);
    SetChildVisible(m_form, "medalion_full", shown && progress.m_medallion_full);
    if (m_map_button)
        m_map_button->SetVisible(shown && progress.m_map_found);
    if (lens && m_lens_button)
        m_lens_button->SetVisible(shown && progress.m_get_hint_found);
}

// Sets the buttons directly, without flights or sound: with 3 saved hints buttons 0 to 2 are shown
// and the rest hidden. The strokes are hidden because they belong to a running search. The amulet,
// medallions and lens button are not touched here; ShowUnlocked handles them.
void HintCards::LoadFromProfile() {
    m_lens_allowed = true;
    const int hints = GetHints();
    for (int i = 0; i < HINT_BUTTONS; ++i) {
        if (m_hint_strokes[i])
            m_hint_strokes[i]->SetVisible(false);
        if (m_hint_buttons[i])
            m_hint_buttons[i]->SetVisible(i < hints);
    }
    if (m_map_button) {
        m_map_button->SetVisible(CurrentProgress().m_map_found);
        m_map_button->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    }
}

int HintCards::GetHints() const {
    const PlayerProfile* profile = GetCurrentPlayerProfile();
    return profile ? profile->m_progress.m_hints : 0;
}

void HintCards::SetHints(int hints) {
    PlayerProfile* profile = GetCurrentPlayerProfile();
    if (!profile)
        return;
    // Only a cheat-mode skip takes the count below 0.
    profile->m_progress.m_hints = std::min(hints, MAX_HINTS);
    UpdateHintButtons();
}

// Brings the number of buttons into line with the count, treating flights on their way as buttons
// to come. With 3 hints, one button shown and one flight under way, a single new flight starts.
// With 1 hint and buttons 0 to 2 shown, 0 and 1 are hidden and 2 remains. Flights under way are
// not cancelled when the count falls.
void HintCards::UpdateHintButtons() {
    const int hints = GetHints();
    int shown = 0;
    int coming = 0;
    for (int32_t i = 0; i < HINT_BUTTONS; ++i) {
        if (!m_hint_buttons[i])
            continue;
        if (m_hint_buttons[i]->m_effective_visible)
            ++shown;
        else if (HintFlightUnderWay(m_flights, i))
            ++coming;
    }
    for (int32_t i = 0; i < HINT_BUTTONS && shown > hints; ++i) {
        if (m_hint_buttons[i] && m_hint_buttons[i]->m_effective_visible) {
            m_hint_buttons[i]->SetVisible(false);
            --shown;
        }
    }
    // A button already awaiting its hint gets no second flight; the completion shows each button.
    for (int32_t i = 0; i < HINT_BUTTONS && shown + coming < hints; ++i) {
        GUIWindow* button = m_hint_buttons[i];
        if (!button || button->m_effective_visible || HintFlightUnderWay(m_flights, i))
            continue;
        const cVector3 centre = ModelCentre(button);
        // Start and end are the same point, so the picture stays in place until the completion
        // shows the button.
        m_flights.Start(centre, centre, button->m_visual.m_main, ProgressEntry{"", i, "", FLY_DONE}, FLY_HINT_BUTTON);
        ++coming;
    }
}

void HintCards::ShowHintButton(int32_t index) {
    // The sound comes before the index check, so a completed hint is heard even when it has no
    // button.
    cSoundPlayer::Instance()->Play(m_sound_success, false);
    if (index < 0 || index >= HINT_BUTTONS || !m_hint_buttons[index])
        return;
    m_hint_buttons[index]->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    m_hint_buttons[index]->SetVisible(true);
}

void HintCards::AddHint(const ProgressEntry& record) {
    // The count is limited before the addition so that it cannot pass the maximum: with a maximum
    // of 5, a count of 4 becomes 5 and a count of 5 stays 5.
    if (PlayerProfile* profile = GetCurrentPlayerProfile())
        profile->m_progress.m_hints = std::min(profile->m_progress.m_hints, MAX_HINTS - 1) + 1;
    ShowHintButton(record.m_value);
}

// Shows the button without touching the count. These flights come from UpdateHintButtons, where
// the count is already in the profile; adding here would count the hint twice.
void HintCards::OnHintArrived(const ProgressEntry& record) {
    ShowHintButton(record.m_value);
}

// Spends a hint only if the owner could show its effect; otherwise the button and the count stay
// as they are. The hint pointer is removed and the click sounds in both cases.
void HintCards::OnHintButton(uintptr_t sender) {
    GUIWindow* button = reinterpret_cast<GUIWindow*>(sender);
    PlayerProfile* profile = GetCurrentPlayerProfile();
    if (m_help.HasHintPointer())
        m_help.ShowTutorialPointer("", false, nullptr);
    cVector3 target;
    if (m_owner && m_owner->ShowHintEffect(&m_form, target)) {
        // In cheat mode the last hint is not used up: its button stays and the count is unchanged.
        const bool keep = profile && profile->m_cheat_mode && GetHints() <= 1;
        if (!keep && button) {
            button->SetVisible(false);
            // Raising the count to at least 1 first keeps the result from going negative: 3
            // becomes 2, and 0 stays 0.
            if (profile)
                profile->m_progress.m_hints = std::max(profile->m_progress.m_hints, 1) - 1;
        }
        // The picture flies from the button to the target for show. Its record is empty and of
        // kind FLY_DONE, for which no handler is registered here.
        m_flights.Start(target, ModelCentre(button), button ? button->m_visual.m_main : nullptr, ProgressEntry{},
                        FLY_DONE);
    }
    cSoundPlayer::Instance()->Play(m_sound_menu_click, false);
}

// Points at the target and, when the inventory has the item with a model, at the item too, with
// the particles flying in place over it. Otherwise a single arrow marks the target and the
// particles are not used.
void HintCards::ShowItemHint(const std::string& item, const cVector3& target, ParticleResource* particles) {
    const InventoryEntry* entry = m_inventory.FindEntry(item);
    if (!entry || !entry->m_model) {
        ShowHintArrows(target, cVector3(), true);
        return;
    }
    entry->m_model->UpdateBoundingBox();
    const cVector3 centre = entry->m_model->m_bounds.m_center;
    m_flights.Start(centre, centre, entry->m_model, ProgressEntry{}, FLY_DONE, particles);
    ShowHintArrows(target, centre, false);
}

void HintCards::ShowHintArrows(const cVector3& first, const cVector3& second, bool single) {
    const cVector3 points[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        GUIWindow* arrow = m_hint_arrows[i];
        if (!arrow)
            continue;
        // The second arrow may still be up from an earlier hint with two targets, so it is hidden
        // explicitly.
        if (i == 1 && single) {
            arrow->SetVisible(false);
            continue;
        }
        arrow->SetMatrix(cMatrix4::Translation(points[i]));
        arrow->MoveToFront(false);
        arrow->SetVisible(true);
    }
    // Restarts the time for both arrows. Their alpha is not reset, so a hint given while they are
    // still up carries on from the current fade.
    m_arrow_timer = 5.0f;
}

// Disables the hint buttons for the search and returns up to two strokes as places for its
// rewards, taken from the lowest numbers whose button is not showing. With buttons 0 to 2 shown
// these are strokes 3 and 4; with every button shown the list is empty. The windows still belong
// to the form.
std::vector<GUIWindow*> HintCards::StartSearch() {
    std::vector<GUIWindow*> reward_slots;
    for (int i = 0; i < HINT_BUTTONS; ++i) {
        if (!m_hint_buttons[i])
            continue;
        m_hint_buttons[i]->SetEnabled(false);
        if (!m_hint_buttons[i]->m_effective_visible && reward_slots.size() < 2 && m_hint_strokes[i]) {
            reward_slots.push_back(m_hint_strokes[i]);
            m_hint_strokes[i]->SetVisible(true);
        }
    }
    return reward_slots;
}

// Undoes StartSearch for all numbers, so it can also be called when no search was started.
void HintCards::EndSearch() {
    for (int i = 0; i < HINT_BUTTONS; ++i) {
        if (m_hint_buttons[i])
            m_hint_buttons[i]->SetEnabled(true);
        if (m_hint_strokes[i])
            m_hint_strokes[i]->SetVisible(false);
    }
}

void HintCards::UpdateLens() {
    if (m_lens_button)
        m_lens_button->SetEnabled(GetHints() < MAX_HINTS && m_lens_allowed && !m_help.IsJournalPointerUp());
}

void HintCards::UpdateArrows(float dt) {
    m_arrow_timer -= dt;
    if (m_arrow_timer < 0.0f)
        return;
    // Alpha changes by 3 per second, so a full fade takes a third of a second. From a timer of 5
    // the arrows fade in at once, stay until 1 second is left, and are transparent again with
    // about 0.67 seconds to go. The clamp holds the alpha at 0 or 1 in between.
    const float step = m_arrow_timer > 1.0f ? 3.0f * dt : -3.0f * dt;
    for (GUIWindow* arrow : m_hint_arrows) {
        if (!arrow)
            continue;
        const cColor& colour = arrow->m_visual.GetColor();
        arrow->SetColor(colour.r, colour.g, colour.b, std::clamp(colour.a + step, 0.0f, 1.0f));
    }
}
