/*
 * Runs the journal, the help dialog and the tutorial pointers of the panel. A found picture flies
 * to the journal button as a card and enters the journal when the flight's handler runs; other
 * pages enter at once. ShowTutorialPointer splits a pointer's name, finds the model to point at
 * and has the owner fill a popup that is made on first use. What it leaves behind, the popup's
 * placement and the holds on journal and maps, decides what the IsBusy queries answer. The owner
 * and the maps may be null, and the code tests for that.
 */
#include "game/Sources/panel/journalhelp.h"

#include "engine/core/log/logger.h"
#include "engine/core/maths/random.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/model/modelinstance.h"
#include "game/Sources/journal/diaryhost.h"
#include "game/Sources/journal/diarywindow.h"
#include "game/Sources/location/location.h"
#include "game/Sources/panel/flightlist.h"
#include "game/Sources/panel/flyitem.h"
#include "game/Sources/panel/gamepanelowner.h"
#include "game/Sources/panel/heroportrait.h"
#include "game/Sources/panel/inventory.h"
#include "game/Sources/profile/playerprofile.h"
#include "gui/include/guidialog.h"
#include "gui/include/guievents.h"
#include "gui/include/guiformresource.h"
#include "gui/include/guiformwindow.h"

namespace {

// What the journal asks of the panel: the journal's replay is not the last stage window, its phrases are
// the current location's, and its news goes to the portrait.
class PanelDiaryHost final : public DiaryHost {
public:
    // Takes a reference to the help's owner pointer, not a copy: the host is built before the
    // panel sets the owner, and a copy would stay null.
    PanelDiaryHost(GamePanelOwner* const& owner, HeroPortrait& portrait) : m_owner(owner), m_portrait(portrait) {}
    void PlayStage(const std::vector<std::string>& comics) override {
        if (m_owner)
            m_owner->PlayStage(comics, false);
    }
    void ShowHintPhrase(const std::string& name) override {
        if (m_owner)
            m_owner->ShowLocationHint(name);
    }
    void SetJournalNews() override { m_portrait.SetNews(); }

private:
    GamePanelOwner* const& m_owner; // the help's, which the panel sets
    HeroPortrait& m_portrait;
};

// The help popup's placements: closed by any click, by a click on its target, or by the panel only.
constexpr int HELP_ANY_CLICK = 0;
constexpr int HELP_TARGET_CLICK = 1;
// The one placement that IsBusy does not count, so such a popup holds nothing up.
constexpr int HELP_BY_PANEL = 2;

// A tutorial pointer's target on the panel's form: its element, the popup's placement and whether the
// popup holds the input itself (the i-spy pointers).
struct PointerTarget {
    const char* target;
    const char* element;
    int placement;
    bool holds_input;
};
// The first string is compared with the target part of a pointer's name, the second is the form's
// element. One element may serve two targets: "map" and "ispy1" share the map button but differ in
// how they close and who holds the input. The targets "model", "quest" and "ispy" are missing here
// because they point at no fixed element.
constexpr PointerTarget POINTER_TARGETS[] = {{"hero", "hero", HELP_ANY_CLICK, false},
                                             {"diary", "journal", HELP_TARGET_CLICK, false},
                                             {"inventory", "inventory_0", HELP_ANY_CLICK, false},
                                             {"hint", "hint_0", HELP_BY_PANEL, false},
                                             {"map", "map", HELP_TARGET_CLICK, false},
                                             {"lens", "get_hint", HELP_TARGET_CLICK, false},
                                             {"amulet", "amulet", HELP_ANY_CLICK, false},
                                             {"ispy1", "map", HELP_ANY_CLICK, true},
                                             {"ispy2", "exit_from_get_hint", HELP_ANY_CLICK, true}};

} // namespace

JournalHelp::JournalHelp(GUIFormWindow& form, FlightList& flights, const Inventory& inventory, HeroPortrait& portrait)
    : m_form(form), m_flights(flights), m_inventory(inventory),
      m_journal_host(std::make_unique<PanelDiaryHost>(m_owner, portrait)) {
    m_journal = new DiaryWindow(m_journal_host.get());
    m_journal->SetVisible(false);
    m_help_dialog = new GUIDialog("help");
    if (cGUIFormResource* form = cResourceManager::Instance()->GetForm("gui\\help\\help")) {
        m_help_dialog->AttachForm(form);
        ReleaseResourceRef(form);
    }
    m_help_dialog->SetVisible(false);
    BindClick(m_help_dialog->FindChild("ok_btn"), this, &JournalHelp::OnHelpOk);
    BindClick(m_form.FindChild("journal"), this, &JournalHelp::OnJournal);
    // The landing end of FlyPictureCard: a flight of this kind puts its page into the journal
    // through this handler.
    FlyItemHandlers()[FLY_JOURNAL_PAGE] = [this](const ProgressEntry& record) { AddJournalCard(record); };
}

// The host is destroyed with this object, while the journal window is not deleted here, so the
// journal has to let go of it first.
JournalHelp::~JournalHelp() {
    if (m_journal)
        m_journal->SetHost(nullptr);
}

// Journal and maps push each other off the screen: this hides the travel map, and ISpyControl
// calls HideJournal when it shows a map.
void JournalHelp::OnJournal(uintptr_t) {
    QV_LOG_MESSAGE("Journal shown");
    m_journal->Show();
    m_journal->CaptureInput();
    m_journal->MoveToFront(false);
    if (m_maps)
        m_maps->HideTravelMap();
}

void JournalHelp::HideJournal() {
    if (m_journal && m_journal->m_shown)
        m_journal->Hide();
}

bool JournalHelp::IsJournalVisible() const {
    // A journal that a click has closed no longer holds the room while it disappears.
    return m_journal && m_journal->m_effective_visible && m_journal->m_state != FORM_STATE_HIDDEN &&
           m_journal->m_state != FORM_STATE_DISAPPEAR;
}

void JournalHelp::AddJournalCard(const ProgressEntry& record) {
    if (m_journal)
        m_journal->ShowPage(record.m_text);
}

void JournalHelp::AddCard(const std::string& name, int32_t count, const ModelInstance* model) {
    // A name starting with "picture" flies if it has a model; "note1" would enter directly. A
    // flight that cannot start also ends here, so the page is not lost.
    if (name.rfind("picture", 0) != 0 || !model || !FlyPictureCard(name, count, model))
        AddJournalCard(ProgressEntry{"", count, name, FLY_DONE});
}

bool JournalHelp::FlyPictureCard(const std::string& name, int32_t count, const ModelInstance* model) {
    // The flying card looks like one of three scene models, "card1" to "card3", picked at random.
    const std::string card = "card" + std::to_string(Random() % 3 + 1);
    const ModelInstance* card_model = m_inventory.FindSceneModel(card);
    const GUIWindow* journal = m_form.FindChild("journal");
    // All parts are checked before the flight starts; false makes AddCard enter the page directly.
    if (!card_model || !journal || !journal->m_visual.m_main) {
        QV_LOG_ERROR("card %s: no model %s or journal button to fly to", name.c_str(), card.c_str());
        return false;
    }
    cVector3 from = model->m_bounds.m_center;
    // Both ends lie at depth 0, so the card moves only across the screen.
    from.z = 0.0f;
    // Brings the button's bounds up to date before their centre is read as the destination.
    journal->m_visual.m_main->UpdateBoundingBox();
    cVector3 to = journal->m_visual.m_main->m_bounds.m_center;
    to.z = 0.0f;
    // The destination comes first in this call, then the start. The record carries the page's name
    // as its text, which AddJournalCard reads on landing.
    m_flights.Start(to, from, card_model, ProgressEntry{"", count, name, FLY_DONE}, FLY_JOURNAL_PAGE).m_fade = true;
    return true;
}

bool JournalHelp::IsFoundPicture(const std::string& name) const {
    return name.rfind("picture", 0) == 0 && m_journal && m_journal->IsPictureFound(name);
}

void JournalHelp::LoadFromProfile() {
    if (m_journal)
        m_journal->LoadFromProfile();
}

// Made on first use, since the owner is not yet set in the constructor. If the owner is missing or
// gives no popup, the result is null and the next call tries again.
GUIFormWindow* JournalHelp::HelpPopup() {
    if (!m_help_popup && m_owner) {
        m_help_popup = m_owner->CreateHelpPopup();
        if (m_help_popup)
            m_help_popup->SetVisible(false);
    }
    return m_help_popup;
}

void JournalHelp::ShowTutorialPointer(const std::string& text, bool on, Location* location) {
    PlayerProfile* profile = GetCurrentPlayerProfile();
    // The order matters: the text is cleared first so that the save no longer holds the pointer,
    // and the popup is hidden last because the save depends on its still being shown.
    if (!on) {
        if (profile)
            profile->m_progress.m_help_text.clear();
        if (IsHelpPopupShown() && m_owner)
            m_owner->SaveGame();
        HidePopup();
        return;
    }
    // Stored even if no popup can be shown below.
    if (profile)
        profile->m_progress.m_help_text = text;
    // "key_target_subname": the key is the text shown, the target what the popup points at.
    const size_t first = text.find('_');
    // Only the first two underscores split: "ispy4_ispy1" gives the key "ispy4", the target
    // "ispy1" and no sub-name, while "a_model_door_2" gives the sub-name "door_2". Without an
    // underscore the whole text is the key and the target is empty.
    const std::string key = text.substr(0, first);
    const std::string rest = first == std::string::npos ? "" : text.substr(first + 1);
    const size_t second = rest.find('_');
    const std::string target = rest.substr(0, second);
    const std::string sub_name = second == std::string::npos ? "" : rest.substr(second + 1);

    ModelInstance* model = nullptr;
    int placement = HELP_ANY_CLICK;
    bool holds_input = false;
    if (target == "model" || target == "quest") {
        // Without a location (a pointer restored outside one) there is nothing to point at.
        placement = target == "model" ? HELP_BY_PANEL : HELP_ANY_CLICK;
        // "model" looks up the object named by the sub-name; "quest" takes the location's object
        // "question".
        model = location ? location->FindObjectModel(target == "model" ? sub_name : "question") : nullptr;
    } else if (target == "ispy") {
        // The last reward place; outside a search there is none.
        holds_input = true;
        model = m_maps ? m_maps->GetRewardPlaceModel() : nullptr;
    } else {
        for (const PointerTarget& entry : POINTER_TARGETS)
            if (target == entry.target) {
                const GUIWindow* window = m_form.FindChild(entry.element);
                model = window ? window->m_visual.m_main : nullptr;
                placement = entry.placement;
                holds_input = entry.holds_input;
            }
    }
    // These holds are set whether or not a popup follows, so the journal, map or lens counts as
    // busy even when its button has no model.
    if (target == "diary" && m_journal)
        m_journal->HoldForTutorialPointer();
    else if (target == "hint")
        m_hint_pointer = true;
    else if (target == "map" && m_maps)
        m_maps->SetMapPointer();
    else if (target == "lens" && m_maps)
        m_maps->SetISpyMode(true);

    // The popup is asked for only when there is a model to point at.
    GUIFormWindow* popup = model ? HelpPopup() : nullptr;
    if (!popup)
        return;
    // Kept for IsBusy, which tells popups that hold things up from those the panel closes.
    m_help_placement = placement;
    m_owner->ShowHelpText(popup, key, placement, model);
    // The i-spy pointers appear over an open map or search window that would otherwise get the
    // clicks, so the popup goes to the front and captures the input itself.
    if (holds_input) {
        popup->MoveToFront(false);
        GUIWindow::SetCapture(popup, popup);
    }
    popup->Show();
    QV_LOG_MESSAGE("Tutorial pointer: %s", text.c_str());
}

// Stricter than IsJournalVisible: a journal that is still disappearing counts here, as does one
// held for its pointer before it is opened.
bool JournalHelp::IsBusy() const {
    if (m_journal && (m_journal->IsHeldForTutorialPointer() || m_journal->m_effective_visible))
        return true;
    return IsHelpPopupShown() && m_help_placement != HELP_BY_PANEL;
}

bool JournalHelp::IsJournalPointerUp() const {
    return m_journal && m_journal->IsHeldForTutorialPointer();
}

bool JournalHelp::IsHelpPopupShown() const {
    return m_help_popup && m_help_popup->m_effective_visible;
}

void JournalHelp::PassInputToPopup() {
    if (IsHelpPopupShown())
        m_help_popup->ProcessInput(cVector3(), false);
}

void JournalHelp::HidePopup() {
    if (m_help_popup && m_help_popup->m_shown)
        m_help_popup->Hide();
}

// Shows the one dialog built in the constructor; OnHelpOk only hides it, so it can be opened
// again.
void JournalHelp::OnHelp(uintptr_t) {
    m_help_dialog->SetVisible(true);
    m_help_dialog->Show();
    m_help_dialog->MoveToFront(false);
}

void JournalHelp::OnHelpOk(uintptr_t) {
    m_help_dialog->Hide();
}
