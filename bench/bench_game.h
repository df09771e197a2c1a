// Benchmark helper: the game as the program starts it, with the player of an earlier run current, so that
// the main menu greets them rather than asking for a name; on services started by bench_sample.h.
#pragma once

#include "engine/core/log/config.h"
#include "game/Sources/flow/gameflow.h"
#include "game/Sources/profile/profileformat.h"
#include "game/Sources/profile/profilelist.h"
#include "game/Sources/profile/profilesystem.h"
#include "game/Sources/screen/windowstate.h"
#include "game/menus/gamemainmenu.h"
#include "gui/include/guiwindowmanager.h"

#include <cstdio>

namespace bench_game {

struct StartedGame {
    GameFlow* flow = nullptr;
    GameMainMenu* menu = nullptr; // the window tree's
    GUIWindow* logo = nullptr;    // the window tree's; null when the game shows none
};

// The player "Player", current, then the game with its main menu and logo; false (with a message) when
// no profile could be made or the sample data is not built.
inline bool StartGameWithPlayer(StartedGame& started) {
    ProfileSystem::CreateInstance()->Init(new GameProfileFormat(cConfig::Instance()->Get("engine_directory")));
    ProfileList* profiles = ProfileSystem::Instance()->GetProfileList();
    if (!profiles || !profiles->AddProfile(u"Player") || !profiles->SetCurrentProfile(u"Player")) {
        std::fprintf(stderr, "no player profile could be made\n");
        return false;
    }
    started.flow = GameFlow::CreateInstance();
    started.menu = started.flow && started.flow->m_menu_state
                       ? dynamic_cast<GameMainMenu*>(started.flow->m_menu_state->m_window)
                       : nullptr;
    if (!started.menu || !started.menu->FindChild("start_game_btn")) {
        std::fprintf(stderr, "the sample data is not built: %s\n", MainMenu::FORM);
        return false;
    }
    started.logo = GUIWindowManager::Instance()->GetWindow("user")->FindChild("logo_window");
    return true;
}

} // namespace bench_game
