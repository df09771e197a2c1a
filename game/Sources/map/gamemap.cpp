// The town map: the route animation, the travel handshake, the visited places and the hint map with its
// offered i-spy searches and their reward.
#include "game/Sources/map/gamemap.h"

#include "engine/core/delegate.h"
#include "engine/core/inputsystem.h"
#include "engine/core/log/logger.h"
#include "engine/core/maths/random.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/core/timermanager.h"
#include "engine/model/modelinstance.h"
#include "engine/sound/soundplayer.h"
#include "engine/sound/soundresource.h"
#include "game/Sources/map/gethintgame.h"
#include "game/Sources/map/ispyhost.h"
#include "game/Sources/profile/playerprofile.h"
#include "gui/include/guievents.h"
#include "gui/include/guiformresource.h"
#include "gui/include/guimodelutil.h"
#include "gui/include/guistatic.h"
#include "gui/include/guisystem.h"
#include "gui/include/guiwindowmanager.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Indexed by zero-based location. Locations that share an arrow repeat its name, so indices 0 and
// 8 both look up "arrow_location_1_9" and no entry of m_arrows can be taken as belonging to one
// location alone.
const char* const ARROWS[GameMap::LOCATIONS] = {
    "arrow_location_1_9", "arrow_location_2_10_11", "arrow_location_3",       "arrow_location_4",
    "arrow_location_5",   "arrow_location_6_12_15", "arrow_location_7_8",     "arrow_location_7_8",
    "arrow_location_1_9", "arrow_location_2_10_11", "arrow_location_2_10_11", "arrow_location_6_12_15",
    "arrow_location_13",  "arrow_location_14",      "arrow_location_6_12_15"};
// The position is the place number minus one, the same zero-based value that VisitPlace stores in
// the profile. Reordering the names would give visits already recorded to other places.
const char* const PLACE_NAMES[GameMap::PLACES] = {"gate",   "house",  "lower", "bank", "shop",
                                                  "police", "museum", "rar",   "cave"};
// One-based place numbers by zero-based location: indices 6 and 7, locations 7 and 8, both give
// place 7. Every entry must lie in 1 to PLACES, because ShowHintMap subtracts one and indexes
// m_places without a check.
const int LOCATION_PLACE[GameMap::LOCATIONS] = {1, 2, 3, 4, 5, 6, 7, 7, 1, 2, 2, 6, 8, 9, 6};
// Locations of which the hint map offers one at most.
const std::vector<std::vector<int>> GROUPS = {{1, 9}, {2, 10, 11}, {6, 12, 15, 7, 8}};

const char* const OPEN_SOUND = "audio\\game\\paper01";
const char* const WON_SOUND = "audio\\game\\victory01";
const char* const FAIL_SOUND = "audio\\game\\fail01";

// Null is accepted because a form need not contain every element the lookups ask for.
void HideWindow(GUIWindow* window) {
    if (window)
        window->SetVisible(false);
}

void ShowWindow(GUIWindow* window) {
    if (window)
        window->SetVisible(true);
}

float Alpha(const GUIWindow* window) {
    return window->m_visual.GetColor().a;
}

// The clamp lets AnimateRoute add and subtract steps of any size and still meet its end tests at
// exactly 0 or 1.
void SetAlpha(GUIWindow* window, float alpha) {
    const cColor& colour = window->m_visual.GetColor();
    window->SetColor(colour.r, colour.g, colour.b, std::clamp(alpha, 0.0f, 1.0f));
}

// Covers the keyboard codes only; ProcessInput tests the mouse button separately.
bool AnyKeyWentDown() {
    const cInputSystem* input = cInputSystem::Instance();
    for (int key = 0; key < 256; ++key)
        if (input->WentDown(INPUT_KEYBOARD, key))
            return true;
    return false;
}

// The capture is held by the parent, so a window without a parent, or a parent without a capture,
// leaves nothing to release.
void ReleaseCapture(GUIWindow* window) {
    if (window->m_parent && window->m_parent->m_capture)
        GUIWindow::SetCapture(window->m_parent, nullptr);
}

} // namespace

// 0 is no place's number, and VisitPlace ignores it, so an index off the map records nothing.
int GameMap::PlaceOf(int index) {
    return index >= 0 && index < LOCATIONS ? LOCATION_PLACE[index] : 0;
}

// Works with one-based location numbers, unlike the zero-based index it is given. A negative index
// yields no offers, and index 0 yields location 1 alone, since the loop stops when the candidates
// run out.
std::vector<int> GameMap::PickOffers(int current) {
    std::vector<int> candidates;
    for (int number = 1; number <= current + 1 && number <= LOCATIONS; ++number)
        candidates.push_back(number);
    // Index 3 gives the candidates 1 to 4 and so two offers; index 4 gives five candidates and so
    // three.
    const size_t count = candidates.size() < 5 ? 2 : 3;
    std::vector<int> picked;
    while (picked.size() < count && !candidates.empty()) {
        const size_t at = Random() % candidates.size();
        const int number = candidates[at];
        picked.push_back(number);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(at));
        // A pick takes its whole group out of the draw. With candidates 1 to 9, picking 9 also
        // removes 1 and leaves 2 to 8. Numbers in no group, such as 3, remove only themselves.
        for (const std::vector<int>& group : GROUPS) {
            if (std::find(group.begin(), group.end(), number) == group.end())
                continue;
            for (int other : group)
                candidates.erase(std::remove(candidates.begin(), candidates.end(), other), candidates.end());
        }
    }
    return picked;
}

// If the form can't be had, the window goes on without its elements: the lookups in FindElements
// then give null, which the other methods check for.
GameMap::GameMap(const std::string& form, bool travel_mode)
    : GUIFormWindow("GameMap", nullptr), m_default_form(form.empty()), m_travel_mode(travel_mode) {
    cResourceManager* resources = cResourceManager::Instance();
    if (cGUIFormResource* resource = resources->GetForm(form.empty() ? DEFAULT_FORM : form)) {
        AttachForm(resource);
        ReleaseResourceRef(resource);
    }
    // Has to follow AttachForm, since it searches the children that the form brings.
    FindElements();
    // The prompt and the tooltip are created as children of this window, so the destructor does
    // not delete them.
    m_press_key = new GUIStatic("press key", this);
    m_press_key->SetAlignment("cb");
    m_press_key->SetProperty("font_id", "13");
    m_press_key->SetProperty("text_id", "HIT_MOUSE_BUTTON_TO_CONTINUE");
    m_press_key->SetVisible(false);
    m_open_sound = resources->GetSound(OPEN_SOUND);
    m_won_sound = resources->GetSound(WON_SOUND);
    m_fail_sound = resources->GetSound(FAIL_SOUND);
    m_tooltip = new GUIStatic("tooltip", this);
    m_tooltip->SetProperty("font_id", "13");
    m_tooltip->SetVisible(false);
}

// The offers are owned here and go first; the sounds are references and are only given back.
GameMap::~GameMap() {
    DeleteOffers();
    ReleaseResourceRef(m_open_sound);
    ReleaseResourceRef(m_won_sound);
    ReleaseResourceRef(m_fail_sound);
}

void GameMap::FindElements() {
    for (int i = 0; i < LOCATIONS; ++i)
        m_arrows[i] = FindChild(ARROWS[i]);
    for (int i = 0; i < LOCATIONS; ++i) {
        const std::string number = std::to_string(i + 1);
        m_hint_locations[i] = FindChild("get_hint_location_" + number);
        m_hint_texts[i] = FindChild("get_hint_text_" + number);
        if (GUIWindow* marker = m_hint_locations[i]) {
            BindClick(marker, this, &GameMap::OnArrowClick);
            marker->SetVisible(false);
            StartMoving(marker);
        }
    }
    // m_route points at a vector inside m_routes, so it must be dropped together with the routes
    // or it would dangle.
    m_routes.clear();
    m_paths.clear();
    m_route = nullptr;
    // The paths are numbered from 1 without gaps, as the first missing number ends the search:
    // with path_1, path_2 and path_4, the last is never found. The numbering is also the order in
    // which a route is drawn.
    for (int n = 1;; ++n) {
        GUIWindow* path = FindChild("path_" + std::to_string(n));
        if (!path)
            break;
        const int from = std::atoi(path->GetProperty("from").c_str());
        const int to = std::atoi(path->GetProperty("to").c_str());
        // The keys are one-based place numbers, as PlaceOf returns them, and a route has a
        // direction: windows from 1 to 2 do not serve a trip from 2 to 1.
        m_routes[from][to].push_back(path);
        m_paths.push_back(path);
    }
    for (int i = 0; i < PLACES; ++i) {
        m_places[i] = FindChild(PLACE_NAMES[i]);
        HideWindow(m_places[i]);
    }
}

// Takes null, and a window without a model, and does nothing for them, so callers may pass an
// unchecked lookup.
void GameMap::StartMoving(GUIWindow* window) {
    ModelInstance* model = window ? window->m_visual.m_main : nullptr;
    if (!model)
        return;
    model->m_player.SetAnimation("moving");
    model->m_player.m_loop = 1;
    model->m_player.Play();
}

// The profile keeps zero-based places, each once: place 3 is stored as 2, and a second visit
// changes nothing. Without a current profile the visit is not recorded.
void GameMap::VisitPlace(int place) {
    PlayerProfile* profile = GetCurrentPlayerProfile();
    if (!profile || place < 1 || place > PLACES)
        return;
    std::vector<int32_t>& visited = profile->m_progress.m_visited_places;
    if (std::find(visited.begin(), visited.end(), place - 1) == visited.end())
        visited.push_back(place - 1);
}

// Both visits are recorded before the route is looked up, so they count even when the answer is
// false. The current location becomes the departure, not the destination.
bool GameMap::RecordVisit(int from, int to) {
    m_current_location = from;
    const int from_place = PlaceOf(from);
    const int to_place = PlaceOf(to);
    VisitPlace(from_place);
    VisitPlace(to_place);
    // Looked up with find, because operator[] would add an empty route for every pair asked about.
    auto routes = m_routes.find(from_place);
    if (routes == m_routes.end())
        return false;
    auto route = routes->second.find(to_place);
    if (route == routes->second.end())
        return false;
    // Elements of a std::map do not move, so this pointer holds until FindElements clears the
    // routes.
    m_route = &route->second;
    m_travelling = true;
    return true;
}

void GameMap::SetCurrentLocation(int index) {
    VisitPlace(PlaceOf(index));
    m_current_location = index;
    m_travelling = false;
    m_route = nullptr;
}

// Hides every arrow, marker, path and place first, then reveals only what the present role needs.
// It also ends hint mode, so ShowHintMap has to be called after Show, not before it.
void GameMap::Show() {
    m_close_countdown = 0;
    // Undoes the disabling that Update does at the end of the close countdown; a disabled map
    // would never animate.
    SetEnabled(true);
    if (m_owner)
        m_owner->PlayBetweenMusic();
    CaptureInput();
    GUIFormWindow::Show();
    cSoundPlayer::Instance()->Play(m_open_sound, false);
    for (GUIWindow* arrow : m_arrows)
        HideWindow(arrow);
    for (int i = 0; i < LOCATIONS; ++i)
        SetHintWindowsVisible(i, false);
    for (GUIWindow* path : m_paths)
        HideWindow(path);
    for (GUIWindow* place : m_places)
        HideWindow(place);
    // The stored places come from the profile, so each is checked against the range before it
    // indexes the array.
    if (const PlayerProfile* profile = GetCurrentPlayerProfile())
        for (int32_t place : profile->m_progress.m_visited_places)
            if (place >= 0 && place < PLACES)
                ShowWindow(m_places[place]);
    if (!m_travelling) {
        GUIWindow* arrow =
            m_current_location >= 0 && m_current_location < LOCATIONS ? m_arrows[m_current_location] : nullptr;
        ShowWindow(arrow);
        StartMoving(arrow);
    } else if (m_route) {
        // The route windows are made visible but fully transparent; AnimateRoute then raises their
        // alpha one after another.
        for (GUIWindow* window : *m_route) {
            window->SetVisible(true);
            window->SetColor(1.0f, 1.0f, 1.0f, 0.0f);
        }
        m_step = 0;
        m_step_timer = STEP_TIME;
    }
    m_press_key->SetProperty("text_id", "HIT_MOUSE_BUTTON_TO_CONTINUE");
    if (GUIWindow* remained = FindChild("items_remained")) {
        remained->SetVisible(false);
        HideWindow(FindChild("items_remained_number"));
    }
    m_hint_mode = false;
    MoveToFront(false);
}

// Ends the hint map for good: the offers are deleted, and the host is told with null that no
// search was chosen. To put the map aside and keep the offers, the other methods use
// SetVisible(false) instead.
void GameMap::Hide() {
    m_tutorial_pointer = false;
    if (m_owner)
        m_owner->ResumeMusic(false);
    ReleaseCapture(this);
    GUIFormWindow::Hide();
    DeleteOffers();
    if (m_hint_mode) {
        // Cleared before the host is called, so a Hide reached from inside that call does not end
        // the search a second time.
        m_hint_mode = false;
        GetISpyHost()->EndGetHintGame(nullptr);
    }
    m_press_key->SetVisible(false);
}

void GameMap::DeleteOffers() {
    m_chosen_game = nullptr;
    // Offers that the window tree has already destroyed must be forgotten first, or the loop below
    // would delete them again.
    DropDestroyedOffers();
    std::map<int, GetHintGame*> offers;
    // The map is emptied before the deletions, so code run by an offer's destructor cannot find a
    // half-deleted list here.
    offers.swap(m_offered_games);
    m_offer_guards.clear();
    for (auto& [index, game] : offers)
        delete game;
}

// Relies on both maps having the same keys, which ShowHintMap ensures. The pointer of a destroyed
// offer is only compared, never followed, and the game's entry goes first because its key is read
// from the guard's entry.
void GameMap::DropDestroyedOffers() {
    for (auto guard = m_offer_guards.begin(); guard != m_offer_guards.end();) {
        if (guard->second->Alive()) {
            ++guard;
            continue;
        }
        if (m_chosen_game == m_offered_games[guard->first])
            m_chosen_game = nullptr;
        m_offered_games.erase(guard->first);
        guard = m_offer_guards.erase(guard);
    }
}

// The index is not checked and must lie in 0 to LOCATIONS - 1.
void GameMap::SetHintWindowsVisible(int index, bool visible) {
    if (m_hint_locations[index])
        m_hint_locations[index]->SetVisible(visible);
    if (m_hint_texts[index])
        m_hint_texts[index]->SetVisible(visible);
}

// Starts from hidden each frame, so the tooltip vanishes when the cursor leaves a place. The loop
// does not stop at the first hit: where places overlap, the later one in PLACE_NAMES gives the
// text.
void GameMap::UpdateTooltip() {
    m_tooltip->SetVisible(false);
    if (!GUISystem::Existing())
        return;
    const Ray pick = CursorPickRay();
    for (GUIWindow* place : m_places) {
        if (!place || !place->m_effective_visible || !IsModelUnderCursor(place->m_visual.m_main))
            continue;
        m_tooltip->SetVisible(true);
        m_tooltip->SetMatrix(cMatrix4::Translation(pick.origin));
        m_tooltip->SetProperty("text_id", place->m_name);
    }
}

// With a frame of 0.02 s, k is 0.2: a window gains 0.2 per frame and is fully drawn in 5 frames,
// while a fading one loses 0.08 and needs 13.
void GameMap::AnimateRoute(float dt) {
    const std::vector<GUIWindow*>& route = *m_route;
    // Kept as int because the bounds below go negative in the first steps, for example m_step - 2
    // at step 0.
    const int n = static_cast<int>(route.size());
    const float k = dt / STEP_TIME;
    // At step 4 the windows 0 to 2 fade, while 3 and 4 brighten.
    for (int i = 0; i <= std::min(n - 1, m_step - 2); ++i)
        SetAlpha(route[i], Alpha(route[i]) - 0.4f * k);
    for (int i = std::max(m_step - 1, 0); i <= m_step && i < n; ++i)
        SetAlpha(route[i], Alpha(route[i]) + k);
    // The end test below is reached once per STEP_TIME, not on each frame. The remainder is not
    // carried over, so a long frame still advances by a single step.
    m_step_timer -= dt;
    if (m_step_timer >= 0.0f && n > 0)
        return;
    // Stays on the last window once it is reached, so that the windows behind it go on fading
    // until the end test holds. For an empty route the result is 0.
    m_step = std::max(std::min(m_step + 1, n - 1), 0);
    m_step_timer = STEP_TIME;
    // A long route ends when the window two behind the last has faded out; a route of three windows or
    // fewer ends once its last window is fully drawn, and an empty one at once.
    const bool finished = n == 0 || (m_step == n - 1 && ((m_step > 2 && Alpha(route[m_step - 2]) <= 0.0f) ||
                                                         (n <= 3 && Alpha(route[m_step]) >= 1.0f)));
    if (!finished)
        return;
    // ProcessInput ignores clicks and keys for closing the map as long as m_route is set, so
    // clearing it is what lets the player dismiss the map.
    m_route = nullptr;
    SetState(FORM_STATE_HELD);
    m_press_key->SetVisible(m_effective_visible && m_default_form);
    --m_step;
}

bool GameMap::Update() {
    if (!m_enabled || !m_effective_visible)
        return true;
    UpdateTooltip();
    // ProcessInput starts the count at 1; the next update makes it 2 and the one after makes it 3,
    // which disables the map. From then on Update returns at its first test until Show enables the
    // map again.
    if (m_close_countdown > 0 && ++m_close_countdown >= 3)
        SetEnabled(false);
    if (m_hint_mode) {
        // Hide calls the host, after which this window may be gone, so the answer comes from the
        // guard and no member is read.
        GUIWindowGuard guard(this);
        // A search that offers nothing cannot be won: it ends as failed.
        if (Refresh() || m_offered_games.empty() || GetISpyHost()->GetSearch().IsTimeUp()) {
            Hide();
            return guard.Alive();
        }
    }
    if (m_travelling && m_route)
        AnimateRoute(cTimerManager::Instance()->m_frame_time);
    return GUIFormWindow::Update();
}

// Children get input only in the working state. A held map still answers true, and a hidden one
// false.
bool GameMap::ProcessInput(const cVector3& point, bool button) {
    if (!m_effective_visible)
        return true;
    bool result = true;
    if (m_state == FORM_STATE_HIDDEN)
        result = false;
    else if (m_state == FORM_STATE_WORKING)
        result = GUIWindow::ProcessInput(point, button);
    // A route being drawn cannot be cut short by a click or a key.
    if (m_route)
        return result;
    if (m_hint_mode) {
        GUIWindow* back = FindChild("map_back");
        const Ray pick = CursorPickRay();
        // A click on map_back is left to that window and must not count as a click that returns to
        // the chosen search.
        const bool over_back = back && GUISystem::Existing() && back->IntersectsBox(pick.origin, pick.vector);
        if (LeftButtonWentDown() && !over_back && m_chosen_game) {
            // Not Hide, which would delete the offers and end the search the player is going back
            // to.
            SetVisible(false);
            ReleaseCapture(this);
        }
        return result;
    }
    if (!LeftButtonWentDown() && !AnyKeyWentDown())
        return result;
    m_press_key->SetProperty("text_id", "please_wait");
    m_travelling = false;
    // The default form does not hide itself: it stays held with the waiting text, and only in
    // travel mode does the countdown to disabling start. Other forms hide at once.
    if (m_default_form) {
        SetState(FORM_STATE_HELD);
        if (m_travel_mode)
            m_close_countdown = 1;
    } else {
        Hide();
    }
    return result;
}

// Replaces any earlier offers. The picks are location numbers from 1, while the offers and window
// arrays are indexed from 0, hence the subtraction in the loop.
void GameMap::ShowHintMap(int current) {
    const std::vector<int> picked = PickOffers(current);
    for (GUIWindow* place : m_places)
        HideWindow(place);
    for (GUIWindow* arrow : m_arrows)
        HideWindow(arrow);
    DeleteOffers();
    for (int number : picked) {
        const int index = number - 1;
        ShowWindow(m_hint_texts[index]);
        const std::string m = std::to_string(number);
        // Chooses one of three variants: for location 4 and a random remainder of 1 the name ends
        // in location_4_2.
        const std::string name = "get_hint\\location_" + m + "\\location_" + m + "_" + std::to_string(Random() % 3 + 1);
        // Each offer is stored together with a guard under the same index; DropDestroyedOffers and
        // the at() lookups depend on that pairing.
        if (GetHintGame* game = GetISpyHost()->CreateGetHintGame(name)) {
            m_offered_games[index] = game;
            m_offer_guards[index] = std::make_unique<GUIWindowGuard>(game);
        } else
            QV_LOG_ERROR("i-spy search %s could not be made", name.c_str());
        ShowWindow(m_places[PlaceOf(index) - 1]);
        ShowWindow(m_hint_locations[index]);
    }
    m_hint_mode = true;
    m_chosen_game = nullptr;
    ShowWindow(FindChild("items_remained"));
    ShowWindow(FindChild("items_remained_number"));
    m_offers_with_items = static_cast<int>(m_offered_games.size());
    // A win gives this sound back in Refresh, so the next hint map has to load it again.
    if (!m_fail_sound)
        m_fail_sound = cResourceManager::Instance()->GetSound(FAIL_SOUND);
}

// The sender is the address of the clicked window and is only compared with the markers. A marker
// whose offer was not created, or was destroyed since, does nothing.
void GameMap::OnArrowClick(uintptr_t sender) {
    const GUIWindow* window = reinterpret_cast<const GUIWindow*>(sender);
    for (int i = 0; i < LOCATIONS; ++i) {
        if (!window || m_hint_locations[i] != window)
            continue;
        DropDestroyedOffers();
        auto offer = m_offered_games.find(i);
        if (offer == m_offered_games.end())
            return;
        m_chosen_game = offer->second;
        // The host's call may end with this map deleted; the guard stops the method before it
        // touches a member.
        GUIWindowGuard guard(this);
        GetISpyHost()->EndGetHintGame(m_chosen_game);
        if (!guard.Alive())
            return;
        if (GUIWindow* logic = GUIWindowManager::Instance()->GetWindow("game_logic"))
            logic->MoveToFront(true);
        SetVisible(false);
        ReleaseCapture(this);
        return;
    }
}

// Being const, it cannot drop destroyed offers, so it skips them by their guards instead.
int GameMap::OfferedTargets() const {
    int targets = 0;
    for (const auto& [index, game] : m_offered_games)
        if (m_offer_guards.at(index)->Alive())
            targets += static_cast<int>(game->m_targets.size());
    return targets;
}

// Update calls this each frame in hint mode. Counts of 4, 0 and 2 give a total of 6, hide the
// second location's windows and leave m_offers_with_items at 2. The search ends when the total or
// the search's own count of items left reaches zero.
bool GameMap::Refresh() {
    ISpyHost* host = GetISpyHost();
    const ISpySearch& search = host->GetSearch();
    if (GUIWindow* number = FindChild("items_remained_number"))
        number->SetProperty("text", std::to_string(search.GetItemsLeft()));
    int total = 0;
    int active = 0;
    int empty = 0;
    DropDestroyedOffers();
    for (auto& [index, game] : m_offered_games) {
        const std::string text = game->GetProperty("items_count");
        const int count = std::atoi(text.c_str());
        total += count;
        if (m_hint_texts[index])
            m_hint_texts[index]->SetProperty("text", text);
        if (game->m_effective_visible && count != 0)
            ++active;
        if (count == 0) {
            SetHintWindowsVisible(index, false);
            ++empty;
        }
    }
    m_offers_with_items = static_cast<int>(m_offered_games.size()) - empty;
    // With no visible offer that still has items there is no search to return to, so a click
    // beside map_back will not close the map.
    if (active == 0)
        m_chosen_game = nullptr;
    // Having no offers is not a win; Update ends that case as failed.
    if (m_offered_games.empty() || (total != 0 && search.GetItemsLeft() > 0))
        return false;
    // The reward is paid once per search.
    if (search.IsWon())
        return true;
    if (PlayerProfile* profile = GetCurrentPlayerProfile()) {
        int32_t& hints = profile->m_progress.m_hints;
        // Adds one without passing the limit: a value of MAX_PROGRESS_HINTS - 1 becomes the
        // maximum, and the maximum stays as it is. Taking the minimum first also keeps the
        // addition from overflowing.
        hints = std::min(hints, MAX_PROGRESS_HINTS - 1) + 1;
        if (search.AreTwoHintsOpen())
            hints = std::min(hints, MAX_PROGRESS_HINTS - 1) + 1;
    }
    QV_LOG_MESSAGE("I-spy search won");
    cSoundPlayer::Instance()->Play(m_won_sound, false);
    ReleaseResourceRef(m_fail_sound);
    // Null marks the sound as given back, so that the destructor does not release the same
    // reference twice.
    m_fail_sound = nullptr;
    host->OnSearchWon();
    return true;
}

// Goes round Show, which would end hint mode and hide the markers. The counters are refreshed at
// once, and a search found to be over puts the map away again.
void GameMap::ReopenHintMap() {
    SetVisible(true);
    CaptureInput();
    if (Refresh()) {
        SetVisible(false);
        ReleaseCapture(this);
    }
}

// An object counts only after it has faded out completely, so a search whose first find is still
// fading is not yet started.
bool GameMap::IsSearchStarted() const {
    for (const auto& [index, game] : m_offered_games)
        if (m_offer_guards.at(index)->Alive() && game->ItemsCount() != static_cast<int>(game->m_targets.size()))
            return true;
    return false;
}
