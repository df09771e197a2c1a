// GamePanel: the strip below every location while a game is played. One object for the process, created
// on first use, composed of its parts: the inventory and the item in the hand (Inventory), the flying items
// (FlightList), the hint buttons and the buttons that cards unlock (HintCards), the maps and the i-spy
// search (ISpyControl), the journal, the help and the tutorial pointers (JournalHelp) and the hero's portrait
// (HeroPortrait). The panel itself holds the form, the frame's order, the exit-button layouts of the
// mini-games and the i-spy search and the in-game menu; it is the panel every location asks (LocationPanel).
// Each part is given the form and the parts it uses; the panel passes the game screen that holds it on to
// them.
#pragma once
#include "engine/core/singleton.h"
#include "game/Sources/location/locationpanel.h"
#include "game/Sources/panel/flightlist.h"
#include "game/Sources/panel/gamepanelowner.h"
#include "game/Sources/panel/heroportrait.h"
#include "game/Sources/panel/hintcards.h"
#include "game/Sources/panel/inventory.h"
#include "game/Sources/panel/ispycontrol.h"
#include "game/Sources/panel/journalhelp.h"
#include "game/Sources/profile/gameprogress.h"
#include "gui/include/guiwindow.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ParticleResource;

class GamePanel : public LocationPanel, public ISpyPanel, public cSingletonBase {
public:
    static constexpr const char* FORM = "gui\\game_panel\\game_panel";
    static constexpr const char* MENU_FORM = "gui\\game_menu\\game_menu";
    static constexpr int SLOTS = Inventory::SLOTS;
    static constexpr int HINT_BUTTONS = HintCards::HINT_BUTTONS;
    static constexpr int MAX_HINTS = HintCards::MAX_HINTS;

    // The panel, created on first use; null when it cannot be allocated.
    static GamePanel* Instance();
    static GamePanel* CreateInstance();
    // The panel when it exists, without creating it.
    static GamePanel* Existing();
    // Makes the in-game menu on its form, a window the tree owns. The flow installs the options window's
    // creator before the panel is made; without one the menu is a plain form window.
    using GameMenuCreator = std::function<GUIFormWindow*(const std::string& form_name)>;
    static void SetGameMenuCreator(GameMenuCreator creator);

    GamePanel();
    ~GamePanel() override;

    // Frame.
    // Once per frame after the location; nothing while inactive.
    virtual void Update(float dt);
    virtual void Activate();
    virtual void Deactivate();
    // Shows or hides the form and what follows it.
    virtual void ShowPanel(bool show);
    // The owner also switches the travel map's music.
    void SetGameLogic(GamePanelOwner* owner);
    bool IsActive() const { return m_active; }

    // Profile.
    // The records of the flights under way into the profile's flights.
    virtual void SaveToProfile();
    // Rebuilds the inventory, the hint buttons and the map button from the current profile, then
    // delivers the flights that were under way at the save, once.
    virtual void LoadFromProfile();

    // Parts.
    Inventory& GetInventory() { return *m_inventory; }
    const Inventory& GetInventory() const { return *m_inventory; }
    HintCards& GetHintCards() { return *m_cards; }
    ISpyControl& GetISpyControl() { return *m_ispy; }
    JournalHelp& GetJournalHelp() { return *m_help; }
    HeroPortrait& GetPortrait() { return *m_portrait; }
    const FlightList& GetFlights() const { return m_flights; }
    // The panel's form, which holds every element the parts use, and its children by name.
    GUIFormWindow* GetForm() const { return m_form; }
    GUIWindow* Child(const std::string& name) const;
    void SetChildVisible(const std::string& name, bool visible) const;
    // The game screen that holds the panel, or null.
    GamePanelOwner* GetOwner() const { return m_game_logic; }

    // Inventory.
    void RemoveInventoryItem(const std::string& name, int32_t count) override;
    bool HasItem(const std::string& name, int32_t count) const override;
    // The cards of the panel: hints, the map, the lens, the amulet and medallions fly to their buttons; a
    // picture piece flies to the journal button; other cards go to the journal at once.
    void AddCard(const std::string& name, const cVector3& origin, int32_t count, const ModelInstance* model) override;
    virtual void ShowInventory(bool show);
    // Starts an item's flight to its slot; false (with an error entry) for an item that cannot have one.
    bool FlyItemToInventory(const std::string& name, const cVector3& origin, int32_t count, bool from_slot) override;

    // Hints (HintCards): the count kept within 0..5 and the buttons shown for it; the item hint of the game
    // logic's hint effect.
    void SetHints(int hints);
    void UpdateHintButtons();
    void ShowItemHint(const std::string& item, const cVector3& target, ParticleResource* particles);

    // Layouts and pointers.
    // Off: the normal layout; on: the mini-game layout, or the i-spy layout with ispy.
    void SetExitMode(bool on, const std::string& text_id, const cDelegatePtr& on_click, bool ispy) override;
    bool HitTestExitButton(const cVector3& point, bool button);
    // Stores the help text in the profile and points at its target; off removes the pointer.
    void ShowTutorialPointer(const std::string& text, bool on, Location* location) override;
    // The script's "showhelp" waits while this holds: a pointer still to follow, the journal open, or
    // the help popup open that a click may close.
    bool IsBusy() const override;
    // The travel map for the way between two zero-based location indexes; false without it.
    virtual bool ShowTravelMap(int from, int to);
    virtual void StartTravelAnimation();
    virtual bool IsTravelling() const;
    virtual void HideMaps();
    // The i-spy hint game; the small map is the hint map while it runs.
    virtual void StartGetHintGame();
    bool IsHintMapShown() const;
    // An i-spy search runs: the small map is the hint map, shown or waiting behind a search window.
    virtual bool IsISpyRunning() const;
    bool IsGameMenuOpen() const override;
    void AllowGetHint(bool allowed) { m_cards->AllowLens(allowed); }
    void PlayStage(const std::vector<std::string>& entries);

    // LocationPanel.
    std::string GetHandItem() const override { return m_inventory->GetHandItem(); }
    uint32_t GetHandCount() const override;
    void SetItemInHand(const std::string& name, uint32_t count) override;
    bool HasFlyingItems() const override { return !m_flights.Empty(); }
    bool IsCursorOverPanel() const override;
    bool IsJournalOrMapVisible() const override;

    // Buttons and menu entries.
    void OnGameMenu(uintptr_t sender);
    void OnExitToMenu(uintptr_t sender);
    void OnBackToGame(uintptr_t sender);
    void OnFullScreen(uintptr_t sender);
    // The application's focus handler while a search runs: losing the focus opens the game menu.
    void OnFocusChanged(uintptr_t active) override;
    GUIFormWindow* GetGameMenu() const { return m_game_menu; }

private:
    void BuildGameMenu();
    void CloseGameMenu();

    GamePanelOwner* m_game_logic = nullptr; // not owned
    GUIFormWindow* m_form = nullptr;        // owned through the window tree
    ModelInstance* m_panel_model = nullptr; // the hit area: the model of the form's "game_panel"
    GUIFormWindow* m_game_menu = nullptr;   // owned through the window tree
    bool m_active = true;
    // The puzzle layout's cap covers the slots; the slots stay covered until the press that may have
    // ended the layout is released.
    bool m_puzzle_layout = false;
    bool m_slots_covered = false;

    FlightList m_flights;
    std::unique_ptr<Inventory> m_inventory;
    std::unique_ptr<HintCards> m_cards;
    std::unique_ptr<ISpyControl> m_ispy;
    std::unique_ptr<JournalHelp> m_help;
    std::unique_ptr<HeroPortrait> m_portrait;
};
