/*
 * Builds a location from its scene, script, texts and saved state, and later saves it and takes it
 * apart. The constructor makes the window first, because Load attaches the scene, the mini-games
 * and the child locations to it; each child is a Location built in the same way, so one top-level
 * constructor builds the whole tree. Saved state is applied only after Load, since it refers to
 * objects, script nodes and children by name or index. SaveStates goes down the same tree and
 * keeps one profile record for each folder and name.
 */
#include "game/Sources/location/location.h"

#include "engine/core/log/logger.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/model/boundingbox.h"
#include "engine/model/modelinstance.h"
#include "engine/sound/soundresource.h"
#include "game/Sources/hints/hintdialog.h"
#include "game/Sources/hints/hintwindow.h"
#include "game/Sources/location/locationnames.h"
#include "game/Sources/location/locationobject.h"
#include "game/Sources/location/locationresource.h"
#include "game/Sources/profile/locationstate.h"
#include "game/Sources/profile/playerprofile.h"
#include "game/minigames/minigame.h"
#include "game/minigames/minigamefactory.h"
#include "gui/include/guicursor.h"
#include "gui/include/guistatic.h"
#include "gui/include/guisystem.h"
#include "gui/include/guiwindowmanager.h"
#include "gui/include/sceneresource.h"

#include <algorithm>

namespace {

constexpr const char* CLICK_SOUND = "audio\\game\\click";
constexpr int TOOLTIP_FONT_ID = 13;

// The dialogs every location has, each under its own key.
constexpr const char* SERVICE_DIALOGS[] = {"ispy_hint",  "ispy_hint1", "ispy_hint2", "diary_hint", "wrong_use1",
                                           "wrong_use2", "wrong_use3", "wrong_use4", "wrong_use5"};

// Lists the outermost window first: a window "desk" inside "room" inside "game_logic" gives
// "game_logic->room->desk".
std::string WindowChain(const GUIWindow* window) {
    std::string chain;
    for (; window; window = window->m_parent)
        chain = chain.empty() ? window->m_name : window->m_name + "->" + chain;
    return chain;
}

// Does nothing when there is no GUI or it has no cursor, so a location can be built and activated
// without them.
void SetCursor(const char* name) {
    if (GUISystem* gui = GUISystem::Existing())
        if (gui->m_cursor)
            gui->m_cursor->SetCursor(name);
}

// Without loaded texts the location gets an empty table, and its lookups simply find no phrases.
LocationTextTable TopLevelTexts(const std::string& name) {
    LocationTexts* texts = LocationTexts::Instance();
    return texts ? texts->m_root_table.GetChild(name) : LocationTextTable{};
}

} // namespace

Location::Location(const std::string& folder, const std::string& name, Location* parent)
    : m_parent(parent), m_folder(folder), m_name(name) {
    // Set before Load, which passes the table to the objects and reads the hint phrases from it. A
    // child takes its part of the parent's table.
    m_texts = parent ? parent->m_texts.GetChild(name) : TopLevelTexts(name);

    GUIWindow* parent_window = parent ? parent->m_window : GUIWindowManager::Instance()->GetWindow("game_logic");
    m_window = new GUIWindow(m_name, parent_window);
    m_window->SetVisible(false);
    QV_LOG_MESSAGE("Parent window: %s",
                   parent_window && parent_window->m_effective_visible ? "visible" : "not visible");
    QV_LOG_MESSAGE("%s", WindowChain(m_window).c_str());

    m_tooltip = new GUIStatic("location_tooltip", m_window);
    m_tooltip->SetProperty("font_id", std::to_string(TOOLTIP_FONT_ID));
    m_click_sound = cResourceManager::Instance()->GetSound(CLICK_SOUND);

    Load();

    // Assumed true until a record with the same name and folder turns up. A child settles this in
    // its own constructor, before the parent's Load calls RunOnLoad on it.
    m_first_visit = true;
    if (PlayerProfile* profile = GetCurrentPlayerProfile()) {
        for (const LocationState& state : profile->m_locations) {
            if (state.m_name == m_name && state.m_folder == m_folder) {
                RestoreState(state);
                m_first_visit = false;
                break;
            }
        }
    }
    m_onload_mode = false;
    QV_LOG_MESSAGE("Location loaded: %s\\%s", m_folder.c_str(), m_name.c_str());
}

// The order matters. The hint window must let go of the dialogs before they are deleted, and the
// children must go before m_window, because each child deletes its own window, which was created
// under this one. The script is released last, as m_root and m_position may point into it.
Location::~Location() {
    DropHintDialogs();
    m_hint_dialogs.clear();
    m_objects.Clear();
    m_children.clear();
    // Only forgets the pointers; the mini-games are windows and are deleted with m_window.
    m_games.clear();
    delete m_window; // with the tooltip, the mini-games and every remaining child window
    m_window = nullptr;
    ReleaseResourceRef(m_click_sound);
    for (const auto& [name, sound] : m_sounds)
        ReleaseResourceRef(sound);
    ReleaseResourceRef(m_scene);
    ReleaseResourceRef(m_script);
}

void Location::DropHintDialogs() {
    HintWindow* hints = HintWindow::Current();
    if (!hints)
        return;
    // Every dialog of this location is handed over, whether it is running or not. A child's
    // dialogs are dropped by the child's own destructor.
    for (const auto& [name, dialog] : m_hint_dialogs)
        hints->DropDialog(dialog.get());
}

std::string Location::ScriptLabel() const {
    std::string file = "a pack entry";
    if (m_script && !m_script->m_source.m_path.empty())
        file = m_script->m_source.m_path;
    return "script " + LocationResourceName(m_folder, m_name) + " (" + file + ")";
}

// A missing scene or script does not stop the load: the location then has no objects or no
// commands, but its window, service dialogs and root node still exist.
void Location::Load() {
    const std::string path = LocationResourceName(m_folder, m_name);
    m_scene = cResourceManager::Instance()->GetScene(path);
    if (m_scene) {
        m_scene->AddToWindow(m_window);
        // The scene stays hidden until SetActive shows it.
        m_scene->Hide();
        m_objects.Load(*m_scene, m_texts);
    }

    m_script = cResourceManager::Instance()->GetLocation(path);
    if (m_script && m_script->GetRoot()) {
        m_root = m_script->GetRoot();
    } else {
        // Without a script the location stands on an empty root and answers nothing.
        QV_LOG_ERROR("script %s not found", path.c_str());
        // Gives m_root a node to point at, so that code walking the script from it needs no null
        // test.
        m_empty_root = std::make_unique<ScriptNode>();
        m_root = m_empty_root.get();
    }
    // The interpreter starts at the root with an empty value; RestoreState may move it later.
    m_position = m_root;
    m_value.clear();

    if (m_script)
        for (const std::string& name : m_script->GetGameNames()) {
            // An unknown name is reported but is still passed to CreateMiniGame, and its result is
            // stored under that name.
            if (!IsMiniGameName(name))
                QV_LOG_ERROR("%s: game %s names no puzzle or document of the game", ScriptLabel().c_str(),
                             name.c_str());
            m_games[name] = CreateMiniGame(name, m_window);
        }
    LoadHintDialogs();
    // Chooses among the objects loaded above, so it has to come after m_objects.Load.
    if (m_script)
        m_objects.SelectScripted(m_script->GetObjectNames());
    LoadChildren();
    // Runs once all children are built, so no child's blocks run while its siblings are still
    // missing. Grandchildren have had their turn by then, in the child's own Load.
    for (auto& [name, child] : m_children)
        child->RunOnLoad();
    m_ready = true;
}

// A name without phrases still gets a dialog with an empty list, so FindHintDialog finds it.
// Adding a name twice replaces the earlier dialog, so a service dialog takes the place of a script
// hint with the same name.
void Location::LoadHintDialogs() {
    auto add = [this](const std::string& name, const std::string& key) {
        const auto found = m_texts.m_phrases.find(key);
        const std::vector<Phrase> phrases = found != m_texts.m_phrases.end() ? found->second : std::vector<Phrase>{};
        m_hint_dialogs[name] = std::make_unique<HintDialog>(phrases);
    };
    if (m_script)
        for (const std::string& name : m_script->GetHintNames())
            add(name, name);
    // Made only when the texts have it, so a lookup of "picture_hint" returns null in a location
    // without one.
    if (m_texts.m_phrases.count("picture_hint"))
        add("picture_hint", "picture_hint");
    add("service_no_hint", "no_hint_text");
    for (const char* name : SERVICE_DIALOGS)
        add(name, name);
}

// Recursive through the Location constructor: a child loads its own children before the next
// sibling is begun. The ancestor test stops endless nesting, and the count on the top location
// limits the whole tree.
void Location::LoadChildren() {
    if (!m_script)
        return;
    for (const std::string& name : m_script->GetLocationNames()) {
        if (name.empty() || IsTravelName(name))
            continue;
        // If "room" opens "desk" and the script of "desk" names "room", the second "room" is
        // refused. The same name under two separate branches passes and is built twice.
        if (IsSelfOrAncestor(name)) {
            QV_LOG_ERROR("script levels\\%s\\%s opens %s, a location that holds it", m_folder.c_str(), m_name.c_str(),
                         name.c_str());
            continue;
        }
        // The count and the full flag are kept on the topmost location, so all branches of the
        // level share one limit.
        Location* level = this;
        while (level->m_parent)
            level = level->m_parent;
        // The count starts at 1 for the level itself, so a limit of 256 leaves room for 255
        // locations below it.
        if (level->m_level_locations >= MAX_LEVEL_LOCATIONS) {
            if (!level->m_level_full)
                QV_LOG_ERROR("%s opens %s: the level holds %zu locations already, the most it builds (its "
                             "close-ups open each other along too many paths)",
                             ScriptLabel().c_str(), name.c_str(), level->m_level_locations);
            // Set after the first refusal so that the error is logged once for the level, not for
            // every further name.
            level->m_level_full = true;
            continue;
        }
        // Counted before the child is built, because its constructor loads its own children and
        // they test this same number.
        ++level->m_level_locations;
        auto child = std::make_unique<Location>(m_folder, name, this);
        // A child that its saved state made active is open, so this location goes on waiting for
        // it.
        if (child->m_active)
            m_wait_child = child.get();
        m_children[name] = std::move(child);
    }
}

// Comparing names is enough, since children are always built with their parent's folder.
bool Location::IsSelfOrAncestor(const std::string& name) const {
    for (const Location* location = this; location; location = location->m_parent)
        if (location->m_name == name)
            return true;
    return false;
}

// Child locations are not switched here; their windows lie under m_window. The cursor returns to
// its plain shape both on showing and on hiding, so a hover shape does not stay behind.
void Location::SetActive(bool active, bool modal) {
    SetCursor("cursor");
    m_result = active ? "wait" : "";
    m_active = active;
    m_window->SetVisible(active);
    m_modal = modal;
    for (const auto& [name, object] : m_objects.ByName())
        object->SetVisible(active);
}

// The records form one flat list in the profile: a child writes its own entry beside its parent's.
// Without a current profile nothing is saved.
void Location::SaveStates() {
    PlayerProfile* profile = GetCurrentPlayerProfile();
    if (!profile)
        return;
    LocationState* state = nullptr;
    for (LocationState& saved : profile->m_locations) {
        if (saved.m_name == m_name && saved.m_folder == m_folder) {
            state = &saved;
            break;
        }
    }
    if (!state) {
        LocationState fresh;
        fresh.m_name = m_name;
        fresh.m_folder = m_folder;
        profile->m_locations.push_back(std::move(fresh));
        state = &profile->m_locations.back();
    }
    // Must come before the children save: they may append to the same vector, which can move its
    // elements and leave state pointing at freed memory.
    Capture(*state);
    for (const auto& [name, child] : m_children)
        child->SaveStates();
}

void Location::Capture(LocationState& state) const {
    state.m_objects.clear();
    for (const auto& [name, object] : m_objects.ByName()) {
        ObjectState saved;
        object->SaveState(saved);
        state.m_objects.push_back(std::move(saved));
    }
    // The position is stored as the node's index, since a pointer would mean nothing in another
    // run; 0 stands for no position.
    state.m_script_node = m_position ? m_position->m_index : 0;
    state.m_script_value = m_value;
    state.m_active = m_active;
    state.m_modal = m_modal;
}

// Saved objects that the scene no longer has are skipped, and objects without a record keep the
// state they were loaded with.
void Location::RestoreState(const LocationState& state) {
    for (const ObjectState& saved : state.m_objects)
        if (LocationObject* object = FindObject(saved.m_name))
            object->RestoreState(saved);

    ScriptNode* node = FindNodeByIndex(m_root, state.m_script_node);
    // An index that matches no node of the script falls back to the root, so the position is not
    // null.
    m_position = node ? node : m_root;

    if (!state.m_children.empty()) {
        if (Location* child = FindChild(state.m_open_child)) {
            const auto saved = state.m_children.find(state.m_open_child);
            if (saved != state.m_children.end())
                child->RestoreState(saved->second);
            // The open child is shown as modal and waited for even when it has no record of its
            // own in the map.
            child->SetActive(true, true);
            m_wait_child = child;
        }
    }
    if (!state.m_hint_dialog.empty()) {
        if (HintDialog* dialog = FindHintDialog(state.m_hint_dialog)) {
            // The dialog is started again through Start, and the location waits for it as before.
            dialog->Start();
            m_wait_hint = dialog;
        }
    }
    m_value = state.m_script_value;
    // Comes last, because it sets the visibility of all objects and should act on the restored
    // ones.
    SetActive(state.m_active, state.m_modal);
}

LocationObject* Location::FindObject(const std::string& name) const {
    return m_objects.Find(name);
}

// Looks among direct children only; a location nested deeper has to be asked for through its own
// parent.
Location* Location::FindChild(const std::string& name) const {
    const auto found = m_children.find(name);
    return found != m_children.end() ? found->second.get() : nullptr;
}

HintDialog* Location::FindHintDialog(const std::string& name) const {
    const auto found = m_hint_dialogs.find(name);
    return found != m_hint_dialogs.end() ? found->second.get() : nullptr;
}

MiniGame* Location::FindGame(const std::string& name) const {
    const auto found = m_games.find(name);
    return found != m_games.end() ? found->second : nullptr;
}

// Searches depth first, testing a node before its children, and returns the first match or null.
// The cost grows with the size of the script, which suits a lookup made on restore.
ScriptNode* Location::FindNodeByIndex(ScriptNode* node, uint32_t index) {
    if (!node)
        return nullptr;
    if (node->m_index == index)
        return node;
    for (ScriptNode* child : node->m_children)
        if (ScriptNode* found = FindNodeByIndex(child, index))
            return found;
    return nullptr;
}

// An inactive location returns at once, so nothing below it is updated either. Otherwise the call
// passes down the chain of waited children, and each active location on it moves its own objects.
void Location::UpdateWhileSpeaking(float dt) {
    if (!m_active)
        return;
    // A ray that meets nothing: no object is hovered or clicked.
    const Ray nowhere{cVector3(-1e9f, -1e9f, -1e9f), cVector3()};
    for (const std::unique_ptr<LocationObject>& object : m_objects.All())
        object->Update(dt, nowhere, false);
    if (m_wait_child)
        m_wait_child->UpdateWhileSpeaking(dt);
    if (m_wait_game)
        m_wait_game->UpdateHintPause();
}
