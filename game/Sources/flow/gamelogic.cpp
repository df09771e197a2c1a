/*
 * Drives a running game as a state machine: each Update runs the step of m_state, and the usual
 * round goes from load through enter to play, then finished, stage, next, travel and back to load.
 * Steps with nothing to wait for set the next state and call Update(0.0f), which reaches it in the
 * same frame. PlayStage is a detour that remembers the present state in m_state_after_stage, so a
 * caller sets m_state to where the game should go on before calling it. Progress gathers in the
 * current profile, and m_level_ended blocks SaveGame from the end of one level until the next one
 * loads.
 */
#include "game/Sources/flow/gamelogic.h"

#include "engine/core/log/logger.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/core/stringutil.h"
#include "engine/core/xml/xmldocument.h"
#include "engine/core/xml/xmlresource.h"
#include "engine/particle/particleresource.h"
#include "engine/particle/particlesystem.h"
#include "engine/sound/soundresource.h"
#include "engine/sound/soundsystem.h"
#include "game/Sources/hints/hintwindow.h"
#include "game/Sources/journal/comicswindow.h"
#include "game/Sources/location/itemsearchresult.h"
#include "game/Sources/location/location.h"
#include "game/Sources/profile/playerprofile.h"
#include "game/menus/dialogtexts.h"
#include "game/menus/fadewindow.h"
#include "game/menus/helpwindow.h"
#include "game/menus/messagebox.h"
#include "gui/include/guicursor.h"
#include "gui/include/guiformresource.h"
#include "gui/include/guiparticleeffect.h"
#include "gui/include/guisystem.h"
#include "gui/include/guitexttable.h"

#include <cstdlib>

namespace {

// The locations a map can show.
constexpr int MAP_LOCATIONS = 15;

// Does nothing while no GUI or no cursor exists, so callers need no check of their own.
void SetCursor(const char* name) {
    if (GUISystem* gui = GUISystem::Existing())
        if (gui->m_cursor)
            gui->m_cursor->SetCursor(name);
}

// The decimal digits at the start of text; 0 without any.
bool IsMapIndex(int index) {
    // Indices count from 0, so "location_15" gives 14 and passes, while 15 and the -1 of a name
    // without a number are refused.
    return index >= 0 && index < MAP_LOCATIONS;
}

// A repeated "start" or "stop" adds one more entry in document order, while a repeated "name",
// "music" or "skip" replaces the earlier value. Other field names are ignored.
void ReadLevelField(LevelInfo& level, const cXmlNode& field) {
    if (field.m_name == "name")
        level.m_name = field.m_value;
    else if (field.m_name == "start")
        level.m_start.push_back(field.m_value);
    else if (field.m_name == "stop")
        level.m_stop.push_back(field.m_value);
    else if (field.m_name == "music")
        level.m_music = field.m_value;
    else if (field.m_name == "skip")
        level.m_skip = StringToBool(field.m_value);
}

} // namespace

GameLogic::GameLogic(const cGameStateOwner& owner, cGameState* menu_state)
    : cGameState(owner), m_menu_state(menu_state), m_panel(GamePanel::Instance()) {
    cResourceManager* resources = cResourceManager::Instance();
    if (cXmlResource* stage = resources->GetXml(STAGE_RESOURCE)) {
        m_levels = ReadLevels(stage->m_document.GetRoot());
        if (m_levels.empty())
            QV_LOG_ERROR("%s: the document is empty or damaged; no level is listed", STAGE_RESOURCE);
        ReleaseResource(stage);
    }
    // m_level_music runs parallel to m_levels, with null for a level without music, so that
    // FindLevelMusic can use one index for both.
    for (const LevelInfo& level : m_levels)
        m_level_music.push_back(level.m_music.empty() ? nullptr : resources->GetSound(level.m_music));
    m_between_music = resources->GetSound("audio\\music\\between");
    m_ispy_music = resources->GetSound("audio\\music\\ispy");
    m_hint_particles = resources->GetParticle(HINT_PARTICLES);
    m_level = 0;
    if (m_panel)
        m_panel->SetGameLogic(this);
}

GameLogic::~GameLogic() {
    DeleteHintEffect();
    ClearStageQueue();
    m_location.reset();
    DeleteStageWindow();
    // The panel is not owned and may be gone by now, so the pointer is compared with the existing
    // panel before it is used. Detaching keeps the panel from calling a deleted game.
    if (m_panel && GamePanel::Existing() == m_panel)
        m_panel->SetGameLogic(nullptr);
    ReleaseResourceRef(m_hint_particles);
    ReleaseResourceRef(m_ispy_music);
    ReleaseResourceRef(m_between_music);
    for (cSoundResource* music : m_level_music)
        ReleaseResourceRef(music);
}

// Elements other than "location" are skipped. Attributes are read before child elements, so a
// child "music" overrides an attribute of that name, and a child "start" is appended after one
// given as an attribute.
std::vector<LevelInfo> GameLogic::ReadLevels(const cXmlNode& root) {
    std::vector<LevelInfo> levels;
    for (const cXmlNode* element = root.GetFirstChild(); element; element = element->GetNext()) {
        if (element->m_name != "location")
            continue;
        LevelInfo level;
        for (const cXmlNode* field = element->GetFirstAttribute(); field; field = field->GetNext())
            ReadLevelField(level, *field);
        for (const cXmlNode* field = element->GetFirstChild(); field; field = field->GetNext())
            ReadLevelField(level, *field);
        levels.push_back(level);
    }
    return levels;
}

// The number is read from after the first underscore up to the first character that is no digit:
// "location_3" gives 2. Text without digits there reads as 0 and so also gives -1.
int GameLogic::LocationIndexFromName(const std::string& name) {
    const size_t separator = name.find('_');
    if (separator == std::string::npos)
        return -1;
    return std::atoi(name.c_str() + separator + 1) - 1;
}

size_t GameLogic::FindLevel(const std::string& name) const {
    for (size_t i = 0; i < m_levels.size(); ++i)
        if (m_levels[i].m_name == name)
            return i;
    return m_levels.size();
}

GUIFormWindow* GameLogic::CreateHelpPopup() {
    return new HelpWindow();
}

void GameLogic::ShowHelpText(GUIFormWindow* popup, const std::string& text_id, int placement, ModelInstance* target) {
    // The panel's popup is the one this screen made.
    if (auto* help = dynamic_cast<HelpWindow*>(popup))
        help->ShowText(text_id, placement, target);
}

int GameLogic::CurrentLocationIndex() const {
    return m_location ? LocationIndexFromName(m_location->GetName()) : -1;
}

// UpdateStage starts a level's music when its name differs from m_music_name, so clearing the name
// lets the same music start again after a visit to the menu.
void GameLogic::OnEnter() {
    m_music_name.clear();
    if (!m_prepared)
        ChooseLevel();
}

// A profile naming a listed level resumes there. A profile with no location, or one the list does
// not hold, is reset for a new game and starts at level 0.
void GameLogic::ChooseLevel() {
    PlayerProfile* profile = GetCurrentPlayerProfile();
    if (profile && !profile->m_current_location.empty()) {
        const size_t level = FindLevel(profile->m_current_location);
        if (level < m_levels.size()) {
            m_level = level;
            return;
        }
    }
    if (profile)
        profile->ResetForNewGame();
    // The panel is reloaded after the reset, or the next SaveGame would write its old contents
    // back into the cleared profile.
    if (m_panel)
        m_panel->LoadFromProfile();
    m_level = 0;
}

// The location deactivated and deleted, the panel inactive and hidden.
void GameLogic::PutAwayLocationAndPanel() {
    if (m_location) {
        m_location->SetActive(false, false);
        m_location.reset();
    }
    if (m_panel)
        m_panel->Deactivate();
}

// Sets m_prepared, which makes OnEnter keep this choice of level and UpdateLoad take the location
// as it stands instead of building a second one.
void GameLogic::PrepareLevel() {
    if (m_location || m_prepared)
        return;
    ChooseLevel();
    if (!HasLevel())
        return;
    m_state = STATE_LOAD;
    m_level_ended = false;
    BuildLocation();
    m_prepared = true;
}

// Nothing is saved here: ExitToMenu saves before it asks for the switch, because the location's
// states are gone once it is deleted. Stage windows still queued stay until the next UpdateLoad
// clears them.
void GameLogic::OnLeave() {
    m_music_name.clear();
    m_prepared = false;
    PutAwayLocationAndPanel();
    m_state = STATE_LOAD;
    DeleteStageWindow();
}

// A step may call this again with 0.0f after changing m_state, so one frame can pass through
// several states. A step that does so has to change the state first, or it would run itself again.
void GameLogic::Update(float dt) {
    cGameState::Update(dt);
    UpdateHintEffect();
    switch (m_state) {
    case STATE_LOAD:
        UpdateLoad();
        break;
    case STATE_ENTER:
        UpdateEnter();
        break;
    case STATE_PLAY:
        UpdatePlay(dt);
        break;
    case STATE_ISPY:
        UpdateISpy(dt);
        break;
    case STATE_STAGE:
        UpdateStage();
        break;
    case STATE_TRAVEL:
        if (!m_panel || !m_panel->IsTravelling())
            m_state = STATE_LOAD;
        break;
    case STATE_FINISHED:
        UpdateFinished();
        break;
    case STATE_NEXT:
        UpdateNext();
        break;
    case STATE_END:
        UpdateEnd();
        break;
    case STATE_EXIT:
        ExitToMenu();
        break;
    default:
        m_state = STATE_LOAD;
        break;
    }
}

void GameLogic::UpdateHintEffect() {
    if (!m_hint_effect)
        return;
    const ParticleSystem* system = m_hint_effect->m_particle_system.get();
    // The effect counts as running while it emits or while particles already emitted are still
    // alive, so the last ones fade out instead of vanishing.
    const bool running = system && (system->m_emitting || system->m_live_count > 0);
    if (!running || m_state != STATE_PLAY)
        DeleteHintEffect();
}

// If the GUI has already deleted the window, the effect's pointer to it is cleared before the
// effect is destroyed, so that the destruction cannot reach the dead window.
void GameLogic::DeleteHintEffect() {
    if (m_hint_effect && m_hint_window && !m_hint_window->Alive())
        m_hint_effect->m_window = nullptr;
    m_hint_effect.reset();
    m_hint_window.reset();
}

// On false, target is left unchanged. Without a window or the particle resource no effect is made,
// but the target is still given, the panel is still told and the result is true.
bool GameLogic::ShowHintEffect(GUIWindow* window, cVector3& target) {
    if (!m_location || m_hint_effect)
        return false;
    SearchEntry entry;
    if (!FindHintTarget(*m_location, entry)) {
        m_location->HintedLocation().ShowHintDialog("service_no_hint");
        return false;
    }
    if (window && m_hint_particles) {
        m_hint_window = std::make_unique<GUIWindowGuard>(window);
        m_hint_effect = std::make_unique<GUIParticleEffect>(m_hint_particles->m_template, window, HINT_EFFECT_TIME);
        m_hint_effect->Start(entry.m_point.x, entry.m_point.y, entry.m_point.z);
    }
    target = entry.m_point;
    QV_LOG_MESSAGE("Hint: %s at %.0f %.0f", entry.m_name.c_str(), target.x, target.y);
    if (m_panel)
        m_panel->ShowItemHint(entry.m_use_item, target, m_hint_particles);
    return true;
}

// Without a GUI or text table the box still opens, with empty texts. The "no" answer gets an empty
// delegate.
void GameLogic::AskYesNo(const std::string& title_id, const std::string& text_id, const cDelegatePtr& on_yes) {
    const GUISystem* gui = GUISystem::Existing();
    const GUITextTable* texts = gui ? gui->m_text_table.get() : nullptr;
    YesNoMessageBox::Show(texts ? texts->GetText(title_id) : std::u16string(),
                          texts ? texts->GetText(text_id) : std::u16string(), on_yes, cDelegatePtr());
}

void GameLogic::UpdateLoad() {
    if (!HasLevel()) {
        // No level to play: the game goes back to the menu without building a location.
        QV_LOG_ERROR("%s has no level to play", STAGE_RESOURCE);
        m_state = STATE_EXIT;
        ExitToMenu();
        return;
    }
    if (!m_prepared) {
        // SaveGame refuses to work while m_level_ended is set, so it is cleared first. Otherwise
        // the states of the location just finished would be lost when it is deleted below.
        m_level_ended = false;
        if (m_location) {
            SaveGame();
            m_location.reset();
        }
        SetCursor("clock");
        BuildLocation();
    }
    // The prepared location is used once; a later load has to build its own.
    m_prepared = false;
    ClearStageQueue();
    SetCursor("cursor");
    m_state = STATE_ENTER;
}

// Needs a current level: the index is not checked here, so callers test HasLevel first. The
// profile gets the new name only now, after UpdateLoad has saved the old location.
void GameLogic::BuildLocation() {
    const std::string& name = m_levels[m_level].m_name;
    if (PlayerProfile* profile = GetCurrentPlayerProfile())
        profile->m_current_location = name;
    m_location = std::make_unique<Location>(name, name, nullptr);
    m_location->SetActive(false, false);
}

void GameLogic::UpdateEnter() {
    // Set before PlayStage, which records the present state as the one to return to after the
    // start windows.
    m_state = STATE_PLAY;
    if (m_panel) {
        const PlayerProfile* profile = GetCurrentPlayerProfile();
        const std::string help = profile ? profile->m_progress.m_help_text : "";
        m_panel->ShowTutorialPointer(help, !help.empty(), m_location.get());
    }
    DeleteStageWindow();
    if (m_location && m_location->IsFirstVisit())
        PlayStage(m_levels[m_level].m_start, false);
    if (m_state == STATE_PLAY) {
        ResumePlay();
        SaveGame();
    } else {
        // Runs UpdateStage at once, which activates the location and shows the first start window
        // in this frame, so the save below records a location that has been entered. With no start
        // entries it falls straight through to play.
        Update(0.0f);
        SaveGame();
    }
    QV_LOG_MESSAGE("Level entered: %s", m_levels[m_level].m_name.c_str());
}

// Needs a standing location. Its update with no time passes before the panel is activated.
void GameLogic::ResumePlay() {
    if (m_panel)
        m_panel->HideMaps();
    m_location->SetActive(true, true);
    m_location->Update(0.0f);
    if (m_panel)
        m_panel->Activate();
}

// An open game menu or message box stops the location, the panel and the hint window alike.
void GameLogic::UpdatePlay(float dt) {
    HintWindow* hints = HintWindow::Instance();
    if (!m_location)
        return;
    if ((m_panel && m_panel->IsGameMenuOpen()) || IsMessageBoxOpen()) {
        m_location->HideTooltip();
        return;
    }
    // The script and the panel hold still while the hero speaks; the hint window plays the dialog on.
    const bool speaking = hints && hints->m_dialog;
    if (speaking) {
        m_location->HideTooltip();
        m_location->UpdateWhileSpeaking(dt);
    } else {
        m_location->Update(dt);
        if (m_panel)
            m_panel->Update(dt);
        // An empty result ends the level, but not until the items in flight have landed in the
        // panel. A next location found in the list is loaded directly, without stop windows or a
        // travel map; otherwise UpdateFinished picks the following level.
        if (m_location->GetResult().empty() && (!m_panel || !m_panel->HasFlyingItems())) {
            if (m_panel)
                m_panel->HideMaps();
            const std::string& next = m_location->GetNextLocation();
            const size_t level = next.empty() ? m_levels.size() : FindLevel(next);
            if (level < m_levels.size()) {
                m_level = level;
                m_state = STATE_LOAD;
            } else {
                m_state = STATE_FINISHED;
            }
            // From here SaveGame does nothing, so the profile file keeps its last save from play
            // until UpdateLoad opens saving again.
            m_level_ended = true;
            m_location->SetActive(true, true);
        }
    }
    if (hints && (m_location->IsInputOpen() || speaking))
        hints->Update();
}

// Without a panel there is no search to wait for, and play resumes on the first update.
void GameLogic::UpdateISpy(float dt) {
    if (HintWindow* hints = HintWindow::Instance())
        hints->Update();
    if (m_panel) {
        m_panel->Update(dt);
        // The hint map hides while a search window is shown; the search runs until it leaves its mode.
        if (m_panel->IsISpyRunning())
            return;
    }
    if (HasLevel())
        PlayMusic(FindLevelMusic(m_levels[m_level].m_music));
    if (m_panel) {
        m_panel->ShowInventory(true);
        m_panel->AllowGetHint(true);
    }
    DeleteStageWindow();
    if (m_location)
        m_location->SetActive(true, true);
    m_state = STATE_PLAY;
    SaveGame();
}

void GameLogic::UpdateStage() {
    // Waits while the current window is open. It counts as done once hidden, or once held and
    // disabled.
    if (m_stage_window && m_stage_window->m_state != FORM_STATE_HIDDEN &&
        !(m_stage_window->m_state == FORM_STATE_HELD && !m_stage_window->m_enabled))
        return;
    if (m_location && !m_location->IsActive())
        ResumePlay();
    // On the first pass after PlayStage no window has been shown yet.
    if (m_stage_window) {
        m_stage_window->SetState(FORM_STATE_WORKING);
        // The last window is closed too unless m_keep_last_window is set. A kept transition map
        // stays on screen while the next location is built, and UpdateEnter deletes it.
        if (!m_stage_queue.empty() || !m_keep_last_window) {
            m_stage_window->Hide();
            m_stage_window->SetVisible(false);
            DeleteStageWindow();
        }
    }
    if (!m_stage_queue.empty()) {
        DeleteStageWindow();
        // Ownership moves from the queue to m_stage_window, so each window is deleted once.
        m_stage_window = m_stage_queue.front();
        m_stage_queue.pop_front();
        m_stage_window->SetVisible(true);
        m_stage_window->Show();
        m_stage_window->MoveToFront(false);
        QV_LOG_MESSAGE("Stage window shown: %s",
                       m_stage_window->m_form ? m_stage_window->m_form->GetName() : m_stage_window->m_name.c_str());
        PlayMusic(m_between_music);
        // The marker replaces the level's music name, so the comparison at the end of the stage
        // finds a difference and starts the level's music again.
        m_music_name = COMICS_MUSIC;
        return;
    }
    m_state = m_state_after_stage;
    // The next Update runs the exit step, while a following STATE_NEXT is handled in this same
    // frame.
    if (m_state == STATE_EXIT)
        return;
    if (m_state == STATE_NEXT) {
        Update(0.0f);
        return;
    }
    if (HasLevel() && m_levels[m_level].m_music != m_music_name) {
        m_music_name = m_levels[m_level].m_music;
        PlayMusic(FindLevelMusic(m_music_name));
    }
}

void GameLogic::UpdateFinished() {
    // The finished level is remembered because its stop windows are still needed after m_level has
    // moved on.
    const size_t completed = m_level;
    if (PlayerProfile* profile = GetCurrentPlayerProfile())
        profile->m_progress.m_help_text.clear();
    // With levels 0, 1 and 2, where 1 has the skip mark, finishing 0 leads to 2. The mark counts
    // only here: a level named by the profile or by a location's next location is entered in spite
    // of it. Passing the last level leaves m_level at the list's size, which HasLevel reports as
    // no level.
    do
        ++m_level;
    while (m_level < m_levels.size() && m_levels[m_level].m_skip);
    // Has to come before PlayStage: it becomes the state after the stop windows, and it is the one
    // state for which PlayStage lets a transition map be kept.
    m_state = STATE_NEXT;
    m_travel = false;
    if (HasLevel()) {
        // The old location still stands here and gives the start of the route; UpdateLoad replaces
        // it later.
        const int from = CurrentLocationIndex();
        const int to = LocationIndexFromName(m_levels[m_level].m_name);
        if (IsMapIndex(from) && IsMapIndex(to))
            m_travel = m_panel && m_panel->ShowTravelMap(from, to);
        else
            QV_LOG_WARNING("no travel map from %s to %s", m_location ? m_location->GetName().c_str() : "",
                           m_levels[m_level].m_name.c_str());
    }
    const std::vector<std::string> stop =
        completed < m_levels.size() ? m_levels[completed].m_stop : std::vector<std::string>();
    PlayStage(stop, !m_travel);
    if (m_keep_last_window) {
        // The transition map draws the route: the hidden travel map would wait for a press forever.
        if (m_panel)
            m_panel->HideMaps();
        m_travel = false;
    }
    Update(0.0f);
}

// Reached after the stop windows, or in the same frame when there are none. The travel map is
// already showing, so only its animation has to be started.
void GameLogic::UpdateNext() {
    if (!HasLevel()) {
        m_state = STATE_END;
        Update(0.0f);
    } else if (m_travel) {
        if (m_panel)
            m_panel->StartTravelAnimation();
        m_state = STATE_TRAVEL;
    } else {
        m_state = STATE_LOAD;
    }
}

void GameLogic::UpdateEnd() {
    DeleteStageWindow();
    // Set before PlayStage so that the game leaves for the menu once the credits close.
    m_state = STATE_EXIT;
    PlayStage({CREDITS}, true);
    PutAwayLocationAndPanel();
    StoreFinishedGame();
    Update(0.0f);
}

// Writes the profile directly, because SaveGame is still blocked by m_level_ended. The same block
// keeps the later save in ExitToMenu from touching the cleared profile.
void GameLogic::StoreFinishedGame() {
    PlayerProfile* profile = GetCurrentPlayerProfile();
    if (!profile)
        return;
    profile->ResetForNewGame();
    // The panel lets go of the old inventory too, so that no later save writes it back.
    if (m_panel)
        m_panel->LoadFromProfile();
    if (!profile->Save())
        QV_LOG_ERROR("the profile could not be saved");
}

// Every entry but the final one is created with last as true; the final one gets the caller's
// value. For two entries and false, the first gets true and the second false. An entry without a
// window is left out of the queue.
void GameLogic::PlayStage(const std::vector<std::string>& entries, bool last) {
    SetCursor("clock");
    m_state_after_stage = m_state;
    m_state = STATE_STAGE;
    // CreateTransitionMap sets this flag while the windows are created below, so it has to be
    // cleared before the loop.
    m_keep_last_window = false;
    for (size_t i = 0; i < entries.size(); ++i)
        if (GUIFormWindow* window = CreateStageWindow(entries[i], i + 1 == entries.size() ? last : true))
            m_stage_queue.push_back(window);
    // A kept map waits for the next location to load; a stage played in the middle of a level (a replay
    // from the journal) has none coming, so its map closes like any other window.
    if (m_state_after_stage != STATE_NEXT)
        m_keep_last_window = false;
    SetCursor("cursor");
}

// Each window is updated once while visible and then hidden again, which leaves it ready for
// UpdateStage to show. An entry naming no registered form is logged, but its window is still made.
GUIFormWindow* GameLogic::CreateStageWindow(const std::string& entry, bool last) {
    if (!IsStageMap(entry)) {
        if (!cGUIFormResource::Registry().count(entry))
            QV_LOG_ERROR("%s: the stage entry %s names no form", STAGE_RESOURCE, entry.c_str());
        auto* window = new ComicsWindow(entry, last, nullptr, entry != CREDITS);
        window->SetVisible(true);
        window->Update();
        window->SetVisible(false);
        window->Hide();
        return window;
    }
    GUIFormWindow* window = CreateTransitionMap(entry);
    if (!window)
        return nullptr;
    window->SetVisible(true);
    window->Update();
    window->SetVisible(false);
    window->Hide();
    return window;
}

// Both indices start at -1, so a part of the entry that yields no number is refused. They count
// from 0: indices 1 and 4 are logged as locations 2 and 5. A pair without a route is logged, yet
// the map is still shown.
GUIFormWindow* GameLogic::CreateTransitionMap(const std::string& entry) {
    int from = -1, to = -1;
    StageMapRoute(entry, from, to);
    if (!IsMapIndex(from) || !IsMapIndex(to)) {
        QV_LOG_WARNING("stage entry %s names no location of the map", entry.c_str());
        return nullptr;
    }
    QV_LOG_MESSAGE("Transition map from location %d to %d", from + 1, to + 1);
    auto* map = new GameMap("", true);
    map->SetOwner(this);
    if (!map->RecordVisit(from, to))
        QV_LOG_ERROR("%s: the stage entry %s names no route of the town map", STAGE_RESOURCE, entry.c_str());
    m_keep_last_window = true;
    return map;
}

// The location and the panel first write into the profile in memory, and only then does the
// profile go to its file. Without a location the panel and the profile are still saved.
void GameLogic::SaveGame() {
    PlayerProfile* profile = GetCurrentPlayerProfile();
    if (m_level_ended || !profile)
        return;
    if (m_location)
        m_location->SaveStates();
    if (m_panel)
        m_panel->SaveToProfile();
    if (profile->Save()) {
        m_save_failure_shown = false;
        return;
    }
    QV_LOG_ERROR("the profile could not be saved");
    if (!m_save_failure_shown)
        ReportSaveFailure();
    m_save_failure_shown = true;
}

// The running dialog is dropped first, so it does not go on in the hint window over the menu. The
// save comes before the switch because OnLeave deletes the location.
void GameLogic::ExitToMenu() {
    if (HintWindow* hints = HintWindow::Current()) {
        hints->SetDialog(nullptr);
        hints->ShowPhrase();
    }
    SaveGame();
    m_owner.SwitchTo(m_menu_state);
    if (m_panel)
        m_panel->HideMaps();
}

// Nothing is saved or left yet: ExitToMenu runs when the fade calls back. The delegate is bound to
// this object, which has to exist until then.
void GameLogic::FadeToMenu() {
    auto* fade = new FadeWindow(cDelegatePtr(new cMethodDelegate<GameLogic>(this, &GameLogic::OnFadeCovered)),
                                "loading", "gui\\windows\\fade");
    fade->Show();
}

void GameLogic::OnFadeCovered(uintptr_t) {
    ExitToMenu();
}

// m_music_name keeps its value while the search music plays. UpdateISpy ends the state when the
// panel reports the search over, and restores the level's music.
void GameLogic::StartISpy() {
    SetCursor("clock");
    if (m_panel)
        m_panel->StartGetHintGame();
    m_state = STATE_ISPY;
    PlayMusic(m_ispy_music);
    SetCursor("cursor");
}

void GameLogic::PlayBetweenMusic() {
    PlayMusic(m_between_music);
}

// With no name recorded the music now playing is left alone.
void GameLogic::ResumeMusic(bool between) {
    if (between || m_music_name == COMICS_MUSIC)
        PlayMusic(m_between_music);
    else if (!m_music_name.empty())
        PlayMusic(FindLevelMusic(m_music_name));
}

// Levels sharing a music name get the resource of the first of them. An empty name finds the null
// entry of a level without music.
cSoundResource* GameLogic::FindLevelMusic(const std::string& name) const {
    for (size_t i = 0; i < m_levels.size() && i < m_level_music.size(); ++i)
        if (m_levels[i].m_music == name)
            return m_level_music[i];
    return nullptr;
}

// Null leaves the present music playing, so a level without its own music carries on with what was
// heard before.
void GameLogic::PlayMusic(cSoundResource* music) {
    if (!music)
        return;
    if (cSoundSystem* sound = cSoundSystem::Instance())
        sound->PlayMusic(music);
}

// The pointer is cleared after the deletion, so a repeated call is harmless; several steps call
// this without knowing whether a window is open.
void GameLogic::DeleteStageWindow() {
    delete m_stage_window;
    m_stage_window = nullptr;
}

void GameLogic::ClearStageQueue() {
    for (GUIFormWindow* window : m_stage_queue)
        delete window;
    m_stage_queue.clear();
}
