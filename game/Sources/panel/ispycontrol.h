// ISpyControl: the panel's side of the maps and of the i-spy search. It owns the travel map and the small
// map (the hint map of a search), starts a search from the lens button, runs its clock with the penalty of
// a run of misclicks, shows the reward places and blinks the second one, shows the search windows the hint
// map chooses, asks before leaving and gives the panel back when the hint map closes. It holds the search's
// clock and counters, and is the host that the map and the search windows read them from. It is given the
// panel's form, the hint buttons, the inventory and the help, and answers the help for the pointers at the
// maps.
#pragma once
#include "engine/core/delegate.h"
#include "game/Sources/map/ispyhost.h"
#include "game/Sources/map/ispysearch.h"
#include "game/Sources/panel/journalhelp.h"

#include <cstdint>
#include <string>
#include <vector>

class cSoundResource;
class cXmlNode;
class GameMap;
class GameMapOwner;
class GamePanelOwner;
class GetHintGame;
class GUIFormWindow;
class GUIWindow;
class HintCards;
class FlightList;
class Inventory;

// What the i-spy control asks of the panel that holds it.
class ISpyPanel {
public:
    virtual ~ISpyPanel() = default;
    // Off: the normal layout; on: the mini-game layout, or the i-spy layout with ispy.
    virtual void SetExitMode(bool on, const std::string& text_id, const cDelegatePtr& on_click, bool ispy) = 0;
    // The search's clock holds while the game menu is open.
    virtual bool IsGameMenuOpen() const = 0;
    // The application's focus handler while a search runs.
    virtual void OnFocusChanged(uintptr_t active) = 0;
};

class ISpyControl : public ISpyHost, public PanelMaps {
public:
    static constexpr const char* DATA = "game_data\\ispy";

    // The search times of the i-spy document (attributes "2hints" and "1hints" of its element "time", or
    // "two_hints" and "one_hint", the same as XML names), 300 s for a missing one.
    static void ReadTimes(const cXmlNode& root, float& two_hints, float& one_hint);

    // Makes the two maps, reads the search's times, takes the sounds and installs itself as the search's
    // host.
    ISpyControl(GUIFormWindow& form, ISpyPanel& panel, HintCards& cards, Inventory& inventory, JournalHelp& help,
                const FlightList& flights);
    // The host uninstalled, the warning stopped, the sounds released; the maps go with the window tree.
    ~ISpyControl() override;
    ISpyControl(const ISpyControl&) = delete;
    ISpyControl& operator=(const ISpyControl&) = delete;

    // The game screen that holds the panel, or null.
    void SetOwner(GamePanelOwner* owner) { m_owner = owner; }

    // Maps.
    // Whose music the travel map switches, or null.
    void SetMapOwner(GameMapOwner* owner);
    // The travel map for the way between two zero-based location indexes; false without it.
    bool ShowTravelMap(int from, int to);
    void StartTravelAnimation();
    bool IsTravelling() const;
    // Both maps off the screen, the travel map alone when it is shown.
    void HideMaps();
    void HideTravelMap() override;
    // A map is on the screen, neither hidden nor disappearing.
    bool IsMapVisible() const;
    // The map button's click: the small map shows the current location.
    void OnMap(uintptr_t sender);

    // The search.
    // The lens button's click: the game logic starts the search, unless something is still flying.
    void OnGetHint(uintptr_t sender);
    // The hint map offers its searches; the panel takes the i-spy layout.
    void StartSearch();
    // A search window for the form name, hidden; null when it cannot be made.
    GetHintGame* CreateGetHintGame(const std::string& name) override;
    // Shows the chosen search window; null: the hint map has closed and the panel is given back.
    void EndGetHintGame(GetHintGame* game) override;
    // Ends the search from a search window (the time is up or the reward paid), with the failure sound.
    void ExitGetHintGame(GetHintGame* game) override;
    // The leave button asks first; the yes answer ends the search.
    void OnExitGetHint(uintptr_t sender);
    void OnExitConfirmed(uintptr_t sender);
    // A run of misclicks in a search window costs time, with the warning sound.
    void OnReduceTimer(uintptr_t sender);
    // Back to the hint map, from "map_true" or a search window that closed.
    void OnMapTrue(uintptr_t sender);
    void ShowMisclickEffect(float x, float y) override;
    bool IsHintMapShown() const override;
    bool IsRunning() const;
    // A search left for the menu ends: the small map closes, the maps hide and nothing holds the script.
    void LoadFromProfile();

    // What the map and the search windows read and report (ISpyHost).
    const ISpySearch& GetSearch() const override { return m_search; }
    void OnItemFound() override { m_search.CountFind(); }
    void OnSearchWon() override { m_search.MarkWon(); }
    void ShowTutorialPointer(const std::string& text) override;
    void ShowReminderPointer() override;
    void ShowLocationHint(const std::string& name) override;
    bool IsHelpShown() const override;

    // Frame: the misclick effect goes once its animation has played; the search's clock runs while the
    // hint map runs a search.
    void UpdateMisclickEffect();
    void UpdateClock(float dt);

    // What holds the location script's "showhelp": the search (the i-spy mode) or the map's tutorial pointer.
    void SetISpyMode(bool on) override { m_ispy_mode = on; }
    bool IsISpyMode() const { return m_ispy_mode; }
    void SetMapPointer() override;
    bool IsBusy() const;
    // A map was just opened; the hint map owes the hero's phrase.
    void SetMapOpened(bool opened) { m_map_opened = opened; }
    bool IsMapOpened() const { return m_map_opened; }

    GameMap* GetTravelMap() const { return m_travel_map; }
    GameMap* GetSmallMap() const { return m_small_map; }
    GetHintGame* GetCurrentSearch() const { return m_current_search; }
    float GetOneHintTime() const { return m_time_one_hint; }
    // The hint strokes shown where the search's hints will land; the last one may blink.
    const std::vector<GUIWindow*>& GetRewardSlots() const { return m_reward_slots; }
    ModelInstance* GetRewardPlaceModel() const override;
    GUIWindow* GetMisclickEffect() const { return m_misclick_effect; }
    const cSoundResource* GetClickSound() const { return m_sound_click; }

private:
    void StopWarning() const;

    GUIFormWindow& m_form;
    ISpyPanel& m_panel;
    HintCards& m_cards;
    Inventory& m_inventory;
    JournalHelp& m_help;
    const FlightList& m_flights;
    GamePanelOwner* m_owner = nullptr;       // not owned
    GameMap* m_travel_map = nullptr;         // owned through the window tree
    GameMap* m_small_map = nullptr;          // owned through the window tree
    GetHintGame* m_current_search = nullptr; // owned by the small map
    ISpySearch m_search;
    float m_time_two_hints = 300.0f;
    float m_time_one_hint = 300.0f;
    std::vector<GUIWindow*> m_reward_slots;
    bool m_slot_blink = true;
    bool m_map_opened = false;
    bool m_ispy_mode = false;
    GUIWindow* m_misclick_effect = nullptr;
    cSoundResource* m_sound_less_time = nullptr; // one reference held
    cSoundResource* m_sound_click = nullptr;     // one reference held
};
