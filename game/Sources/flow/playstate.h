// PlayState: the screen that plays the game in place of the full game-logic screen: it builds the first
// level of "levels\stage" (or the level the configuration key "start_location" names) as the top-level
// location, drives it and the hint window every frame, and saves it into the current profile when the
// level is entered, when it ends and at exit.
#pragma once
#include "game/Sources/screen/gamestate.h"

#include <memory>
#include <string>

class Location;

class PlayState : public cGameState {
public:
    static constexpr const char* STAGE_RESOURCE = "levels\\stage";
    static constexpr const char* START_LOCATION_KEY = "start_location";

    PlayState(const cGameStateOwner& owner, cGameState* menu_state);
    ~PlayState() override;

    void OnEnter() override;
    void OnLeave() override;
    void Update(float dt) override;
    // The location's states into the profile, then the profile's file; nothing after the level ended.
    void SaveGame();

    // The name of the first level: the configured one, or the first "location" of "levels\stage".
    static std::string FirstLevelName();

    cGameState* m_menu_state = nullptr; // not owned
    std::unique_ptr<Location> m_location;
    std::string m_level;
    bool m_level_ended = false;
};
