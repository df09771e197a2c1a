// JournalHelp: the panel's glue to the journal and the help: the journal window with its host and the
// journal button, the cards that go to the journal (a picture piece flies to its button), the help dialog
// of the game menu, and the tutorial pointers shown by the help popup that the game screen makes on first
// need. What keeps the script's "showhelp" waiting on this side: the journal's pointer or the journal open,
// and a popup that a click may close. It is given the panel's form, the inventory (the card models) and
// the portrait (the journal's news); the panel's maps answer for the pointers at them.
#pragma once
#include "game/Sources/profile/gameprogress.h"

#include <cstdint>
#include <memory>
#include <string>

class DiaryHost;
class DiaryWindow;
class FlightList;
class GamePanelOwner;
class GUIDialog;
class GUIFormWindow;
class HeroPortrait;
class Inventory;
class Location;
class ModelInstance;

// What the journal and the tutorial pointers ask of the panel's maps and its i-spy search.
class PanelMaps {
public:
    virtual ~PanelMaps() = default;
    // The journal opens over the travel map, which hides.
    virtual void HideTravelMap() = 0;
    // The model of the last reward place of a search under way, or null.
    virtual ModelInstance* GetRewardPlaceModel() const = 0;
    // The pointer at the map holds the location script until the map hides, the one at the lens until
    // the search ends.
    virtual void SetMapPointer() = 0;
    virtual void SetISpyMode(bool on) = 0;
};

class JournalHelp {
public:
    // Makes the journal and the help dialog, hidden, and binds the journal button and the dialog's OK.
    JournalHelp(GUIFormWindow& form, FlightList& flights, const Inventory& inventory, HeroPortrait& portrait);
    // The journal forgets its host; the windows go with the window tree.
    ~JournalHelp();
    JournalHelp(const JournalHelp&) = delete;
    JournalHelp& operator=(const JournalHelp&) = delete;

    // The game screen that holds the panel, or null.
    void SetOwner(GamePanelOwner* owner) { m_owner = owner; }
    // The panel's maps, or null.
    void SetMaps(PanelMaps* maps) { m_maps = maps; }

    // The journal.
    // The journal button's click: the journal opens with the input.
    void OnJournal(uintptr_t sender);
    // The journal off the screen (a shown one disappears).
    void HideJournal();
    // The journal is on the screen, neither hidden nor disappearing.
    bool IsJournalVisible() const;
    // A card recorded in the journal now (also the completion of a picture card's flight).
    void AddJournalCard(const ProgressEntry& record);
    // A card the panel's elements do not take: a picture piece left by a scene object flies to the journal
    // button; any other card, or one without a card model to fly, reaches the journal at once.
    void AddCard(const std::string& name, int32_t count, const ModelInstance* model);
    // "picture_" and an index among the journal's found pictures.
    bool IsFoundPicture(const std::string& name) const;
    // The journal rebuilds its pages from the profile.
    void LoadFromProfile();
    DiaryWindow* GetJournal() const { return m_journal; }
    DiaryHost& GetJournalHost() const { return *m_journal_host; }

    // The help.
    // Stores the help text in the profile and points at its target; off removes the pointer.
    void ShowTutorialPointer(const std::string& text, bool on, Location* location);
    // The journal's pointer or the journal open, or a popup shown that a click may close.
    bool IsBusy() const;
    // The tutorial pointer at the hint buttons was shown: from now on each hint click removes the pointer.
    bool HasHintPointer() const { return m_hint_pointer; }
    bool IsHelpPopupShown() const;
    // The journal's pointer waits for a click on the journal button.
    bool IsJournalPointerUp() const;
    // The popup answers a frame's input over the panel (an empty one, so that it may close).
    void PassInputToPopup();
    // Leaving the game takes the pointer off the screen; its text stays in the profile for the return.
    void HidePopup();
    // The game menu's "help" shows the help dialog; its OK hides it.
    void OnHelp(uintptr_t sender);
    void OnHelpOk(uintptr_t sender);
    GUIDialog* GetHelpDialog() const { return m_help_dialog; }

private:
    // The help popup, from the game screen when first needed, or null.
    GUIFormWindow* HelpPopup();
    // A picture card's flight from the object's model to the journal button; false without a card model.
    bool FlyPictureCard(const std::string& name, int32_t count, const ModelInstance* model);

    GUIFormWindow& m_form;
    FlightList& m_flights;
    const Inventory& m_inventory;
    GamePanelOwner* m_owner = nullptr; // not owned
    PanelMaps* m_maps = nullptr;       // not owned
    DiaryWindow* m_journal = nullptr;  // owned through the window tree
    std::unique_ptr<DiaryHost> m_journal_host;
    GUIDialog* m_help_dialog = nullptr;    // owned through the window tree
    GUIFormWindow* m_help_popup = nullptr; // owned through the window tree; made on first need
    int m_help_placement = 0;              // the placement the popup was last given
    bool m_hint_pointer = false;
};
