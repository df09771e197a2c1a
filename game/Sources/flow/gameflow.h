// GameFlow: the game object the engine drives. It builds what the game needs before the first frame (the
// base windows, the profile system, the text, character and hint databases), holds the menu state and the
// state that plays the levels, switches between them, and saves the running game at exit.
#pragma once
#include "engine/core/singleton.h"
#include "game/Sources/screen/gamebase.h"

#include <cstdint>
#include <memory>
#include <string>

class cWindowState;
class GameLogic;
class GameMiniGameHost;

class GameFlow : public cGameBase, public cSingletonBase {
public:
    // The singleton; CreateInstance builds and initialises it, then enters it in the singleton list, so
    // the services its initialisation creates outlive it.
    static GameFlow* Instance();
    static GameFlow* CreateInstance();

    GameFlow();
    // The game state, then the menu state, go first.
    ~GameFlow() override;

    // The base's start-up, the profile system, the base windows and databases, the main menu as the first
    // screen, and the logo over it.
    void Init(void* argument) override;
    // The main menu's EVENT_NEW_GAME: the "loading" fade; the level loads in its last darkening frames and
    // the covered screen starts the game.
    void OnNewGame(uintptr_t sender);
    // Creates the game state on the first game and has it build its level while the menu still shows.
    void PrepareGameLogic(uintptr_t unused);
    // Makes the game state current, creating it on the first game.
    void StartGameLogic(uintptr_t unused);
    // Saves the running game when a profile is current and the game screen is the current state.
    void SaveGame();

    // The logo form for the presence of the folder "splash" and of the textures "splash1" and "splash2".
    static std::string ChooseLogoForm(bool splash_folder, bool splash1, bool splash2);

    std::unique_ptr<cWindowState> m_menu_state;
    std::unique_ptr<GameLogic> m_game_logic;
    std::unique_ptr<GameMiniGameHost> m_mini_game_host;

private:
    void CreateBaseWindows();
    // Shows the logo or splash window over the first screen.
    void ShowLogo();
};
