// GameProfile: the main menu's profile screen. A list of the players' profiles ("frame_" items, with an
// optional "scroll") in which a click makes a profile current, and buttons to create, rename and delete
// profiles and to go back. The profiles belong to the profile list; this window shows and drives it.
#pragma once

#include "gui/include/guidialog.h"

#include <optional>
#include <string>
#include <vector>

class cGameState;
class GUIMenuItem;
class ProfileList;

class GameProfile : public GUIDialog {
public:
    explicit GameProfile(cGameState* owner);
    ~GameProfile() override;

    // The dialog's show, then the list refilled.
    void Show() override;
    void Hide() override;
    // Asks for the new profile again once the name dialog and the boxes have gone.
    bool Update() override;

    // Shows the profiles from the start position the scroll (or the list's length) allows.
    void FillList();
    void OnScroll(uintptr_t sender);
    void OnItemClick(uintptr_t item);
    void OnNewProfile(uintptr_t sender);
    void OnNewProfileAccepted(uintptr_t dialog);
    void OnRenameProfile(uintptr_t sender);
    void OnRenameAccepted(uintptr_t dialog);
    void OnDeleteProfile(uintptr_t sender);
    void OnDeleteConfirmed(uintptr_t sender);
    void OnBack(uintptr_t sender);
    // The new-profile dialog that only a new profile or quitting leaves.
    void AskNewProfile(uintptr_t sender = 0);
    void OnNewProfileCancelled(uintptr_t sender);
    void OnQuitConfirmed(uintptr_t sender);

    // The profile shown by the item at index, from the start position FillList last used; null when none.
    std::optional<std::u16string> ProfileAt(size_t index) const;

    cGameState* m_owner = nullptr; // not owned
    std::vector<GUIWindow*> m_items;
    GUIWindow* m_scroll = nullptr;
    GUIWindow* m_new = nullptr;
    // Where the list starts: FillList's start position, which item clicks add to the item's index.
    int m_start = 0;

private:
    static ProfileList* List();
    // The profiles' names in the list's order.
    static std::vector<std::u16string> Names();
    bool m_filling = false;
    bool m_ask_profile = false;
};
