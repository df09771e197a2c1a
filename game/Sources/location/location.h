// Location: one scene of the game, a top-level location that the game shows as a level or a child
// location nested in another one (a close-up, a drawer). It owns the scene's objects, its compiled script
// with the interpreter's state, its hint dialogs, its child locations and a GUI window that holds them; it
// saves and restores its state in the current player profile.
#pragma once
#include "engine/core/maths/vector3.h"
#include "game/Sources/location/itemsearchresult.h"
#include "game/Sources/location/locationobjects.h"
#include "game/Sources/texts/locationtexts.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

class cSoundResource;
class GUIStatic;
class GUIWindow;
class HintDialog;
class LocationObject;
class LocationResource;
class MiniGame;
class SceneResource;
struct LocationState;
class ModelInstance;
struct ScriptNode;

class Location {
public:
    // How many locations the load of one level builds at most, its own included: close-ups that open
    // each other along many paths (each path builds its own copy) would otherwise grow without bound. The
    // content check holds the same bound.
    static constexpr std::size_t MAX_LEVEL_LOCATIONS = 256;

    // Constructs and loads the location, then restores it from the current profile when a state of it is
    // saved there. parent is null for a top-level location.
    Location(const std::string& folder, const std::string& name, Location* parent);
    // Drops its running hint dialog from the hint window, then deletes dialogs, objects, children and the
    // window, and releases the click sound, the scene and the script.
    virtual ~Location();
    Location(const Location&) = delete;
    Location& operator=(const Location&) = delete;

    // Shows or hides the location and its objects; the result is "wait" while active.
    void SetActive(bool active, bool modal);
    // Writes the state of this location and of its children into the current profile.
    void SaveStates();
    std::string GetResult() const { return m_result; }

    // The location's frame.
    void Update(float dt);
    // The frame while the hero speaks: the script and the cursor hold still, the scene's objects animate
    // and fade on, and the mini-game waited for holds its play until the phrases end.
    void UpdateWhileSpeaking(float dt);
    // Hides the tooltip of this location and of the close-up it waits for: nothing in the scene answers
    // the cursor while a window over it takes the screen.
    void HideTooltip();
    // Ends the location: the script back at its root, the level's aims cleared, the location hidden.
    std::string CmdEndLocation();
    // Shows a hint dialog of this location without waiting for it; an unknown name does nothing.
    void ShowHintDialog(const std::string& name);

    // Item search: what the player can do now, read from the whole script without changing anything.
    // Walks the children of node keyed by value below the click tag; touched, when given, is set at a
    // command that gives or takes something.
    void ItemSearch(ScriptNode* node, const std::string& value, const std::string& tag, ItemSearchResult& result,
                    bool include_hidden, bool* touched = nullptr);
    // The frame's search from the script root, which the cursor's lens answers.
    void RefreshSearch();
    const ItemSearchResult& GetSearch() const { return m_search; }
    bool IsCursorOverTargets() const;

    // Lookups.
    // The location a path's steps ("parent", child names) reach, and the object name after them; null
    // location when a step cannot be taken.
    Location* FindObjectByPath(const std::string& path, std::string& name);
    ScriptNode* GetRoot() const { return m_root; }
    // The model of the named object in the innermost waited location, or null.
    ModelInstance* FindObjectModel(const std::string& name);
    void ShowObjectNow(const std::string& name);
    LocationObject* FindObject(const std::string& name) const;
    Location* FindChild(const std::string& name) const;
    HintDialog* FindHintDialog(const std::string& name) const;
    MiniGame* FindGame(const std::string& name) const;
    // The location the hint searches: the child location waited for when there is one, else this one.
    Location& HintedLocation() { return m_wait_child ? *m_wait_child : *this; }
    const std::string& GetName() const { return m_name; }

    // Queries.
    bool IsActive() const { return m_active; }
    // Its load is complete: objects, script, children and their "onload" blocks.
    bool IsReady() const { return m_ready; }
    // No state of it was saved in the profile when it was built.
    bool IsFirstVisit() const { return m_first_visit; }
    // The player's input reaches the scene this frame: no hint dialog or mini-game has just opened, and
    // nothing waited for has just ended.
    bool IsInputOpen() const { return m_input_open; }
    // The level to follow this one: the last "showlocation" of a name that is no child, without its first
    // character; empty otherwise.
    const std::string& GetNextLocation() const { return m_next_location; }
    Location* GetWaitChild() const { return m_wait_child; }
    MiniGame* GetWaitGame() const { return m_wait_game; }
    // The window that holds its objects, its mini-games and its children's windows.
    GUIWindow* GetWindow() const { return m_window; }
    GUIStatic* GetTooltip() const { return m_tooltip; }
    // The scene's objects in scene order, and those the script names.
    const std::vector<std::unique_ptr<LocationObject>>& GetObjects() const { return m_objects.All(); }
    const std::vector<LocationObject*>& GetScriptObjects() const { return m_objects.Scripted(); }
    const std::map<std::string, std::unique_ptr<Location>>& GetChildren() const { return m_children; }
    // The sounds the "sound" command loaded by name, null for a name that has none.
    const std::map<std::string, cSoundResource*>& GetSounds() const { return m_sounds; }
    // The interpreter's place: the node whose children run next and the value that keys them.
    const ScriptNode* GetPosition() const { return m_position; }
    const std::string& GetValue() const { return m_value; }
    // The object of the last click that matched, the one a gain flies from.
    const std::string& GetLastClick() const { return m_last_click; }

private:
    // The command table's handlers call the commands below.
    friend struct ScriptCommandHandlers;
    // The item search's walk reads the script's objects and sets the last click while it walks below one.
    friend class ItemSearchWalk;
    // The tests' setup of what no operation sets: the mini-games, the one waited for, the last click.
    friend class LocationTestAccess;

    void RestoreState(const LocationState& state);
    // Fills a saved state from this location.
    void Capture(LocationState& state) const;

    // Interpreter.
    // Runs the children of node keyed by value; true when this frame's walk has stopped.
    bool Execute(ScriptNode* node, std::string value);
    // The current result of the command of node, the last to answer "wait".
    std::string CheckWait(ScriptNode* node);
    // The "onload" blocks of a location seen for the first time, with the restricted command set.
    void RunOnLoad();
    // Where the tooltip of that text starts for a cursor at x: at the cursor, or left of it near the right edge.
    float TooltipX(float cursor_x, const std::u16string& text) const;

    // Object commands.
    std::string CmdShow(ScriptNode* node, const std::string& answer);
    std::string CmdHide(ScriptNode* node, const std::string& answer);
    std::string CmdFlashShow(ScriptNode* node);
    std::string CmdFlashHide(ScriptNode* node);
    std::string CmdEnable(ScriptNode* node);
    std::string CmdDisable(ScriptNode* node);
    std::string CmdIsVisible(ScriptNode* node);
    std::string CmdIsEnable(ScriptNode* node);

    // The other commands the interpreter dispatches.
    std::string CmdClick(ScriptNode* node);
    std::string CmdShowLocation(ScriptNode* node, bool show, bool modal);
    std::string CmdHint(ScriptNode* node);
    std::string CmdGame(ScriptNode* node);
    std::string CmdOnLoad(ScriptNode* node);
    std::string CmdAddInventory(ScriptNode* node);
    std::string CmdDropInventory(ScriptNode* node);
    std::string CmdAddCard(ScriptNode* node);
    std::string CmdIsInInventory(ScriptNode* node);
    std::string CmdIsInJournal(ScriptNode* node);
    std::string CmdShowHelp(ScriptNode* node);
    std::string CmdHideHelp();
    std::string CmdSound(ScriptNode* node);

    // Appends the script object of that name to the list once, when it is shown and enabled or
    // include_hidden is set.
    void AddSearchEntry(std::vector<SearchEntry>& list, const std::string& name, const std::string& use_item,
                        bool include_hidden);
    // The GUI pick ray meets the box of an object named by an entry of the list.
    bool IsCursorOverAny(const std::vector<SearchEntry>& list) const;

    // The object of that name in the location the path names, or null with the error entry.
    LocationObject* FindPathObject(const ScriptNode& node, const std::string& path);
    static ScriptNode* FindNodeByIndex(ScriptNode* node, uint32_t index);
    // The script for error entries: its resource name and its file ("a pack entry" when it has none).
    std::string ScriptLabel() const;

    void Load();
    void LoadHintDialogs();
    // The start point of a gain: the centre of the last clicked object, else the cursor.
    cVector3 GainOrigin() const;
    // Builds the children the script names; one naming this location or an ancestor is refused, as it
    // would nest without end, and so is every one past the most a level builds.
    void LoadChildren();
    bool IsSelfOrAncestor(const std::string& name) const;
    // Every hint dialog of this location and its children that the hint window runs is dropped from it.
    void DropHintDialogs();
    // The command of a node by its type; false when the type is not known (or not allowed now).
    bool Dispatch(ScriptNode* node, std::string& result);
    // The object commands' walk over a node's parameters.
    template <typename Apply> void ForEachObject(ScriptNode* node, Apply apply);
    template <typename Test> std::string TestObjects(ScriptNode* node, Test test);
    bool IsCursorOutsideFrame() const;
    // An empty script root when the script cannot be loaded.
    std::unique_ptr<ScriptNode> m_empty_root;
    mutable bool m_frame_warned = false;
    // At a level's own location: the locations its load has built, itself included, and whether one
    // was refused for their number.
    std::size_t m_level_locations = 1;
    bool m_level_full = false;

    bool m_first_visit = false;
    HintDialog* m_wait_hint = nullptr; // owned by m_hint_dialogs of some location
    Location* m_wait_child = nullptr;  // owned by m_children
    MiniGame* m_wait_game = nullptr;   // owned through the window tree
    bool m_input_open = false;
    GUIWindow* m_window = nullptr; // owned through the window tree
    GUIStatic* m_tooltip = nullptr;
    bool m_ready = false;
    bool m_onload_mode = false;
    LocationResource* m_script = nullptr; // one reference held
    SceneResource* m_scene = nullptr;     // one reference held
    cSoundResource* m_click_sound = nullptr;
    Location* m_parent = nullptr;
    std::string m_folder;
    std::string m_name;
    LocationTextTable m_texts;
    LocationObjects m_objects;
    std::map<std::string, std::unique_ptr<HintDialog>> m_hint_dialogs;
    std::map<std::string, MiniGame*> m_games;        // windows under m_window
    std::map<std::string, cSoundResource*> m_sounds; // the "sound" command's, one reference each
    std::map<std::string, std::unique_ptr<Location>> m_children;
    ScriptNode* m_root = nullptr;
    ScriptNode* m_position = nullptr;
    std::string m_value;
    bool m_onload_ran = false;
    bool m_active = false;
    bool m_modal = false;
    std::string m_next_location;
    std::string m_result;
    std::string m_last_click;
    ItemSearchResult m_search;
};
