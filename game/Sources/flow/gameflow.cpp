/*
 * Brings the game up, moves it from the menu into a level, and saves it. Construction runs Init,
 * which sets up the profile system, the base windows and the text services, makes the menu state
 * current and lays the logo over it. A new game goes through a fade whose two callbacks first
 * build the level in the game state and then make that state current. The methods compare m_state
 * with the game state's pointer to tell whether a game is on screen.
 */
#include "game/Sources/flow/gameflow.h"

#include "engine/core/files/directorylisting.h"
#include "engine/core/log/config.h"
#include "engine/core/log/logger.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/texture/textureresource.h"
#include "game/Sources/flow/gamelogic.h"
#include "game/Sources/flow/gameminigamehost.h"
#include "game/Sources/hints/hintwindow.h"
#include "game/Sources/panel/gamepanel.h"
#include "game/Sources/profile/playerprofile.h"
#include "game/Sources/profile/profileformat.h"
#include "game/Sources/profile/profilelist.h"
#include "game/Sources/profile/profilesystem.h"
#include "game/Sources/screen/windowstate.h"
#include "game/Sources/texts/characterdatabase.h"
#include "game/Sources/texts/locationtexts.h"
#include "game/menus/fadewindow.h"
#include "game/menus/gamemainmenu.h"
#include "game/menus/gameoptions.h"
#include "game/menus/logowindow.h"

#include "gui/include/guicursor.h"
#include "gui/include/guidialog.h"
#include "gui/include/guisystem.h"
#include "gui/include/guitexttable.h"
#include "gui/include/guiwindowmanager.h"
#include <vector>

namespace {

// Stays null while the constructor runs, so code called from Init gets null from Instance().
GameFlow* g_game_flow = nullptr;

constexpr const char* FADE_WINDOW = "loading";
constexpr const char* FADE_FORM = "gui\\windows\\fade";

} // namespace

GameFlow* GameFlow::Instance() {
    return g_game_flow;
}

GameFlow* GameFlow::CreateInstance() {
    if (g_game_flow)
        return g_game_flow;
    // When the allocation fails the pointer is null: nothing is registered, null is returned, and
    // a later call tries again.
    g_game_flow = new (std::nothrow) GameFlow();
    if (g_game_flow)
        RegisterSingleton(g_game_flow);
    return g_game_flow;
}

GameFlow::GameFlow() : cSingletonBase(false) {
    // This virtual call runs GameFlow's own Init even in a derived object, whose part does not
    // exist yet.
    Init(nullptr);
}

GameFlow::~GameFlow() {
    // The base's pointer is dropped before the state it points at is deleted, so it does not
    // dangle.
    if (m_state == m_game_logic.get())
        m_state = nullptr;
    // The game state was given a pointer to the menu state, so it is deleted while the menu state
    // still exists.
    m_game_logic.reset();
    m_menu_state.reset();
    // The host is freed after this body ends, so the global pointer to it is withdrawn here. A
    // host that someone else has set stays in place.
    if (m_mini_game_host && GetMiniGameHost() == m_mini_game_host.get())
        SetMiniGameHost(nullptr);
    if (g_game_flow == this)
        g_game_flow = nullptr;
}

void GameFlow::Init(void*) {
    cGameBase::Init(nullptr);

    if (!ProfileSystem::Instance())
        ProfileSystem::CreateInstance();
    // A profile system that exists already is kept, but still receives this format.
    ProfileSystem::Instance()->Init(new GameProfileFormat(cConfig::Instance()->Get("engine_directory")));

    // Has to come before HintWindow below, whose speech windows take their parent from the
    // "hint_window" made here.
    CreateBaseWindows();
    if (!CharacterDatabase::Existing())
        CharacterDatabase::CreateInstance();
    GUISystem* gui = GUISystem::Instance();
    if (gui->m_text_table)
        LocationTexts::CreateInstance(*gui->m_text_table);
    else
        LocationTexts::Instance();
    HintWindow::Instance();
    m_mini_game_host = std::make_unique<GameMiniGameHost>();
    // Lends out a plain pointer; m_mini_game_host keeps the ownership.
    SetMiniGameHost(m_mini_game_host.get());
    // The panel's in-game menu is the options window on the menu's form, without an owner state.
    GamePanel::SetGameMenuCreator([](const std::string& form_name) { return new GameOptions(form_name, nullptr); });

    m_menu_state = std::make_unique<cWindowState>(nullptr, cGameStateOwner(this));
    if (!m_menu_state->m_window) {
        // The window tree owns the menu; the state only shows and hides it.
        auto* menu = new GameMainMenu(m_menu_state.get());
        menu->BindEvent(MainMenu::EVENT_NEW_GAME,
                        cDelegatePtr(new cMethodDelegate<GameFlow>(this, &GameFlow::OnNewGame)));
        m_menu_state->SetWindow(menu);
    }
    // The menu becomes current before the logo is made, so it is the screen the logo covers.
    SetState(m_menu_state.get());
    ShowLogo();
}

// The three flags index the table as 0 or 1. With the folder and "splash2" but no "splash1",
// FORMS[1][0][1] gives "logo_window_portal_2"; with none of them, FORMS[0][0][0] gives plain
// "logo_window".
std::string GameFlow::ChooseLogoForm(bool splash_folder, bool splash1, bool splash2) {
    static const char* const FORMS[2][2][2] = {
        {{"logo_window", "logo_window_main_2"}, {"logo_window_main_1", "logo_window_main"}},
        {{"logo_window_splash", "logo_window_portal_2"}, {"logo_window_portal_1", "logo_window_portal"}}};
    return std::string("gui\\windows\\logo_window\\") + FORMS[splash_folder][splash1][splash2];
}

void GameFlow::ShowLogo() {
    cResourceManager* resources = cResourceManager::Instance();
    const bool splash_folder = !cDirectoryListing("splash").m_directories.empty();
    // The group is added before the two lookups, so that they can find what it brings.
    if (splash_folder)
        resources->AddGroup("splash");
    // Both textures are optional: a missing one is no error.
    auto present = [resources](const char* name) {
        TextureResource* texture = resources->GetIfPresent<TextureResource>(name);
        if (!texture)
            return false;
        // The reference from the lookup is given back at once, since just the presence of the
        // texture matters here.
        ReleaseResource(texture);
        return true;
    };
    const bool splash1 = present("splash1");
    const bool splash2 = present("splash2");
    // The window lies over the screen until its animation has played; the window tree owns it.
    const std::string form = ChooseLogoForm(splash_folder, splash1, splash2);
    auto* logo = new LogoWindow("logo_window", form);
    logo->Show();
    QV_LOG_MESSAGE("Logo window shown: %s", form.c_str());
    logo->MoveToFront(false);
}

// If there is no "user" window, the three windows are created with a null parent. Registering each
// one under its name lets GetWindow find it later.
void GameFlow::CreateBaseWindows() {
    GUIWindowManager* windows = GUIWindowManager::Instance();
    GUIWindow* user = windows->GetWindow("user");
    if (user)
        user->SetVisible(true);
    for (const char* name : {"game_logic", "game_panel", "hint_window"}) {
        auto* window = new GUIWindow(name, user);
        windows->RegisterWindow(name, window);
    }
}

// The fade takes StartGameLogic as its first callback and PrepareGameLogic as its last argument,
// the reverse of the order in which they run.
void GameFlow::OnNewGame(uintptr_t) {
    // The fade deletes itself once it has covered the switch and faded out again.
    auto* fade =
        new FadeWindow(cDelegatePtr(new cMethodDelegate<GameFlow>(this, &GameFlow::StartGameLogic)), FADE_WINDOW,
                       FADE_FORM, cDelegatePtr(new cMethodDelegate<GameFlow>(this, &GameFlow::PrepareGameLogic)));
    fade->Show();
    if (GUISystem* gui = GUISystem::Existing())
        if (gui->m_cursor)
            gui->m_cursor->SetCursor("clock");
    if (GamePanel* panel = GamePanel::Instance())
        panel->LoadFromProfile();
}

void GameFlow::PrepareGameLogic(uintptr_t) {
    if (!m_game_logic)
        m_game_logic = std::make_unique<GameLogic>(cGameStateOwner(this), m_menu_state.get());
    // A game state that is already current is left alone, so a running level is not built again.
    if (m_state != m_game_logic.get())
        m_game_logic->PrepareLevel();
}

void GameFlow::StartGameLogic(uintptr_t) {
    // Repeats the creation, so that SetState gets a real state even if PrepareGameLogic has not
    // run.
    if (!m_game_logic)
        m_game_logic = std::make_unique<GameLogic>(cGameStateOwner(this), m_menu_state.get());
    SetState(m_game_logic.get());
}

// The null test of m_game_logic matters before the first game: if m_state were null too, the
// comparison alone would hold and the call would go through a null pointer.
void GameFlow::SaveGame() {
    // The return to the menu has saved already; a later save would write that game into whatever
    // profile the menu made current.
    if (GetCurrentPlayerProfile() && m_game_logic && m_state == m_game_logic.get())
        m_game_logic->SaveGame();
}
