/*
 * Runs the i-spy search and the panel's two maps. A click on the lens button prepares the search
 * state and lets the owner start the search; StartSearch then sets the clock and opens the hint
 * map, which gets its search windows from CreateGetHintGame and hands the chosen one to
 * EndGetHintGame. The ways out hide the small map, and its closing comes back as EndGetHintGame
 * with null, the one place that gives the panel back. UpdateClock does the work of each frame: the
 * clock, the one-time pointers, the blinking reward place and the digits.
 */
#include "game/Sources/panel/ispycontrol.h"

#include "engine/core/delegate.h"
#include "engine/core/log/logger.h"
#include "engine/core/maths/matrix4.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/core/xml/xmlresource.h"
#include "engine/model/modelinstance.h"
#include "engine/sound/soundplayer.h"
#include "engine/sound/soundresource.h"
#include "game/Sources/hints/hintwindow.h"
#include "game/Sources/map/gamemap.h"
#include "game/Sources/map/gethintgame.h"
#include "game/Sources/panel/flightlist.h"
#include "game/Sources/panel/gamepanelowner.h"
#include "game/Sources/panel/hintcards.h"
#include "game/Sources/panel/inventory.h"
#include "game/Sources/profile/playerprofile.h"
#include "gui/include/guievents.h"
#include "gui/include/guiformwindow.h"
#include "gui/sources/application.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr float PENALTY_TIME = 3.0f;
// The pointer at the map that reminds of the other offers.
constexpr const char* REMINDER_POINTER = "ispy4_ispy1";

// The seconds of one phase: the attribute by its own name, which is no XML name ("2hints") and is read as the
// documents already written give it, else by its XML name ("two_hints"); 300 when neither is there.
float ReadSeconds(const cXmlNode* element, const char* name, const char* xml_name) {
    std::string text = element ? GetXmlAttribute(element, name, "") : "";
    // An attribute that is there but empty counts as missing and falls through to the second name.
    if (text.empty() && element)
        text = GetXmlAttribute(element, xml_name, "");
    // Only empty text takes the default: "90" gives 90, while text that does not start with a
    // number comes out of strtod as 0.
    return text.empty() ? 300.0f : static_cast<float>(std::strtod(text.c_str(), nullptr));
}

// Pads to at least two digits: 5 gives "05", 125 stays "125". The buffer has room for any 32-bit
// value with its sign.
std::string TwoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%02d", value);
    return text;
}

template <class Handler> cDelegatePtr Delegate(ISpyControl* control, Handler handler) {
    return cDelegatePtr(new cMethodDelegate<ISpyControl>(control, handler));
}

} // namespace

void ISpyControl::ReadTimes(const cXmlNode& root, float& two_hints, float& one_hint) {
    const cXmlNode* time = root.FindChild("time");
    two_hints = ReadSeconds(time, "2hints", "two_hints");
    one_hint = ReadSeconds(time, "1hints", "one_hint");
}

ISpyControl::ISpyControl(GUIFormWindow& form, ISpyPanel& panel, HintCards& cards, Inventory& inventory,
                         JournalHelp& help, const FlightList& flights)
    : m_form(form), m_panel(panel), m_cards(cards), m_inventory(inventory), m_help(help), m_flights(flights) {
    // An empty form name: the town map's default form, which asks for a press after the route and ends
    // the travel without hiding itself.
    m_travel_map = new GameMap("", false);
    // Both maps start hidden; ShowTravelMap, OnMap and StartSearch bring them up.
    m_travel_map->SetVisible(false);
    m_small_map = new GameMap(GameMap::SMALL_FORM, false);
    m_small_map->SetVisible(false);
    // Without the document both times keep the 300 s of their member initialisers.
    if (cXmlResource* data = cResourceManager::Instance()->GetXml(DATA)) {
        ReadTimes(data->m_document.GetRoot(), m_time_two_hints, m_time_one_hint);
        ReleaseResourceRef(data);
    }
    m_sound_less_time = cResourceManager::Instance()->GetSound("audio\\game\\less_time");
    m_sound_click = cResourceManager::Instance()->GetSound("audio\\game\\click");
    m_misclick_effect = m_form.FindChild("get_hint_error");
    BindClick(m_form.FindChild("map"), this, &ISpyControl::OnMap);
    BindClick(m_form.FindChild("get_hint"), this, &ISpyControl::OnGetHint);
    // Comes last, so that the maps, times and sounds are in place before others can reach this
    // object as the host.
    SetISpyHost(this);
}

ISpyControl::~ISpyControl() {
    // Another control may have installed itself since; its registration must stay.
    if (GetISpyHost() == this)
        SetISpyHost(nullptr);
    // Must come before the release below, since it stops the sound through m_sound_less_time.
    StopWarning();
    ReleaseResourceRef(m_sound_less_time);
    ReleaseResourceRef(m_sound_click);
}

void ISpyControl::StopWarning() const {
    // At the end of the process the sound player may have gone first.
    if (cSoundPlayer* player = cSoundPlayer::Instance(); player && m_sound_less_time)
        player->Stop(m_sound_less_time);
}

void ISpyControl::SetMapOwner(GameMapOwner* owner) {
    if (m_travel_map)
        m_travel_map->SetOwner(owner);
}

bool ISpyControl::ShowTravelMap(int from, int to) {
    if (!m_travel_map || !m_travel_map->RecordVisit(from, to))
        return false;
    // The visit is recorded by now, even for a player who has not found the map. That player gets
    // no map, so the travel RecordVisit began is stopped and false tells the caller that nothing
    // is on the screen.
    const PlayerProfile* profile = GetCurrentPlayerProfile();
    if (!profile || !profile->m_progress.m_map_found) {
        m_travel_map->StopTravel();
        return false;
    }
    m_travel_map->Show();
    // The map is up but takes no input until StartTravelAnimation enables it, so the two calls
    // belong together.
    m_travel_map->SetEnabled(false);
    m_help.HideJournal();
    return true;
}

void ISpyControl::StartTravelAnimation() {
    if (!m_travel_map)
        return;
    m_travel_map->SetEnabled(true);
    m_travel_map->CaptureInput();
    // One flag serves both maps: UpdateClock uses it up when it shows the hero's phrase on the
    // hint map.
    m_map_opened = true;
}

bool ISpyControl::IsTravelling() const {
    return m_travel_map && m_travel_map->IsTravelling();
}

void ISpyControl::HideMaps() {
    for (GameMap* map : {m_travel_map, m_small_map})
        if (map && map->m_visible) {
            // Visibility is switched off directly. Hide on the small map would also end a running
            // search.
            map->SetVisible(false);
            // The capture is dropped only when this map holds it, so that another window's capture
            // survives.
            if (map->m_parent && map->m_parent->m_capture == map)
                GUIWindow::SetCapture(map->m_parent, nullptr);
        }
}

void ISpyControl::HideTravelMap() {
    if (m_travel_map && m_travel_map->m_visible)
        m_travel_map->Hide();
}

bool ISpyControl::IsMapVisible() const {
    for (const GameMap* map : {m_travel_map, m_small_map})
        if (map && map->m_effective_visible && map->m_state != FORM_STATE_HIDDEN &&
            map->m_state != FORM_STATE_DISAPPEAR)
            return true;
    return false;
}

bool ISpyControl::IsHintMapShown() const {
    return m_small_map && m_small_map->m_hint_mode && m_small_map->m_effective_visible;
}

// Visibility is left out on purpose, unlike in IsHintMapShown: with a search window open the hint
// map may be off the screen while the search and its clock go on.
bool ISpyControl::IsRunning() const {
    return m_small_map && m_small_map->m_hint_mode;
}

void ISpyControl::SetMapPointer() {
    if (m_small_map)
        m_small_map->HoldForTutorialPointer();
}

// The mode is also set by the tutorial pointer at the lens button
// (JournalHelp::ShowTutorialPointer), so this can be true before a search has begun. The null call
// of EndGetHintGame and LoadFromProfile clear it.
bool ISpyControl::IsBusy() const {
    return m_ispy_mode || (m_small_map && m_small_map->IsHeldForTutorialPointer());
}

void ISpyControl::LoadFromProfile() {
    // The map deletes its windows and gives the panel back.
    if (m_small_map)
        m_small_map->Hide();
    // Takes the travel map off as well and gives up any input capture the maps still hold.
    HideMaps();
    // The search windows belong to the small map and are gone by now, so the pointer must not be
    // kept.
    m_current_search = nullptr;
    m_ispy_mode = false;
}

void ISpyControl::OnMap(uintptr_t) {
    if (!m_small_map)
        return;
    m_small_map->SetCurrentLocation(m_owner ? m_owner->CurrentLocationIndex() : 0);
    m_small_map->SetVisible(true);
    m_small_map->Show();
    m_small_map->CaptureInput();
    m_help.HideJournal();
}

void ISpyControl::OnGetHint(uintptr_t) {
    // The search's layout would hide the journal button that the journal's pointer waits for.
    if (!m_flights.Empty() || m_help.IsJournalPointerUp())
        return;
    cSoundPlayer::Instance()->Play(m_sound_click, false);
    // Begin comes before StartISpy, because the owner may go straight on to StartSearch, which
    // sets the clock on the same m_search.
    m_search.Begin();
    m_cards.AllowLens(false);
    if (m_owner)
        m_owner->StartISpy();
    m_map_opened = true;
}

void ISpyControl::StartSearch() {
    // The panel hears of focus changes only while a search runs; EndGetHintGame resets the
    // handler.
    if (cApplication* application = cApplication::Instance())
        application->m_focus_handler =
            cDelegatePtr(new cMethodDelegate<ISpyPanel>(&m_panel, &ISpyPanel::OnFocusChanged));
    m_cards.AllowLens(false);
    m_slot_blink = true;
    // Kept until the search ends. The last slot is the one that blinks and that
    // GetRewardPlaceModel points at.
    m_reward_slots = m_cards.StartSearch();
    m_inventory.Show(false);
    const int current = m_owner ? m_owner->CurrentLocationIndex() : 0;
    // 13 things to find before the fifth location, 21 from it on.
    m_search.StartClock(m_time_one_hint + m_time_two_hints, current < 4 ? 13 : 21);
    // The count is only ever lowered here: with 13 to find, 9 offered targets make it 9 and 30
    // leave it at 13. Zero targets are skipped, or there would be nothing left to find.
    if (m_small_map) {
        m_small_map->SetVisible(true);
        m_small_map->Show();
        m_small_map->ShowHintMap(current);
        // No more things to find than the offered searches hide.
        if (const int targets = m_small_map->OfferedTargets(); targets > 0)
            m_search.SetItemsLeft(std::min(m_search.GetItemsLeft(), targets));
    }
    m_panel.SetExitMode(true, "CANCEL_I_SPY", Delegate(this, &ISpyControl::OnExitGetHint), true);
    if (GUIWindow* map_true = m_form.FindChild("map_true"))
        map_true->SetEventHandler(GUI_EVENT_CLICK, Delegate(this, &ISpyControl::OnMapTrue));
}

// The targets are known only once the window is built, so a search without them is built and
// deleted again. The caller has to expect null.
GetHintGame* ISpyControl::CreateGetHintGame(const std::string& name) {
    auto* game = new GetHintGame(name, &m_form);
    // A search without objects to find would count as won at once.
    if (game->m_targets.empty()) {
        QV_LOG_ERROR("i-spy search %s has nothing to find", name.c_str());
        delete game;
        return nullptr;
    }
    QV_LOG_MESSAGE("I-spy search offered: %s", name.c_str());
    game->SetEventHandler(GetHintGame::EVENT_REDUCE_TIMER, Delegate(this, &ISpyControl::OnReduceTimer));
    // The window stays hidden until EndGetHintGame shows it, which is also where its close event
    // is connected.
    game->SetVisible(false);
    return game;
}

void ISpyControl::EndGetHintGame(GetHintGame* game) {
    if (game) {
        // Choosing the window that is already open changes nothing; going on would make it
        // disappear as the outgoing window below.
        if (game == m_current_search)
            return;
        m_inventory.Show(false);
        game->MoveToFront(true);
        // The outgoing window is moved to the front after the new one, so it lies above it while
        // it disappears.
        if (m_current_search) {
            m_current_search->SetState(FORM_STATE_DISAPPEAR);
            m_current_search->m_fade_background = false;
            m_current_search->MoveToFront(true);
        }
        m_current_search = game;
        game->Show();
        game->SetEventHandler(GetHintGame::EVENT_CLOSE, Delegate(this, &ISpyControl::OnMapTrue));
        return;
    }
    m_current_search = nullptr;
    // The warning of a penalty stops with the search, however it ended.
    StopWarning();
    m_search.ClearPenalty();
    m_panel.SetExitMode(false, "CANCEL_I_SPY", cDelegatePtr(), true);
    m_inventory.Show(true);
    // Releases what IsBusy reports for the search.
    m_ispy_mode = false;
    m_cards.EndSearch();
    // From here on GetRewardPlaceModel gives null, so a pointer at the reward place finds no
    // target.
    m_reward_slots.clear();
    // The slots are numbered without gaps from "get_hint_item_00"; the first name not found ends
    // the loop, so slots after a gap would stay visible.
    for (int i = 0;; ++i) {
        GUIWindow* slot = m_form.FindChild("get_hint_item_0" + std::to_string(i));
        if (!slot)
            break;
        slot->SetVisible(false);
    }
    m_cards.UpdateHintButtons();
    if (cApplication* application = cApplication::Instance())
        application->m_focus_handler.Reset();
}

void ISpyControl::OnExitGetHint(uintptr_t) {
    // The search ends on the yes answer; no leaves it running, its clock going on under the box.
    if (m_owner)
        m_owner->AskYesNo("EXIT_TITLE", "ispy_exit", Delegate(this, &ISpyControl::OnExitConfirmed));
    else
        OnExitConfirmed(0);
}

// Only closes the hint map; the panel is restored when that closing reaches EndGetHintGame with
// null.
void ISpyControl::OnExitConfirmed(uintptr_t) {
    StopWarning();
    if (m_small_map)
        m_small_map->Hide();
}

// The same way out as OnExitConfirmed, with the failure sound added. The window passed in is not
// needed, since closing the map ends the whole search.
void ISpyControl::ExitGetHintGame(GetHintGame*) {
    StopWarning();
    if (m_small_map && m_small_map->m_fail_sound)
        cSoundPlayer::Instance()->Play(m_small_map->m_fail_sound, false);
    if (m_small_map)
        m_small_map->Hide();
}

// The null location suits the i-spy pointers, whose targets are on the panel: "ispyexit_ispy2"
// shows the text "ispyexit" at the leave button. Targets inside a location would find no model
// this way.
void ISpyControl::ShowTutorialPointer(const std::string& text) {
    m_help.ShowTutorialPointer(text, true, nullptr);
}

void ISpyControl::ShowReminderPointer() {
    // Restarted here too, so that UpdateClock does not bring up the same pointer again at once.
    m_search.RestartReminder();
    ShowTutorialPointer(REMINDER_POINTER);
}

void ISpyControl::ShowLocationHint(const std::string& name) {
    if (m_owner)
        m_owner->ShowLocationHint(name);
}

bool ISpyControl::IsHelpShown() const {
    return m_help.IsHelpPopupShown();
}

ModelInstance* ISpyControl::GetRewardPlaceModel() const {
    return m_reward_slots.empty() || !m_reward_slots.back() ? nullptr : m_reward_slots.back()->m_visual.m_main;
}

// A misclick during a running effect is ignored, so the effect neither jumps nor restarts.
void ISpyControl::ShowMisclickEffect(float x, float y) {
    if (!m_misclick_effect || m_misclick_effect->m_effective_visible)
        return;
    if (ModelInstance* model = m_misclick_effect->m_visual.m_main) {
        model->m_player.SetAnimation("anim");
        model->m_player.m_time = 0.0f;
        model->m_player.Play();
    }
    m_misclick_effect->SetVisible(true);
    m_misclick_effect->SetMatrix(cMatrix4::Translation(cVector3(x, y, 0.0f)));
}

// An effect without a model has no animation to wait for and is hidden on the next call.
void ISpyControl::UpdateMisclickEffect() {
    if (!m_misclick_effect || !m_misclick_effect->m_effective_visible)
        return;
    const ModelInstance* model = m_misclick_effect->m_visual.m_main;
    if (!model || !model->m_player.m_playing)
        m_misclick_effect->SetVisible(false);
}

void ISpyControl::OnReduceTimer(uintptr_t) {
    m_search.AddPenalty(PENALTY_TIME);
    // A further penalty while the warning sounds adds time but does not start the sound again.
    if (m_sound_less_time && !cSoundPlayer::Instance()->IsPlaying(m_sound_less_time))
        cSoundPlayer::Instance()->Play(m_sound_less_time, true);
}

void ISpyControl::OnMapTrue(uintptr_t) {
    m_map_opened = true;
    if (m_small_map)
        m_small_map->ReopenHintMap();
}

// The clock stands still while the help popup or the game menu is open, and nothing more happens
// once the time is up.
void ISpyControl::UpdateClock(float dt) {
    if (IsHelpShown() || !m_small_map || !m_small_map->m_hint_mode || m_panel.IsGameMenuOpen() || m_search.IsTimeUp())
        return;
    PlayerProfile* profile = GetCurrentPlayerProfile();
    // A true entry means a pointer is still owed; showing it sets the entry to false. Without a
    // profile these one-time pointers are skipped.
    auto* tutorial = profile ? &profile->m_progress.m_tutorial : nullptr;
    // Due only while a search window hides the map. The reminder restarts even when fewer than two
    // offers have items, so the test waits for another full interval.
    if (!m_small_map->m_effective_visible && m_search.GetReminderTime() < 0.0f) {
        m_search.RestartReminder();
        if (m_small_map->m_offers_with_items > 1) {
            ShowTutorialPointer(REMINDER_POINTER);
            if (tutorial)
                (*tutorial)[TUTORIAL_ISPY_REMINDER] = false;
        }
    }
    // The hero's phrase waits for a dialog to end. It also goes before the leave button's pointer,
    // which comes on a later frame because of the else below.
    const bool dialog = HintWindow::Current() && HintWindow::Current()->m_dialog;
    if (m_small_map->m_effective_visible && !dialog) {
        if (m_map_opened) {
            ShowLocationHint(m_small_map->IsSearchStarted() ? "ispy_hint1" : "ispy_hint");
            m_map_opened = false;
        } else if (tutorial && (*tutorial)[TUTORIAL_ISPY_EXIT]) {
            ShowTutorialPointer("ispyexit_ispy2");
            (*tutorial)[TUTORIAL_ISPY_EXIT] = false;
        }
    }
    if (m_search.RunClock(dt))
        StopWarning();
    const int hints = m_cards.GetHints();
    const float time_left = m_search.GetTimeLeft();
    // The first phase is over: the second hint is lost and its slot goes dark.
    if (time_left <= m_time_one_hint) {
        m_search.CloseSecondHint();
        if (hints < 4 && !m_reward_slots.empty())
            m_reward_slots.back()->SetVisible(false);
    } else if (hints < 4 && time_left < m_time_one_hint + 10.0f && m_reward_slots.size() == 2) {
        // While this pointer's popup is up, the IsHelpShown test at the top holds the clock.
        if (tutorial && (*tutorial)[TUTORIAL_ISPY_SLOTS])
            ShowTutorialPointer("ispy2_ispy");
        if (tutorial)
            (*tutorial)[TUTORIAL_ISPY_SLOTS] = false;
        // Blinks in whole seconds over the last ten of the first phase: with 300 s for one hint,
        // 309.4 gives 9 and hides the slot, 308.7 gives 8 and shows it.
        m_slot_blink = static_cast<int>(time_left - m_time_one_hint) % 2 == 0;
        m_reward_slots.back()->SetVisible(m_slot_blink);
    }
    // Keeps the digits at 00:00 if the time runs below zero. 125.7 s gives 2 minutes and 5
    // seconds, shown as "02:05".
    const float left = std::max(time_left, 0.0f);
    const int minutes = static_cast<int>(left / 60.0f);
    const int seconds = static_cast<int>(left - 60.0f * static_cast<float>(minutes));
    if (GUIWindow* window = m_form.FindChild("left_true"))
        window->SetProperty("text", TwoDigits(minutes));
    if (GUIWindow* window = m_form.FindChild("center_true"))
        window->SetProperty("text", ":");
    if (GUIWindow* window = m_form.FindChild("right_true"))
        window->SetProperty("text", TwoDigits(seconds));
}
