/*
 * Shows the player profiles as rows of a form and lets the player pick, create, rename and delete
 * them. FillList maps the names to the rows from m_start on, and ProfileAt uses the same offset to
 * turn a clicked row back into a name. Creating, renaming and deleting first open a dialog; its
 * answer arrives later in a separate handler, which fetches the profile list and the current
 * profile anew. An empty list leads to AskNewProfile, which repeats until there is a profile or
 * the player agrees to quit.
 */
#include "game/menus/gameprofile.h"

#include "engine/core/resources/resourcemanager.h"
#include "engine/core/textconv.h"
#include "game/Sources/profile/playerprofile.h"
#include "game/Sources/profile/profilelist.h"
#include "game/Sources/profile/profilesystem.h"
#include "game/menus/dialogtexts.h"
#include "game/menus/gameentername.h"
#include "game/menus/messagebox.h"
#include "gui/include/guieditbox.h"
#include "gui/include/guievents.h"
#include "gui/include/guiformresource.h"
#include "gui/include/guisystem.h"
#include "gui/include/guitexttable.h"
#include "gui/sources/application.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Without a GUI system or a text table the result is an empty text, not an error.
std::u16string Text(const char* id) {
    GUISystem* gui = GUISystem::Instance();
    return gui && gui->m_text_table ? gui->m_text_table->GetText(id) : std::u16string();
}

std::u16string Joined(std::initializer_list<const char*> ids) {
    std::u16string text;
    for (const char* id : ids) {
        // A space goes before each text but the first, so "A" and "B" give "A B". A later text
        // gets its space even when those before it were empty.
        if (!text.empty() || id != *ids.begin())
            text += u" ";
        text += Text(id);
    }
    return text;
}

void ShowNameConflict() {
    OkMessageBox::Show(
        Text("PROFILE_NAME_CONFLICT_TITLE"),
        Joined({"PROFILE_NAME_CONFLICT_TEXT_0", "PROFILE_NAME_CONFLICT_TEXT_1", "PROFILE_NAME_CONFLICT_TEXT_2"}));
}

// A change the profile list could not make on the disk: the list keeps what it had.
void ShowProfileError() {
    OkMessageBox::Show(Text("PROFILE_ERROR_TITLE"), Text("PROFILE_ERROR_TEXT"));
}

template <class T> cDelegatePtr Bind(T* target, void (T::*method)(uintptr_t)) {
    return cDelegatePtr(new cMethodDelegate<T>(target, method));
}

} // namespace

GameProfile::GameProfile(cGameState* owner) : GUIDialog("GameProfile"), m_owner(owner) {
    cGUIFormResource* form = cResourceManager::Instance()->GetForm("gui\\windows\\users_menu");
    AttachForm(form);
    ReleaseResourceRef(form);
    BindChildEvent(this, "scroll", GUI_EVENT_CHANGE, this, &GameProfile::OnScroll);
    BindChildEvent(this, "new", GUI_EVENT_CLICK, this, &GameProfile::OnNewProfile);
    BindChildEvent(this, "rename", GUI_EVENT_CLICK, this, &GameProfile::OnRenameProfile);
    BindChildEvent(this, "delete", GUI_EVENT_CLICK, this, &GameProfile::OnDeleteProfile);
    BindChildEvent(this, "back_to_game", GUI_EVENT_CLICK, this, &GameProfile::OnBack);
    m_new = FindChild("new");
    m_scroll = FindChild("scroll");
    // The rows are the direct children whose names begin with "frame_"; the form alone decides how
    // many there are.
    for (GUIWindow* child : m_children)
        if (child->m_name.rfind("frame_", 0) == 0)
            m_items.push_back(child);
    // The position in m_items is the row index used for filling and for clicks. Names are compared
    // as text, so "frame_10" would sort before "frame_2": numbered rows need the same count of
    // digits.
    std::sort(m_items.begin(), m_items.end(),
              [](const GUIWindow* a, const GUIWindow* b) { return a->m_name < b->m_name; });
    for (GUIWindow* item : m_items)
        if (item->m_events.count(GUI_EVENT_CLICK))
            item->SetEventHandler(GUI_EVENT_CLICK, Bind(this, &GameProfile::OnItemClick));
}

GameProfile::~GameProfile() = default;

void GameProfile::Show() {
    GUIDialog::Show();
    FillList();
}

void GameProfile::Hide() {
    GUIDialog::Hide();
}

ProfileList* GameProfile::List() {
    ProfileSystem* system = ProfileSystem::Instance();
    return system ? system->GetProfileList() : nullptr;
}

std::vector<std::u16string> GameProfile::Names() {
    std::vector<std::u16string> names;
    if (ProfileList* list = List())
        for (const auto& [name, profile] : list->m_profiles)
            names.push_back(name);
    return names;
}

std::optional<std::u16string> GameProfile::ProfileAt(size_t index) const {
    const std::vector<std::u16string> names = Names();
    // With m_start 3, row 2 is names[5], the sixth profile. A row past the last name gives no
    // value, so a click on a blank row selects nothing.
    const size_t position = static_cast<size_t>(m_start) + index;
    if (position >= names.size())
        return std::nullopt;
    return names[position];
}

// Has to run after each change to the list, as the rows hold copies of the names. Without a
// current profile the name compared with is empty.
void GameProfile::FillList() {
    const std::vector<std::u16string> names = Names();
    ProfileList* list = List();
    const std::u16string current = list && list->m_current ? list->m_current->m_name : std::u16string();
    const int count = static_cast<int>(names.size());
    const int items = static_cast<int>(m_items.size());
    // The most the list can be moved: never below the first profile when it is shorter than its page.
    const int last_start = std::max(0, count - items);
    if (m_scroll && !m_filling) {
        const auto found = std::find(names.begin(), names.end(), current);
        const int position = found == names.end() ? 0 : static_cast<int>(found - names.begin());
        // The scroll's change runs this again; that nested run only fills.
        m_filling = true;
        m_scroll->SetProperty("min", "0");
        m_scroll->SetProperty("max", std::to_string(last_start));
        // With 12 profiles, 5 rows and the current one at position 9, last_start is 7 and so is
        // the scroll: the rows show positions 7 to 11, the current one in the third. At position 4
        // the current profile would be in the first row.
        m_scroll->SetProperty("cur", std::to_string(std::min(position, last_start)));
        m_filling = false;
    } else if (!m_scroll) {
        // Without a scroll the rows are all the room there is: a new profile can be made only
        // while one is free, and rows without a profile are disabled.
        if (m_new)
            m_new->SetEnabled(count < items);
        for (int i = 0; i < items; ++i) {
            m_items[i]->SetEnabled(i < count);
            if (i >= count)
                m_items[i]->SetProperty("text", "");
        }
    }
    m_start = 0;
    if (m_scroll) {
        // With fewer profiles than rows the list starts at 0 and the scroll is hidden. Otherwise
        // its text is read back and kept between 0 and last_start, so no row points before the
        // first name and the page stays full.
        if (count < items) {
            m_scroll->SetVisible(false);
        } else {
            m_scroll->SetVisible(true);
            m_start = std::clamp(std::atoi(m_scroll->GetProperty("cur").c_str()), 0, last_start);
        }
    }
    for (int i = 0; i < items; ++i) {
        const int position = m_start + i;
        if (position >= count) {
            SetWindowText(m_items[i], u"");
            continue;
        }
        // The reordered text is for display alone; the comparison for the selection below uses the
        // stored name.
        SetWindowName(m_items[i], u"", ReverseRightToLeftRuns(names[position]));
        m_items[i]->SetProperty("menu_select", names[position] == current ? "true" : "false");
    }
}

void GameProfile::OnScroll(uintptr_t) {
    FillList();
}

void GameProfile::OnItemClick(uintptr_t item) {
    // The sender is the clicked window; its place among the rows gives the index for ProfileAt.
    const auto found = std::find(m_items.begin(), m_items.end(), reinterpret_cast<GUIWindow*>(item));
    if (found == m_items.end())
        return;
    const std::optional<std::u16string> name = ProfileAt(static_cast<size_t>(found - m_items.begin()));
    ProfileList* list = List();
    if (name && list)
        list->SetCurrentProfile(*name);
}

void GameProfile::OnNewProfile(uintptr_t) {
    // The cancel delegate is empty, as backing out is harmless here: unlike in AskNewProfile, the
    // player asked for the dialog.
    GameEnterName::Show(Text("NEW_PROFILE_TITLE"), Text("ENTER_YOUR_NAME"), u"",
                        Bind(this, &GameProfile::OnNewProfileAccepted), cDelegatePtr());
}

void GameProfile::OnNewProfileAccepted(uintptr_t dialog) {
    ProfileList* list = List();
    if (!list)
        return;
    const std::u16string name = GameEnterName::TypedName(reinterpret_cast<GUIWindow*>(dialog));
    // A name already taken is looked up first: that profile becomes the current one and the
    // conflict is reported. When the name is refused and there is still no profile, the question
    // is put again.
    if (list->FindProfile(name)) {
        list->SetCurrentProfile(name);
        ShowNameConflict();
    } else if (list->AddProfile(name)) {
        list->SetCurrentProfile(name);
    } else {
        ReportRefusedName(*list, name);
        if (list->m_profiles.empty())
            AskNewProfile();
    }
    FillList();
}

void GameProfile::OnRenameProfile(uintptr_t) {
    ProfileList* list = List();
    if (!list || !list->m_current)
        return;
    GameEnterName::Show(Text("RENAME_PROFILE_TITLE"), Text("ENTER_YOUR_NAME"), list->m_current->m_name,
                        Bind(this, &GameProfile::OnRenameAccepted), cDelegatePtr());
}

void GameProfile::OnRenameAccepted(uintptr_t dialog) {
    ProfileList* list = List();
    if (!list || !list->m_current)
        return;
    // A copy, because the old name is needed after RenameProfile, which may change the profile's
    // own one.
    const std::u16string old_name = list->m_current->m_name;
    const std::u16string new_name = GameEnterName::TypedName(reinterpret_cast<GUIWindow*>(dialog));
    if (new_name == old_name)
        return;
    // A failed rename is sorted by its cause: if the new name exists or the old one is gone, it is
    // a conflict of names; otherwise the change itself failed and the error box is shown.
    if (list->RenameProfile(new_name, old_name))
        FillList();
    else if (list->FindProfile(new_name) || !list->FindProfile(old_name))
        ShowNameConflict();
    else
        ShowProfileError();
}

void GameProfile::OnDeleteProfile(uintptr_t) {
    ProfileList* list = List();
    if (!list || !list->m_current)
        return;
    const std::u16string question = Joined({"DELETE_PROFILE_TEXT_0", "DELETE_PROFILE_TEXT_1"}) + u" ";
    const std::u16string& name = list->m_current->m_name;
    const std::u16string ending = u"\"" + Text("DELETE_PROFILE_TEXT_3");
    // Must be read before Show, after which a box of this question's own would count as open too.
    // If one was open already, its text belongs to another question and is not replaced below.
    const bool open = IsMessageBoxOpen();
    YesNoMessageBox::Show(Text("DELETE_PROFILE_TITLE"), question + u"\"" + name + ending,
                          Bind(this, &GameProfile::OnDeleteConfirmed), cDelegatePtr());
    // The quoted name is one word to the box's lines: cut to one line, it never drops out of the question.
    YesNoMessageBox* box = YesNoMessageBox::Existing();
    std::vector<const GUIFont*> fonts;
    // The box has to exist before its line can be measured, so the question is first shown with
    // the full name and then filled again with the cut one. Without fonts to measure with, the
    // full text stays.
    const float width = box && !open ? TextBoxWidth(box->FindChild("main_text_0"), fonts) : 0.0f;
    if (!fonts.empty())
        FillDialogTexts(box, Text("DELETE_PROFILE_TITLE"), question + CutToWidth(u"\"", name, ending, width, fonts));
}

void GameProfile::OnDeleteConfirmed(uintptr_t) {
    ProfileList* list = List();
    if (!list || !list->m_current)
        return;
    // A failure is reported, and the rows are filled again either way. Deleting the last profile
    // goes straight on to asking for a new one.
    if (!list->DeleteProfile(list->m_current->m_name))
        ShowProfileError();
    FillList();
    if (list->m_profiles.empty())
        AskNewProfile();
}

void GameProfile::OnBack(uintptr_t) {
    m_next_state = m_owner;
}

bool GameProfile::Update() {
    const ProfileList* list = List();
    // Tries a postponed question again in each update. The list is checked anew, so nothing is
    // asked if a profile has appeared meanwhile.
    if (m_ask_profile && m_effective_visible && !IsMessageBoxOpen() && list && list->m_profiles.empty())
        AskNewProfile();
    return GUIDialog::Update();
}

void GameProfile::AskNewProfile(uintptr_t) {
    const GameEnterName* dialog = GameEnterName::Existing();
    // Still on the screen (closing after an answer): asked again once it and any box have gone.
    m_ask_profile = dialog && dialog->m_effective_visible;
    if (m_ask_profile)
        return;
    GameEnterName::Show(Text("NEW_PROFILE_TITLE"), Text("ENTER_YOUR_NAME"), u"",
                        Bind(this, &GameProfile::OnNewProfileAccepted),
                        Bind(this, &GameProfile::OnNewProfileCancelled));
}

void GameProfile::OnNewProfileCancelled(uintptr_t) {
    // Refusing to quit leads back to AskNewProfile, so cancelling the name does not leave the
    // player with an empty list.
    YesNoMessageBox::Show(Text("EXIT_TITLE"), Joined({"EXIT_TEXT_0", "EXIT_TEXT_1", "EXIT_TEXT_2"}),
                          Bind(this, &GameProfile::OnQuitConfirmed), Bind(this, &GameProfile::AskNewProfile));
}

void GameProfile::OnQuitConfirmed(uintptr_t) {
    if (cApplication* app = cApplication::Instance())
        app->m_quit = true;
}
