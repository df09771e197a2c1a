// HintCards: the panel's five hint buttons with their strokes and the two hint arrows, and the buttons and
// pictures that cards unlock: the map button, the lens ("get_hint") button, the amulet and the medallion
// halves. A click on a shown hint button spends a hint on a flight to the item search's target; a card
// flies to the element it unlocks, and its completion (kinds FLY_MAP to FLY_AMULET, registered here)
// records it in the current profile and shows the element. It is given the panel's form, the inventory
// (the item a hint points at) and the help (the journal's pointer and the pointer at the hint buttons).
#pragma once
#include "engine/core/maths/vector3.h"
#include "game/Sources/profile/gameprogress.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class cSoundResource;
class FlightList;
class GamePanelOwner;
class GUIFormWindow;
class GUIWindow;
class Inventory;
class JournalHelp;
class ParticleResource;

class HintCards {
public:
    static constexpr int HINT_BUTTONS = 5;
    static constexpr int MAX_HINTS = MAX_PROGRESS_HINTS;

    // Finds the buttons on the panel's form (the map button hidden), binds the hint buttons, takes the
    // sounds and sets the arrows going, transparent.
    HintCards(GUIFormWindow& form, FlightList& flights, const Inventory& inventory, JournalHelp& help);
    ~HintCards();
    HintCards(const HintCards&) = delete;
    HintCards& operator=(const HintCards&) = delete;

    // The game screen that holds the panel, or null.
    void SetOwner(GamePanelOwner* owner) { m_owner = owner; }

    // The map, lens, hint, amulet and medallion cards; false for another name.
    bool AddCard(const std::string& name, const cVector3& origin);
    // The amulet, the medallions and the map button shown as the profile holds them when shown is set,
    // else hidden; with lens the "get_hint" button too.
    void ShowUnlocked(bool shown, bool lens) const;
    // The first hints' buttons shown at once, without flights, and the map button as the profile holds it.
    void LoadFromProfile();

    // Hints: the count kept within 0..5 and the buttons shown for it.
    int GetHints() const;
    void SetHints(int hints);
    void UpdateHintButtons();
    // Completions: a hint card's flight adds a hint, a won hint's flight only shows its button.
    void AddHint(const ProgressEntry& record);
    void OnHintArrived(const ProgressEntry& record);
    // A hint button's click: a hint is spent on a flight to the first target of the item search.
    void OnHintButton(uintptr_t sender);
    // Points at the inventory item to use, when there is one (pulsing with the particles), and at the target.
    void ShowItemHint(const std::string& item, const cVector3& target, ParticleResource* particles);
    // The hint arrows for five seconds; single shows only the first.
    void ShowHintArrows(const cVector3& first, const cVector3& second, bool single);

    // The lens may be enabled: false from the start of an i-spy search until the game logic allows it.
    void AllowLens(bool allowed) { m_lens_allowed = allowed; }
    bool IsLensAllowed() const { return m_lens_allowed; }

    // The i-spy search: the buttons disabled and the strokes of up to two hidden ones shown as the reward
    // places, which are returned; at the end the buttons enabled again and the strokes hidden.
    std::vector<GUIWindow*> StartSearch();
    void EndSearch();

    // Frame: the lens is enabled while fewer than five hints are held, it is allowed and the journal's
    // pointer is not up (a search's layout would hide the journal button it waits for); the arrows fade in
    // and out.
    void UpdateLens();
    void UpdateArrows(float dt);

    const std::array<GUIWindow*, HINT_BUTTONS>& GetHintButtons() const { return m_hint_buttons; }
    const std::array<GUIWindow*, HINT_BUTTONS>& GetHintStrokes() const { return m_hint_strokes; }
    const std::array<GUIWindow*, 2>& GetHintArrows() const { return m_hint_arrows; }
    GUIWindow* GetMapButton() const { return m_map_button; }
    GUIWindow* GetLensButton() const { return m_lens_button; }
    const cSoundResource* GetSuccessSound() const { return m_sound_success; }
    const cSoundResource* GetMenuClickSound() const { return m_sound_menu_click; }

private:
    void RegisterCompletions();
    // The cards that fly to the amulet and the medallion halves, and the amulet given back to the lion.
    bool AddPanelCard(const std::string& name, const cVector3& origin);
    // The hint button of that index shown in full colour, with the success sound.
    void ShowHintButton(int32_t index);

    GUIFormWindow& m_form;
    FlightList& m_flights;
    const Inventory& m_inventory;
    JournalHelp& m_help;
    GamePanelOwner* m_owner = nullptr; // not owned
    std::array<GUIWindow*, HINT_BUTTONS> m_hint_buttons{};
    std::array<GUIWindow*, HINT_BUTTONS> m_hint_strokes{};
    std::array<GUIWindow*, 2> m_hint_arrows{};
    float m_arrow_timer = 0.0f;
    GUIWindow* m_map_button = nullptr;
    GUIWindow* m_lens_button = nullptr;
    bool m_lens_allowed = true;
    cSoundResource* m_sound_success = nullptr;    // one reference held
    cSoundResource* m_sound_menu_click = nullptr; // one reference held
};
