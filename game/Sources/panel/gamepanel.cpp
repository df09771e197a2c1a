// The panel's construction from its form, the frame's order, the layouts, the in-game menu and what the
// panel answers for its parts.
#include "game/Sources/panel/gamepanel.h"

#include "engine/core/inputsystem.h"
#include "engine/core/log/config.h"
#include "engine/core/log/logger.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/model/modelinstance.h"
#include "engine/render/graphicssystem.h"
#include "game/Sources/hints/hintwindow.h"
#include "game/Sources/location/location.h"
#include "game/Sources/panel/flyitem.h"
#include "game/Sources/profile/playerprofile.h"
#include "gui/include/guievents.h"
#include "gui/include/guiformresource.h"
#include "gui/include/guiformwindow.h"
#include "gui/include/guimodelutil.h"
#include "gui/include/guiwindowmanager.h"

namespace {

// Set by the constructor and cleared by the destructor. It does not own the panel, and Existing()
// hands it out as it stands, null included.
GamePanel* g_panel = nullptr;

// Held in a function-local static, so the creator exists at the first call, even one made before
// this file's globals are initialised.
GamePanel::GameMenuCreator& MenuCreator() {
    static GamePanel::GameMenuCreator creator;
    return creator;
}

// SetExitMode shows at most one of these two lists at a time. Both lists are looked up on the form
// by name, and a name the form lacks is skipped.
const char* const MINI_GAME_LAYOUT[] = {"timer_cap", "game_panel_cap", "exit_from_get_hint", "exit_from_get_hint_text"};
const char* const ISPY_LAYOUT[] = {
    "get_hint_panel_true",    "map_true", "left_true", "center_true", "right_true", "get_hint_exit_true",
    "get_hint_exit_true_text"};

} // namespace

GamePanel* GamePanel::Instance() {
    return g_panel ? g_panel : CreateInstance();
}

// A second call returns the panel that already exists. The nothrow form of new gives null when the
// memory for the object is not there, so callers have to check the result.
GamePanel* GamePanel::CreateInstance() {
    if (!g_panel)
        g_panel = new (std::nothrow) GamePanel();
    return g_panel;
}

GamePanel* GamePanel::Existing() {
    return g_panel;
}

// A creator set once the panel exists changes nothing for it, since BuildGameMenu calls the
// creator a single time, from the constructor.
void GamePanel::SetGameMenuCreator(GameMenuCreator creator) {
    MenuCreator() = std::move(creator);
}

// Builds the parts in the order of their references: the help needs the inventory and the
// portrait, the cards need the help, and the search needs all but the portrait. The menu comes
// after the help because one of its entries is bound to it. SetExitMode comes near the end because
// it calls into both the cards and the search.
GamePanel::GamePanel() : cSingletonBase(true) {
    // Published before the parts are made, so that a call to Instance() during their construction
    // finds this object and does not start a second one.
    if (!g_panel)
        g_panel = this;
    GUIWindowManager* windows = GUIWindowManager::Instance();
    // Without the game's "game_panel" window the panel stands under "user", so the tree still owns it.
    GUIWindow* holder = windows->GetWindow("game_panel");
    if (!holder)
        holder = windows->GetWindow("user");
    m_form = new GUIFormWindow("game_panel_form", holder);
    if (cGUIFormResource* form = cResourceManager::Instance()->GetForm(FORM)) {
        m_form->AttachForm(form);
        // The reference that GetForm gave is returned as soon as the form is attached.
        ReleaseResourceRef(form);
    }
    // The form stays hidden until Activate or ShowPanel(true), although m_active already starts as
    // true.
    m_form->SetVisible(false);

    m_portrait = std::make_unique<HeroPortrait>(*m_form);
    m_inventory = std::make_unique<Inventory>(*m_form, holder, m_flights);
    m_help = std::make_unique<JournalHelp>(*m_form, m_flights, *m_inventory, *m_portrait);
    m_cards = std::make_unique<HintCards>(*m_form, m_flights, *m_inventory, *m_help);
    BindClick(Child("game_menu"), this, &GamePanel::OnGameMenu);
    for (const char* name : {"exit_from_get_hint_text", "timer_cap", "game_panel_cap", "exit_from_get_hint"})
        SetChildVisible(name, false);
    for (int i = 0; i < 8; ++i)
        SetChildVisible("get_hint_item_0" + std::to_string(i), false);
    for (const char* name : {"left_true", "center_true", "right_true"})
        SetChildVisible(name, false);

    if (GUIWindow* background = Child("game_panel")) {
        // Kept as the hit area that IsCursorOverPanel tests. It stays null when the form has no
        // such child or the child has no model.
        m_panel_model = background->m_visual.m_main;
        if (m_panel_model)
            m_panel_model->m_colour = cColor{1.0f, 1.0f, 1.0f, 1.0f};
    }
    BuildGameMenu();
    m_ispy = std::make_unique<ISpyControl>(*m_form, *this, *m_cards, *m_inventory, *m_help, m_flights);
    // The search takes the help by reference in its constructor, so the link the other way can be
    // made only now. The destructor cuts it again before the search is destroyed.
    m_help->SetMaps(m_ispy.get());

    // Starts from the normal layout: both exit layouts hidden, the journal button shown and the
    // exit buttons given an empty click delegate.
    SetExitMode(false, "", cDelegatePtr(), false);
    SetLocationPanel(this);
}

// Takes the panel apart against its references. Locations lose it first, then the hand is emptied
// while the inventory still exists. The flights and their handlers go before the parts, because
// the handlers have captured the cards' address. The help outlives the cards and the search, which
// both refer to it.
GamePanel::~GamePanel() {
    if (GetLocationPanel() == this)
        SetLocationPanel(nullptr);
    m_inventory->SetItemInHand("", 0);
    m_flights.Clear();
    // This table lives outside the panel. Entries left in it would call into destroyed cards when
    // a later flight completes.
    FlyItemHandlers().clear();
    m_inventory.reset();
    m_cards.reset();
    m_help->SetMaps(nullptr);
    m_ispy.reset();
    m_help.reset();
    if (g_panel == this)
        g_panel = nullptr;
}

// Null for an unknown name and also before the form is made, so callers test the result instead of
// the form.
GUIWindow* GamePanel::Child(const std::string& name) const {
    return m_form ? m_form->FindChild(name) : nullptr;
}

void GamePanel::SetChildVisible(const std::string& name, bool visible) const {
    if (GUIWindow* window = Child(name))
        window->SetVisible(visible);
}

// An installed creator is tried first, and a null result from it falls back to the plain form
// window just as a missing creator does. The click bindings below are the same for both, so a
// creator's window needs the same child names for its entries to work.
void GamePanel::BuildGameMenu() {
    if (MenuCreator())
        m_game_menu = MenuCreator()(MENU_FORM);
    if (!m_game_menu) {
        m_game_menu = new GUIFormWindow("game_menu", GUIWindowManager::Instance()->GetWindow("user"));
        if (cGUIFormResource* form = cResourceManager::Instance()->GetForm(MENU_FORM)) {
            m_game_menu->AttachForm(form);
            ReleaseResourceRef(form);
        }
    }
    m_game_menu->SetVisible(false);
    BindClick(m_game_menu->FindChild("exit_to_menu"), this, &GamePanel::OnExitToMenu);
    BindClick(m_game_menu->FindChild("back_to_game"), this, &GamePanel::OnBackToGame);
    BindClick(m_game_menu->FindChild("full_screen"), this, &GamePanel::OnFullScreen);
    BindClick(m_game_menu->FindChild("help"), m_help.get(), &JournalHelp::OnHelp);
}

// One frame of the panel. The hand is updated before the slots, and the tooltip is hidden each
// frame before UpdateSlots runs, so a tooltip does not outlast the frame that asked for it.
void GamePanel::Update(float dt) {
    if (!m_active)
        return;
    m_portrait->Update(dt);
    m_cards->UpdateLens();
    m_flights.Update(dt);
    m_inventory->UpdateHand();
    m_inventory->HideTooltip();
    const bool hint_dialog = HintWindow::Current() && HintWindow::Current()->m_dialog;
    const bool over_panel = IsCursorOverPanel() && !hint_dialog;
    // A click on the cap over the slots, also one whose press closed the puzzle, takes no item into the hand.
    const bool covered = m_slots_covered;
    // The flag is refreshed after its copy was taken, which covers the release frame too. Suppose
    // a press closes the puzzle: m_puzzle_layout is false at once, but the slots stay covered
    // while the button is down. On the release frame the copy is still true, and the slots take
    // input from the frame after. Without an input system the button counts as released.
    const cInputSystem* input = cInputSystem::Instance();
    if (!input || !input->IsDown(INPUT_MOUSE, MOUSE_LEFT))
        m_slots_covered = m_puzzle_layout;
    // The slots are updated even when they may not take input; the second argument alone tells
    // them whether the cursor counts as being over the panel.
    m_inventory->UpdateSlots(dt, over_panel && !IsHintMapShown() && !covered);
    if (over_panel)
        m_help->PassInputToPopup();
    m_cards->UpdateArrows(dt);
    m_ispy->UpdateMisclickEffect();
    m_ispy->UpdateClock(dt);
}

void GamePanel::Activate() {
    m_active = true;
    ShowPanel(true);
}

// Update returns at once from here on, so the flights, portrait timers and search clock it drives
// stand still until the panel is active again.
void GamePanel::Deactivate() {
    m_active = false;
    ShowPanel(false);
}

// Showing and hiding both start from a clean state: menu closed, maps and journal hidden. A caller
// that wants one of these open must open it after this call.
void GamePanel::ShowPanel(bool show) {
    if (show)
        m_form->Show();
    else
        m_form->Hide();
    m_form->SetVisible(show);
    if (m_game_menu->m_shown)
        m_game_menu->Hide();
    m_game_menu->SetVisible(false);
    HideMaps();
    m_help->HideJournal();
    if (!show)
        m_help->HidePopup();
    // The items are shown and hidden by a call of their own, and they are laid out again each time
    // the panel appears.
    m_inventory->ShowItems(show);
    if (show)
        m_inventory->Layout();
    // OnGameMenu captures the input for the menu. Without this step the parent could go on sending
    // input to a window that is now hidden. It drops whatever capture the parent holds, not just
    // the menu's.
    if (m_game_menu->m_parent && m_game_menu->m_parent->m_capture)
        GUIWindow::SetCapture(m_game_menu->m_parent, nullptr);
    m_cards->ShowUnlocked(show, true);
}

// Each list is set to its own condition, so one call both shows the new layout and hides the
// other. With on true and ispy false the mini-game names show and the i-spy names hide; with on
// false both hide and the unlocked buttons and the journal return.
void GamePanel::SetExitMode(bool on, const std::string& text_id, const cDelegatePtr& on_click, bool ispy) {
    for (const char* name : MINI_GAME_LAYOUT)
        SetChildVisible(name, on && !ispy);
    m_puzzle_layout = on && !ispy;
    // Switching the layout on covers the slots at once, but switching it off does not uncover
    // them; Update does that after the mouse button is released.
    m_slots_covered = m_slots_covered || m_puzzle_layout;
    for (const char* name : ISPY_LAYOUT)
        SetChildVisible(name, on && ispy);
    // The lens button is left as it is here, as the second argument is false; ShowPanel passes
    // true and sets it too.
    m_cards->ShowUnlocked(!on, false);
    SetChildVisible("journal", !on);
    // Text and click handler go to the buttons of both layouts, whichever one is shown, so a call
    // with an empty delegate also replaces the handler of the layout being left.
    for (const char* name : {"exit_from_get_hint_text", "get_hint_exit_true_text"})
        if (GUIWindow* text = Child(name))
            text->SetProperty("text_id", text_id);
    for (const char* name : {"exit_from_get_hint", "get_hint_exit_true"})
        if (GUIWindow* button = Child(name))
            button->SetEventHandler(GUI_EVENT_CLICK, on_click);
    m_ispy->SetISpyMode(IsHintMapShown());
}

bool GamePanel::HitTestExitButton(const cVector3& point, bool button) {
    GUIWindow* exit = Child("exit_from_get_hint");
    return exit && exit->ProcessInput(point, button);
}

bool GamePanel::IsCursorOverPanel() const {
    // The model test alone does not cover a hidden form, so the form's effective visibility is
    // required as well.
    return IsModelUnderCursor(m_panel_model) && m_form->m_effective_visible;
}

bool GamePanel::IsBusy() const {
    return m_ispy->IsBusy() || m_help->IsBusy();
}

bool GamePanel::IsGameMenuOpen() const {
    // The menu's own OK and cancel close it as well as the panel's entries do.
    return m_game_menu && m_game_menu->m_shown;
}

void GamePanel::SetHints(int hints) {
    m_cards->SetHints(hints);
}

void GamePanel::UpdateHintButtons() {
    m_cards->UpdateHintButtons();
}

void GamePanel::ShowItemHint(const std::string& item, const cVector3& target, ParticleResource* particles) {
    m_cards->ShowItemHint(item, target, particles);
}

void GamePanel::ShowTutorialPointer(const std::string& text, bool on, Location* location) {
    m_help->ShowTutorialPointer(text, on, location);
}

// Passes true for the owner's last argument, where a "play_" card passes false. Without an owner
// the request is dropped.
void GamePanel::PlayStage(const std::vector<std::string>& entries) {
    if (m_game_logic)
        m_game_logic->PlayStage(entries, true);
}

// The sender is not used, which lets OnFocusChanged call this with 0. The panel stays active
// behind the menu.
void GamePanel::OnGameMenu(uintptr_t) {
    QV_LOG_MESSAGE("Game menu shown");
    m_game_menu->SetVisible(true);
    m_game_menu->Show();
    m_game_menu->CaptureInput();
    m_game_menu->MoveToFront(false);
}

void GamePanel::OnExitToMenu(uintptr_t) {
    // The menu is closed, and its capture dropped, before the owner starts the fade.
    CloseGameMenu();
    if (m_game_logic)
        m_game_logic->FadeToMenu();
}

void GamePanel::OnBackToGame(uintptr_t) {
    CloseGameMenu();
    // Only the flag is set: opening the menu did not hide the form, so there is nothing to show
    // again.
    m_active = true;
}

void GamePanel::CloseGameMenu() {
    m_game_menu->Hide();
    m_game_menu->SetVisible(false);
    if (m_game_menu->m_parent && m_game_menu->m_parent->m_capture)
        GUIWindow::SetCapture(m_game_menu->m_parent, nullptr);
}

void GamePanel::OnFullScreen(uintptr_t) {
    GUIWindow* box = m_game_menu->FindChild("full_screen");
    const std::string checked = box ? box->GetProperty("checked") : "";
    // The box's state is stored before the display mode is switched. Without a graphics system
    // only the setting changes.
    cConfig::Instance()->Set("video_fullscreen", checked);
    if (GraphicsSystem* graphics = GraphicsSystem::Instance())
        graphics->SwitchDisplayMode();
}

void GamePanel::OnFocusChanged(uintptr_t active) {
    // Only over a running game: a search left for the main menu must not open the game menu, which would
    // take the input from the main menu unseen.
    if (active || !m_active || IsGameMenuOpen())
        return;
    OnGameMenu(0);
}

uint32_t GamePanel::GetHandCount() const {
    return static_cast<uint32_t>(m_inventory->GetHandCount());
}

void GamePanel::SetItemInHand(const std::string& name, uint32_t count) {
    m_inventory->SetItemInHand(name, count);
}

void GamePanel::RemoveInventoryItem(const std::string& name, int32_t count) {
    m_inventory->RemoveItem(name, count);
}

bool GamePanel::HasItem(const std::string& name, int32_t count) const {
    return m_inventory->HasItem(name, count);
}

bool GamePanel::FlyItemToInventory(const std::string& name, const cVector3& origin, int32_t count, bool from_slot) {
    return m_inventory->FlyItemToSlot(name, origin, count, from_slot);
}

void GamePanel::ShowInventory(bool show) {
    m_inventory->Show(show);
}

// Offers the card to its takers in turn: a stage name, then the hint cards, then the journal,
// which takes whatever is left. Count and model matter to the journal alone. The prefix test
// matches at position 0 only, so "play_intro" plays the stage "intro". Without an owner such a
// card is still used up.
void GamePanel::AddCard(const std::string& name, const cVector3& origin, int32_t count, const ModelInstance* model) {
    if (name.rfind("play_", 0) == 0) {
        // Not a card: the stage window of that name plays over the game.
        if (m_game_logic)
            m_game_logic->PlayStage({name.substr(5)}, false);
        return;
    }
    if (m_cards->AddCard(name, origin))
        return;
    m_help->AddCard(name, count, model);
}

void GamePanel::SaveToProfile() {
    PlayerProfile* profile = GetCurrentPlayerProfile();
    if (!profile)
        return;
    // Replaces the saved list. The hint count and the card flags need no step here, because
    // HintCards writes them into the profile as they change.
    profile->m_progress.m_flights = m_flights.Records();
}

// Ends what the previous game left behind, then rebuilds each part, and completes the saved
// flights last, so that their effects are added to the loaded state. If a saved count is 2 and a
// record ends in AddHint, the count becomes 3. Works without a profile too, with an empty item
// list and no flights.
void GamePanel::LoadFromProfile() {
    PlayerProfile* profile = GetCurrentPlayerProfile();
    // A search left for the menu ends here.
    m_ispy->LoadFromProfile();
    m_portrait->ClearNews();
    m_inventory->SetItemInHand("", 0);
    std::vector<ItemCount> items;
    if (profile) {
        items = profile->m_progress.m_items;
        // Reload gets a copy while the profile's own list is already empty, so items entered there
        // during the reload do not pile up on the old entries.
        profile->m_progress.m_items.clear();
    }
    m_inventory->Reload(items);
    m_flights.Clear();
    m_cards->LoadFromProfile();
    m_help->LoadFromProfile();
    if (profile) {
        // Delivered once: the records leave the profile as they complete, and the next save writes the
        // flights under way then.
        const std::vector<ProgressEntry> flights = std::move(profile->m_progress.m_flights);
        // A moved-from vector has no guaranteed content, so it is emptied explicitly. The loop
        // runs over the local list, which leaves completions free to change the profile.
        profile->m_progress.m_flights.clear();
        for (const ProgressEntry& record : flights)
            CompleteFlyRecord(record);
    }
    // The items stay hidden until ShowPanel(true) shows them and lays them out.
    m_inventory->ShowItems(false);
    m_portrait->FadeOverlays();
}

// Hands the same owner to the parts that call it. The pointer is kept raw, so pass null before the
// owner is destroyed; the map owner then becomes null as well.
void GamePanel::SetGameLogic(GamePanelOwner* owner) {
    m_game_logic = owner;
    m_cards->SetOwner(owner);
    m_help->SetOwner(owner);
    m_ispy->SetOwner(owner);
    m_ispy->SetMapOwner(owner ? owner->GetMapOwner() : nullptr);
}

bool GamePanel::IsJournalOrMapVisible() const {
    return m_help->IsJournalVisible() || m_ispy->IsMapVisible();
}

bool GamePanel::ShowTravelMap(int from, int to) {
    return m_ispy->ShowTravelMap(from, to);
}

void GamePanel::StartTravelAnimation() {
    m_ispy->StartTravelAnimation();
}

bool GamePanel::IsTravelling() const {
    return m_ispy->IsTravelling();
}

void GamePanel::HideMaps() {
    m_ispy->HideMaps();
}

void GamePanel::StartGetHintGame() {
    m_ispy->StartSearch();
}

bool GamePanel::IsHintMapShown() const {
    return m_ispy->IsHintMapShown();
}

bool GamePanel::IsISpyRunning() const {
    return m_ispy->IsRunning();
}
